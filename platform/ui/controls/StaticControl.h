#pragma once
// The "Static" class: a text (left, centred, right; vertically centred with
// SS_CENTERIMAGE), owner-drawn with SS_OWNERDRAW. Without SS_NOTIFY it lets the
// mouse through to its parent; with it, it reports STN_CLICKED and STN_DBLCLK.
#include "platform/ui/controls/Controls.h"

class StaticControl {
public:
    static void Register();
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
