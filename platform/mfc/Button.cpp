/*
 * Creates the control from the button window class and hands reflected parent messages to the
 * shared owner-draw helper.
 */
#include "platform/mfc/Button.h"

BOOL CButton::Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_BUTTON, caption, style, rect, parent, id);
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return OwnerDrawnChildNotify(this, message, wParam, lParam, result);
}
