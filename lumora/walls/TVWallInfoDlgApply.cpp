// The side panel applies layouts: it resets its pane to the chosen layout and, for
// the user's choice, sends the commands that make the control server show it; it
// also fixes or frees the pane's windows by the layout's lock.
#include "lumora/walls/TVWallInfoDlg.h"

#include "lumora/dataop/GridLimit.h"
#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/JsonReaders.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/CustomMessageBox.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/TVWallLMMSceneDlg.h"
#include "lumora/walls/VideoDlg.h"
#include "platform/base/DebugOutput.h"

#include <map>

namespace {

// Carries out layout and lock messages for the side panel. An index picks the list entry, and its
// kind decides which model record is looked up. The record's data is copied out under that
// record's lock, which is gone again before the pane is emptied and the client is called. Locking
// runs the other way: the new state goes into the record first, then to the windows on view. The
// panel works on WallPane or MScenePane, and the lock handling tries WallPane first.
CJsonDataManager& Model() { return *CJsonDataManager::GetInstance(); }
CLWNetClient& Client() { return *CLWNetClient::GetInstance(); }

// "a b" of a "a-b" record name.
std::string WallAndLayout(const std::string& name)
{
    std::string wall;
    std::string layout;
    SplitAtFirstOf(name, wall, layout, "-");
    return wall + " " + layout;
}

// The receivers of a record's cells in the cells' key order, joined by one blank.
std::string JoinReceivers(const std::map<std::string, std::string>& cells)
{
    // A map sorts these keys as text, so in a wide grid the receiver of "0_10" comes before that
    // of "0_2".
    std::string text;
    for (const auto& cell : cells)
        text += (text.empty() ? "" : " ") + cell.second;
    return text;
}

// Fixes (locked) or frees a window of a locked or unlocked layout.
void FixWindow(CVideoDlg* window, bool locked)
{
    // Resizable alone carries the lock. The style comes out the same in both cases: WS_POPUP is
    // cleared and WS_CHILD is set, while the other bits stay as they were.
    window->Resizable = locked ? 0 : 1;
    LONG style = ::GetWindowLong(window->GetSafeHwnd(), GWL_STYLE);
    style = (style & ~(WS_POPUP | WS_CHILD)) | WS_CHILD;
    ::SetWindowLong(window->GetSafeHwnd(), GWL_STYLE, style);
}

} // namespace

// Returns a copy, so a caller's text does not change when SetRecordName later puts the pane on
// another record.
std::string CTVWallLMDlg::GetRecordName() const { return WallName; }

void CTVWallLMDlg::SetRecordName(const std::string& name)
{
    if (&name != &WallName)
        WallName = name;
}

void CTVWallLMMSceneDlg::SetDeviceTrueName(const std::string& name)
{
    if (&name != &DeviceTrueName)
        DeviceTrueName = name;
}

void CTVWallLMMSceneDlg::SetCurrentLayout(const std::string& name)
{
    if (&name != &DeviceLayoutName)
        DeviceLayoutName = name;
}

std::string CTVWallLMMSceneDlg::GetCurrentLayout() const { return DeviceLayoutName; }

// wParam is an index into Layouts or MSceneLayouts, depending on Kind, and an lParam of 1 marks
// the user's choice. With another lParam the pane changes too, but the commands that switch the
// wall are not sent.
LRESULT CTVWallInfoDlg::OnApplyLayoutItem(WPARAM wParam, LPARAM lParam)
{
    const bool user = lParam == 1;
    switch (Kind) {
    case e_DevKind_SingleScreen:
        OutputDebugStringA("Single Screen.\n");
        LayoutList.Invalidate();
        break;
    case e_DevKind_Scene:
        ApplyWallLayout(wParam, user);
        break;
    case e_DevKind_MSceneTile:
    case e_DevKind_MSceneOverlay:
        ApplyMSceneLayout(wParam, user);
        break;
    default:
        OutputDebugStringA("Unknown type.\n");
        LayoutList.Invalidate();
        break;
    }
    return 0;
}

// Posted, not sent, so the main window handles it after the running handler has returned to the
// message loop.
void CTVWallInfoDlg::PostLayoutApplied()
{
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(UM_LAYOUT_APPLIED, 0, 0);
}

