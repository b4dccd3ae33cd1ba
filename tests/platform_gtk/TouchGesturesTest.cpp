// Touch sequences become clicks and pinch gestures.
#include "platform/backend/gtk/TouchGestures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns an event into a short text, so that a failed comparison prints readable lists. A kind that
// the scripts do not expect becomes "other" and so fails the case.
std::string Describe(const InputEvent& event)
{
    const std::string at = std::to_string(event.screen.x) + "," + std::to_string(event.screen.y);
    switch (event.kind) {
    case InputEvent::Kind::MouseMove:
        return "move " + at;
    case InputEvent::Kind::ButtonDown:
        return "down " + at;
    case InputEvent::Kind::ButtonUp:
        return "up " + at;
    case InputEvent::Kind::Gesture: {
        const DWORD flags = event.gesture.dwFlags;
        // A step in the middle of a pinch has no phase word, as in "zoom 200 @100,0".
        const std::string phase = flags == GF_BEGIN ? "begin " : flags == GF_END ? "end " : "";
        return "zoom " + phase + std::to_string(event.gesture.ullArguments) + " @" + at;
    }
    default:
        return "other";
    }
}

// A step of a touch script: b(egin), u(pdate), e(nd) or c(ancel) of a finger.
struct Step {
    char what;
    uintptr_t finger;
    POINT at;
    // Handed on for b and e only; moves and cancels carry no time.
    uint32_t time;
};

} // namespace

TEST(TouchGestures, Scripts)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> expected;
    };
    // A long press begins just like a tap yet expects nothing, so a click may be sent only when
    // the finger lifts; it lands where the finger went down, not at 12,21. A zoom carries the
    // distance of the two fingers and the point midway: 0,0 and 100,0 give 100 @50,0. A third
    // finger ends the pinch at its last distance, so the later move to 90 is not reported.
    const Case cases[] = {
        {"tap", {{'b', 1, {10, 20}, 0}, {'e', 1, {12, 21}, 120}}, {"move 10,20", "down 10,20", "up 10,20"}},
        {"long press", {{'b', 1, {10, 20}, 0}, {'e', 1, {10, 20}, 900}}, {}},
        {"drag", {{'b', 1, {10, 20}, 0}, {'u', 1, {40, 20}, 50}, {'e', 1, {40, 20}, 100}}, {}},
        {"cancelled", {{'b', 1, {10, 20}, 0}, {'c', 1, {10, 20}, 50}}, {}},
        {"pinch",
         {{'b', 1, {0, 0}, 0}, {'b', 2, {100, 0}, 10}, {'u', 2, {200, 0}, 20}, {'e', 2, {200, 0}, 30}, {'e', 1, {0, 0}, 40}},
         {"zoom begin 100 @50,0", "zoom 200 @100,0", "zoom 200 @100,0", "zoom end 200 @100,0"}},
        {"third finger ends the pinch",
         {{'b', 1, {0, 0}, 0}, {'b', 2, {0, 30}, 10}, {'b', 3, {50, 50}, 20}, {'u', 2, {0, 90}, 30}, {'e', 1, {0, 0}, 40}},
         {"zoom begin 30 @0,15", "zoom end 30 @0,15"}},
        {"no tap after a pinch",
         {{'b', 1, {0, 0}, 0}, {'b', 2, {0, 40}, 10}, {'e', 2, {0, 40}, 20}, {'e', 1, {0, 0}, 30}},
         {"zoom begin 40 @0,20", "zoom 40 @0,20", "zoom end 40 @0,20"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> seen;
        // A new object for each case keeps fingers of one script out of the next.
        TouchGestures touch([&](const InputEvent& event) { seen.push_back(Describe(event)); });
        for (const Step& step : c.steps) {
            switch (step.what) {
            case 'b':
                touch.Begin(step.finger, step.at, step.time);
                break;
            case 'u':
                touch.Update(step.finger, step.at);
                break;
            case 'e':
                touch.End(step.finger, step.at, step.time);
                break;
            default:
                touch.Cancel(step.finger);
                break;
            }
        }
        // Compares the whole lists, so an extra, missing or reordered event fails as well.
        EXPECT_EQ(seen, c.expected) << c.name;
    }
}
