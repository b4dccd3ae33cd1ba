// Worker threads started the framework's way.
#include "MfcTest.h"

#include "platform/base/Sync.h"
#include "platform/base/Time.h"

#include <atomic>

namespace {

// Runs CountRun on framework worker threads, once held suspended and then resumed, once left to
// delete itself. Each test keeps a Work on its stack that the worker writes to, hence the atomic
// fields.
struct Work {
    std::atomic<int> runs{0};
    std::atomic<LPVOID> parameter{nullptr};
};

UINT CountRun(LPVOID parameter)
{
    auto* work = static_cast<Work*>(parameter);
    // Stored before the count goes up, so whoever sees runs at 1 also sees the parameter.
    work->parameter.store(parameter);
    ++work->runs;
    return 7;
}

TEST(WinThreadTest, ASuspendedThreadRunsItsProcedureWithTheParameterOnceResumed)
{
    Work work;
    CWinThread* thread = AfxBeginThread(CountRun, &work, THREAD_PRIORITY_BELOW_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    // Set while the thread is still suspended; otherwise the object could be gone before its
    // handle is waited on and its exit code read.
    thread->m_bAutoDelete = FALSE;
    EXPECT_EQ(thread->GetThreadPriority(), THREAD_PRIORITY_BELOW_NORMAL);
    // A thread that is not held runs at once; this gives it the real time to show it.
    EXPECT_EQ(WaitForSingleObject(thread->m_hThread, 50), WAIT_TIMEOUT);
    EXPECT_EQ(work.runs.load(), 0);
    thread->ResumeThread();
    ASSERT_EQ(WaitForSingleObject(thread->m_hThread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(thread->m_hThread, &code);
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(work.runs.load(), 1);
    EXPECT_EQ(work.parameter.load(), &work);
    delete thread;
}

TEST(WinThreadTest, AnAutoDeletingThreadCleansUpAfterItself)
{
    Work work;
    ASSERT_NE(AfxBeginThread(CountRun, &work), nullptr);
    // The thread object may already have deleted itself, so the test polls its own counter, for
    // about 5 seconds at most.
    for (int i = 0; i < 500 && work.runs.load() == 0; ++i)
        Sleep(10);
    EXPECT_EQ(work.runs.load(), 1);
}

} // namespace
