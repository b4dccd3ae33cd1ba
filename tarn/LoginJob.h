#pragma once
// What one log-in worker works with: its own copies of the inputs, its own
// progress and a link to the window that started it. The window cuts the link
// when it goes; the worker's later steps are then dropped, and nothing the worker
// still uses is freed under it.
#include "platform/base/WinTypes.h"

#include <atomic>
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
};
