#pragma once
// The main window's wall-pane host (template 130): the paged row of wall panes with
// their side panels.
#include "platform/mfc/Afx.h"

#include <string>
#include <vector>

class CDisplayDev;
class CFSceneInfo;
class CLMDeviceRX;
class CMSceneInfo;
class CSceneInfo;
class CTVWallDlg;
class CTVWallInfoDlg;
class CVSceneInfo;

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

    // Pane builders (DisplayWndListLWDlgBuilders.cpp): one display record becomes a
    // pane with its side panel, or a layout filed in the panel of a wall already
    // shown. The records are read only. BuildWallPane picks the builder by the
    // record's kind and returns 0; the others return 1 when they built or filed the
    // record, 0 for a null record or a receiver that gets no pane.
    int BuildWallPane(const CDisplayDev* record);
    int BuildSingleScreenPane(const CLMDeviceRX* record);
    int BuildSceneWallPane(const CSceneInfo* record);
    int BuildVSceneWallPane(const CVSceneInfo* record);
    int BuildWScene2WallPane(const CFSceneInfo* record);
    int BuildMScenePane(const CMSceneInfo* record);

    // Placement of the row, in the host's client coordinates: the pane and the panel
    // placed last, and the page being filled.
    CRect PlacementRect;
    CRect PanelRect;
    CRect PageRect;
    // The windows of the row that reach farthest left and right; null when empty.
    CWnd* FirstWindow = nullptr;
    CWnd* LastWindow = nullptr;
    // 1 once a pane or panel was placed beyond the host's client area.
    int CanPageForward = 0;

private:
    // The builders' shared steps.
    int BuildVideoWallPane(int kind, const std::string& identifier, int n, int m);
    CTVWallInfoDlg* MakePanel(CTVWallDlg* pane, int kind, const std::wstring& title);
    // The box of a video-wall or multiview pane before a wall's aspect.
    CSize WallBox() const;
    // One pane per page: PlacementRect and PanelRect on the next page.
    void PlaceOnNewPage(const CSize& box);
    // A side panel's rectangle from its left edge.
    CRect PanelExtent(int left) const;
    // Follows the row's leftmost and rightmost windows after a pane was added whose
    // row ends at `right`; shows the wall-right button once the row leaves the host.
    void TrackRow(CWnd* pane, CWnd* rightmost, int right);
    CRect HostRectOf(CWnd* window) const;
    void PlaceRow(CWnd* pane, CWnd* panel);
};
