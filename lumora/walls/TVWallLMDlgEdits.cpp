// The video-wall pane: what happens to a window already on the pane: moves, border
// resizes and pinches, raises, double clicks, and the clearing of sources that a
// closing window sends.
#include "lumora/walls/TVWallLMDlg.h"

#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/TextFormat.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/Trace.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/foundation/VsceneWindowReply.h"
#include "lumora/foundation/WsceneWindowReply.h"
#include "lumora/walls/VideoDlg.h"
#include "lumora/walls/WallGeometry.h"
#include "platform/base/Sync.h"
#include "platform/base/Time.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

// Turns finished moves, resizes, raises and double clicks on pane windows into wall commands, and
// in most paths makes the matching change to the local record. CommitWindowMove picks a handler by
// WallKind; the handlers look up the record, send and apply under the lock for that kind of wall.
// A wscene2 drop depends on an earlier ShowSnapPreview, because its place comes from the Snap
// fields and not from the window's rectangle. ClearSources without a window works on
// CurrentScreenName and CurrentWindowName, which a locked vscene move sets before it discards its
// window.
CJsonDataManager& Model() { return *CJsonDataManager::GetInstance(); }
CLWNetClient& Client() { return *CLWNetClient::GetInstance(); }

// Builds locally the reply object that the Apply methods take. The Screen assignment is compiled
// only for VsceneWindowReply, so the wscene2 caller passes an empty screen and that argument is
// ignored.
template <class Reply>
Reply PlacedReply(const std::string& screen, const std::string& window, int x, int y, int width, int height)
{
    Reply reply;
    reply.Window = window;
    reply.X = x;
    reply.Y = y;
    reply.Width = width;
    reply.Height = height;
    if constexpr (std::is_same_v<Reply, VsceneWindowReply>)
        reply.Screen = screen;
    return reply;
}

} // namespace

// ---- Clearing sources --------------------------------------------------------------

int CTVWallLMDlg::ClearSources(CVideoDlg* closing)
{
    // A scene ignores the closing argument: the receivers in ScreenNames lose their source
    // together, and an empty list returns before anything is sent.
    if (WallKind == e_DevKind_Scene) {
        CriticalSectionLock lock(Model().SceneLock);
        const ScenePtr scene = SceneRecord();
        if (scene == nullptr || ScreenNames.empty())
            return 0;
        // One command covers the whole list, source first: receivers A and B give "NULL A B ".
        std::string text = "NULL ";
        for (const std::string& receiver : ScreenNames)
            text += receiver + " ";
        if (Client().MatrixSet(text.c_str()) == 0 && HasLineBreak(text))
            return 0;
        // rxCells maps a cell key to its receiver, so the receiver is searched by value and the
        // key found marks the same cell in txCells. A receiver that sits in no cell is skipped.
        for (const std::string& receiver : ScreenNames) {
            const auto cell = std::find_if(scene->rxCells.begin(), scene->rxCells.end(),
                                           [&](const auto& entry) { return entry.second == receiver; });
            if (cell != scene->rxCells.end())
                scene->txCells[cell->first] = "NULL";
        }
        return 1;
    }
    if (WallKind != e_DevKind_VScene)
        return 0;
    // The window being closed is the one whose source goes; a screen window's screen
    // is cleared by its own "vscene screen changetx".
    if (closing != nullptr) {
        if (closing->WindowName.empty())
            return 0;
        // Copied into the current names so that the code below serves both kinds of call; with a
        // null closing it uses whatever names were set before.
        CurrentScreenName = closing->ScreenName;
        CurrentWindowName = closing->WindowName;
    }
    CriticalSectionLock lock(Model().VSceneLock);
    const VScenePtr vscene = VSceneRecord();
    if (vscene == nullptr)
        return 0;
    const std::string text = FormatText("%s %s %s %s NULL", vscene->wallName.c_str(), vscene->layoutName.c_str(),
                                        CurrentScreenName.c_str(), CurrentWindowName.c_str());
    Client().VsceneWindowChangeTx(text.c_str());
    if (HasLineBreak(text))
        return 0;
    // The command says NULL for no source, while the local record gets an empty string for the
    // same thing.
    ApplyVsceneWindowChangeTx(CurrentScreenName, CurrentWindowName, std::string());
    return 1;
}

