#pragma once
// The main window's one preset thread: runs capture and recall jobs one at a time,
// in the order they were asked for. Overlapping captures would share the reply
// events and the client's one "reply awaited" flag, overlapping recalls would
// interleave their lines. Jobs report only by posts to window handles.
//
// Post and Stop run on the UI thread.
#include "platform/base/WinTypes.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

class CPresetWorker {
public:
    // A job ends soon after `stop` turns true and then stores and posts nothing.
    using Job = std::function<void(const std::atomic<bool>& stop)>;

    // `wakeOnStop`: the events a job may wait on; Stop sets them so a wait ends at once.
    explicit CPresetWorker(std::vector<HANDLE> wakeOnStop);
    // Stops and joins.
    ~CPresetWorker();
    CPresetWorker(const CPresetWorker&) = delete;
    CPresetWorker& operator=(const CPresetWorker&) = delete;

    // Queues the job, starting the thread when none runs; false when it could not start.
    bool Post(Job job);
    // Drops the queued jobs, stops the running one and waits for the thread, serving
    // messages sent to the UI thread meanwhile. Jobs posted afterwards run again.
    void Stop();

    // The thread's name, as the system lists it.
    static constexpr const char* kThreadName = "preset-worker";

private:
    static DWORD ThreadMain(LPVOID self);
    void Serve();

    std::vector<HANDLE> m_wakeOnStop;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    bool m_quit = false;
    std::atomic<bool> m_stop{false};
    HANDLE m_thread = nullptr;
};
