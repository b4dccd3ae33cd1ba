#pragma once
// Tells when a thread of the code under test waits on the manual clock: the tick
// count, served from the manual UI clock, counts how often in a row one thread looks
// at it, and a thread that keeps looking while the clock stands is waiting for it.
#include "platform/base/Time.h"
#include "platform/ui/UiClock.h"
#include "tests/platform_support/WaitUntil.h"

#include <mutex>
#include <thread>

namespace tick_count_readers {

inline std::mutex g_lock;
inline std::thread::id g_lastReader;
inline int g_readsInARow = 0;

inline ULONGLONG CountedTickCount()
{
    {
        const std::lock_guard<std::mutex> lock(g_lock);
        if (g_lastReader == std::this_thread::get_id()) {
            ++g_readsInARow;
        } else {
            g_lastReader = std::this_thread::get_id();
            g_readsInARow = 1;
        }
    }
    return UiClock::Instance().Now();
}

} // namespace tick_count_readers

// From here on GetTickCount reads the manual UI clock (already made manual, e.g. by
// ServeTickCountFromManualClock) and its readers are counted.
inline void CountTickCountReaders()
{
    SetTickCountSource(&tick_count_readers::CountedTickCount);
}

// True once one thread has looked at the clock four times in a row from now on.
inline bool SomeThreadWaitsOnTheClock()
{
    using namespace tick_count_readers;
    {
        const std::lock_guard<std::mutex> lock(g_lock);
        g_lastReader = std::thread::id();
        g_readsInARow = 0;
    }
    return WaitUntil(
        [] {
            const std::lock_guard<std::mutex> lock(g_lock);
            return g_readsInARow >= 4;
        },
        10000);
}
