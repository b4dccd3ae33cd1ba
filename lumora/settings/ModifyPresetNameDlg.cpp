/*
 * Asks for a preset's new title and closes with IDOK only once the title passes three checks. The
 * caller fills Title, GroupName and Index through the constructor and reads Title back after
 * DoModal.
 */
#include "lumora/settings/ModifyPresetNameDlg.h"

#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"

void CModifyPresetNameDlg::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Text(exchange, kName, Title);
}

BOOL CModifyPresetNameDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CLanguageTable* language = CLanguageTable::GetInstance();
    SetWindowText(language->Translate(L"UI_MODIFY_PRESET_NAME").c_str());
    SetDlgItemText(kLabel, language->Translate(L"UI_STATIC_NAME"));
    SetDlgItemText(IDOK, language->Translate(L"UI_BUTTON_OK"));
    SetDlgItemText(IDCANCEL, language->Translate(L"UI_BUTTON_CANCEL"));
    return TRUE;
}

void CModifyPresetNameDlg::OnOK()
{
    // Runs DoDataExchange, so Title already holds the typed text when it is checked, and keeps it
    // after a refusal.
    UpdateData(TRUE);
    CLanguageTable* language = CLanguageTable::GetInstance();
    if (Title.empty()) {
        Notice(language->Translate(L"NOTIFY_PRESET_NAME_NULL"));
        return;
    }
    // The stored key joins title, group and number with "||": a title holding "|"
    // would make a key that no lookup splits back, and the preset would vanish
    // from the list.
    if (Title.find(L'|') != std::wstring::npos) {
        Notice(language->Translate(L"NOTIFY_PRESET_NAME_INVALID"));
        return;
    }
    // The lookup gets this preset's own group and number along with the title, so pressing OK on
    // the stored title unchanged ends here with a notice.
    if (CSettingsDocument::GetInstance()->HasPreset(Title, GroupName, Index)) {
        Notice(PutTextInText(language->Translate(L"NOTIFY_PRESET_NAME_ALREADY_EXIST"), Title));
        return;
    }
    CDialog::OnOK();
}

void CModifyPresetNameDlg::Notice(const std::wstring& text)
{
    ::MessageBoxW(m_hWnd, text.c_str(), CLanguageTable::GetInstance()->Translate(L"NOTIFY").c_str(), MB_OK);
}
