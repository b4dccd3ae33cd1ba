// The encoder tile's drop: the release, the drop by the ghost's focus loss, the
// pane under the ghost and the "ALL" target.
#include "lumora/walls/WndStatic.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/VideoDlg.h"
#include "platform/base/Time.h"

namespace {

constexpr int kAllButtonId = IDC_LUMORA_ALL;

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

CRect CWndStatic::AllScreensTarget() const
{
    CLumoraDlg* main = MainWindow();
    // A hidden target takes nothing: the settings may have left it out.
    if (main == nullptr || main->AllButton.GetSafeHwnd() == nullptr || !main->AllButton.IsWindowVisible())
        return CRect();
    return ScreenRectOf(main->AllButton);
}

void CWndStatic::OnLButtonUp(UINT flags, CPoint point)
{
    CPoint screen = point;
    ClientToScreen(&screen);
    const DWORD now = GetTickCount();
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
    ReleaseCapture();
}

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

int CWndStatic::DropTxOnWalls(const CRect& rect, int user, int reuse)
{
    CLumoraDlg* main = MainWindow();
    if (main == nullptr || main->WallHost.GetSafeHwnd() == nullptr || main->WallHost.Panes.empty()) {
        CloseGhost();
        return 0;
    }
    const CRect host = ScreenRectOf(main->WallHost);
    if (rect.left < host.left || rect.right > host.right) {
        CloseGhost();
        return 0;
    }
    const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    for (CTVWallDlg* pane : main->WallHost.Panes) {
        if (!ScreenRectOf(*pane).PtInRect(centre))
            continue;
        if (pane->AcceptDrop == 0 || pane->CanAcceptDrop(rect.left, rect.top, rect.right, rect.bottom) == 0)
            break;
        CVideoDlg* const ghost = Ghost;
        // The pane owns the ghost from here on, as a wall window or by closing it.
        Ghost = nullptr;
        return pane->DropWindow(ghost, rect.left, rect.top, rect.right, rect.bottom, user, reuse);
    }
    CloseGhost();
    return 0;
}

void CWndStatic::SendTxToAllScreens()
{
    CloseGhost();
    CLumoraDlg* main = MainWindow();
    if (main == nullptr || main->WallHost.Panes.empty())
        return;
    SendMatrixSet(TrueName);
}

// Only the pane that kept the window is completed, by what its drop did: a new
// vscene or wscene2 window already carried its source in its open line.
void CWndStatic::CompleteDrop(CVideoDlg& window)
{
    auto* wall = dynamic_cast<CTVWallLMDlg*>(CWnd::FromHandlePermanent(::GetParent(window.GetSafeHwnd())));
    if (wall == nullptr || wall->AcceptDrop == 0)
        return;
    switch (wall->LastDropKind) {
    case WallDropKind::SceneCell:
        SendMatrixSet(BuildDropCommand(*wall));
        break;
    case WallDropKind::StoredWindow: {
        const std::string text = BuildDropCommand(*wall);
        if (!text.empty()) {
            SendVsceneWindowChangeTx(text);
            wall->ApplyVsceneWindowChangeTx(wall->CurrentScreenName, wall->CurrentWindowName, TrueName);
        }
        break;
    }
    case WallDropKind::RxScreen: {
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
