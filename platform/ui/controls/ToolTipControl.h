#pragma once
// The "tooltips_class32" class: it keeps its tools and takes relayed messages,
// and shows nothing; the console never relies on a tip being seen.
#include "platform/ui/controls/Controls.h"

class ToolTipControl {
public:
    static void Register();
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
