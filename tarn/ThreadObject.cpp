// The worker holder: a thread that shares its events with the holder and may
// outlive it.
#include "tarn/ThreadObject.h"

#include "platform/base/Sync.h"
#include "platform/ui/WinUser.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

std::mutex g_runningLock;
std::condition_variable g_runningChanged;
// Counts a worker from just before its thread is created until its body has been released; guarded
// by g_runningLock.
int g_running = 0;

void CountThread(int change)
{
    std::lock_guard<std::mutex> lock(g_runningLock);
    g_running += change;
    g_runningChanged.notify_all();
}

} // namespace

struct CThreadObject::Shared {
    // Both events are manual-reset and start unset, so a set stop event stays visible to the body
    // however often it looks.
    Shared()
        : start(CreateEvent(nullptr, TRUE, FALSE, nullptr)), stop(CreateEvent(nullptr, TRUE, FALSE, nullptr))
    {
    }
    ~Shared()
    {
        CloseHandle(start);
        CloseHandle(stop);
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    HANDLE start;
    HANDLE stop;
};

namespace {

struct ThreadStart {
    // Keeps both event handles open while the thread uses them, even with the holder gone. The
    // type is void because Shared is private to CThreadObject.
    std::shared_ptr<void> shared;
    HANDLE start;
    HANDLE stop;
    // Set once and never reset: a body that ends at once resets the start event
    // before the starter could see it.
    HANDLE started;
    std::function<void(HANDLE)> body;
};

DWORD ThreadProcedure(LPVOID parameter)
{
    std::unique_ptr<ThreadStart> run(static_cast<ThreadStart*>(parameter));
    SetEvent(run->start);
    // Clears a stop left over from an earlier run. It must come before started is set: a
    // StopThread right after StartThread would otherwise be wiped out.
    ResetEvent(run->stop);
    SetEvent(run->started);
    run->body(run->stop);
    // What the body held goes before the thread counts as ended.
    run->body = nullptr;
    ResetEvent(run->start);
    CountThread(-1);
    return 0;
}

} // namespace

CThreadObject::CThreadObject() : m_shared(std::make_shared<Shared>()) {}

CThreadObject::~CThreadObject()
{
    // Closing the handle does not end the thread, which runs on with its own share of the events.
    if (m_thread != nullptr)
        CloseHandle(m_thread);
}

bool CThreadObject::IsThreadRunning() const { return WaitForSingleObject(m_shared->start, 0) == WAIT_OBJECT_0; }

bool CThreadObject::StartThread()
{
    if (IsThreadRunning())
        return false;
    // The earlier worker has ended, but its handle stays open until here.
    if (m_thread != nullptr) {
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    HANDLE started = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    auto* run = new ThreadStart{m_shared, m_shared->start, m_shared->stop, started, ThreadBody()};
    // Counted before the thread exists, so that WaitForThreads cannot see 0 while it starts; a
    // failed creation takes the count back and frees what no thread will own.
    CountThread(1);
    m_thread = CreateThread(nullptr, 0, ThreadProcedure, run, 0, nullptr);
    if (m_thread == nullptr) {
        CountThread(-1);
        delete run;
        CloseHandle(started);
        return false;
    }
    WaitPumpingSent(started, INFINITE);
    CloseHandle(started);
    return true;
}

bool CThreadObject::StopThread(DWORD milliseconds)
{
    if (m_thread == nullptr)
        return true;
    SetEvent(m_shared->stop);
    // After a timeout the handle is kept and the stop event stays set, so a later call can wait
    // for the same worker again.
    return WaitPumpingSent(m_thread, milliseconds) == WAIT_OBJECT_0;
}

int CThreadObject::RunningThreads()
{
    std::lock_guard<std::mutex> lock(g_runningLock);
    return g_running;
}

bool CThreadObject::WaitForThreads(DWORD milliseconds)
{
    std::unique_lock<std::mutex> lock(g_runningLock);
    return g_runningChanged.wait_for(lock, std::chrono::milliseconds(milliseconds), [] { return g_running == 0; });
}
