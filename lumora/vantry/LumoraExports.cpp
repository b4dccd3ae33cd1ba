#include "lumora/vantry/LumoraExports.h"

#include "lumora/foundation/LanguageTable.h"
#include "lumora/walls/LumoraDlg.h"

#include <memory>

namespace {

// The one console window of the process; only the host's UI thread touches it.
std::unique_ptr<CLumoraDlg>& MainWindow()
{
    static std::unique_ptr<CLumoraDlg> window;
    return window;
}

// The console window when it has a live window, else null.
CLumoraDlg* LiveWindow()
{
    CLumoraDlg* window = MainWindow().get();
    return window != nullptr && IsWindow(window->GetSafeHwnd()) ? window : nullptr;
}

} // namespace

void InitLumora(int left, int top, int right, int bottom, bool show, HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    MainWindow().reset();
    MainWindow() = std::make_unique<CLumoraDlg>(left, top, right, bottom);
    CLumoraDlg* window = MainWindow().get();
    if (!window->Create(CLumoraDlg::kTemplateId, CWnd::FromHandle(parent)) || window->GetSafeHwnd() == nullptr) {
        AfxMessageBox(L"Create Lumora Window Failed!", MB_OK);
        return;
    }
    ::SetParent(window->GetSafeHwnd(), parent);
    const LONG style = GetWindowLong(window->GetSafeHwnd(), GWL_STYLE);
    SetWindowLong(window->GetSafeHwnd(), GWL_STYLE, (style & ~(WS_POPUP | WS_CHILD)) | WS_CHILD);
    window->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void ShowLumora(bool show)
{
    if (CLumoraDlg* window = LiveWindow())
        window->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void ReloginLumora()
{
    CLumoraDlg* window = LiveWindow();
    if (window == nullptr)
        return;
    window->ShowWindow(SW_SHOW);
    // The address of the check and of the connection both come from the reloaded file.
    LoadStartupSettings();
    if (window->VerifyPassword()) {
        window->ConnectCenterDevice();
        return;
    }
    CLanguageTable* language = CLanguageTable::GetInstance();
    ::MessageBoxW(window->GetSafeHwnd(), language->Translate(L"USER_AUTHENTICATION_ERROR").c_str(),
                  language->Translate(L"ERROR").c_str(), MB_OK);
}

void UninitLumora()
{
    MainWindow().reset();
}
