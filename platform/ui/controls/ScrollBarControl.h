#pragma once
// The "ScrollBar" class: a flat track and thumb that tells its parent of page
// clicks and thumb drags with WM_VSCROLL or WM_HSCROLL; the parent moves it.
#include "platform/ui/controls/Controls.h"

class ScrollBarControl {
public:
    static void Register();
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
