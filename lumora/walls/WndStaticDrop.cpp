// The encoder tile's drop: the release, the drop by the ghost's focus loss, the
// pane under the ghost and the "ALL" target.
#include "lumora/walls/WndStatic.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/Trace.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/walls/SingleScreenLMDlg.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/TVWallLMMSceneDlg.h"
#include "lumora/walls/VideoDlg.h"
#include "platform/base/Time.h"

#include <cstdio>

namespace {

constexpr int kAllButtonId = IDC_LUMORA_ALL;

// The cast gives null both without a main window and when that window is of another class, so
// callers test the result before they reach the button or the pane row.
CLumoraDlg* MainWindow()
{
    return dynamic_cast<CLumoraDlg*>(theApp.m_pMainWnd);
}

CRect ScreenRectOf(const CWnd& window)
{
    CRect rect;
    window.GetWindowRect(&rect);
    return rect;
}

} // namespace

// An empty CRect contains no point, so callers can use PtInRect on the result without first asking
// whether the button is there.
CRect CWndStatic::AllScreensTarget() const
{
    CLumoraDlg* main = MainWindow();
    // A hidden target takes nothing: the settings may have left it out.
    if (main == nullptr || main->AllButton.GetSafeHwnd() == nullptr || !main->AllButton.IsWindowVisible())
        return CRect();
    return ScreenRectOf(main->AllButton);
}

// The checks run in this order: too soon after the last release, pointer on "ALL", no ghost, drop
// on a pane. The pointer decides for "ALL", but the ghost's rectangle decides for a pane. Apart
// from the plain click, every outcome stores the tick and ends the drag.
void CWndStatic::OnLButtonUp(UINT flags, CPoint point)
{
    CPoint screen = point;
    ClientToScreen(&screen);
    const DWORD now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000010
    // it is 0x110, or 272 ms. A release inside the interval drops nothing, yet it restarts the
    // interval because its tick is stored below.
    if (now - LastDropTick < static_cast<DWORD>(theApp.OperateTxIntervalTime)) {
        CloseGhost();
    } else if (AllScreensTarget().PtInRect(screen)) {
        SendTxToAllScreens();
    } else if (Ghost == nullptr) {
        // A click without a drag.
        Dragging = 0;
        ReleaseCapture();
        CDialog::OnLButtonUp(flags, point);
        return;
    } else {
        // DropTxOnWalls clears Ghost, so the pointer is kept here. It may be used afterwards if
        // the result is not 0; after a 0 the window is gone.
        CVideoDlg* const ghost = Ghost;
        if (DropTxOnWalls(ScreenRectOf(*ghost), 1, 0) != 0)
            CompleteDrop(*ghost);
    }
    LastDropTick = now;
    EndDrag();
    CDialog::OnLButtonUp(flags, point);
}

void CWndStatic::EndDrag()
{
    Dragging = 0;
    // A ghost a pane kept is that pane's window now.
    Ghost = nullptr;
    // Ghost is null before this call, so a focus notice arriving meanwhile makes OnGhostLostFocus
    // return early instead of dropping a second time.
    ReleaseCapture();
}

// The other way a drag can end. There is no pointer position here, so the ghost's centre is tested
// against "ALL", and the pane is given user 0 where OnLButtonUp gives 1. Returns 1 when the tile
// has no ghost and 0 otherwise.
LRESULT CWndStatic::OnGhostLostFocus(WPARAM, LPARAM)
{
    ReleaseCapture();
    if (Ghost == nullptr)
        return 1;
    if (Ghost->GetSafeHwnd() == nullptr || !::IsWindow(Ghost->GetSafeHwnd())) {
        Ghost = nullptr;
        return 0;
    }
    CVideoDlg* const ghost = Ghost;
    const CRect rect = ScreenRectOf(*ghost);
    if (AllScreensTarget().PtInRect(rect.CenterPoint()))
        SendTxToAllScreens();
    else if (DropTxOnWalls(rect, 0, 0) != 0)
        CompleteDrop(*ghost);
    Dragging = 0;
    Ghost = nullptr;
    return 0;
}

// The whole width must lie inside the host, not just the centre. With a host from 0 to 1920, a
// ghost 226 wide at left 1700 ends at 1926 and finds no pane, even though its centre at 1813 may
// be over one.
CTVWallDlg* CWndStatic::TargetPane(const CRect& rect) const
{
    CLumoraDlg* main = MainWindow();
    if (main == nullptr || main->WallHost.GetSafeHwnd() == nullptr)
        return nullptr;
    const CRect host = ScreenRectOf(main->WallHost);
    if (rect.left < host.left || rect.right > host.right)
        return nullptr;
    const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    for (CTVWallDlg* pane : main->WallHost.Panes) {
        if (!ScreenRectOf(*pane).PtInRect(centre))
            continue;
        // The first pane under the centre settles the search: if it refuses, the drop fails and no
        // other pane is tried.
        if (pane->AcceptDrop == 0 || pane->CanAcceptDrop(rect.left, rect.top, rect.right, rect.bottom) == 0)
            return nullptr;
        return pane;
    }
    return nullptr;
}

