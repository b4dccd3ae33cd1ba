// The wall-pane host's paging, emptying and own messages; the builders that fill
// the row are in DisplayWndListLWDlgBuilders.cpp.
#include "lumora/walls/DisplayWndListLWDlg.h"

#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/walls/SingleScreenLMDlg.h"
#include "lumora/walls/TVWallDlg.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/TVWallLMMSceneDlg.h"
#include "lumora/walls/TVWallInfoDlg.h"
#include "platform/gdi/GdiScoped.h"

#include <algorithm>

namespace {

constexpr COLORREF kBackground = RGB(5, 14, 29);

} // namespace

BEGIN_MESSAGE_MAP(CDisplayWndListLWDlg, CDialog)
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

CDisplayWndListLWDlg::~CDisplayWndListLWDlg()
{
    // When the window was destroyed first, OnDestroy has already emptied the row; this second call
    // then finds both lists empty and only resets the placement fields again.
    ClearHost();
    if (PauseEvent != nullptr)
        CloseHandle(PauseEvent);
}

BOOL CDisplayWndListLWDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The same object can get a window more than once, so an event from an earlier creation is
    // kept. It is auto-reset and starts unsignalled.
    if (PauseEvent == nullptr)
        PauseEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    return TRUE;
}

// The panes go with the host's window, not with the object: the main window
// makes the host again at each creation.
void CDisplayWndListLWDlg::OnDestroy()
{
    // The row is emptied before the base handler, while the host's child windows still exist and
    // can be destroyed in order.
    ClearHost();
    CDialog::OnDestroy();
}

void CDisplayWndListLWDlg::CloseAllPaneWindows()
{
    // The loop walks a copy, so a change to Panes while a pane closes its windows cannot
    // invalidate the iteration.
    const std::vector<CTVWallDlg*> panes = Panes;
    for (CTVWallDlg* pane : panes)
        pane->CloseAllWindows();
}

// Resets the fields and detaches both lists before it destroys anything, so code that re-enters
// the host during a DestroyWindow sees an empty row and no dangling FirstWindow or LastWindow.
// CurrentTitle and PaneState keep their values.
void CDisplayWndListLWDlg::ClearHost()
{
    PlacementRect = CRect();
    PanelRect = CRect();
    PageRect = CRect();
    FirstWindow = nullptr;
    LastWindow = nullptr;
    CanPageBack = 0;
    CanPageForward = 0;
    CurrentPage = 0;
    std::vector<CTVWallDlg*> panes;
    std::vector<CTVWallInfoDlg*> panels;
    panes.swap(Panes);
    panels.swap(Panels);
    // A panel takes its pane with it when it goes; panes without a panel go now.
    for (auto it = panes.rbegin(); it != panes.rend(); ++it) {
        CTVWallDlg* pane = *it;
        // A panel holds its pane in one of three pointers of different types. Each is tested for
        // null and cast to the common base, so that the comparison is between pointers of the same
        // type as those in Panes.
        const bool ownedByPanel = std::any_of(panels.begin(), panels.end(), [&](CTVWallInfoDlg* panel) {
            return (panel->WallPane != nullptr && pane == static_cast<CTVWallDlg*>(panel->WallPane)) ||
                   (panel->MScenePane != nullptr && pane == static_cast<CTVWallDlg*>(panel->MScenePane)) ||
                   (panel->SingleScreenPane != nullptr && pane == static_cast<CTVWallDlg*>(panel->SingleScreenPane));
        });
        if (ownedByPanel)
            continue;
        if (pane->GetSafeHwnd() != nullptr)
            pane->DestroyWindow();
        delete pane;
    }
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        (*it)->Retire();
}

namespace {

void ShowMainButton(CWnd* host, UINT id, int show)
{
    if (CWnd* main = host->GetParent())
        if (CWnd* button = main->GetDlgItem(id))
            button->ShowWindow(show);
}

// A parent that is not a CLumoraDlg gives 0. The callers compare with 2 only, so in that case the
// paging buttons may still be shown.
int ViewModeOf(CWnd* host)
{
    const auto* main = dynamic_cast<CLumoraDlg*>(host->GetParent());
    return main != nullptr ? main->ViewMode : 0;
}

} // namespace