// WallPane must not be null. clearScreenMap is false for a scene, whose pane then keeps
// WindowRectMap and RxScreenRectMap as they are; GetScreenCells fills these two for a vscene.
void CTVWallInfoDlg::ResetWallPane(bool clearScreenMap)
{
    WallPane->CloseAllWindows();
    WallPane->Highlight = CRect();
    WallPane->ScreenNames.clear();
    WallPane->LayoutNames.clear();
    if (clearScreenMap) {
        WallPane->WindowRectMap.clear();
        WallPane->RxScreenRectMap.clear();
    }
    WallPane->DroppedTxName = "NO TX";
    WallPane->DroppedTxDisplayName = "NO TX";
}

void CTVWallInfoDlg::ApplyWallLayout(size_t index, bool user)
{
    if (WallPane == nullptr || index >= Layouts.size())
        return;
    const WallLayoutItem item = Layouts[index];
    if (item.Kind != e_DevKind_Scene && item.Kind != e_DevKind_VScene && item.Kind != e_DevKind_WScene2) {
        OutputDebugStringA("Unknown type.\n");
        WallPane->Invalidate();
        LayoutList.Invalidate();
        return;
    }
    std::string shownWall;
    std::string shownLayout;
    SplitAtFirstOf(WallPane->GetRecordName(), shownWall, shownLayout, "-");
    // Kept as given: only the layout part is compared, whatever the wall kind.
    if (item.LayoutName == shownLayout)
        return;

    // The model finds a wall layout by this joined name: wall "hall" with layout "day" is looked
    // up as "hall-day".
    const std::string key = item.WallName + "-" + item.LayoutName;
    CJsonDataManager& model = Model();
    if (item.Kind == e_DevKind_WScene2) {
        std::string sceneId;
        std::string receivers;
        {
            CriticalSectionLock lock(model.FSceneLock);
            const auto record = model.FindFScene(key);
            // A record that is gone ends the call before the pane is touched, so the old layout
            // stays on view.
            if (record == nullptr)
                return;
            sceneId = record->sceneId;
            receivers = JoinReceivers(record->rxCells);
        }
        // Kind and name must change together: the pane picks the model table by WallKind and looks
        // up its record name there, so one without the other would miss the record.
        WallPane->WallKind = item.Kind;
        WallPane->SetRecordName(sceneId);
        ResetWallPane(true);
        if (user) {
            Client().Wscene2Active(sceneId.c_str());
            Client().ParamSet(WallAndLayout(sceneId).c_str());
        }
        Client().MatrixGet(receivers.c_str());
        PostLayoutApplied();
    } else if (item.Kind == e_DevKind_VScene) {
        std::string name;
        std::string receivers;
        {
            CriticalSectionLock lock(model.VSceneLock);
            const auto record = model.FindVSceneByName(key.c_str());
            if (record == nullptr)
                return;
            name = record->name;
            receivers = JoinReceivers(record->rxCells);
        }
        WallPane->WallKind = item.Kind;
        WallPane->SetRecordName(name);
        ResetWallPane(true);
        if (user) {
            std::string wall;
            std::string layout;
            SplitAtFirstOf(name, wall, layout, "-");
            Client().VsceneActive(wall.c_str(), layout.c_str());
            Client().ParamSet(WallAndLayout(name).c_str());
        } else {
            // Unlike the two other kinds, a vscene asks for the matrix only when no activation was
            // sent.
            Client().MatrixGet(receivers.c_str());
        }
        PostLayoutApplied();
    } else {
        std::string name;
        std::string receivers;
        std::vector<std::pair<std::string, std::string>> routes;
        std::string encoders;
        {
            CriticalSectionLock lock(model.SceneLock);
            const auto record = model.FindScene(key.c_str());
            if (record == nullptr)
                return;
            name = record->name;
            receivers = JoinReceivers(record->rxCells);
            // Walks the grid row by row and fills two lists. routes takes just the cells with a
            // receiver, while encoders gets a word for each cell, so that a word's place tells its
            // cell: a 2x2 grid with encoder "E1" at row 0, column 1 gives " null E1 null null".
            for (int row = 0; row < GridSide(record->n); ++row)
                for (int column = 0; column < GridSide(record->m); ++column) {
                    const std::string cell = MakeCellKey(row, column);
                    const auto tx = record->txListCells.find(cell);
                    const std::string encoder = tx != record->txListCells.end() ? tx->second : "null";
                    const auto rx = record->rxCells.find(cell);
                    if (rx != record->rxCells.end())
                        routes.emplace_back(rx->second, encoder);
                    encoders += " " + encoder;
                }
        }
        WallPane->WallKind = item.Kind;
        WallPane->SetRecordName(name);
        ResetWallPane(false);
        if (user) {
            // With AutoSwitch on, the pane activates the scene itself, and the routes and the
            // connect line built here are not used.
            if (theApp.AutoSwitch == 1) {
                const std::string encoder = WallPane->HitTestScreen();
                WallPane->ActivateScene(WallPane->BuildScreenNames(), encoder);
            } else {
                for (const auto& route : routes)
                    model.SetRoute(route.first.c_str(), route.second.c_str());
                PostLayoutApplied();
                const std::string line = "scene connect " + name + encoders;
                // The command ends at its line break, so a break inside a name or an encoder would
                // cut it in two. Such a line is logged and dropped; the routes set above stay, and
                // ParamSet still follows.
                if (HasLineBreak(line)) {
                    CAppLogFile::GetInstance()->Print("A scene connect line holding a line break was refused.\n");
                } else {
                    const std::string bytes = line + "\r\n";
                    Client().SendData(bytes.c_str(), static_cast<int>(bytes.size()));
                }
                Client().ParamSet(WallAndLayout(name).c_str());
            }
        }
        Client().MatrixGet(receivers.c_str());
    }
    WallPane->Invalidate();
    LayoutList.Invalidate();
}

