#pragma once
// The clock of the UI thread's timers, hover and double clicks. Real time by
// default; tests switch it to manual and advance it by hand.
#include "platform/base/WinTypes.h"

#include <atomic>

class UiClock {
public:
    static UiClock& Instance();

    ULONGLONG Now() const;
    // Manual time starts where the real clock stands; with serveTickCount,
    // GetTickCount reads this clock too.
    void SetManual(bool manual, bool serveTickCount);
    bool IsManual() const { return m_manual.load(); }
    // Moves manual time forward and wakes the UI thread.
    void Advance(DWORD milliseconds);

private:
    static ULONGLONG RealNow();
    std::atomic<bool> m_manual{false};
    std::atomic<ULONGLONG> m_manualNow{0};
};
