/*
 * Shows the control server's address and, on Connect, takes it through a fixed order: check,
 * running console, settings document, main window, closing. An address that fails the check ends
 * the sequence before anything is stored.
 */
#include "lumora/settings/DlgConnSetting.h"

#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/SettingsProblemText.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/settings/DlgSettingNew.h"
#include "lumora/walls/LumoraDlg.h"

namespace {

constexpr int kLabel = 1014;
constexpr int kAddressPage = 6;

std::wstring Text(const wchar_t* key)
{
    return CLanguageTable::GetInstance()->Translate(key);
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgConnSetting, CDialog)
ON_BN_CLICKED(CDlgConnSetting::kConnect, &CDlgConnSetting::OnBtnConnect)
END_MESSAGE_MAP()

BOOL CDlgConnSetting::PreTranslateMessage(MSG* message)
{
    if (message->message == WM_KEYDOWN && message->wParam == VK_ESCAPE)
        return TRUE;
    return CDialog::PreTranslateMessage(message);
}

BOOL CDlgConnSetting::OnInitDialog()
{
    CDialog::OnInitDialog();
    AddressText = theApp.ServerAddress;
    CWnd* address = GetDlgItem(kAddress);
    address->SendMessage(EM_LIMITTEXT, kAddressLimit);
    SetDlgItemText(kAddress, AddressText);
    SetDlgItemText(kLabel, Text(L"UI_CTRL_DEV_IP"));
    SetDlgItemText(kConnect, Text(L"UI_CONNECT"));
    // Only the field is disabled on other pages; Connect still works there with the address shown.
    address->EnableWindow(Page == kAddressPage);
    return TRUE;
}

void CDlgConnSetting::OnBtnConnect()
{
    AddressText = GetDlgItemText(kAddress);
    const std::string address = WideToUtf8(AddressText);
    if (!IsIpv4Address(address.c_str())) {
        MessageBox(m_hWnd, Text(L"ERROR_IP_ERROR").c_str(), Text(L"ERROR").c_str(), MB_OKCANCEL);
        return;
    }
    theApp.ServerAddress = AddressText;
    CSettingsDocument* settings = CSettingsDocument::GetInstance();
    settings->UpdateValues([&](SettingsValues& values) { values.IP = AddressText; });
    SettingsWriteProblem problem;
    // A failed write is reported only when it names a cause, and it does not stop the connection
    // attempt.
    if (settings->SetValue("IP", address, &problem) != 1 && problem.cause != SettingsWriteProblem::Cause::None)
        MessageBox(m_hWnd, (Text(L"NOTIFY_SAVE_FAILED") + L"\n" + TranslatedSettingsProblem(problem)).c_str(),
                   Text(L"ERROR").c_str(), MB_OK);
    settings->ReadAll();
    if (CLumoraDlg* main = CDlgSettingNew::MainWindow())
        main->ConnectCenterDevice();
    // Without a settings window pointer the page stays open after connecting.
    if (SettingsWindow != nullptr)
        SettingsWindow->EndDialog(IDCANCEL);
}
