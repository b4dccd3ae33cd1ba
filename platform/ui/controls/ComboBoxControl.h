#pragma once
// The "ComboBox" class as a drop list: a box showing the chosen text that opens a
// list below itself; choosing an entry reports CBN_SELCHANGE.
#include "platform/ui/controls/Controls.h"

class ComboBoxControl {
public:
    static void Register();
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The open list of a combo box, or null.
    static HWND DroppedList(HWND combo);

private:
    static LRESULT ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