int CWndStatic::DropTxOnWalls(const CRect& rect, int user, int reuse)
{
    CTVWallDlg* pane = TargetPane(rect);
    if (pane == nullptr) {
        CloseGhost();
        return 0;
    }
    CVideoDlg* const ghost = Ghost;
    // The pane owns the ghost from here on, as a wall window or by closing it.
    Ghost = nullptr;
    return pane->DropWindow(ghost, rect.left, rect.top, rect.right, rect.bottom, user, reuse);
}

void CWndStatic::SendTxToAllScreens()
{
    // Closed before the checks, so the ghost leaves the desktop even when there is no pane and
    // nothing is sent.
    CloseGhost();
    CLumoraDlg* main = MainWindow();
    if (main == nullptr || main->WallHost.Panes.empty())
        return;
    SendMatrixSet(TrueName);
}

// Only the pane that kept the window is completed, by what its drop did: a new
// vscene or wscene2 window already carried its source in its open line, and a
// custom multiview layout was sent whole by the pane.
void CWndStatic::CompleteDrop(CVideoDlg& window)
{
    // The casts below need the object the pane was created as. FromHandlePermanent returns that
    // one or null, whereas FromHandle may make a temporary plain CWnd that matches none of them. A
    // null parent ends at the wall test.
    CWnd* const parent = CWnd::FromHandlePermanent(::GetParent(window.GetSafeHwnd()));
    if (auto* single = dynamic_cast<CSingleScreenLMDlg*>(parent)) {
        if (single->AcceptDrop != 0)
            CompleteSingleScreenDrop(*single);
        return;
    }
    if (auto* multiview = dynamic_cast<CTVWallLMMSceneDlg*>(parent)) {
        if (multiview->AcceptDrop != 0)
            CompleteMultiviewDrop(*multiview);
        return;
    }
    auto* wall = dynamic_cast<CTVWallLMDlg*>(parent);
    if (wall == nullptr || wall->AcceptDrop == 0)
        return;
    switch (wall->LastDropKind) {
    case WallDropKind::SceneCell:
        // Building the text also writes the new source into the local scene, so this call does
        // more than format.
        SendMatrixSet(BuildDropCommand(*wall));
        break;
    case WallDropKind::StoredWindow: {
        // The text is empty when the vscene is no longer in the model; then neither the command
        // nor the wall's own update is made.
        const std::string text = BuildDropCommand(*wall);
        if (!text.empty()) {
            SendVsceneWindowChangeTx(text);
            wall->ApplyVsceneWindowChangeTx(wall->CurrentScreenName, wall->CurrentWindowName, TrueName);
        }
        break;
    }
    case WallDropKind::RxScreen: {
        // Both names are copied out so that VSceneLock is released before the network call and the
        // wall's update.
        std::string wallName;
        std::string layoutName;
        {
            CJsonDataManager* model = CJsonDataManager::GetInstance();
            CriticalSectionLock lock(model->VSceneLock);
            const auto vscene = model->FindVSceneByName(wall->WallName.c_str());
            if (vscene == nullptr)
                return;
            wallName = vscene->wallName;
            layoutName = vscene->layoutName;
        }
        CLWNetClient::GetInstance()->VsceneScreenChangeTx(wallName.c_str(), layoutName.c_str(),
                                                          wall->CurrentScreenName.c_str(), TrueName.c_str());
        wall->ApplyVsceneScreenChangeTx(wall->CurrentScreenName, TrueName);
        break;
    }
    default:
        break;
    }
}

void CWndStatic::CompleteSingleScreenDrop(CSingleScreenLMDlg& screen)
{
    if (screen.RxName.empty() || TrueName.empty())
        return;
    // The command names the encoder first, "enc1 dec2" for encoder enc1 on receiver dec2, while
    // SetRoute takes the receiver first.
    SendMatrixSet(TrueName + " " + screen.RxName);
    CJsonDataManager::GetInstance()->SetRoute(screen.RxName.c_str(), TrueName.c_str());
}

void CWndStatic::CompleteMultiviewDrop(CTVWallLMMSceneDlg& multiview)
{
    std::string text;
    {
        CJsonDataManager* model = CJsonDataManager::GetInstance();
        CriticalSectionLock lock(model->MSceneLock);
        const auto record = model->FindMScene(multiview.DeviceTrueName, multiview.DeviceLayoutName);
        if (record == nullptr || record->IsCustom != 0)
            return;
        // Device mv1, layout quad, window w2 and encoder enc5 give "mv1 quad w2 enc5". The text is
        // built under the lock, as it reads the record, and sent after the lock is released.
        text = record->deviceName + " " + record->layoutName + " " + multiview.CurrentWindowName + " " + TrueName;
    }
    SendMsceneChange(text);
}