// ---- Moves -------------------------------------------------------------------------

void CTVWallLMDlg::CommitWindowMove(CVideoDlg* window, int x, int y)
{
    // INT_MAX in x marks a call without a usable point, and the window then stays as it is.
    if (window == nullptr || x == INT_MAX)
        return;
    const std::vector<CRect> cells = GetScreenCells();
    CRect placed = ClientRectOf(window);
    // The point arrives in screen coordinates, but MoveOnScene compares it with cells in client
    // coordinates.
    POINT press{x, y};
    ScreenToClient(&press);
    switch (WallKind) {
    case e_DevKind_VScene:
        MoveOnVScene(window, placed);
        break;
    case e_DevKind_WScene2:
        MoveOnWScene2(window, placed, cells);
        break;
    case e_DevKind_Scene:
        MoveOnScene(window, press, placed, cells);
        break;
    default:
        break;
    }
}

void CTVWallLMDlg::Finish(CVideoDlg* window, const CRect& placed)
{
    window->MoveWindow(&placed, TRUE);
    window->ShowWindow(SW_SHOW);
    GetScreenCells();
}

// Handles three cases in turn. A screen window snaps back or clears its screen; a free window on a
// locked vscene snaps back or loses its source; a free window on an unlocked vscene is moved or
// closed. The lock is held throughout, since the record is used up to the last step.
void CTVWallLMDlg::MoveOnVScene(CVideoDlg* window, CRect placed)
{
    CriticalSectionLock lock(Model().VSceneLock);
    const VScenePtr vscene = VSceneRecord();
    if (vscene == nullptr) {
        Finish(window, placed);
        return;
    }
    // A window with a screen name but no window name stands for the whole screen; any other
    // combination counts as a free window.
    const bool freeWindow = window->ScreenName.empty() || !window->WindowName.empty();
    if (!freeWindow) {
        CRect screenRect;
        // A drop that has not left the screen changes nothing on the wall: the window returns to
        // the rectangle that the test hands back.
        if (!IsOutsideRxScreen(window->ScreenName, placed, screenRect)) {
            Finish(window, screenRect);
            return;
        }
        // A separate copy, because the name is still needed after the window has been discarded in
        // the unlocked case.
        std::string screen = window->ScreenName;
        // The prefix is looked for anywhere in the name, so "7" becomes "RX_7" while "A_RX_7"
        // stays as it is.
        if (screen.find("RX_") == std::string::npos)
            screen = "RX_" + screen;
        Client().VsceneScreenChangeTx(vscene->wallName.c_str(), vscene->layoutName.c_str(), screen.c_str(), "NULL");
        if (vscene->Locked != 0) {
            ApplyVsceneScreenChangeTx(screen, std::string());
            DiscardWindow(window);
        } else {
            DiscardWindow(window);
            ApplyVsceneScreenChangeTx(screen, std::string());
        }
        return;
    }
    // The layout of a locked vscene is fixed, so this branch sends no adjust or close. The window
    // either returns to its stored rectangle or has its source cleared, and its stored place is
    // not edited here.
    if (vscene->Locked != 0) {
        CRect stored;
        if (!IsOutsideStoredWindow(*vscene, window->WindowName, placed, stored)) {
            Finish(window, stored);
            return;
        }
        CurrentScreenName = window->ScreenName;
        CurrentWindowName = window->WindowName;
        ApplyVsceneWindowChangeTx(window->ScreenName, window->WindowName, std::string());
        DiscardWindow(window);
        return;
    }
    CRect shifted;
    // Finds the screen that holds the stored window and works out in shifted where the window
    // should land. An empty shifted is the signal for a close.
    const CComScreen* screen = LocateStoredWindow(*vscene, window->WindowName, placed, shifted);
    if (screen == nullptr)
        return;
    if (shifted.IsRectEmpty()) {
        // The window left its screen; its record is gone already.
        Client().VsceneWindowClose(vscene->wallName.c_str(), vscene->layoutName.c_str(), screen->name.c_str(),
                                   window->WindowName.c_str());
        VsceneWindowReply closed;
        closed.Screen = screen->name;
        closed.Window = window->WindowName;
        ApplyVsceneWindowClose(&closed);
        // Posted, not called directly, so the pane window is closed from the message queue and not
        // in the middle of this handler.
        PostMessage(UM_WALL_CLOSE_WINDOW, reinterpret_cast<WPARAM>(window), 0);
        return;
    }
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Turns the pane rectangle into the wall's own units; the same four numbers go to the wall and
    // to the local record, so both describe one placement.
    MoveToWall(*vscene, screen, *window, placed, shifted, x, y, width, height);
    Client().VsceneWindowAdjust(vscene->wallName.c_str(), vscene->layoutName.c_str(), screen->name.c_str(),
                                window->WindowName.c_str(), x, y, width, height);
    std::string source;
    const auto adjusted = PlacedReply<VsceneWindowReply>(screen->name, window->WindowName, x, y, width, height);
    ApplyVsceneWindowAdjust(&adjusted, source);
    // The window goes to shifted and not to the raw drop rectangle, so the pane shows the place
    // derived from the stored window.
    Finish(window, shifted);
}

