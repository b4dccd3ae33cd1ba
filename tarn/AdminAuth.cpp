/*
 * Runs the password dialog: button commands and window messages lead either to closing it with a
 * result or to OnBtnOk, which has the settings document compare the typed text. Whatever is not
 * handled here returns FALSE.
 */
#include "tarn/AdminAuth.h"

#include "lumora/foundation/SettingsDocument.h"
#include "platform/soui/SEdit.h"
#include "platform/soui/StockEvents.h"
#include "tarn/TarnMessageBox.h"

using namespace SOUI;

BOOL CAdminAuth::_HandleEvent(EventArgs* evt)
{
    if (evt->GetID() != EventCmd::EventID)
        return FALSE;
    if (evt->nameFrom == L"btn_close") {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (evt->nameFrom == L"btn_ok") {
        OnBtnOk();
        return TRUE;
    }
    return FALSE;
}

BOOL CAdminAuth::ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId)
{
    // The check opens for nothing but the password: typing goes there at once.
    if (message == WM_INITDIALOG) {
        if (SWindow* edit = FindChildByName(L"edit_admin_pwd"))
            edit->SetFocus();
        result = 0;
        return TRUE;
    }
    if (message == WM_CLOSE) {
        EndDialog(IDCANCEL);
        result = 0;
        return TRUE;
    }
    // Enter confirms unless a control took it; every other key is the kit's.
    if (message == WM_KEYDOWN && wParam == VK_RETURN) {
        // The controls see Enter first, so one that uses the key keeps the check from running; the
        // message counts as handled either way.
        if (!OnKeyEvent(message, wParam, lParam))
            OnBtnOk();
        result = 0;
        return TRUE;
    }
    return FALSE;
}

void CAdminAuth::OnBtnOk()
{
    auto* edit = FindChildByName2<SEdit>(L"edit_admin_pwd");
    // Without the edit nothing is compared and the dialog stays open.
    if (edit == nullptr)
        return;
    const SettingsPasswordCheck check = CSettingsDocument::GetInstance()->CompareSettingsPassword(edit->GetWindowText());
    if (check == SettingsPasswordCheck::Matches) {
        EndDialog(IDOK);
        return;
    }
    // A password that cannot be opened gets its own text, so it is not mistaken for a typing
    // error.
    TarnNotice(check == SettingsPasswordCheck::CannotOpen ? L"settings password cannot be opened" : L"wrong password");
    edit->SetWindowText(L"");
}
