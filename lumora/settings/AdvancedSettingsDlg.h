#pragma once
// The advanced page of the settings window (template 150): the settings password
// form (pages 4 and 5) or one of six option boxes (pages 7 to 11 and 14), each
// applied and stored the moment it is clicked. Its key filter is the one the
// settings window and the version page use too.
#include "platform/mfc/Afx.h"

class CAdvancedSettingsDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 150;

    explicit CAdvancedSettingsDlg(int page) : CDialog(kTemplateId), Page(page) {}

    // Consumes the key-down of Enter and Esc; anything else gets the dialog's
    // standard handling.
    static BOOL FilterKeys(CDialog* dialog, MSG* message);
    BOOL PreTranslateMessage(MSG* message) override { return FilterKeys(this, message); }

    // Shows the controls of `page`; an unknown page changes nothing.
    void ShowPage(int page);

    int Page;

protected:
    BOOL OnInitDialog() override;

    void OnBtnApplyPassword();
    void OnChkAutoSwitch();
    void OnChkEnviro();
    void OnChkPreset();
    void OnChkScreenAll();
    void OnChkSwitchAll();
    void OnChkSync();
    DECLARE_MESSAGE_MAP()

private:
    void StoreOption(int boxId);
};
