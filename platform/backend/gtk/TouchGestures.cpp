/*
 * Follows each finger by its sequence id and sends taps and pinches to the sink as input events. A
 * lone finger may become a tap, a second one starts a zoom, and after a zoom ends, a third finger
 * lands or a touch is cancelled, nothing more is reported until the touch map is empty. Forget
 * makes that reset.
 */
#include "platform/backend/gtk/TouchGestures.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>

TouchGestures::TouchGestures(Sink sink) : m_sink(std::move(sink)) {}

void TouchGestures::Begin(uintptr_t sequence, POINT screen, uint32_t time)
{
    m_touches[sequence] = Touch{screen, screen, time};
    if (m_spent)
        return;
    if (m_touches.size() == 1) {
        m_tap = true;
        return;
    }
    m_tap = false;
    if (m_touches.size() == 2) {
        m_zooming = true;
        Zoom(GF_BEGIN);
        return;
    }
    if (m_zooming)
        Zoom(GF_END);
    m_zooming = false;
    m_spent = true;
}

void TouchGestures::Update(uintptr_t sequence, POINT screen)
{
    const auto it = m_touches.find(sequence);
    if (it == m_touches.end())
        return;
    it->second.now = screen;
    // A drift of exactly 10 on an axis still counts as a tap, 11 does not, and moving back does
    // not restore it.
    if (m_tap && (std::abs(screen.x - it->second.start.x) > kTapSlop || std::abs(screen.y - it->second.start.y) > kTapSlop))
        m_tap = false;
    if (m_zooming)
        Zoom(0);
}

void TouchGestures::End(uintptr_t sequence, POINT screen, uint32_t time)
{
    const auto it = m_touches.find(sequence);
    if (it == m_touches.end())
        return;
    // The last position is taken first, so a lift far from the start drops the tap.
    Update(sequence, screen);
    // The unsigned difference survives a wrap of the clock: from 0xFFFFFF00 to 0x64 is 356 ms,
    // still a tap.
    if (m_tap && m_touches.size() == 1 && time - it->second.startTime <= kTapTime) {
        InputEvent event;
        event.screen = it->second.start;
        for (const auto kind : {InputEvent::Kind::MouseMove, InputEvent::Kind::ButtonDown, InputEvent::Kind::ButtonUp}) {
            event.kind = kind;
            m_sink(event);
        }
    }
    // Zoom reads two entries of the map, so GF_END must go out before Forget erases this finger.
    if (m_zooming) {
        Zoom(GF_END);
        m_zooming = false;
        m_spent = true;
    }
    Forget(sequence);
}

void TouchGestures::Cancel(uintptr_t sequence)
{
    if (m_touches.count(sequence) == 0)
        return;
    if (m_zooming)
        Zoom(GF_END);
    m_zooming = false;
    m_tap = false;
    m_spent = true;
    Forget(sequence);
}

void TouchGestures::Forget(uintptr_t sequence)
{
    m_touches.erase(sequence);
    if (m_touches.empty()) {
        m_spent = false;
        m_tap = false;
    }
}

void TouchGestures::Zoom(DWORD flags)
{
    const Touch& first = m_touches.begin()->second;
    const Touch& second = std::next(m_touches.begin())->second;
    const double dx = second.now.x - first.now.x;
    const double dy = second.now.y - first.now.y;
    InputEvent event;
    event.kind = InputEvent::Kind::Gesture;
    event.gesture.cbSize = sizeof(GESTUREINFO);
    event.gesture.dwID = GID_ZOOM;
    event.gesture.dwFlags = flags;
    // Fingers at (100,100) and (130,140) give the midpoint (115,120) and the distance 50.
    event.gesture.ptsLocation = POINTS{static_cast<short>((first.now.x + second.now.x) / 2),
                                       static_cast<short>((first.now.y + second.now.y) / 2)};
    event.gesture.ullArguments = static_cast<ULONGLONG>(std::lround(std::sqrt(dx * dx + dy * dy)));
    event.screen = POINT{event.gesture.ptsLocation.x, event.gesture.ptsLocation.y};
    m_sink(event);
}
