#pragma once
// What one log-in worker works with: its own copies of the inputs, its own
// progress and a link to the window that started it. The window cancels the job
// and cuts the link when it goes: the worker's requests and its pause end at once,
// its later steps are dropped, and nothing the worker still uses is freed under it.
#include "lumora/foundation/SettingsWriteProblem.h"
#include "platform/base/WinTypes.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

struct LoginJob {
    std::wstring ZoneId;
    std::wstring Password;
    // The candidate that answered the echo; the user check goes there.
    std::wstring ServerAddress;
    std::atomic<int> Progress{0};

    // The window's handle while it lives; null once it has gone.
    HWND Window() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_window;
    }
    void Link(HWND window)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_window = window;
    }
    // Waits for a step being passed on under the link, so none follows once it returns.
    void CutLink() { Link(nullptr); }

    // Any thread. A request under way gives up within a few milliseconds and the
    // worker starts nothing more; a settings write under way finishes.
    void Cancel()
    {
        {
            std::lock_guard<std::mutex> guard(m_pauseLock);
            m_cancelled = true;
        }
        m_pauseEnded.notify_all();
    }
    // Why the zone log-in did not all reach the settings file: set by the worker
    // before it reports the check's success, read by the window at the log-in's end.
    void SetSaveProblem(const SettingsWriteProblem& problem)
    {
        std::lock_guard<std::mutex> guard(m_problemLock);
        m_saveProblem = problem;
    }
    SettingsWriteProblem SaveProblem() const
    {
        std::lock_guard<std::mutex> guard(m_problemLock);
        return m_saveProblem;
    }

    // For the requests' limits.
    const std::atomic<bool>& Cancelled() const { return m_cancelled; }
    // Waits `length` unless the job is cancelled meanwhile; false when it is.
    bool Pause(std::chrono::milliseconds length) const
    {
        std::unique_lock<std::mutex> lock(m_pauseLock);
        return !m_pauseEnded.wait_for(lock, length, [this] { return m_cancelled.load(); });
    }
    // Calls `pass(window)` while the link holds, and the link is not cut meanwhile;
    // false when it was cut.
    template <class Pass>
    bool WhileLinked(Pass&& pass) const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_window == nullptr)
            return false;
        pass(m_window);
        return true;
    }

private:
    mutable std::mutex m_lock;
    HWND m_window = nullptr;
    std::atomic<bool> m_cancelled{false};
    mutable std::mutex m_pauseLock;
    mutable std::condition_variable m_pauseEnded;
    mutable std::mutex m_problemLock;
    SettingsWriteProblem m_saveProblem;
};
