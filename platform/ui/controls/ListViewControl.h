#pragma once
// The "SysListView32" class in report view: columns, rows with check boxes, single
// or multiple selection, item states, custom draw through NM_CUSTOMDRAW (items and
// sub-items), rows as high as the small image list's pictures, and vertical
// scrolling by rows. Child windows that a program places in the rows move with
// them when the list scrolls.
#include "platform/ui/controls/Controls.h"

class ListViewControl {
public:
    static void Register();
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
