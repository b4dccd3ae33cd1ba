#include "lumora/vantry/LumoraExports.h"

#include "lumora/walls/LumoraDlg.h"

#include <utility>

namespace {

// The one console window of the process; only the host's UI thread touches it.
// A plain pointer: the window goes through UninitLumora (the library's unload runs
// it), never through a static destructor that could run after the platform's.
CLumoraDlg* g_mainWindow = nullptr;

// The console window when it has a live window, else null.
CLumoraDlg* LiveWindow()
{
    return g_mainWindow != nullptr && IsWindow(g_mainWindow->GetSafeHwnd()) ? g_mainWindow : nullptr;
}

} // namespace

void InitLumora(int left, int top, int right, int bottom, bool show, HWND parent)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    UninitLumora();
    g_mainWindow = new CLumoraDlg(left, top, right, bottom);
    CLumoraDlg* window = g_mainWindow;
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
    window->StartUserCheck(false);
}

void UninitLumora()
{
    delete std::exchange(g_mainWindow, nullptr);
}
