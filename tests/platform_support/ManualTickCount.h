#pragma once
// Hands the tick count over to the manual UI clock without letting it run backwards.
#include "platform/base/Time.h"
#include "platform/ui/UiClock.h"

// From here on GetTickCount reads the manual UI clock. A clock made manual earlier
// (a console's start makes it manual and leaves the tick count real) stands behind
// the real tick count; a tick count that ran backwards would put the text client's
// last reception in the future, and the client would drop its link as silent and
// refuse lines while it reconnects. So the clock first moves past the real tick
// count, with a margin for a reception recorded between the read and the switch.
inline void ServeTickCountFromManualClock()
{
    constexpr DWORD kMargin = 1000;
    UiClock& clock = UiClock::Instance();
    const ULONGLONG real = GetTickCount64();
    if (real + kMargin > clock.Now())
        clock.Advance(static_cast<DWORD>(real + kMargin - clock.Now()));
    clock.SetManual(true, true);
}

// Puts the tick count and the UI clock back on real time at the end of a case, so
// that the cases after it in the same program run on real time.
struct RealTickCountAfterwards {
    ~RealTickCountAfterwards() { UiClock::Instance().SetManual(false, false); }
};
