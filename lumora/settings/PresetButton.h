#pragma once
// One row's button in the group-preset list: a click or a double click is sent at
// once to the dialog that owns the list, with the row and the button's tag.
#include "platform/mfc/Afx.h"

class CPresetButton : public CButton {
public:
    CPresetButton(int row, HWND owner, const RECT& rect) : Row(row), Rect(rect), Owner(owner) {}

    // 0-based row of the list.
    int Row;
    int Tag = 1;
    // Where it was made, in the list's client coordinates.
    RECT Rect;
    HWND Owner;
    int Made = 1;

protected:
    void OnClicked();
    void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
