#pragma once
// Popup menus: item lists behind HMENU handles, and the popup window that
// TrackPopupMenu shows in a nested loop until an item is chosen or the menu is
// dismissed.
#include "platform/ui/controls/Controls.h"

class PopupMenu {
public:
    static void Register();
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