void CDisplayWndListLWDlg::PageForward(int n)
{
    if (LastWindow == nullptr) {
        ShowMainButton(this, IDC_LUMORA_TVWALL_RIGHT, SW_HIDE);
        return;
    }
    CRect client;
    GetClientRect(&client);
    int shift = 0;
    // With n = 0 or no page ahead the shift stays 0, yet ShiftRow still runs to re-place the
    // windows and refresh the title.
    const bool paged = CanPageForward != 0 && n != 0;
    if (paged) {
        // In a host 1000 wide with n = 1, a last window ending at 2000 lands at 1000. That is not
        // beyond client.right, so this is the last page and the forward button goes.
        shift = n * client.Width();
        // A row whose last panel ends exactly at a page's edge has nothing beyond it.
        if (HostRectOf(LastWindow).right - shift <= client.right) {
            ShowMainButton(this, IDC_LUMORA_TVWALL_RIGHT, SW_HIDE);
            CanPageForward = 0;
        }
        // The way back stays offered in the group view too, or a rebuilt group could
        // not be paged back; the full-screen encoder view shows no wall buttons.
        if (ViewModeOf(this) != 2)
            ShowMainButton(this, IDC_LUMORA_TVWALL_LEFT, SW_SHOW);
        // CurrentPage must change before ShiftRow, which compares each panel's PageNumber with it
        // to choose the title.
        CurrentPage += n;
        CanPageBack = 1;
    }
    ShiftRow(-shift);
    if (paged) {
        CloseAllPaneWindows();
        CLWNetClient::GetInstance()->MatrixGet();
    }
}

void CDisplayWndListLWDlg::PageBack(int n)
{
    if (FirstWindow == nullptr) {
        ShowMainButton(this, IDC_LUMORA_TVWALL_LEFT, SW_HIDE);
        return;
    }
    CRect client;
    GetClientRect(&client);
    int shift = 0;
    const bool paged = CanPageBack != 0 && n != 0;
    if (paged) {
        // The mirror of PageForward: in a host 1000 wide a first window at -1000 comes to 0 with n
        // = 1, so nothing is left of the view and the way back is closed.
        shift = n * client.Width();
        if (HostRectOf(FirstWindow).left + shift >= client.left) {
            ShowMainButton(this, IDC_LUMORA_TVWALL_LEFT, SW_HIDE);
            CanPageBack = 0;
        }
        if (ViewModeOf(this) != 2)
            ShowMainButton(this, IDC_LUMORA_TVWALL_RIGHT, SW_SHOW);
        CurrentPage -= n;
        CanPageForward = 1;
    }
    ShiftRow(shift);
    if (PauseEvent != nullptr)
        WaitForSingleObject(PauseEvent, 1);
    if (paged) {
        CloseAllPaneWindows();
        CLWNetClient::GetInstance()->MatrixGet();
    }
}

void CDisplayWndListLWDlg::ShiftRow(int dx)
{
    HDWP batch = BeginDeferWindowPos(static_cast<int>(Panes.size() + Panels.size()));
    // Collects each window's rectangle before and after the move, so one redraw covers both the
    // places left and the places taken.
    OwnedRegion area(CreateRectRgn(0, 0, 0, 0));
    auto move = [&](CWnd* window) {
        CRect rect = HostRectOf(window);
        OwnedRegion before(CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom));
        CombineRgn(area.Get(), area.Get(), before.Get(), RGN_OR);
        rect.OffsetRect(dx, 0);
        OwnedRegion after(CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom));
        CombineRgn(area.Get(), area.Get(), after.Get(), RGN_OR);
        // DeferWindowPos can return a different handle, or null on failure, so the result replaces
        // batch each time. After a null no further window is queued and EndDeferWindowPos is not
        // called.
        if (batch != nullptr)
            batch = DeferWindowPos(batch, window->GetSafeHwnd(), HWND_BOTTOM, rect.left, rect.top, rect.Width(),
                                   rect.Height(), SWP_SHOWWINDOW);
    };
    for (CTVWallDlg* pane : Panes)
        move(pane);
    for (CTVWallInfoDlg* panel : Panels) {
        move(panel);
        if (panel->PageNumber == CurrentPage)
            CurrentTitle = panel->Title;
    }
    if (batch != nullptr)
        EndDeferWindowPos(batch);
    RedrawWindow(nullptr, area.Get(), RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

BOOL CDisplayWndListLWDlg::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // Leaves out the margin and panel column at the right. At scale 1 that is 25 + 275 = 300
    // pixels; at 1.5 it is 37 + 412.5, cut to 449. Returning TRUE tells Windows that the erase is
    // done, so that strip is not filled here.
    client.right -= static_cast<int>(static_cast<int>(25 * theApp.LayoutScale()) + 275 * theApp.LayoutScale());
    dc->FillSolidRect(&client, kBackground);
    return TRUE;
}

void CDisplayWndListLWDlg::OnLButtonDown(UINT flags, CPoint point)
{
    HostPressPoint = point;
    CDialog::OnLButtonDown(flags, point);
}

// The host pages by its buttons only, never by a drag of its own.
void CDisplayWndListLWDlg::OnLButtonUp(UINT flags, CPoint point)
{
    HostPressPoint = CPoint(INT_MAX, INT_MAX);
    ReleaseCapture();
    CDialog::OnLButtonUp(flags, point);
}

void CDisplayWndListLWDlg::OnMouseMove(UINT, CPoint) {}

BOOL CDisplayWndListLWDlg::OnHelpInfo(HELPINFO*)
{
    return FALSE;
}
