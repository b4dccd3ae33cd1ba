#pragma once
// The main window's wall-pane host (template 130): the paged row of wall panes with
// their side panels.
#include "platform/mfc/Afx.h"

#include <climits>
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
    ~CDisplayWndListLWDlg() override;

    // Paging (DisplayWndListLWDlg.cpp): shows the page n host widths to the right or
    // left; a real page change closes every pane's windows and sends "matrix get".
    // n = 0 re-places the row and refreshes CurrentTitle only.
    void PageForward(int n);
    void PageBack(int n);
    // Empties the row at once: panes and panels are unlinked, and each panel is
    // retired with its pane (hidden now, deleted once no modal loop of it runs);
    // a pane without a panel is deleted now.
    void ClearHost();
    void CloseAllPaneWindows();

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
    // 1 while there is a page to the left.
    int CanPageBack = 0;
    // The side panel title of the page shown; the monitor chooser sets it too.
    std::wstring CurrentTitle;
    // The layout the server last reported for the wall of the page shown.
    std::wstring CurrentLayoutText;
    // Where the left button was last pressed on the host; INT_MAX after the release.
    CPoint HostPressPoint{INT_MAX, INT_MAX};
    // Never signalled: waiting on it is a short pause.
    HANDLE PauseEvent = nullptr;

protected:
    BOOL OnInitDialog() override;
    void OnDestroy();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnHelpInfo(HELPINFO* info);

    DECLARE_MESSAGE_MAP()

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
    // Moves every pane and panel by dx in one batch, redraws what they covered and
    // takes the title of the panel of CurrentPage.
    void ShiftRow(int dx);
    void PlaceRow(CWnd* pane, CWnd* panel);
};