void CTVWallLMDlg::MoveOnWScene2(CVideoDlg* window, CRect placed, const std::vector<CRect>& cells)
{
    // Stays at -1 unless a cell is over its limit. It carries the limit out of the locked block,
    // so the refusal is shown only after FSceneLock has been released.
    int refusedLimit = -1;
    {
        CriticalSectionLock lock(Model().FSceneLock);
        const FScenePtr fscene = FSceneRecord();
        if (fscene == nullptr) {
            Finish(window, placed);
            return;
        }
        const auto closeOnWall = [&] {
            Client().Wscene2WindowClose(fscene->sceneId.c_str(), window->WindowName.c_str());
            ApplyWscene2WindowClose(window->WindowName);
            PostMessage(UM_WALL_CLOSE_WINDOW, reinterpret_cast<WPARAM>(window), 0);
        };
        // An empty snap rectangle means the last preview found no place on the grid, and dropping
        // the window there closes it on the wall.
        if (SnapRect.IsRectEmpty()) {
            closeOnWall();
            return;
        }
        placed = SnapRect;
        // The count includes the released window at its stored place.
        for (const CRect& cell : cells)
            if (Overlaps(cell, placed) && CountWindowsOverCell(*fscene, cell) > fscene->maxlayerinrx) {
                // With a limit of 2, a cell counted at 2 accepts the drop and one counted at 3
                // refuses it. A refused window is closed, not put back, and one such cell is
                // enough.
                closeOnWall();
                refusedLimit = fscene->maxlayerinrx;
                break;
            }
        if (refusedLimit < 0) {
            // The wall is given grid columns and rows here, not pixels; only Finish uses the pixel
            // rectangle.
            Client().Wscene2WindowAdjust(fscene->sceneId.c_str(), window->WindowName.c_str(), SnapColumn, SnapRow,
                                         SnapColumns, SnapRows);
            std::string source;
            const auto adjusted = PlacedReply<WsceneWindowReply>(std::string(), window->WindowName, SnapColumn,
                                                                  SnapRow, SnapColumns, SnapRows);
            ApplyWscene2WindowAdjust(&adjusted, source);
            Finish(window, placed);
            return;
        }
    }
    ShowLimitRefusal(L"NOTIFY_FULL_SCREEN_DEVICE_DISPLAY_MORE", refusedLimit);
}

