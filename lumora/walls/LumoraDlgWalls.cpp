// The main window's wall panes: the panes of the display unit chosen in the monitor
// chooser, the full rebuild of a receiver group, the panes' layouts from the server's
// parameters, and the host's dormant paging.
#include "lumora/walls/LumoraDlg.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/TVWallInfoDlg.h"
#include "lumora/walls/TVWallLMMSceneDlg.h"
#include "lumora/walls/WallBuildList.h"

#include <algorithm>

namespace {

// The records of one display unit or group, by family, as the model shares them.
struct WallRecords {
    // The layout records are shared with the model and stay alive here even if the model drops
    // them meanwhile. The receivers are copies.
    std::vector<CJsonDataManager::ScenePtr> scenes;
    std::vector<CJsonDataManager::MScenePtr> tiles;
    std::vector<CJsonDataManager::MScenePtr> overlays;
    std::vector<CJsonDataManager::VScenePtr> vscenes;
    std::vector<CJsonDataManager::FScenePtr> fscenes;
    std::vector<CLMDeviceRX> receivers;

    // Merges the families into one build list, where InsertOrderedRecord chooses each record's
    // place. BuildWallPanes then makes the panes in that order.
    WallBuildList Ordered() const
    {
        WallBuildList list;
        for (const auto& scene : scenes)
            InsertOrderedRecord(list, scene);
        for (const auto& record : tiles)
            InsertOrderedRecord(list, record);
        for (const auto& record : overlays)
            InsertOrderedRecord(list, record);
        for (const auto& record : vscenes)
            InsertOrderedRecord(list, record);
        for (const auto& record : fscenes)
            InsertOrderedRecord(list, record);
        // Receivers are held by value, so each is wrapped in a shared copy that the list can own
        // like the other records.
        for (const CLMDeviceRX& receiver : receivers)
            InsertOrderedRecord(list, std::make_shared<CLMDeviceRX>(receiver));
        return list;
    }
};

// Gives the display unit's part of a layout name: "Hall-Movie" becomes "Hall". A name without a
// dash comes back whole, because substr accepts the npos that find returns.
std::string BeforeDash(const std::string& name)
{
    return name.substr(0, name.find('-'));
}

// Names are asked once each: whole blank-separated names, so a wall whose name
// begins another's is still asked.
void AppendOnce(std::string& text, std::vector<std::string>& asked, const std::string& name)
{
    if (std::find(asked.begin(), asked.end(), name) != asked.end())
        return;
    asked.push_back(name);
    text += name + " ";
}

} // namespace

// The panes are built from plain pointers; the list owns the records for the length of the loop.
void CLumoraDlg::BuildWallPanes(const WallBuildList& list)
{
    for (const auto& record : list)
        WallHost.BuildWallPane(record.get());
}

