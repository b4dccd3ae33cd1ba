#pragma once
// The connection page of the settings window (template 137): the control
// server's address, read-only on page 3 and editable on page 6, and Connect,
// which stores a valid address, reconnects the main window there and closes the
// settings window.
#include "platform/mfc/Afx.h"

#include <string>

class CDlgSettingNew;

class CDlgConnSetting : public CDialog {
public:
    static constexpr UINT kTemplateId = 137;
    static constexpr int kAddress = 1005;
    static constexpr int kConnect = 1006;
    static constexpr UINT kAddressLimit = 15;

    explicit CDlgConnSetting(int page) : CDialog(kTemplateId), Page(page) {}

    // Esc is consumed; Enter presses Connect, the default button.
    BOOL PreTranslateMessage(MSG* message) override;

    std::wstring AddressText;
    int Page;
    CDlgSettingNew* SettingsWindow = nullptr;

protected:
    BOOL OnInitDialog() override;
    void OnBtnConnect();
    DECLARE_MESSAGE_MAP()
};
