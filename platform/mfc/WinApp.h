#pragma once
// The application object. A library that has one runs its InitInstance when it is
// loaded and its ExitInstance when it is unloaded (its own ELF constructor and
// destructor call them); a program runs InitInstance, Run and ExitInstance.
#include "platform/mfc/Wnd.h"

#include <string>

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCWSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The main message loop; returns ExitInstance's result.
    virtual int Run();
    // Keeps the key name; settings of this layer live in the registry stand-in.
    void SetRegistryKey(LPCWSTR key);
    CWnd* GetMainWnd() const { return m_pMainWnd; }

    CWnd* m_pMainWnd = nullptr;
    std::wstring m_pszAppName;
    std::wstring m_pszRegistryKey;

protected:
    DECLARE_MESSAGE_MAP()
};

// The one application object of the process (the last one constructed).
CWinApp* AfxGetApp();
// Its main window, or null.
CWnd* AfxGetMainWnd();
