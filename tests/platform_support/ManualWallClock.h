#pragma once
// A wall clock for GetLocalTime that stands still unless the test moves it, so that
// "this much time passed" is exact and costs no waiting. One per test at a time.
#include "platform/base/Time.h"

#include <atomic>
#include <chrono>

class ManualWallClock {
public:
    ManualWallClock()
    {
        using namespace std::chrono;
        s_now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        SetWallClockSource(&Read);
    }
    ~ManualWallClock() { SetWallClockSource(nullptr); }
    ManualWallClock(const ManualWallClock&) = delete;
    ManualWallClock& operator=(const ManualWallClock&) = delete;

    // Negative moves the clock back, as a corrected system time does.
    void Advance(long long milliseconds) { s_now += milliseconds; }

private:
    static long long Read() { return s_now.load(); }
    static inline std::atomic<long long> s_now{0};
};
