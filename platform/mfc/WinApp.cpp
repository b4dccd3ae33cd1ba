/*
 * Keeps the process-wide pointer to the application object, set by its constructor, and runs its
 * message loop.
 */
#include "platform/mfc/WinApp.h"

#include "platform/base/Registry.h"

#include <atomic>

namespace {

std::atomic<CWinApp*> g_app{nullptr};

} // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCWSTR appName) : m_pszAppName(appName != nullptr ? appName : L"") { g_app.store(this); }

CWinApp::~CWinApp()
{
    CWinApp* self = this;
    // Clears the pointer just when it still names this object, so destroying an older application
    // object leaves a newer one in place.
    g_app.compare_exchange_strong(self, nullptr);
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

int CWinApp::Run()
{
    RunMessageLoop();
    return ExitInstance();
}

void CWinApp::SetRegistryKey(LPCWSTR key)
{
    m_pszRegistryKey = key != nullptr ? key : L"";
    SetApplicationRegistryKey(m_pszRegistryKey);
}

CWinApp* AfxGetApp() { return g_app.load(); }

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->m_pMainWnd : nullptr;
}