void CTVWallInfoDlg::ApplyMSceneLayout(size_t index, bool user)
{
    if (MScenePane == nullptr || index >= MSceneLayouts.size())
        return;
    const MSceneLayoutItem item = MSceneLayouts[index];
    if (item.LayoutName == MScenePane->GetCurrentLayout())
        return;
    // A custom layout shows its own windows, so its own record is the one applied.
    std::string device;
    std::string layout;
    std::string alias;
    std::string trueName;
    std::string windows;
    {
        CJsonDataManager& model = Model();
        CriticalSectionLock lock(model.MSceneLock);
        const auto record = model.FindMScene(item.DeviceName, item.LayoutName);
        if (record == nullptr) {
            if (item.Custom)
                LayoutList.Invalidate();
            return;
        }
        // A custom entry keeps the names it was listed under, another one takes the record's.
        // trueName is the record's device in both cases.
        device = item.Custom ? item.DeviceName : record->deviceName;
        layout = item.Custom ? item.LayoutName : record->layoutName;
        alias = record->aliasName;
        trueName = record->deviceName;
        if (record->windows.empty()) {
            // A record without windows is written as one empty window over its whole area: hsize
            // 1920 and vsize 1080 give "NULL:0_0_1920_1080:fit".
            windows = "NULL:0_0_" + std::to_string(record->hsize) + "_" + std::to_string(record->vsize) + ":fit";
        } else {
            for (const auto& window : record->windows) {
                const std::string source = window->tx.empty() ? "NULL" : window->tx;
                // The numbers are left, top, width and height: source "A" at 10, 20 with a size of
                // 300 by 200 becomes "A:10_20_300_200:fit".
                windows += (windows.empty() ? "" : " ") + source + ":" + std::to_string(window->hstart) + "_" +
                           std::to_string(window->vstart) + "_" + std::to_string(window->hsize) + "_" +
                           std::to_string(window->vsize) + ":fit";
            }
        }
    }
    MScenePane->CloseAllWindows();
    MScenePane->Highlight = CRect();
    MScenePane->ScreenNames.clear();
    MScenePane->LayoutNames.clear();
    MScenePane->WindowRectMap.clear();
    MScenePane->DroppedTxName = "NO TX";
    MScenePane->DroppedTxDisplayName = "NO TX";
    MScenePane->SetDeviceTrueName(device);
    MScenePane->SetCurrentLayout(layout);
    if (user) {
        // The windows of a custom layout go out before MsceneActive, so their definition is ahead
        // of the switch to that layout.
        if (item.Custom)
            Client().MviewSet(alias.c_str(), "overlay", windows.c_str());
        Client().MsceneActive((alias + " " + layout).c_str());
        Client().ParamSet((trueName + " " + layout).c_str());
    }
    PostLayoutApplied();
    MScenePane->Invalidate();
    LayoutList.Invalidate();
}

