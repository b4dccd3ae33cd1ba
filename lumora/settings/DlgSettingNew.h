#pragma once
// The settings window (template 156): a member of the main window, shown modally
// each time.
#include "platform/mfc/Afx.h"

class CDlgSettingNew : public CDialog {
public:
    static constexpr UINT kTemplateId = 156;

    CDlgSettingNew() : CDialog(kTemplateId) {}
};
