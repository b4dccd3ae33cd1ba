#pragma once
// The "SysTreeView32" class: items with texts, image indexes and data under
// parents, expanding and collapsing, and one selection. TVN_SELCHANGED tells the
// parent of every change of the selection, also when the program makes it.
#include "platform/ui/controls/Controls.h"

class TreeViewControl {
public:
    static void Register();
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