// Decides by the cell where the drag began. A press outside the cells discards the window at once,
// a window whose centre is still in that cell snaps back, and one dragged away is discarded
// subject to the interval.
void CTVWallLMDlg::MoveOnScene(CVideoDlg* window, const POINT& press, const CRect& placed,
                               const std::vector<CRect>& cells)
{
    CriticalSectionLock lock(Model().SceneLock);
    if (SceneRecord() == nullptr) {
        Finish(window, placed);
        return;
    }
    const auto cell = std::find_if(cells.begin(), cells.end(), [&](const CRect& c) { return Contains(c, press); });
    if (cell == cells.end()) {
        DiscardWindow(window);
        return;
    }
    if (Contains(*cell, placed.CenterPoint())) {
        Finish(window, *cell);
        return;
    }
    // Within the interval a window dragged off its cell snaps back instead of clearing
    // the cell's receivers again.
    const DWORD now = GetTickCount();
    // Unsigned subtraction stays correct when the tick counter wraps: a last tick of 0xFFFFFF00
    // and a present one of 0x00000100 give 0x200, or 512 ms. Only a discard on this path restarts
    // the interval.
    if (now - LastTxOperationTick >= static_cast<DWORD>(theApp.OperateTxIntervalTime)) {
        LastTxOperationTick = now;
        DiscardWindow(window);
    } else {
        Finish(window, *cell);
    }
}

// ---- Resizes, raises and double clicks ---------------------------------------------

int CTVWallLMDlg::CommitWindowResize(CVideoDlg* window, const CRect& rect)
{
    if (window == nullptr || rect.IsRectEmpty())
        return 0;
    // The other kinds of wall report success without sending anything; 0 is kept for a bad
    // argument or a window that was discarded.
    if (WallKind != e_DevKind_VScene)
        return 1;
    CriticalSectionLock lock(Model().VSceneLock);
    const VScenePtr vscene = VSceneRecord();
    if (vscene == nullptr)
        return 1;
    CRect screenRect;
    CRect shifted;
    // The screen is chosen from the new rectangle, not from the window's stored screen name, and a
    // rectangle that matches no screen costs the window its place.
    const CComScreen* screen = FindScreenForRect(*vscene, rect, screenRect, shifted);
    if (screen == nullptr) {
        DiscardWindow(window);
        return 0;
    }
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    ResizeToWall(*vscene, screen, *window, rect, x, y, width, height);
    Client().VsceneWindowAdjust(vscene->wallName.c_str(), vscene->layoutName.c_str(), screen->name.c_str(),
                                window->WindowName.c_str(), x, y, width, height);
    std::string source;
    const auto adjusted = PlacedReply<VsceneWindowReply>(screen->name, window->WindowName, x, y, width, height);
    ApplyVsceneWindowAdjust(&adjusted, source);
    // The window itself is not moved here; only the screen's part of the pane is repainted.
    InvalidateRect(&screenRect);
    return 1;
}

int CTVWallLMDlg::RaiseWindow(const std::string& screenName, const std::string& windowName, int keep)
{
    if (WallKind != e_DevKind_VScene)
        return 0;
    CriticalSectionLock lock(Model().VSceneLock);
    const VScenePtr vscene = VSceneRecord();
    if (vscene == nullptr)
        return 0;
    CComScreen* first = nullptr;
    const WindowEntry* raised = nullptr;
    for (const auto& screen : vscene->screens) {
        if (screen->name != screenName)
            continue;
        if (first == nullptr)
            first = screen.get();
        for (const auto& window : screen->windows)
            if (window->name == windowName) {
                raised = window.get();
                break;
            }
        if (raised != nullptr)
            break;
    }
    if (raised == nullptr)
        return 0;
    // Taken before the loop, because the raised window's own number may change during it and the
    // windows after it must still be compared with the old one.
    const int layer = raised->layerseq;
    for (const auto& window : first->windows) {
        if (window.get() == raised) {
            // Example with layers 1, 2, 3, 4 when layer 2 is raised and keep is 0: 3 becomes 2, 4
            // becomes 3 and the raised window becomes 4, so the numbers stay without gaps. A
            // nonzero keep leaves the raised window's number alone.
            if (keep == 0)
                window->layerseq = static_cast<int>(first->windows.size());
        } else if (window->layerseq > layer) {
            --window->layerseq;
        }
    }
    Client().VsceneWindowMove(vscene->wallName.c_str(), vscene->layoutName.c_str(), screenName.c_str(),
                              windowName.c_str(), "top");
    return 1;
}

