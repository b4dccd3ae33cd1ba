#pragma once
// Holds one worker thread at a time. The thread keeps its own share of the start
// and stop events and of whatever its body captured, so the holder may go while
// the thread still runs: a stop waits a while for it, then lets it finish alone.
// Start and stop run on the UI thread.
#include "platform/base/WinTypes.h"

#include <functional>
#include <memory>

class CThreadObject {
public:
    CThreadObject();
    virtual ~CThreadObject();
    CThreadObject(const CThreadObject&) = delete;
    CThreadObject& operator=(const CThreadObject&) = delete;

    // True while a worker runs (its start event is set).
    bool IsThreadRunning() const;
    // Runs ThreadBody() on a new thread and returns once that thread has set the
    // start event. False when a worker already runs or no thread could start.
    bool StartThread();
    // Sets the stop event and waits at most `milliseconds` for the worker, handling
    // sent messages meanwhile. True when no worker runs any more.
    bool StopThread(DWORD milliseconds);

    // Workers of every holder whose body has not returned yet, those left to finish
    // alone included.
    static int RunningThreads();
    // Waits at most `milliseconds` until RunningThreads() is 0, handling no
    // messages: for the end of the process, once the windows are gone. True when it is.
    static bool WaitForThreads(DWORD milliseconds);

protected:
    // Made on the UI thread, run on the worker with the stop event. It must hold
    // only what it owns or shares: the holder may be gone before it returns.
    virtual std::function<void(HANDLE stop)> ThreadBody() = 0;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    HANDLE m_thread = nullptr;
};
