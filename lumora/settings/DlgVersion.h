#pragma once
// The version page of the settings window (template 138): one centred text.
#include "platform/mfc/Afx.h"

class CDlgVersion : public CDialog {
public:
    static constexpr UINT kTemplateId = 138;

    CDlgVersion() : CDialog(kTemplateId) {}

    BOOL PreTranslateMessage(MSG* message) override;

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};