void CTVWallLMDlg::OnWindowDoubleClick(CVideoDlg* window, LPARAM)
{
    if (WallKind != e_DevKind_VScene || window == nullptr)
        return;
    CriticalSectionLock lock(Model().VSceneLock);
    const VScenePtr vscene = VSceneRecord();
    // A locked layout ignores the double click.
    if (vscene == nullptr || vscene->Locked != 0)
        return;
    CRect fit;
    // Yields both the screen and the rectangle to grow into; without either one the window keeps
    // its place.
    const CComScreen* screen = GetFitRect(*vscene, window->ScreenName, window->WindowName, fit);
    if (screen == nullptr || fit.IsRectEmpty())
        return;
    const CRect placed = Inset(fit);
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The window is drawn inset like every stored one; the wall takes the cells whole.
    PaneRectToWall(*vscene, screen, fit, x, y, width, height);
    Client().VsceneWindowAdjust(vscene->wallName.c_str(), vscene->layoutName.c_str(), screen->name.c_str(),
                                window->WindowName.c_str(), x, y, width, height);
    std::string source;
    const auto adjusted = PlacedReply<VsceneWindowReply>(screen->name, window->WindowName, x, y, width, height);
    ApplyVsceneWindowAdjust(&adjusted, source);
    // A zero height would make the division meaningless, so the earlier ratio is kept.
    if (placed.Height() > 0)
        window->AspectRatio = static_cast<float>(placed.Width()) / static_cast<float>(placed.Height());
    window->MoveWindow(&placed, TRUE);
    if (!window->IsWindowVisible())
        window->ShowWindow(SW_SHOW);
}

// ---- A dragged wscene2 window ------------------------------------------------------

void CTVWallLMDlg::RaiseWscene2Window(const std::string& windowName)
{
    // Only the wall is told. Unlike RaiseWindow, this changes no layer numbers in the local
    // record.
    CriticalSectionLock lock(Model().FSceneLock);
    if (const FScenePtr fscene = FSceneRecord())
        Client().Wscene2WindowMove(fscene->sceneId.c_str(), windowName.c_str(), "top");
}

void CTVWallLMDlg::ShowSnapPreview(const CRect& rect)
{
    CRect snap;
    ComputeSnapRect(rect, snap, SnapColumn, SnapRow, SnapColumns, SnapRows);
    // Kept even when empty, because MoveOnWScene2 reads it on release to choose between adjusting
    // and closing.
    SnapRect = snap;
    if (snap.IsRectEmpty()) {
        TraceText("new rect empty!\r\n");
        SnapShown = 0;
    } else {
        SnapShown = 1;
        SnapColor = RGB(125, 125, 125);
        SnapAlpha = 50;
    }
    PostMessage(UM_WALL_REDRAW, 0, 0);
}

void CTVWallLMDlg::HideSnapPreview()
{
    // The shade would otherwise stay on the pane until something else repaints it.
    if (SnapShown != 0)
        PostMessage(UM_WALL_REDRAW, 0, 0);
    // Only the flag is cleared. SnapRect and the grid numbers survive, so hiding the shade does
    // not lose the drop place.
    SnapShown = 0;
}
