#pragma once
// The settings password prompt (template 152), asked before the guarded pages.
// The typed text is compared through the settings document and wiped at once.
#include "platform/mfc/Afx.h"

class CPswInputDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 152;

    explicit CPswInputDlg(CWnd* parent = nullptr) : CDialog(kTemplateId, parent) {}

    // The stored password does not open here (its key is missing, damaged or
    // replaced), whatever was typed.
    static constexpr int kCannotOpen = -2;

    // 1 the settings password was typed exactly, -1 another text, kCannotOpen,
    // 0 cancelled.
    INT_PTR DoModal() override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    int m_result = 0;
};
