/*
 * Backs Windows-style event and thread handles with a mutex, a condition variable and a flag. A
 * HANDLE points to a heap box holding one shared reference to that state, and a running thread
 * holds another. Setting an event and the end of a thread both raise the flag under the mutex and
 * notify, and WaitForSingleObject sleeps on the same pair, so one wait serves both kinds. Critical
 * sections are separate and map straight onto a recursive mutex.
 */
#include "platform/base/Sync.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

// The mutex is built and destroyed together with the struct, which leaves these two no work.
void InitializeCriticalSection(CRITICAL_SECTION*) {}
void DeleteCriticalSection(CRITICAL_SECTION*) {}
void EnterCriticalSection(CRITICAL_SECTION* section) { section->mutex.lock(); }
void LeaveCriticalSection(CRITICAL_SECTION* section) { section->mutex.unlock(); }
// Succeeds again for a thread that already holds the section; each success needs its own
// LeaveCriticalSection.
BOOL TryEnterCriticalSection(CRITICAL_SECTION* section) { return section->mutex.try_lock() ? TRUE : FALSE; }

namespace {

// The shared state behind an event or thread handle. A thread keeps its own
// reference so that closing the handle early never frees what the thread signals.
struct WaitableState {
    WaitableState() = default;
    WaitableState(const WaitableState&) = delete;
    WaitableState& operator=(const WaitableState&) = delete;
    // Destroying a joinable std::thread terminates the process, so the worker has to be joined or
    // detached before the members go.
    ~WaitableState()
    {
        // The last reference may be the thread's own, dropped as it ends.
        if (worker.joinable())
            worker.get_id() == std::this_thread::get_id() ? worker.detach() : worker.join();
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool manualReset = true;
    bool signalled = false;
    uint64_t pulseGeneration = 0;
    DWORD exitCode = 0x103; // STILL_ACTIVE
    bool isThread = false;
    // A thread's handle is signalled when its function returns, a moment before the
    // thread itself is gone; a wait that sees the signal joins it, so that whoever
    // waited knows the thread no longer exists (a process that checks at exit that
    // none of its threads is left relies on that).
    std::mutex joinMutex;
    std::thread worker;
};

void JoinEndedThread(WaitableState& state)
{
    // Held across the join, so a second waiter also blocks until the thread is gone and then finds
    // it no longer joinable.
    std::lock_guard<std::mutex> lock(state.joinMutex);
    if (state.worker.joinable() && state.worker.get_id() != std::this_thread::get_id())
        state.worker.join();
}

struct HandleBox {
    std::shared_ptr<WaitableState> state;
};

// The result is borrowed and adds no reference: the handle must stay open until the calling
// function is done with the state.
WaitableState* StateOf(HANDLE handle)
{
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return nullptr;
    return static_cast<HandleBox*>(handle)->state.get();
}

void Signal(WaitableState& state)
{
    // Changing the flag under the mutex keeps a waiter from missing it between its check and its
    // sleep.
    std::lock_guard<std::mutex> lock(state.mutex);
    state.signalled = true;
    if (state.manualReset)
        state.changed.notify_all();
    else
        state.changed.notify_one();
}

} // namespace

HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, const wchar_t*)
{
    auto* box = new HandleBox{std::make_shared<WaitableState>()};
    box->state->manualReset = manualReset != FALSE;
    box->state->signalled = initialState != FALSE;
    return box;
}

BOOL SetEvent(HANDLE event)
{
    WaitableState* state = StateOf(event);
    if (state == nullptr || state->isThread)
        return FALSE;
    Signal(*state);
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    WaitableState* state = StateOf(event);
    if (state == nullptr || state->isThread)
        return FALSE;
    std::lock_guard<std::mutex> lock(state->mutex);
    state->signalled = false;
    return TRUE;
}

BOOL PulseEvent(HANDLE event)
{
    WaitableState* state = StateOf(event);
    if (state == nullptr || state->isThread)
        return FALSE;
    std::lock_guard<std::mutex> lock(state->mutex);
    // Lets a waiter leave although the flag ends up false: one that noted generation 0 sees 1 and
    // is ready, while a wait begun after the pulse notes 1 and sleeps.
    ++state->pulseGeneration;
    state->signalled = false;
    if (state->manualReset)
        state->changed.notify_all();
    else
        state->changed.notify_one();
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds)
{
    WaitableState* state = StateOf(object);
    if (state == nullptr)
        return WAIT_FAILED;
    std::unique_lock<std::mutex> lock(state->mutex);
    const uint64_t generation = state->pulseGeneration;
    auto ready = [&] { return state->signalled || state->pulseGeneration != generation; };
    bool done;
    if (milliseconds == INFINITE) {
        state->changed.wait(lock, ready);
        done = true;
    } else {
        done = state->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), ready);
    }
    if (!done)
        return WAIT_TIMEOUT;
    // A successful wait uses up an auto-reset signal; a manual-reset event stays signalled until
    // ResetEvent or PulseEvent.
    if (!state->manualReset && state->signalled)
        state->signalled = false;
    // Other waiters and GetExitCodeThread need this mutex, so it is not kept during the join.
    lock.unlock();
    if (state->isThread)
        JoinEndedThread(*state);
    return WAIT_OBJECT_0;
}

HANDLE CreateThread(void*, size_t, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags, DWORD* threadId)
{
    if (start == nullptr || (flags & CREATE_SUSPENDED) != 0)
        return nullptr;
    auto state = std::make_shared<WaitableState>();
    state->isThread = true;
    auto* box = new HandleBox{state};
    std::atomic<DWORD> startedId{0};
    std::thread worker([state, start, parameter, &startedId] {
        startedId.store(GetCurrentThreadId());
        startedId.notify_one();
        const DWORD code = start(parameter);
        std::lock_guard<std::mutex> lock(state->mutex);
        state->exitCode = code;
        state->signalled = true;
        state->changed.notify_all();
    });
    // Blocks until the new thread has stored its id, which is never 0, so the caller gets the id
    // before this returns.
    startedId.wait(0);
    if (threadId != nullptr)
        *threadId = startedId.load();
    std::lock_guard<std::mutex> lock(state->joinMutex);
    // The function may already have returned by now; the box still holds the state. The thread
    // object is in place before a caller can wait on the handle.
    state->worker = std::move(worker);
    return box;
}

// Gives 0x103 (259) while the thread runs, so a thread that itself returns 259 cannot be told from
// a running one.
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode)
{
    WaitableState* state = StateOf(thread);
    if (state == nullptr || !state->isThread || exitCode == nullptr)
        return FALSE;
    std::lock_guard<std::mutex> lock(state->mutex);
    *exitCode = state->exitCode;
    return TRUE;
}

DWORD GetCurrentThreadId()
{
    return static_cast<DWORD>(::syscall(SYS_gettid));
}

BOOL CloseHandle(HANDLE object)
{
    if (object == nullptr || object == INVALID_HANDLE_VALUE)
        return FALSE;
    // Drops only the handle's reference. A running thread goes on with its own, and the handle is
    // dangling from here on.
    delete static_cast<HandleBox*>(object);
    return TRUE;
}
