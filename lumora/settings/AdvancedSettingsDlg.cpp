/*
 * Runs the settings page that holds both the password form and the option boxes, and shows one of
 * them at a time. One table ties each option's page, check box, node key and value member
 * together, so filling, showing and storing all work from the same rows. OnInitDialog sets
 * captions and ticks before ShowPage picks what is visible. Clicking a box stores it at once,
 * while the password form changes nothing until its button is pressed, the old password matches
 * and the user confirms.
 */
#include "lumora/settings/AdvancedSettingsDlg.h"

#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/DialogKeyFilter.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/SettingsProblemText.h"
#include "lumora/foundation/SettingsSecretBox.h"
#include "lumora/foundation/VantryApp.h"

namespace {

constexpr int kOldPassword = 1042;
constexpr int kNewPassword = 1043;
constexpr int kConfirmPassword = 1044;
constexpr int kApply = 1030;
constexpr int kSmartSource = 1034;
// Three captions, their three edit fields and the button, shown and hidden as one set.
constexpr int kPasswordControls[] = {1045, 1046, 1047, kOldPassword, kNewPassword, kConfirmPassword, kApply};

// The six options: the page that shows the box, the node key it writes and the
// document's copy of that key.
struct Option {
    int page;
    int boxId;
    const char* key;
    // A pointer to member lets the same loop or lambda reach whichever SettingsValues field the
    // row names.
    int SettingsValues::*value;
};
// A new option needs a row here as well as its own click handler and message map entry.
constexpr Option kOptions[] = {
    {7, kSmartSource, "AutoSwitch", &SettingsValues::AutoSwitch},
    {8, 1035, "Enviro", &SettingsValues::Enviro},
    {9, 1053, "preset", &SettingsValues::preset},
    {10, 1054, "screenall", &SettingsValues::screenall},
    {11, 1055, "switchall", &SettingsValues::switchall},
    {14, 1070, "sync", &SettingsValues::sync},
};

// StoreOption uses the result directly, so every box id handed to it must have a row in kOptions.
const Option* OptionOfBox(int boxId)
{
    for (const Option& option : kOptions) {
        if (option.boxId == boxId)
            return &option;
    }
    return nullptr;
}

std::wstring Text(const wchar_t* key)
{
    return CLanguageTable::GetInstance()->Translate(key);
}

} // namespace

BEGIN_MESSAGE_MAP(CAdvancedSettingsDlg, CDialog)
ON_BN_CLICKED(kApply, &CAdvancedSettingsDlg::OnBtnApplyPassword)
ON_BN_CLICKED(kSmartSource, &CAdvancedSettingsDlg::OnChkAutoSwitch)
ON_BN_CLICKED(1035, &CAdvancedSettingsDlg::OnChkEnviro)
ON_BN_CLICKED(1053, &CAdvancedSettingsDlg::OnChkPreset)
ON_BN_CLICKED(1054, &CAdvancedSettingsDlg::OnChkScreenAll)
ON_BN_CLICKED(1055, &CAdvancedSettingsDlg::OnChkSwitchAll)
ON_BN_CLICKED(1070, &CAdvancedSettingsDlg::OnChkSync)
END_MESSAGE_MAP()

BOOL CAdvancedSettingsDlg::FilterKeys(CDialog* dialog, MSG* message)
{
    return FilterEnterEscape(dialog, message);
}

