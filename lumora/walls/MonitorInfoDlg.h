#pragma once
// The monitor chooser (template 172): the main window's list of the zone's
// receivers, multiview devices and video walls.
#include "platform/mfc/Afx.h"

class CMonitorInfoDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 172;

    CMonitorInfoDlg() : CDialog(kTemplateId) {}
};
