// Wall rebuilds: the build order of the records, custom multiview records, the
// routing and parameter lines of each display unit, the group rebuild and the
// pane titles after "param info".
#include "SyncConsole.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LMDeviceRX.h"
#include "lumora/dataop/MSceneInfo.h"
#include "lumora/dataop/SceneInfo.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/CustomizeLayoutDlg.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/walls/TVWallInfoDlg.h"
#include "lumora/walls/TVInfoStatic.h"
#include "lumora/walls/WallBuildList.h"
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace sync_test {
namespace {

// Checks how wall records are ordered and built, first on plain lists and records, then through
// the running console. The console tests follow one pattern: note how many lines the server has
// received, choose an entry or send a message, wait for the new lines and compare them with the
// panes and panels that were built. Line counts are shared by all that the console sends, so a
// test either waits for the answer to its last request or mutes the peer. The later fixture swaps
// in another zone and settings file, which has to happen before the console starts.
std::shared_ptr<CSceneInfo> Scene(const char* name, int sequence, int layoutseq)
{
    auto scene = std::make_shared<CSceneInfo>();
    scene->name = name;
    scene->sequence = sequence;
    scene->layoutseq = layoutseq;
    return scene;
}

std::shared_ptr<CLMDeviceRX> Receiver(const char* name, int sequence)
{
    auto receiver = std::make_shared<CLMDeviceRX>();
    receiver->trueName = name;
    receiver->sequence = sequence;
    return receiver;
}

// Scenes and receivers keep their names in different fields, so the record's type is tested first.
// A record of another kind gives "?", which shows up in the compared list.
std::string NameOf(const CDisplayDev& record)
{
    if (const auto* scene = dynamic_cast<const CSceneInfo*>(&record))
        return scene->name;
    if (const auto* receiver = dynamic_cast<const CLMDeviceRX*>(&record))
        return receiver->trueName;
    return "?";
}

TEST(WallBuildOrder, EqualSequenceScenesFollowLayoutseqAndOtherRecordsKeepTheirOrder)
{
    WallBuildList list;
    // The records go in out of order on purpose. R0 with sequence 0 moves to the front, W-A passes
    // W-B because its layoutseq 1 is below 2, and R1 shares sequence 1 with them but stays behind,
    // as it came later and has no layoutseq to compare.
    for (auto record : std::vector<std::shared_ptr<const CDisplayDev>>{
             Scene("W-B", 1, 2), Scene("W-A", 1, 1), Scene("X-late", 2, 1), Receiver("R1", 1), Receiver("R0", 0)})
        InsertOrderedRecord(list, record);
    std::vector<std::string> names;
    for (const auto& record : list)
        names.push_back(NameOf(*record));
    EXPECT_EQ(names, (std::vector<std::string>{"R0", "W-A", "W-B", "R1", "X-late"}));
    // A null record is ignored, so the list still holds the five records from above.
    InsertOrderedRecord(list, nullptr);
    EXPECT_EQ(list.size(), 5u);
}

TEST(WallBuildOrder, CustomLayoutRecordsComeOnlyFromThreePartNamesAndWellFormedTokens)
{
    CMSceneInfo overlay;
    overlay.deviceName = "MV1";
    overlay.mode = "overlay";
    overlay.kind = e_DevKind_MSceneOverlay;
    struct Case {
        const char* name;
        CustomLayoutItem item;
        bool made;
        std::vector<std::string> windows;
    };
    // In the third case B has three numbers instead of four, C has a letter for its last number,
    // and E has no fields at all. These are dropped and A and D remain. The layer number counts
    // the kept windows, so D gets 2 although it is the fourth token. An empty window text still
    // makes a record.
    const Case cases[] = {
        {"two parts", {"MV1||Mine", "A:Enc1:0_0_1_1:fit", false}, false, {}},
        {"four parts", {"G||MV1||Mine||x", "A:Enc1:0_0_1_1:fit", false}, false, {}},
        {"three parts, tokens good and bad",
         {"G||MV1||Mine", "A:Enc1:0_0_960_540:fit B:Enc2:1_2_3:fit C:Enc3:1_2_3_x:fit D:Enc4:960_0_960_540:fit E", true},
         true,
         {"A:Enc1:1", "D:Enc4:2"}},
        {"no windows", {"G||MV1||Empty", "", false}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto record = BuildCustomLayoutRecord(&overlay, &c.item);
        // Asserts instead of expecting, so that a record which should not exist, or does not, ends
        // the test before its fields are read.
        ASSERT_EQ(record != nullptr, c.made);
        if (!record)
            continue;
        EXPECT_EQ(record->IsCustom, 1);
        EXPECT_EQ(record->CustomLayout, 1);
        // The lock comes from the item and the group from the first part of its name, while the
        // mode is taken over from the overlay record.
        EXPECT_EQ(record->Locked, c.item.Lock ? 1 : 0);
        EXPECT_EQ(record->mode, "overlay");
        EXPECT_TRUE(record->groups.Contains("G"));
        std::vector<std::string> windows;
        for (const auto& window : record->windows)
            windows.push_back(window->name + ":" + window->tx + ":" + std::to_string(window->layerseq));
        EXPECT_EQ(windows, c.windows);
    }
    CustomLayoutItem item{"G||MV1||Mine", "", false};
    EXPECT_EQ(BuildCustomLayoutRecord(nullptr, &item), nullptr);
    EXPECT_EQ(BuildCustomLayoutRecord(&overlay, nullptr), nullptr);
}

class Rebuild : public SyncConsole {
protected:
    // Chooses an entry of the given name and kind; the first `count` lines it sent.
    std::vector<std::string> Choose(const std::string& name, int kind, size_t count)
    {
        // Leaving a single entry makes row 0 the wanted one, whatever the zone holds. The count
        // sent with the message is read only after the list was repainted and the queue pumped, so
        // it belongs to this new list.
        Lumora()->MonitorChooser.Entries = {{name, name, kind}};
        List().Reset();
        List().Invalidate();
        List().UpdateWindow();
        PumpUntilIdle();
        // Taken after the pump, so that lines sent while the list was being refilled are not
        // counted as lines of the choice.
        const size_t before = LineCount();
        Lumora()->SendMessage(UM_MONITOR_ITEM_SELECTED, 0, List().RebuildCount);
        EXPECT_TRUE(WaitForLines(before + count));
        const std::vector<std::string> lines = ReceivedLines();
        // Returns only the lines from `before` up to `before + count`. More may follow them, so a
        // caller that expects a further line has to ask for it in the count.
        return std::vector<std::string>(lines.begin() + static_cast<long>(before),
                                        lines.begin() + static_cast<long>(before + count));
    }
};

TEST_F(Rebuild, EachEntryKindSendsItsRoutingAndParameterLines)
{
    StartConsole();
    // In a "param get" line each name is followed by a blank, which is why the expected texts end
    // in one. The bare "matrix get" has none.
    struct Case {
        const char* name;
        int kind;
        std::vector<std::string> lines;
        size_t panes;
    };
    // The server answers each "param get" with "param info", which the console follows
    // with a bare "matrix get": a case ends with that line, so a slow reply cannot land
    // among the next case's lines.
    const Case cases[] = {
        {"Rx5", 0, {"matrix get Rx5", "param get Rx5 ", "matrix get"}, 1},
        // Every layout of the wall adds its receivers again.
        {"Hall", 3, {"matrix get Rx1 Rx2 Rx3 Rx4 Rx1 Rx2 Rx3 Rx4", "param get Hall ", "matrix get"}, 1},
        {"Stage", 3, {"matrix get", "param get Stage ", "matrix get"}, 1},
        {"MV1", 2, {"matrix get", "param get MV1 ", "matrix get"}, 1},
        {"Nowhere", 3, {"matrix get"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Choose(c.name, c.kind, c.lines.size()), c.lines);
        // "Nowhere" matches no record: the routing is still asked for, but no pane is built and no
        // parameter requested.
        EXPECT_EQ(Lumora()->WallHost.Panes.size(), c.panes);
    }
}

TEST_F(Rebuild, AShorterWallNameAfterALongerOneIsStillAsked)
{
    StartConsole();
    CJsonDataManager* model = CJsonDataManager::GetInstance();
    // The zone's own scenes are removed so that the three records set below are the only ones a
    // choice can find.
    model->ClearScenes();
    const char* cell = R"("rxArray": [[{"devName": "Rx1", "trueName": "Rx1", "txName": "Enc1"}]], "txListArray": [[{"devices": []}]])";
    // All three records have sequence 1 and Wall1-B is listed before Wall1-A. Only layoutseq, 2
    // against 1, puts them in the order that the last check expects.
    model->SetSceneJson((std::string("[{\"name\": \"Wall10-A\", \"n\": 1, \"m\": 1, \"sequence\": 1, \"layoutseq\": 1, ") +
                         cell + "}, {\"name\": \"Wall1-B\", \"n\": 1, \"m\": 1, \"sequence\": 1, \"layoutseq\": 2, " + cell +
                         "}, {\"name\": \"Wall1-A\", \"n\": 1, \"m\": 1, \"sequence\": 1, \"layoutseq\": 1, " + cell + "}]")
                            .c_str());
    const std::vector<std::string> lines = Choose("Wall1", 3, 2);
    ASSERT_EQ(lines.size(), 2u);
    // "Wall1" is contained in "Wall10", so testing whether the request text already holds the name
    // would drop it. Both walls have to be named, each once, although Wall1 has two layouts.
    EXPECT_EQ(lines[1], "param get Wall10 Wall1 ");
    ASSERT_EQ(Lumora()->WallHost.Panels.size(), 2u);
    std::vector<std::string> layouts;
    for (const CTVWallInfoDlg* panel : Lumora()->WallHost.Panels)
        for (const auto& item : panel->Layouts)
            layouts.push_back(item.WallName + "-" + item.LayoutName);
    // Two panels hold three layouts: the two records of Wall1 share a panel, and Wall10 has its
    // own.
    EXPECT_EQ(layouts, (std::vector<std::string>{"Wall10-A", "Wall1-A", "Wall1-B"}));
}

TEST_F(Rebuild, AGroupRebuildShowsItsPageSendsItsNamesAndSetsTheStatusOnlyFromSettings)
{
    StartConsole();
    Lumora()->WallHost.ReceiverGroupName = L"Walls";
    for (int lParam : {1, 0}) {
        SCOPED_TRACE(lParam);
        // A marker text: it has to survive the rebuild sent with LPARAM 1 and be replaced by the
        // group name in the one sent with 0.
        Lumora()->StatusText = L"before";
        const size_t before = LineCount();
        Lumora()->SendMessage(UM_REBUILD_WALLS, 1, lParam);
        // Showing page 1 is a real page change, which asks the routing first.
        ASSERT_TRUE(WaitForLines(before + 3));
        EXPECT_EQ(ReceivedLines()[before], "matrix get");
        EXPECT_EQ(ReceivedLines()[before + 1], "param get Gallery Hall Stage ");
        EXPECT_EQ(Lumora()->WallHost.CurrentPage, 1);
        EXPECT_EQ(Lumora()->ViewMode, 1);
        EXPECT_EQ(Lumora()->StatusText, lParam == 0 ? L"Walls" : L"before");
        // The "param info" reply leads to one "matrix get".
        EXPECT_EQ(ReceivedLines()[before + 2], "matrix get");
        // Lets the rest of this round settle before the next one takes its line count, which a
        // late reply would otherwise upset.
        PumpUntilIdle();
    }
}

// The server's parameters as "param info" leaves them, for the handlers to read.
void SetParams(const std::vector<std::pair<std::string, std::string>>& params)
{
    CJsonDataManager* model = CJsonDataManager::GetInstance();
    // The lock is held over both the clearing and the setting, so code that takes it before
    // reading finds either the old parameters or the full new set. An empty argument leaves no
    // parameters at all.
    CriticalSectionLock lock(model->ParamLock);
    model->ClearParams();
    for (const auto& [key, value] : params)
        model->SetParam(key, value);
}

TEST_F(Rebuild, ParamInfoAppliesEachPanelKindsTitle)
{
    StartConsole();
    // Only the handler under test moves the layout lists.
    peer->Text().SetMuted(true);
    struct Case {
        const char* name;
        int kind;
        std::vector<std::pair<std::string, std::string>> params;
        int selected;
        // Lines the choice sends: a wscene2 wall asks no parameter.
        size_t lines = 2;
    };
    // The expected index shows three outcomes for "Hall": "Night" is its second layout and gives
    // 1, no parameter at all gives the first layout, 0, and the unknown "Dusk" leaves nothing
    // selected, -1. For "Rx5" the value plays no part.
    const Case cases[] = {
        {"Hall", 3, {{"Hall", "Night"}}, 1},
        {"Hall", 3, {}, 0},
        {"Hall", 3, {{"Hall", "Dusk"}}, -1},
        {"Stage", 3, {{"Stage", "Split"}}, 1},
        {"Gallery", 3, {{"Gallery", "Pair"}}, 1, 1},
        {"Rx5", 0, {{"Rx5", "Anything"}}, 0},
        {"MV1", 2, {{"MV1", "PiP"}}, 1},
        {"MV1", 2, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.params.size()));
        // The returned lines are not needed, but the call waits for them. They are therefore in
        // before the line count below is taken and cannot be mistaken for the handler's request.
        Choose(c.name, c.kind, c.lines);
        ASSERT_EQ(Lumora()->WallHost.Panels.size(), 1u);
        CTVWallInfoDlg* panel = Lumora()->WallHost.Panels.front();
        // Clearing the selection makes an expected 0 meaningful, since the handler itself must
        // then have chosen the first row.
        panel->LayoutList.Selected = -1;
        SetParams(c.params);
        const size_t before = LineCount();
        EXPECT_EQ(Lumora()->SendMessage(UM_PARAM_INFO, 0, 0), 0);
        PumpUntilIdle();
        EXPECT_EQ(panel->LayoutList.Selected, c.selected) << panel->Kind;
        ASSERT_TRUE(WaitForLines(before + 1));
        EXPECT_EQ(ReceivedLines()[before], "matrix get");
    }
}

TEST_F(Rebuild, AParamSetReplyFollowsTheCurrentPanelOnlyWithSync)
{
    StartConsole();
    peer->Text().SetMuted(true);
    Choose("Hall", 3, 2);
    ASSERT_EQ(Lumora()->WallHost.Panels.size(), 1u);
    CTVWallInfoDlg* panel = Lumora()->WallHost.Panels.front();
    ASSERT_EQ(panel->Title, L"Hall");
    // The reply is applied to the panel whose title is current, so the host's title is set to the
    // "Hall" that the panel was just seen to have.
    Lumora()->WallHost.CurrentTitle = L"Hall";
    SetParams({{"Hall", "Night"}});
    for (int sync : {0, 1}) {
        SCOPED_TRACE(sync);
        CSettingsDocument::GetInstance()->UpdateValues([&](SettingsValues& values) { values.sync = sync; });
        // Both the text and the selection are put back in each round. With sync off they have to
        // stay at "Day" and -1, with sync on the parameter "Night" has to replace them.
        Lumora()->WallHost.CurrentLayoutText = L"Day";
        panel->LayoutList.Selected = -1;
        EXPECT_EQ(Lumora()->SendMessage(UM_PARAM_SET_REPLY, 0, 0), 0);
        PumpUntilIdle();
        EXPECT_EQ(Lumora()->WallHost.CurrentLayoutText, sync == 1 ? L"Night" : L"Day");
        EXPECT_EQ(panel->LayoutList.Selected, sync == 1 ? 1 : -1);
    }
    // The same value again applies nothing.
    panel->LayoutList.Selected = -1;
    // The round with sync on left the current layout text at "Night", which equals the stored
    // parameter. With no difference to apply, the selection cleared above stays cleared.
    Lumora()->SendMessage(UM_PARAM_SET_REPLY, 0, 0);
    EXPECT_EQ(panel->LayoutList.Selected, -1);

    // A pending refresh rebuilds the group's panes first, on the page shown.
    Lumora()->RefreshAfterReply = 1;
    Lumora()->WallHost.ReceiverGroupName = L"Walls";
    Lumora()->SendMessage(UM_PARAM_SET_REPLY, 0, 0);
    // The refresh flag is used up by one reply: it is back at 0, so the next reply does not
    // rebuild the panes again.
    EXPECT_EQ(Lumora()->RefreshAfterReply, 0);
    EXPECT_EQ(Lumora()->WallHost.Panes.size(), 3u);
    EXPECT_EQ(Lumora()->ViewMode, 1);
    // back() has a line to return from the start, because choosing "Hall" already sent one. The
    // wait ends once the newest request is the one for the group.
    EXPECT_TRUE(PumpUntil([&] { return LinesStartingWith("param get").back() == "param get Gallery Hall Stage "; }, 5000));
}

// The wall zone: walls "Wall10" and "Wall1", scenes of equal sequence, a free
// receiver without aliasName and an overlay multiview device whose custom layouts
// the settings file stores.
class WallsZone : public Rebuild {
protected:
    void SetUp() override
    {
        // The base setup comes first, since the zone and the settings it leaves are then replaced.
        // Tests call StartConsole only after this function, so the console reads the files written
        // here.
        Rebuild::SetUp();
        const std::string folder = std::string(CORVANE_TEST_DATA) + "/zone_walls";
        zone = PeerZone::Load(folder);
        WriteSettings(kServerAddress, zone.zoneId, zone.password);
        const std::filesystem::path settings = root / "home" / "Documents" / "Corvane" / "Corvane.xml";
        std::string text = ReadText(settings.string());
        // The stored layouts go in just before the closing tag and so become children of AdvCfg.
        // The tag has to be in the file, as inserting at a position that was not found throws.
        text.insert(text.find("</AdvCfg>"), ReadText(folder + "/custom_layouts.xml"));
        // The unnamed stream is flushed and closed at the end of this statement, so the whole file
        // is on disk before a console opens it.
        std::ofstream(settings) << text;
    }
    // A file that cannot be opened gives an empty string and no error of its own.
    static std::string ReadText(const std::string& path)
    {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Puts the layouts of all panels into one list in panel order. Wall layouts read "Wall1-A",
    // multiview layouts carry the bare name, and a receiver's panel adds nothing.
    std::vector<std::string> PanelLayouts() const
    {
        std::vector<std::string> layouts;
        for (const CTVWallInfoDlg* panel : Lumora()->WallHost.Panels) {
            for (const auto& item : panel->Layouts)
                layouts.push_back(item.WallName + "-" + item.LayoutName);
            for (const auto& item : panel->MSceneLayouts)
                layouts.push_back(item.LayoutName);
        }
        return layouts;
    }
};

TEST_F(WallsZone, EachEntryBuildsItsPanesAndSendsItsLines)
{
    StartConsole();
    RebuildChooser();
    std::vector<std::string> rows;
    for (const MonitorItem& item : List().Items)
        rows.push_back(item.TrueName);
    // The device list names R8 (no aliasName) by its trueName; R9 is no device and
    // has no name to show.
    EXPECT_EQ(rows, (std::vector<std::string>{"R1", "R2", "R4", "R8", "MVX", "Wall10", "Wall1", "Lobby"}));
    EXPECT_EQ(List().Items[3].DisplayName, "R8");

    struct Case {
        const char* name;
        int kind;
        std::vector<std::string> lines;
        std::vector<std::string> layouts;
    };
    // Each scene adds its receivers to the routing request again, so "Wall1", which takes three
    // scenes of R1 and R2, asks for six names, while "Wall10" with one scene asks for two.
    const Case cases[] = {
        {"R1", 0, {"matrix get R1", "param get R1 "}, {}},
        // "Wall1" also takes the scenes of "Wall10"; both are asked, in build order.
        {"Wall1", 3, {"matrix get R1 R2 R1 R2 R1 R2", "param get Wall10 Wall1 "}, {"Wall10-A", "Wall1-A", "Wall1-B"}},
        {"Wall10", 3, {"matrix get R1 R2", "param get Wall10 "}, {"Wall10-A"}},
        // Only the three-part custom layouts of this device are added.
        {"MVX", 2, {"matrix get", "param get MVX "}, {"Quad", "PiP", "Two", "Three"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Choose(c.name, c.kind, c.lines.size()), c.lines);
        EXPECT_EQ(PanelLayouts(), c.layouts);
    }
    CJsonDataManager* model = CJsonDataManager::GetInstance();
    const auto three = model->FindMScene("MVX", "Three");
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->windows.size(), 3u);
    EXPECT_EQ(three->Locked, 1);
    // These names must not have become records of the device, and the next check makes sure that
    // "Elsewhere" was not put under "MV1" either.
    for (const char* absent : {"Pair", "Four", "Elsewhere"})
        EXPECT_EQ(model->FindMScene("MVX", absent), nullptr) << absent;
    EXPECT_EQ(model->FindMScene("MV1", "Elsewhere"), nullptr);
}

TEST_F(WallsZone, AMultiviewDeviceChosenAgainHoldsEachCustomLayoutOnceAndADeletedOneGoesAtOnce)
{
    StartConsole();
    // Stored as the layout list stores a new one: under the device's own group.
    ASSERT_NE(CSettingsDocument::GetInstance()->SaveCustomLayout("Multiview||MVX||Mine", "A:EncA:0_0_960_1080:fit", false),
              0);
    // Reads the records from the model and not from the panel, because a duplicate could sit in
    // one of them without showing in the other.
    auto overlayNames = [] {
        std::vector<CJsonDataManager::MScenePtr> records;
        CJsonDataManager::GetInstance()->GetMScenesOfDevice("MVX", e_DevKind_MSceneOverlay, records);
        std::vector<std::string> names;
        for (const auto& record : records)
            names.push_back(record->layoutName);
        return names;
    };
    const std::vector<std::string> all = {"Quad", "PiP", "Two", "Three", "Mine"};
    // Choosing the device brings in its stored custom layouts each time. A build that added them
    // without looking for existing ones would list "Two" twice from the second round on. R1 in
    // between makes the panel be built anew.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        Choose("MVX", 2, 2);
        EXPECT_EQ(PanelLayouts(), all);
        EXPECT_EQ(overlayNames(), all);
        Choose("R1", 0, 2);
    }

    Choose("MVX", 2, 2);
    ASSERT_EQ(Lumora()->WallHost.Panels.size(), 1u);
    CTVInfoStatic& list = Lumora()->WallHost.Panels.front()->LayoutList;
    list.UpdateWindow();
    // Five layouts and the closing row for a new one make six, so index 4 is the custom layout
    // saved above.
    ASSERT_EQ(list.Items.size(), 6u);
    ASSERT_EQ(list.Items[4].Name, "Mine");
    ASSERT_FALSE(list.Items[4].DeleteRect.IsRectEmpty());
    // Deleting opens a modal box, so its answer is prepared before the click. Boxes without a
    // control 1030 are left alone.
    HeadlessBackend::Current()->SetModalScript({[](HWND box) {
                                                    if (HWND ok = GetDlgItem(box, 1030))
                                                        ::PostMessage(box, WM_COMMAND, MAKEWPARAM(1030, BN_CLICKED),
                                                                      reinterpret_cast<LPARAM>(ok));
                                                },
                                                [](HWND) { return true; }});
    // The point is copied before the click, since the row and its rectangle are gone once the
    // layout is deleted.
    const CPoint press = list.Items[4].DeleteRect.CenterPoint();
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(press.x, press.y));
    HeadlessBackend::Current()->SetModalScript({});
    PumpUntilIdle();
    const std::vector<std::string> left = {"Quad", "PiP", "Two", "Three"};
    EXPECT_EQ(PanelLayouts(), left);
    EXPECT_EQ(overlayNames(), left) << "the deleted layout is neither listed nor selectable";
    EXPECT_EQ(CJsonDataManager::GetInstance()->FindMScene("MVX", "Mine"), nullptr);
    CustomLayoutItem stored;
    // A result of 0 means that the settings no longer hold the layout. Choosing the device again
    // below confirms it, because a stored one would come back with the rebuild.
    EXPECT_EQ(CSettingsDocument::GetInstance()->GetCustomLayout("Multiview||MVX||Mine", stored), 0);

    Choose("R1", 0, 2);
    Choose("MVX", 2, 2);
    EXPECT_EQ(PanelLayouts(), left);
    EXPECT_EQ(overlayNames(), left);
}

TEST_F(WallsZone, TheLayoutListStaysWholeAfterRoundTripsToANewCustomLayout)
{
    StartConsole();
    Choose("MVX", 2, 2);
    ASSERT_EQ(Lumora()->WallHost.Panels.size(), 1u);
    {
        // "New Layout", named in its dialog, as the operator makes one.
        CTVInfoStatic& list = Lumora()->WallHost.Panels.front()->LayoutList;
        list.UpdateWindow();
        ASSERT_FALSE(list.Items.empty());
        // The closing row has type 1 and opens the naming dialog, which the script below fills in.
        // The script passes over any other window by testing for the dialog's class.
        ASSERT_EQ(list.Items.back().Type, 1);
        HeadlessBackend::Current()->SetModalScript(
            {[](HWND dialog) {
                 if (dynamic_cast<CCustomizeLayoutDlg*>(CWnd::FromHandlePermanent(dialog)) == nullptr)
                     return;
                 ::SetDlgItemTextW(dialog, 1078, L"Mine");
                 if (HWND ok = GetDlgItem(dialog, 1030))
                     ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(1030, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
             },
             [](HWND) { return true; }});
        const CPoint press = list.Items.back().RowRect.CenterPoint();
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
        list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(press.x, press.y));
        HeadlessBackend::Current()->SetModalScript({});
        PumpUntilIdle();
    }
    const std::vector<std::string> rows = {"Quad", "PiP", "Two", "Three", "Mine", "New Layout"};
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        Choose("R1", 0, 2);
        Choose("MVX", 2, 2);
        ASSERT_EQ(Lumora()->WallHost.Panels.size(), 1u);
        CTVWallInfoDlg& panel = *Lumora()->WallHost.Panels.front();
        CTVInfoStatic& list = panel.LayoutList;
        list.UpdateWindow();
        std::vector<std::string> names;
        for (const LayoutListItem& row : list.Items)
            names.push_back(row.Name);
        ASSERT_EQ(names, rows);
        // Both parts are cut to whole pixels separately, and the expected sum has to do the same.
        // At a scale of 1.5 it is 90 plus 1, so row 2 starts 182 below the top of the list.
        const int pitch = static_cast<int>(60 * theApp.ScaleX) + static_cast<int>(theApp.ScaleX);
        CRect client;
        list.GetClientRect(&client);
        for (size_t i = 0; i < list.Items.size(); ++i) {
            SCOPED_TRACE(list.Items[i].Name);
            const LayoutListItem& row = list.Items[i];
            EXPECT_EQ(row.RowRect.top, client.top + static_cast<int>(i) * pitch) << "no blank row before it";
            // Only rows of type 2 are held to having a lock and a delete picture; the position
            // check above applies to every row.
            if (row.Type != 2)
                continue;
            // Each picture whole inside its own row, and drawn there.
            for (const CRect& icon : {row.LockRect, row.DeleteRect}) {
                ASSERT_FALSE(icon.IsRectEmpty());
                EXPECT_TRUE(icon.left >= row.RowRect.left && icon.right <= row.RowRect.right &&
                            icon.top >= row.RowRect.top && icon.bottom <= row.RowRect.bottom);
                int drawn = 0;
                for (int y = icon.top; y < icon.bottom; ++y)
                    for (int x = icon.left; x < icon.right; ++x)
                        drawn += HeadlessBackend::Current()->PixelAt(list.GetSafeHwnd(), x, y) != 0x050E1D ? 1 : 0;
                // Counts the pixels that differ from the ground color. More than a quarter of the
                // area must differ, so a picture of 20 by 20 needs over 100 such pixels, and a few
                // stray ones do not pass.
                EXPECT_GT(drawn, icon.Width() * icon.Height() / 4) << "a picture, not the list's ground";
            }
        }
        // Every row can be brought into view: the paging reaches "New Layout".
        EXPECT_GE(list.ContentHeight, list.Items.back().RowRect.bottom - list.Items.front().RowRect.top);
        // The button is required only when the rows are taller than the visible list; with a
        // window high enough to show them all nothing is checked here.
        if (list.ContentHeight > client.Height()) {
            EXPECT_TRUE(panel.DownButton.IsWindowVisible());
        }
        if (round == 3)
            SaveScreenshot(panel.GetSafeHwnd(), "layout-list-after-round-trip.png");
    }
}

TEST_F(WallsZone, AGroupRebuildBuildsEqualSequenceScenesByLayoutseqAndTheReceiverAfterThem)
{
    StartConsole();
    // Without answers from the peer the console sends no follow-up "matrix get", and the first
    // line after `before` is the group's own request.
    peer->Text().SetMuted(true);
    Lumora()->WallHost.ReceiverGroupName = L"Sync";
    const size_t before = LineCount();
    Lumora()->SendMessage(UM_REBUILD_WALLS, 0, 0);
    EXPECT_EQ(PanelLayouts(), (std::vector<std::string>{"Wall10-A", "Wall1-A", "Wall1-B"}));
    std::vector<std::wstring> titles;
    for (const CTVWallInfoDlg* panel : Lumora()->WallHost.Panels)
        titles.push_back(panel->Title);
    // Three layouts and one receiver give three panels, as both layouts of Wall1 share one. R8
    // stands last, behind the scenes, and the request below names the panels in the same order.
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"Wall10", L"Wall1", L"R8"}));
    ASSERT_TRUE(WaitForLines(before + 1));
    EXPECT_EQ(ReceivedLines()[before], "param get Wall10 Wall1 R8 ");
    EXPECT_EQ(Lumora()->StatusText, L"Sync");
}

} // namespace
} // namespace sync_test
