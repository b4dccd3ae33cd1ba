#pragma once
// The "Button" class: push buttons (normal, default, owner-drawn), check boxes,
// radio buttons and group boxes. A double click counts as a second press.
#include "platform/ui/controls/Controls.h"

class ButtonControl {
public:
    static void Register();
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
