#pragma once
// Touch sequences turned into the input that the platform layer reports: a short
// touch that stays put is a left click, and two fingers make a pinch, reported as
// GID_ZOOM with GF_BEGIN, updates and GF_END, carrying the distance between the
// fingers and their midpoint. A third finger, and whatever follows a pinch until
// every finger is lifted, is ignored.
#include "platform/ui/InputEvent.h"

#include <cstdint>
#include <functional>
#include <map>

class TouchGestures {
public:
    using Sink = std::function<void(const InputEvent&)>;
    explicit TouchGestures(Sink sink);

    // Sequences are told apart by an opaque id; times are in milliseconds.
    void Begin(uintptr_t sequence, POINT screen, uint32_t time);
    void Update(uintptr_t sequence, POINT screen);
    void End(uintptr_t sequence, POINT screen, uint32_t time);
    void Cancel(uintptr_t sequence);

    // How far a tap may wander and how long it may last.
    static constexpr int kTapSlop = 10;
    static constexpr uint32_t kTapTime = 500;

private:
    struct Touch {
        POINT start{0, 0};
        POINT now{0, 0};
        uint32_t startTime = 0;
    };
    void Zoom(DWORD flags);
    void Forget(uintptr_t sequence);

    Sink m_sink;
    std::map<uintptr_t, Touch> m_touches;
    bool m_tap = false;
    bool m_zooming = false;
    // Set once a gesture other than a tap started; cleared when the last finger lifts.
    bool m_spent = false;
};
