/*
 * Checks events, thread handles, critical sections and the user's locale id. Most waits pass a
 * time-out of 0, which reads an object's state without blocking. Such a wait is not free of
 * effect: on an auto-reset event a successful one uses up the signal, so the order of the waits
 * matters.
 */
#include "platform/base/Locale.h"
#include "platform/base/Sync.h"
#include "platform/base/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

TEST(Events, AutoResetReleasesOneWaitAndResets)
{
    // The second argument chooses manual reset, the third the first state: this event resets
    // itself and starts unsignalled.
    HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    // The wait's own time-out, which runs on the real clock, is what is checked here.
    EXPECT_EQ(WaitForSingleObject(event, 10), WAIT_TIMEOUT);
    SetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(Events, ManualResetStaysSignalledUntilReset)
{
    HANDLE event = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    ResetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(Events, PulseWakesAWaiterAndLeavesTheEventReset)
{
    HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    std::atomic<bool> waiting{false};
    // WAIT_FAILED stands for "no result yet" and keeps the pulse loop going until the waiter
    // stores something else.
    std::atomic<DWORD> result{WAIT_FAILED};
    std::thread waiter([&] {
        waiting = true;
        // The limit also ends the pulse loop: if no pulse ever arrives, WAIT_TIMEOUT is stored and
        // the check after the join fails instead of the test hanging.
        result = WaitForSingleObject(event, 5000);
    });
    while (!waiting)
        Sleep(1);
    // The waiter may not have blocked yet: pulse until it is released.
    while (result == WAIT_FAILED) {
        PulseEvent(event);
        Sleep(5);
    }
    waiter.join();
    EXPECT_EQ(result, WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT) << "a pulse with no waiter leaves nothing behind";
    CloseHandle(event);
}

// Set by the test: the thread below runs until then.
HANDLE g_mayEnd = nullptr;

// Hands its parameter back as the exit code, so the test can tell that both the parameter and the
// code get through.
DWORD ReturnParameterWhenAllowed(LPVOID parameter)
{
    WaitForSingleObject(g_mayEnd, INFINITE);
    return static_cast<DWORD>(reinterpret_cast<uintptr_t>(parameter));
}

TEST(Threads, HandleSignalsWhenTheThreadEnds)
{
    // The event must exist before the thread starts, as the thread reads the global at once. It
    // may be closed only after the thread has ended.
    g_mayEnd = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, &ReturnParameterWhenAllowed, reinterpret_cast<LPVOID>(42), 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT) << "signalled while the thread runs";
    SetEvent(g_mayEnd);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "stays signalled";
    CloseHandle(thread);
    CloseHandle(g_mayEnd);
}

TEST(CriticalSections, AreRecursive)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    // The same thread enters a second time without blocking; each entry needs its own leave.
    EXPECT_TRUE(TryEnterCriticalSection(&section));
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);
    DeleteCriticalSection(&section);
}

TEST(Locale, ChineseLocaleGives2052)
{
    const char* saved = std::getenv("LC_ALL");
    // Copied because the setenv calls below may invalidate the pointer that getenv gave.
    const std::string keep = saved != nullptr ? saved : "";
    ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
    // 2052 is 0x0804, Chinese (China); 1033 below is 0x0409, English (United States).
    EXPECT_EQ(GetUserDefaultLCID(), 2052u);
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    EXPECT_EQ(GetUserDefaultLCID(), 1033u);
    // An unset variable is unset again rather than set to an empty text.
    if (saved != nullptr)
        ::setenv("LC_ALL", keep.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

} // namespace
