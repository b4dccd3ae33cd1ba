/*
 * Passes the popup's ways of closing on to the owning combo, which must outlive it.
 */
#include "platform/soui/SDropDownWnd.h"

#include "platform/soui/SComboView.h"

namespace SOUI {

BOOL SDropDownWnd::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                        DWORD mapId)
{
    // Covers destruction that did not start in CloseUp: the list leaves the tree first.
    if (message == WM_DESTROY)
        m_owner->TakeBackList();
    else if (message == WM_ACTIVATE && LOWORD(static_cast<DWORD_PTR>(wParam)) == WA_INACTIVE)
        PostMessage(window, WM_CLOSE, 0, 0);
    return FALSE;
}

void SDropDownWnd::OnKitClose() { m_owner->CloseUp(); }

void SDropDownWnd::OnUnconsumedKey(UINT key)
{
    if (key == VK_ESCAPE)
        m_owner->CloseUp();
}

} // namespace SOUI
