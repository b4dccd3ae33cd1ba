#pragma once
// The settings-password check in front of the settings pages: ends with IDOK (1)
// when the typed password is the stored one, IDCANCEL (2) when closed. A wrong
// password is told, the edit emptied, and the check stays open. UI thread only.
#include "platform/soui/SHostDialog.h"

class CAdminAuth : public SOUI::SHostDialog {
public:
    CAdminAuth() : SHostDialog(L"LAYOUT:XML_AUTHWND") {}

    BOOL _HandleEvent(SOUI::EventArgs* evt) override;
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    void OnBtnOk();
};
