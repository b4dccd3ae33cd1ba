#include "platform/soui/SHostDialog.h"

#include "platform/soui/StockEvents.h"

namespace SOUI {

INT_PTR SHostDialog::DoModal(HWND owner)
{
    // A dialog asked for without an owner belongs to the active window, as in the
    // kit: it stays above that window, which takes no input until it ends.
    const HWND kept = owner != nullptr ? owner : ::GetActiveWindow();
    if (!IsWindow() && Create(kept, WS_POPUP | WS_CLIPCHILDREN) == nullptr)
        return IDCANCEL;
    m_ended = false;
    m_code = IDCANCEL;
    ::SendMessage(m_hWnd, WM_INITDIALOG, 0, 0);
    CenterWindow(owner);
    const bool ownerWasEnabled = kept != nullptr && IsWindowEnabled(kept);
    if (ownerWasEnabled)
        ::EnableWindow(kept, FALSE);
    ShowWindow(SW_SHOW);
    SetActiveWindow(m_hWnd);
    ::SetFocus(m_hWnd);
    const HWND window = m_hWnd;
    // The owner going takes the dialog with it, which ends the loop too.
    if (!m_ended)
        RunModalLoop(window, [this, window] { return m_ended || !::IsWindow(window); });
    // The owner is enabled before the dialog goes, so that it takes the keys back.
    if (ownerWasEnabled && ::IsWindow(kept))
        ::EnableWindow(kept, TRUE);
    DestroyWindow();
    if (kept != nullptr && ::IsWindow(kept) && IsWindowVisible(kept) && IsWindowEnabled(kept))
        SetActiveWindow(kept);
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