// The notice runs a modal loop in which the host may retire this panel. While the guard stands,
// Retire just hides and queues the panel; when the last guard of a retired panel goes, it posts
// the message that asks for the deletion.
LRESULT CTVWallInfoDlg::OnLayoutLockToggle(WPARAM, LPARAM lParam)
{
    ModalGuard guard(this);
    ApplyLayoutLock(static_cast<int>(lParam));
    ShowLockNotice(lParam != 0);
    return 0;
}

// Returns false when the panel was retired while the notice was open, which tells the caller that
// it is waiting to be deleted. Without an MScenePane nothing is locked, no notice is shown and the
// result is true.
bool CTVWallInfoDlg::LockCustomLayout(const std::string& layoutName, bool locked)
{
    if (MScenePane == nullptr)
        return true;
    LockMSceneLayout(layoutName, locked);
    ModalGuard guard(this);
    ShowLockNotice(locked);
    return !guard.Retired();
}

void CTVWallInfoDlg::ShowLockNotice(bool locked)
{
    CLanguageTable& texts = *CLanguageTable::GetInstance();
    ShowCustomMessageBox(texts.Translate(locked ? L"NOTIFY_WINDOW_LOCK" : L"NOTIFY_WINDOW_UNLOCK"),
                         texts.Translate(L"UI_ATTENTION"), 1, this);
}

LRESULT CTVWallInfoDlg::OnLayoutItemUpdate(WPARAM, LPARAM lParam)
{
    ApplyLayoutLock(static_cast<int>(lParam));
    return 0;
}

// A wall pane comes first, and there just a vscene can be locked: for another kind the call ends
// without looking at MScenePane. If the vscene record is missing, neither commands nor window
// changes follow.
void CTVWallInfoDlg::ApplyLayoutLock(int lock)
{
    const bool locked = lock != 0;
    if (WallPane != nullptr) {
        if (WallPane->WallKind != e_DevKind_VScene)
            return;
        CJsonDataManager& model = Model();
        std::string wall;
        std::string layout;
        std::string name;
        {
            CriticalSectionLock guard(model.VSceneLock);
            const auto record = model.FindVSceneByName(WallPane->GetRecordName().c_str());
            if (record == nullptr)
                return;
            record->Locked = locked ? 1 : 0;
            wall = record->wallName;
            layout = record->layoutName;
            name = record->name;
        }
        Client().VsceneActive(wall.c_str(), layout.c_str());
        Client().ParamSet(WallAndLayout(name).c_str());
        // Windows without a name are left as they are, while LockMSceneLayout fixes or frees all
        // windows of its pane.
        for (CVideoDlg* window : WallPane->Windows)
            if (!window->WindowName.empty())
                FixWindow(window, locked);
        WallPane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    } else if (MScenePane != nullptr) {
        LockMSceneLayout(MScenePane->GetCurrentLayout(), locked);
    }
}

// MScenePane must not be null, which both callers check. The record takes the new state even if
// its layout is not on view; the windows change only if it is.
void CTVWallInfoDlg::LockMSceneLayout(const std::string& layoutName, bool locked)
{
    CJsonDataManager& model = Model();
    {
        CriticalSectionLock guard(model.MSceneLock);
        const auto record = model.FindMScene(MScenePane->DeviceTrueName, layoutName);
        if (record == nullptr)
            return;
        record->Locked = locked ? 1 : 0;
    }
    if (layoutName != MScenePane->GetCurrentLayout())
        return;
    for (CVideoDlg* window : MScenePane->Windows)
        FixWindow(window, locked);
    MScenePane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