BOOL CAdvancedSettingsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(1045, Text(L"UI_CFG_OLD_PSW"));
    SetDlgItemText(1046, Text(L"UI_CFG_NEW_PSW"));
    SetDlgItemText(1047, Text(L"UI_CFG_CONFIRM_PSW"));
    SetDlgItemText(kApply, Text(L"UI_CFG_PSW_APPLY"));
    SetDlgItemText(kSmartSource, Text(L"UI_CFG_SELECT_SMART_SRC"));
    SetDlgItemText(1035, Text(L"UI_BTN_ENVIRO_CTRL"));
    SetDlgItemText(1070, Text(L"UI_CFG_SYNC_SET"));

    // The smart-source box shows the running console's value, which every start
    // of the main window sets to 0, not the stored key.
    const SettingsValues values = CSettingsDocument::GetInstance()->GetValues();
    for (const Option& option : kOptions) {
        // Any nonzero stored value ticks the box, although StoreOption itself writes only 0 or 1.
        const int checked = option.boxId == kSmartSource ? theApp.AutoSwitch : values.*option.value;
        CheckDlgButton(option.boxId, checked != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    ShowPage(Page);
    return TRUE;
}

void CAdvancedSettingsDlg::ShowPage(int page)
{
    CRect place;
    // The smart-source box marks the spot where every option box appears. Its rectangle comes in
    // screen coordinates, while MoveWindow on a child control takes client coordinates.
    GetDlgItem(kSmartSource)->GetWindowRect(&place);
    ScreenToClient(&place);

    auto showPassword = [this](int command) {
        for (const int id : kPasswordControls)
            GetDlgItem(id)->ShowWindow(command);
    };
    if (page == 4 || page == 5) {
        showPassword(SW_SHOW);
        for (const Option& option : kOptions)
            GetDlgItem(option.boxId)->ShowWindow(SW_HIDE);
        return;
    }
    const Option* shown = nullptr;
    for (const Option& option : kOptions) {
        if (option.page == page)
            shown = &option;
    }
    // Tested before anything is hidden, so a page without a row, such as 12, leaves the current
    // controls as they are.
    if (shown == nullptr)
        return;
    showPassword(SW_HIDE);
    for (const Option& option : kOptions) {
        if (&option != shown)
            GetDlgItem(option.boxId)->ShowWindow(SW_HIDE);
    }
    CWnd* box = GetDlgItem(shown->boxId);
    // The smart-source box is the reference for the position and stays where it is, so later calls
    // measure the same spot.
    if (shown->boxId != kSmartSource)
        box->MoveWindow(&place, TRUE);
    box->ShowWindow(SW_SHOW);
    box->Invalidate();
}

// Takes the state from the box itself, then writes it to the document's values and, as "1" or "0",
// under the node key.
void CAdvancedSettingsDlg::StoreOption(int boxId)
{
    const Option* option = OptionOfBox(boxId);
    const int checked = IsDlgButtonChecked(boxId) == BST_CHECKED ? 1 : 0;
    // The running console keeps its own copy of this option, and OnInitDialog ticks the box from
    // that copy.
    if (boxId == kSmartSource)
        theApp.AutoSwitch = checked;
    CSettingsDocument* settings = CSettingsDocument::GetInstance();
    settings->UpdateValues([&](SettingsValues& values) { values.*(option->value) = checked; });
    settings->SetDeviceValue(option->key, checked != 0 ? "1" : "0");
}

// A button-click handler gets no control id, so each box has a one-line handler that supplies it.
void CAdvancedSettingsDlg::OnChkAutoSwitch() { StoreOption(kSmartSource); }
void CAdvancedSettingsDlg::OnChkEnviro() { StoreOption(1035); }
void CAdvancedSettingsDlg::OnChkPreset() { StoreOption(1053); }
void CAdvancedSettingsDlg::OnChkScreenAll() { StoreOption(1054); }
void CAdvancedSettingsDlg::OnChkSwitchAll() { StoreOption(1055); }
void CAdvancedSettingsDlg::OnChkSync() { StoreOption(1070); }

// Tests the old password first, then that the two new entries agree, and only then asks whether to
// save. The first test that fails decides the message.
void CAdvancedSettingsDlg::OnBtnApplyPassword()
{
    std::wstring oldPassword = GetDlgItemText(kOldPassword);
    std::wstring newPassword = GetDlgItemText(kNewPassword);
    std::wstring confirmed = GetDlgItemText(kConfirmPassword);
    CSettingsDocument* settings = CSettingsDocument::GetInstance();
    const std::wstring notify = Text(L"NOTIFY");

    const SettingsPasswordCheck check = settings->CompareSettingsPassword(oldPassword);
    if (check != SettingsPasswordCheck::Matches) {
        // Only the old password is cleared; the two new entries stay for the next try.
        SetDlgItemText(kOldPassword, L"");
        const wchar_t* refusal =
            check == SettingsPasswordCheck::CannotOpen ? L"NOTIFY_PSW_CANNOT_OPEN" : L"NOTIFY_PSW_ERROR";
        MessageBox(m_hWnd, Text(refusal).c_str(), notify.c_str(), MB_OK);
    } else if (newPassword != confirmed) {
        // The old password was right and stays, so only the new pair has to be typed again.
        SetDlgItemText(kNewPassword, L"");
        SetDlgItemText(kConfirmPassword, L"");
        MessageBox(m_hWnd, Text(L"NOTIFY_PSW_NO_SAME").c_str(), notify.c_str(), MB_OK);
    } else {
        // The fields are emptied before the question is asked; the save below works from the local
        // copies. Answering No leaves the stored password unchanged and the form empty.
        for (const int id : {kOldPassword, kNewPassword, kConfirmPassword})
            SetDlgItemText(id, L"");
        SettingsWriteProblem problem;
        // The short circuit means SetSettingsPassword runs only after Yes, and a result other than
        // 1 is logged and shown with its cause.
        if (MessageBox(m_hWnd, Text(L"NOTIFY_PSW_SAVE").c_str(), notify.c_str(), MB_YESNO) == IDYES &&
            settings->SetSettingsPassword(newPassword, &problem) != 1) {
            CAppLogFile::GetInstance()->Print("the new settings password could not be stored");
            MessageBox(m_hWnd, (Text(L"NOTIFY_PSW_SAVE_FAILED") + L"\n" + TranslatedSettingsProblem(problem)).c_str(),
                       Text(L"ERROR").c_str(), MB_OK);
        }
    }
    // No branch above returns early, so the three local copies are wiped whatever the outcome. A
    // return added above would skip this.
    CSettingsSecretBox::Wipe(oldPassword);
    CSettingsSecretBox::Wipe(newPassword);
    CSettingsSecretBox::Wipe(confirmed);
}