// Encoder enc1 on a scene wall with receivers dec1 and dec2 gives "enc1 dec1 dec2 ", trailing
// space included, and the model's txCells change along the way. A vscene wall gives text such as
// "wall1 day s1 w3 enc1" and changes nothing. Other wall kinds give an empty text.
std::string CWndStatic::BuildDropCommand(CTVWallLMDlg& wall)
{
    CJsonDataManager* model = CJsonDataManager::GetInstance();
    if (wall.WallKind == e_DevKind_Scene) {
        std::string text = TrueName + " ";
        CriticalSectionLock lock(model->SceneLock);
        const auto scene = model->FindScene(wall.WallName.c_str());
        if (scene == nullptr)
            return text;
        for (const std::string& receiver : wall.ScreenNames) {
            text += receiver + " ";
            // The scene shows the new source in the receiver's first cell at once.
            for (const auto& [cell, rx] : scene->rxCells) {
                if (rx != receiver)
                    continue;
                // The cell found through rxCells is the key into txCells. A cell without a source
                // entry gets none added, and the search for this receiver still ends here.
                if (const auto source = scene->txCells.find(cell); source != scene->txCells.end())
                    source->second = TrueName;
                break;
            }
        }
        return text;
    }
    if (wall.WallKind == e_DevKind_VScene) {
        CriticalSectionLock lock(model->VSceneLock);
        const auto vscene = model->FindVSceneByName(wall.WallName.c_str());
        if (vscene == nullptr)
            return std::string();
        return vscene->wallName + " " + vscene->layoutName + " " + wall.CurrentScreenName + " " +
               wall.CurrentWindowName + " " + TrueName;
    }
    return std::string();
}

// ---- Notices of other consoles ---------------------------------------------------------

void CWndStatic::MirrorWindowEvent(const std::string& cellName, const std::string& windowName, int reuse)
{
    CLumoraDlg* main = MainWindow();
    if (main == nullptr)
        return;
    // A copy: a drop may change the row.
    const std::vector<CTVWallDlg*> panes = main->WallHost.Panes;
    for (CTVWallDlg* pane : panes) {
        if (auto* single = dynamic_cast<CSingleScreenLMDlg*>(pane)) {
            if (single->RxName == cellName) {
                // PlaceMirror expects client coordinates and converts them back to the screen
                // itself.
                CRect rect = ScreenRectOf(*single);
                single->ScreenToClient(&rect);
                PlaceMirror(*single, rect, new CVideoDlg(cellName, "", "", 0), 0);
            }
            continue;
        }
        if (auto* multiview = dynamic_cast<CTVWallLMMSceneDlg*>(pane)) {
            MirrorOnMultiview(*multiview, cellName, windowName);
            continue;
        }
        auto* wall = dynamic_cast<CTVWallLMDlg*>(pane);
        if (wall == nullptr)
            continue;
        // MirrorOnVScene does its work inside the condition. If it returns false, the panes
        // further along the row are not visited; if true, the last test simply fails for this wall
        // kind.
        if (wall->WallKind == e_DevKind_Scene)
            MirrorOnScene(*wall, cellName);
        else if (wall->WallKind == e_DevKind_VScene && !MirrorOnVScene(*wall, cellName, windowName, reuse))
            return;
        else if (wall->WallKind == e_DevKind_WScene2)
            MirrorOnWScene2(*wall, windowName, reuse);
    }
}

// A receiver can fill several cells, and each gets a window of its own. The cells are collected
// first so that the drops run without SceneLock held.
void CWndStatic::MirrorOnScene(CTVWallLMDlg& wall, const std::string& cellName)
{
    std::vector<std::string> cells;
    {
        CJsonDataManager* model = CJsonDataManager::GetInstance();
        CriticalSectionLock lock(model->SceneLock);
        const auto scene = model->FindScene(wall.WallName.c_str());
        if (scene == nullptr)
            return;
        for (const auto& [cell, receiver] : scene->rxCells)
            if (receiver == cellName)
                cells.push_back(cell);
    }
    for (const std::string& cell : cells)
        PlaceMirror(wall, wall.GetDropRect(cell), new CVideoDlg(cellName, "", "", 0), 0);
}

