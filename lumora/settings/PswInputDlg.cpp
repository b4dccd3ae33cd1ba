/*
 * Asks for the settings password and turns the comparison into a number for the caller. OnOK
 * stores the outcome and closes the dialog even when the text differs, so another try needs
 * another DoModal; any ending other than IDOK gives 0.
 */
#include "lumora/settings/PswInputDlg.h"

#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/SettingsSecretBox.h"

namespace {

constexpr int kLabel = 1049;
constexpr int kPassword = 1048;

} // namespace

INT_PTR CPswInputDlg::DoModal()
{
    m_result = 0;
    return CDialog::DoModal() == IDOK ? m_result : 0;
}

BOOL CPswInputDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CLanguageTable* language = CLanguageTable::GetInstance();
    SetDlgItemText(kLabel, language->Translate(L"UI_CFG_PSW"));
    SetDlgItemText(IDOK, language->Translate(L"UI_CFG_PSW_APPLY"));
    SetDlgItemText(IDCANCEL, language->Translate(L"UI_CFG_PSW_CANCEL"));
    GotoDlgCtrl(GetDlgItem(kPassword));
    // FALSE keeps the focus set above; TRUE would let the dialog manager choose the focus itself.
    return FALSE;
}

void CPswInputDlg::OnOK()
{
    std::wstring typed = GetDlgItemText(kPassword);
    // The box is emptied at once, but the local copy is needed for the comparison and is wiped
    // only after it.
    SetDlgItemText(kPassword, L"");
    switch (CSettingsDocument::GetInstance()->CompareSettingsPassword(typed)) {
    case SettingsPasswordCheck::Matches:
        m_result = 1;
        break;
    case SettingsPasswordCheck::Differs:
        m_result = -1;
        break;
    case SettingsPasswordCheck::CannotOpen:
        m_result = kCannotOpen;
        break;
    }
    CSettingsSecretBox::Wipe(typed);
    CDialog::OnOK();
}
