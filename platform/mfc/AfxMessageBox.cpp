// The framework's message box: the system one, owned by the main window and
// captioned with the application's name.
#include "platform/mfc/Afx.h"

int AfxMessageBox(const std::wstring& text, UINT type, UINT)
{
    CWnd* main = AfxGetMainWnd();
    CWinApp* app = AfxGetApp();
    const std::wstring caption = app != nullptr ? app->m_pszAppName : L"";
    return MessageBoxW(main != nullptr ? main->m_hWnd : nullptr, text.c_str(), caption.c_str(), type);
}