LRESULT CLumoraDlg::OnMonitorItemSelected(WPARAM wParam, LPARAM lParam)
{
    // Both message parameters locate the row in the chooser's list. If there is none, the walls
    // stay as they are.
    const MonitorItem* row = MonitorChooser.List.RowOf(static_cast<int>(wParam), static_cast<int>(lParam));
    if (row == nullptr)
        return 1;
    // Copied out of the row, so the steps below do not depend on the chooser keeping it.
    const std::string name = row->TrueName;
    const int kind = row->Kind;

    // The wall windows show the tiles' previews, so they go before the tile entries.
    WallHost.ClearHost();
    ClearTxTiles();
    CJsonDataManager* model = CJsonDataManager::GetInstance();
    WallRecords records;
    // Fetches just the families that the chosen kind can have. Another kind leaves the records
    // empty, and the host then stays cleared.
    switch (kind) {
    case e_MonitorReceiver:
        model->GetReceiversByName(name.c_str(), records.receivers);
        break;
    case e_MonitorMultiview:
        model->GetMScenesOfDevice(name.c_str(), e_DevKind_MSceneTile, records.tiles);
        model->GetMScenesOfDevice(name.c_str(), e_DevKind_MSceneOverlay, records.overlays);
        // The custom records of an earlier choice are made again from the settings below.
        records.overlays.erase(std::remove_if(records.overlays.begin(), records.overlays.end(),
                                              [](const auto& record) { return record->IsCustom != 0; }),
                               records.overlays.end());
        break;
    case e_MonitorVideoWall:
        model->GetScenesByName(name.c_str(), records.scenes);
        model->GetVScenesOfWall(name.c_str(), records.vscenes);
        model->GetFScenesOfWall(name.c_str(), records.fscenes);
        break;
    default:
        break;
    }
    BuildWallPanes(records.Ordered());

    // A custom layout is built on the unit's first overlay record, so a unit without overlays gets
    // none.
    if (!records.overlays.empty()) {
        std::vector<CJsonDataManager::MScenePtr> customs;
        for (const CustomLayoutItem& item : CSettingsDocument::GetInstance()->GetCustomLayouts()) {
            // The stored name has three parts split by "||", with the device in the middle:
            // "a||Hall||b" belongs to Hall. Entries with another number of parts are skipped.
            const std::vector<std::string> parts = SplitText(item.LayoutName, "||");
            if (parts.size() != 3 || parts[1] != name)
                continue;
            if (auto custom = BuildCustomLayoutRecord(records.overlays.front().get(), &item)) {
                WallHost.BuildWallPane(custom.get());
                customs.push_back(std::move(custom));
            }
        }
        // The pane is built before its record is moved into this list. The call is made even if no
        // custom layout matched, with an empty list, so the model does not keep those of an
        // earlier choice.
        model->ReplaceCustomMScenes(name, std::move(customs));
    }
    WallHost.Invalidate();

    // Routing is asked for by receiver: the single receivers and those behind the scenes' cells,
    // separated by blanks. If there are none, a null pointer is passed and not an empty text.
    std::string routing;
    for (const CLMDeviceRX& receiver : records.receivers)
        routing += receiver.trueName + " ";
    for (const auto& scene : records.scenes)
        for (const auto& cell : scene->rxCells)
            routing += cell.second + " ";
    CLWNetClient* client = CLWNetClient::GetInstance();
    client->MatrixGet(routing.empty() ? nullptr : routing.c_str());

    // Parameters belong to the display unit, not to a layout: "Hall-Movie" and "Hall-News"
    // together ask for "Hall" once. No request goes out if there is nothing to ask.
    std::string params;
    std::vector<std::string> asked;
    for (const CLMDeviceRX& receiver : records.receivers) {
        asked.push_back(receiver.trueName);
        params += receiver.trueName + " ";
    }
    for (const auto& scene : records.scenes)
        AppendOnce(params, asked, BeforeDash(scene->name));
    for (const auto& vscene : records.vscenes)
        AppendOnce(params, asked, BeforeDash(vscene->name));
    for (const auto& overlay : records.overlays)
        AppendOnce(params, asked, overlay->deviceName);
    if (!params.empty())
        client->ParamGet(params.c_str());
    return 0;
}

