#pragma once
// The UI thread's timers. A due timer gives one WM_TIMER and is due again one
// period after it fired, as Windows coalesces late timers.
#include "platform/ui/WinUser.h"

#include <mutex>
#include <optional>
#include <vector>

class TimerTable {
public:
    static TimerTable& Instance();

    UINT_PTR Set(HWND window, UINT_PTR id, UINT elapse, TIMERPROC callback, ULONGLONG now);
    bool Kill(HWND window, UINT_PTR id);
    void KillAll(HWND window);
    // The earliest due timer (first set first on a tie) as a WM_TIMER message.
    bool TakeDue(ULONGLONG now, MSG* out);
    std::optional<ULONGLONG> NextDue() const;

private:
    struct Timer {
        HWND window = nullptr;
        UINT_PTR id = 0;
        UINT elapse = 0;
        TIMERPROC callback = nullptr;
        ULONGLONG due = 0;
        uint64_t order = 0;
    };
    mutable std::mutex m_mutex;
    std::vector<Timer> m_timers;
    uint64_t m_order = 0;
    UINT_PTR m_nextThreadTimerId = 0x7000;
};
