/*
 * Creates a static control and passes its parent's notifications, with the control itself, to the
 * shared owner-draw helper.
 */
#include "platform/mfc/Static.h"

BOOL CStatic::Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_STATIC, text, style, rect, parent, id);
}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return OwnerDrawnChildNotify(this, message, wParam, lParam, result);
}
