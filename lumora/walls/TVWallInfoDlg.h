#pragma once
// The side panel of a wall pane (template 143), a child of the wall-pane host.
#include "platform/mfc/Afx.h"

class CTVWallDlg;

class CTVWallInfoDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 143;

    // The panel of `pane`; the builders create it with the host as parent.
    CTVWallInfoDlg(CTVWallDlg* pane, CWnd* parent) : CDialog(kTemplateId, parent), WallPane(pane) {}

    CTVWallDlg* WallPane = nullptr;
};