// Rebuilds the panes of the current receiver group. wParam is how many pages to move forward
// afterwards; a non-zero lParam leaves out the status text and its repaint, as OnParamSetReply
// asks for.
LRESULT CLumoraDlg::OnRebuildWalls(WPARAM wParam, LPARAM lParam)
{
    // Reset before the panes are made, so PageForward below counts from the first page.
    WallHost.CurrentPage = 0;
    WallHost.ClearHost();
    TvWallLeftButton.ShowWindow(SW_HIDE);
    TvWallRightButton.ShowWindow(SW_HIDE);
    TxFullScreenButton.ShowWindow(SW_HIDE);

    const std::string group = WideToUtf8(WallHost.ReceiverGroupName);
    CJsonDataManager* model = CJsonDataManager::GetInstance();
    WallRecords records;
    model->GetScenesInGroup(group.c_str(), records.scenes);
    model->GetFreeReceiversInGroup(group.c_str(), records.receivers);
    model->GetMScenesInGroup(group.c_str(), e_DevKind_MSceneTile, records.tiles);
    model->GetMScenesInGroup(group.c_str(), e_DevKind_MSceneOverlay, records.overlays);
    model->GetVScenesInGroup(group.c_str(), records.vscenes);
    model->GetFScenesInGroup(group.c_str(), records.fscenes);
    BuildWallPanes(records.Ordered());

    WallHost.Invalidate();
    WallHost.PageForward(static_cast<int>(wParam));

    std::wstring names;
    for (const CTVWallInfoDlg* panel : WallHost.Panels)
        names += panel->Title + L" ";
    // OnParamInfo applies the layouts and then asks for the routing itself, so the routing is
    // requested directly only if there are no titles to ask about. Without panes neither request
    // is sent.
    if (!WallHost.Panes.empty()) {
        CLWNetClient* client = CLWNetClient::GetInstance();
        if (!names.empty())
            client->ParamGet(WideToUtf8(names).c_str());
        else
            client->MatrixGet();
    }
    RefreshOptionalButtons(SW_SHOW);

    if (lParam == 0) {
        StatusText = WallHost.ReceiverGroupName;
        CRect client;
        GetClientRect(&client);
        // The strip between the margins at the top of the window. At a scale of 1 and a width of
        // 1920 it runs from 200 to 1720 and is 80 high.
        const CRect status(static_cast<int>(200 * theApp.LayoutScale()), 0,
                           static_cast<int>(client.right - 200 * theApp.LayoutScale()),
                           static_cast<int>(80 * theApp.LayoutScale()));
        RedrawAroundPanes(status);
        if (TxFullScreenButton.GetSafeHwnd() != nullptr) {
            // The button gives the height of the band, which is then widened to both edges of the
            // window.
            CRect band;
            TxFullScreenButton.GetWindowRect(&band);
            ScreenToClient(&band);
            band.left = client.left;
            band.right = client.right;
            RedrawWindow(&band, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
    }
    RedrawStripArrows();
    // From here on the paging messages move the encoder row again; they turn the grid's pages
    // while the mode is 2.
    ViewMode = 1;
    RefreshRecentPresetButton();
    return 0;
}

LRESULT CLumoraDlg::OnWallHostPageForward(WPARAM wParam, LPARAM)
{
    // The message counts its pages from the first one, while the buttons below move one page from
    // where the host stands.
    WallHost.CurrentPage = 0;
    WallHost.PageForward(static_cast<int>(wParam));
    return 0;
}

LRESULT CLumoraDlg::OnWallHostPageBack(WPARAM wParam, LPARAM)
{
    WallHost.CurrentPage = 0;
    WallHost.PageBack(static_cast<int>(wParam));
    return 0;
}

void CLumoraDlg::OnBtnWallLeft()
{
    WallHost.PageBack(1);
}

void CLumoraDlg::OnBtnWallRight()
{
    WallHost.PageForward(1);
}

namespace {

// The layout a panel shows after "param info": the server's parameter of its
// display unit, else its first layout; a single screen always its default.
std::string TitleOfPanel(const CTVWallInfoDlg& panel)
{
    CJsonDataManager* model = CJsonDataManager::GetInstance();
    switch (panel.Kind) {
    case e_DevKind_Scene: {
        // An empty title makes OnParamInfo leave the panel's layout alone, which is what a panel
        // without a pane needs.
        if (panel.WallPane == nullptr)
            return std::string();
        std::string title = model->GetParam(WideToUtf8(panel.Title));
        // If the server names no layout, the first in the panel's list is taken; an empty list
        // leaves the title empty.
        if (title.empty() && !panel.Layouts.empty())
            title = panel.Layouts.front().LayoutName;
        return title;
    }
    case e_DevKind_SingleScreen:
        // The default is found by its caption in the current language, so the panel's list has to
        // carry the same translated text.
        return WideToUtf8(CLanguageTable::GetInstance()->Translate(L"UI_DEFAULT"));
    case e_DevKind_MSceneTile:
    case e_DevKind_MSceneOverlay: {
        if (panel.MScenePane == nullptr)
            return std::string();
        // Multiview parameters are kept under the device's true name, not under the panel's title
        // as for scenes.
        std::string title = model->GetParam(panel.MScenePane->DeviceTrueName);
        if (title.empty() && !panel.MSceneLayouts.empty())
            title = panel.MSceneLayouts.front().LayoutName;
        return title;
    }
    default:
        return std::string();
    }
}

} // namespace

LRESULT CLumoraDlg::OnParamInfo(WPARAM, LPARAM)
{
    // Works on a copy of the list, so the loop holds if applying a layout changes the host's
    // panels.
    const std::vector<CTVWallInfoDlg*> panels = WallHost.Panels;
    for (CTVWallInfoDlg* panel : panels) {
        const std::string title = TitleOfPanel(*panel);
        if (!title.empty())
            panel->LayoutList.ApplyLayoutByName(title, 0);
    }
    // Asked for after the layouts have been applied, so the routing reply meets the new windows.
    CLWNetClient::GetInstance()->MatrixGet();
    return 0;
}

LRESULT CLumoraDlg::OnParamSetReply(WPARAM, LPARAM)
{
    if (RefreshAfterReply != 0) {
        // Cleared before the rebuild, so one reply causes one rebuild. The current page is passed
        // by value, so it survives the reset to 0 inside OnRebuildWalls.
        RefreshAfterReply = 0;
        OnRebuildWalls(static_cast<WPARAM>(WallHost.CurrentPage), 1);
    }
    if (CSettingsDocument::GetInstance()->GetValues().sync == 0)
        return 0;
    for (CTVWallInfoDlg* panel : WallHost.Panels) {
        // Only the panel whose title is the host's current one follows the server, and the search
        // ends with it.
        if (panel->Title != WallHost.CurrentTitle)
            continue;
        const std::string value = CJsonDataManager::GetInstance()->GetParam(WideToUtf8(panel->Title));
        const std::wstring text = Utf8ToWide(value);
        // A reply that repeats the layout already shown changes nothing. The new text is stored
        // before it is applied, so a second reply with the same value is recognised.
        if (text != WallHost.CurrentLayoutText) {
            WallHost.CurrentLayoutText = text;
            panel->LayoutList.ApplyLayoutByName(value, 0);
        }
        break;
    }
    return 0;
}
