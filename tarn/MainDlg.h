#pragma once
// Tarn's main window: made hidden at start, top-most and as large as the desktop;
// it owns the log-in window, which it shows at start and after every log-out.
// UI thread only.
#include "platform/soui/SHostWnd.h"

#include <memory>

class CLoginDlg;

class CMainDlg : public SOUI::SHostWnd {
public:
    CMainDlg();
    ~CMainDlg() override;

    int GetID() const override;
    BOOL _HandleEvent(SOUI::EventArgs* evt) override;
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // Shows the log-in window, making it the first time; always true.
    bool OnEventNotify(SOUI::EventArgs* evt);
    CLoginDlg* GetLoginDlg() const { return m_pLoginDlg.get(); }

private:
    std::unique_ptr<CLoginDlg> m_pLoginDlg;
    HWND m_hLoginWnd = nullptr;
    int m_layoutReady = 0;
};
