#pragma once
// Raw input from the backend, turned into window messages on the UI thread.
#include "platform/ui/WinUser.h"

#include <cstdint>

struct InputEvent {
    enum class Kind { MouseMove, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp, Char, Gesture };
    enum class Button { Left, Right, Middle };

    Kind kind = Kind::MouseMove;
    POINT screen{0, 0};
    Button button = Button::Left;
    int wheelDelta = 0;
    UINT key = 0;
    wchar_t character = 0;
    GESTUREINFO gesture{};
    // When the input was made, in the milliseconds of the source's own clock; 0
    // when the source does not say, and the time it is handled stands for it.
    uint32_t madeAt = 0;
};