// Without a window name the notice covers the receiver, and each of its cells gets a new window.
// With a name, one window goes to that name's rectangle. A missing vscene or an empty rectangle
// returns true, so the remaining panes still get their turn.
bool CWndStatic::MirrorOnVScene(CTVWallLMDlg& wall, const std::string& cellName, const std::string& windowName,
                                int reuse)
{
    std::string screenName;
    std::vector<std::string> cells;
    {
        CJsonDataManager* model = CJsonDataManager::GetInstance();
        CriticalSectionLock lock(model->VSceneLock);
        const auto vscene = model->FindVSceneByName(wall.WallName.c_str());
        if (vscene == nullptr)
            return true;
        if (windowName.empty()) {
            for (const auto& [cell, receiver] : vscene->rxCells)
                if (receiver == cellName)
                    cells.push_back(cell);
        } else {
            // A filled screenName marks the search as done, so the first screen holding the name
            // wins.
            for (const auto& screen : vscene->screens)
                for (const auto& window : screen->windows)
                    if (screenName.empty() && window->name == windowName)
                        screenName = screen->name;
        }
    }
    if (windowName.empty()) {
        for (const std::string& cell : cells)
            PlaceMirror(wall, wall.GetDropRect(cell), new CVideoDlg(cellName, cell, "", 0), 0);
        return true;
    }
    const CRect rect = wall.GetScreenRectByName(windowName);
    if (rect.IsRectEmpty())
        return true;
    // The window is named by the server but lies on no screen of the layout.
    if (screenName.empty())
        return false;
    CVideoDlg* window = reuse != 0 ? ShownWindow(wall, windowName) : new CVideoDlg("", screenName, windowName, 0);
    if (window != nullptr)
        PlaceMirror(wall, rect, window, reuse);
    return true;
}

void CWndStatic::MirrorOnWScene2(CTVWallLMDlg& wall, const std::string& windowName, int reuse)
{
    {
        CJsonDataManager* model = CJsonDataManager::GetInstance();
        CriticalSectionLock lock(model->FSceneLock);
        if (model->FindFScene(wall.WallName) == nullptr)
            return;
    }
    if (windowName.empty())
        return;
    const CRect rect = wall.GetScreenRectByName(windowName);
    if (rect.IsRectEmpty())
        return;
    CVideoDlg* window = reuse != 0 ? ShownWindow(wall, windowName) : new CVideoDlg("", "", windowName, 7);
    if (window != nullptr)
        PlaceMirror(wall, rect, window, reuse);
}

void CWndStatic::MirrorOnMultiview(CTVWallLMMSceneDlg& multiview, const std::string& cellName,
                                   const std::string& windowName)
{
    {
        CJsonDataManager* model = CJsonDataManager::GetInstance();
        CriticalSectionLock lock(model->MSceneLock);
        // For a multiview the notice's cellName is compared with the device's name, not with a
        // receiver in a cell.
        const auto record = model->FindMScene(multiview.DeviceTrueName, multiview.DeviceLayoutName);
        if (record == nullptr || record->deviceName != cellName)
            return;
    }
    // Takes the lock itself.
    const CRect rect = multiview.GetScreenRectByName(windowName);
    PlaceMirror(multiview, rect, new CVideoDlg(cellName, "", windowName, 0), 0);
}

CVideoDlg* CWndStatic::ShownWindow(CTVWallLMDlg& wall, const std::string& windowName)
{
    // The window found still belongs to the pane. On null the callers place nothing.
    for (CVideoDlg* window : wall.Windows)
        if (window->WindowName == windowName)
            return window;
    TraceText("!!!Program exception.\n");
    return nullptr;
}

// `rect` is in the pane's client coordinates. A new window becomes a hidden
// top-level window playing this tile's picture before the pane takes it.
void CWndStatic::PlaceMirror(CTVWallDlg& wall, CRect rect, CVideoDlg* window, int reuse)
{
    // A new window (reuse 0) belongs to this function until the drop, so the early exits must
    // delete it. A reused one is the pane's and is left alone.
    if (rect.IsRectEmpty()) {
        if (reuse == 0)
            delete window;
        return;
    }
    wall.ClientToScreen(&rect);
    // A window the pane shows already is never closed for want of a target.
    if (reuse != 0 && TargetPane(rect) != &wall)
        return;
    if (reuse == 0) {
        if (!window->Create(nullptr)) {
            delete window;
            return;
        }
        window->OwnerTile = this;
        Preview.AttachWindow(window->GetSafeHwnd());
    }
    // DropTxOnWalls works on Ghost, so the mirrored window takes that place for the call. A notice
    // can arrive while the user drags this tile; restoring the old pointer keeps that drag's
    // ghost.
    CVideoDlg* const dragGhost = Ghost;
    Ghost = window;
    // User 0 keeps the pane from sending its window command, and the result is not passed to
    // CompleteDrop: the other console has already made this switch.
    DropTxOnWalls(rect, 0, reuse);
    Ghost = dragGhost;
}
