#include "platform/soui/SHostDialog.h"

#include "platform/soui/StockEvents.h"

namespace SOUI {

INT_PTR SHostDialog::DoModal(HWND owner)
{
    if (!IsWindow() && Create(owner, WS_POPUP | WS_CLIPCHILDREN) == nullptr)
        return IDCANCEL;
    m_ended = false;
    m_code = IDCANCEL;
    ::SendMessage(m_hWnd, WM_INITDIALOG, 0, 0);
    CenterWindow(owner);
    const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        ::EnableWindow(owner, FALSE);
    ShowWindow(SW_SHOW);
    SetActiveWindow(m_hWnd);
    ::SetFocus(m_hWnd);
    const HWND window = m_hWnd;
    if (!m_ended)
        RunModalLoop(window, [this] { return m_ended; });
    if (ownerWasEnabled && ::IsWindow(owner))
        ::EnableWindow(owner, TRUE);
    DestroyWindow();
    return m_ended ? m_code : IDCANCEL;
}

void SHostDialog::EndDialog(INT_PTR code)
{
    m_code = code;
    m_ended = true;
    if (IsWindow())
        ShowWindow(SW_HIDE);
}

void SHostDialog::OnUnconsumedKey(UINT key)
{
    if (key == VK_ESCAPE)
        EndDialog(IDCANCEL);
}

void SHostDialog::OnFireEvent(EventArgs& evt)
{
    SHostWnd::OnFireEvent(evt);
    if (evt.handled == 0 && evt.GetID() == EventCmd::EventID && (evt.idFrom == IDOK || evt.idFrom == IDCANCEL)) {
        EndDialog(evt.idFrom);
        ++evt.handled;
    }
}

} // namespace SOUI
