#pragma once
// The main window's wall-pane host (template 130): the paged row of wall panes with
// their side panels.
#include "platform/mfc/Afx.h"

#include <string>
#include <vector>

class CTVWallDlg;
class CTVWallInfoDlg;

class CDisplayWndListLWDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 130;

    CDisplayWndListLWDlg() : CDialog(kTemplateId) {}

    // 1 at construction, 4 once a pane has been built.
    int PaneState = 1;
    // The page of the row of wall panes that is shown.
    int CurrentPage = 0;
    // The receiver group whose walls are shown; empty until a group is chosen.
    std::wstring ReceiverGroupName;
    // The wall panes and, in the same order, their side panels, in building order;
    // the host owns both.
    std::vector<CTVWallDlg*> Panes;
    std::vector<CTVWallInfoDlg*> Panels;
};
