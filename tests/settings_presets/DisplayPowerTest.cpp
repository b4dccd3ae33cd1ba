// The power buttons on the connected console: which names one line carries for
// the panels shown, when nothing is sent, and a name that would add a command.
#include "tests/settings_presets/PresetsConsole.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/walls/TVWallInfoDlg.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/TVWallLMMSceneDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"

namespace {

constexpr char kServerAddress[] = "127.0.0.190";

// A scene wall with an empty cell and a name that differs from another only in
// letter case; a video wall whose processors repeat a receiver and hold an empty
// name; a wscene2 wall repeating a scene receiver.
const char kScenes[] = R"([
  {"name": "Hall-A", "n": 2, "m": 2, "sequence": 1, "layoutseq": 1,
   "rxArray": [[{"devName": "RX1", "trueName": "RX1"}, {}],
               [{"devName": "RX10", "trueName": "RX10"}, {"devName": "rx1", "trueName": "rx1"}]]},
  {"name": "Hall-Bad", "n": 1, "m": 2, "sequence": 2, "layoutseq": 1,
   "rxArray": [[{"devName": "RX2", "trueName": "RX2"},
                {"devName": "RX3\nconfig set device sinkpower off Rx1", "trueName": "RX3"}]]}])";
// A panel names a video wall by wall name, hyphen and layout name, here Stage-Show. With v2 taken
// as V2 and the empty name skipped, this wall comes to V1 V2 P1.
const char kVScenes[] = R"([
  {"name": "Stage", "n": 1, "m": 2, "sequence": 1, "hsize": 1920, "vsize": 1080,
   "rxArray": [[{"devName": "V1", "trueName": "V1"}, {"devName": "V2", "trueName": "V2"}]],
   "layouts": [{"name": "Show", "layoutseq": 1, "compositescreens": [
     {"name": "Main", "screenseq": 1, "maxwinsnum": 1, "rownum": 1, "colnum": 2, "rowpos": 0, "colpos": 0,
      "overlay": 1, "tx": "", "windows": [],
      "vpdevices": [{"trueName": "v2", "sequence": 1}, {"trueName": "P1", "sequence": 2},
                    {"trueName": "", "sequence": 3}]}]}]}])";
// The blanks around RX10 must not make it a new name: shown after Hall-A, this wall adds F1 alone.
const char kFScenes[] = R"([
  {"name": "Gallery-0001-Grid", "n": 1, "m": 2, "hsize": 1920, "vsize": 1080, "sequence": 1,
   "rxArray": [[{"devName": "F1", "trueName": "F1"}, {"devName": " RX10 ", "trueName": "RX10"}]], "windows": []}])";

// Puts hand-made panels and panes into the console's wall host, presses a power button and reads
// what reached the peer. The fixture owns these objects while the host gets raw pointers, so the
// host's own lists are kept aside in SetUp and put back in TearDown.
class DisplayPower : public PresetsConsole {
protected:
    void SetUp() override
    {
        PresetsConsole::SetUp();
        StartConsole(kServerAddress);
        CJsonDataManager* model = CJsonDataManager::GetInstance();
        model->ClearScenes();
        model->ClearVScenes();
        model->ClearFScenes();
        model->SetSceneJson(kScenes);
        model->SetVSceneJson(kVScenes);
        model->SetFSceneJson(kFScenes);
        CLumoraDlg& main = *Lumora();
        m_shownPanes = main.WallHost.Panes;
        m_shownPanels = main.WallHost.Panels;
    }
    void TearDown() override
    {
        // The host must let go of the test's panels and panes before they are destroyed with the
        // fixture. Without a main dialog there is nothing to put back.
        if (Lumora() != nullptr) {
            Lumora()->WallHost.Panes = m_shownPanes;
            Lumora()->WallHost.Panels = m_shownPanels;
        }
        HeadlessBackend::Current()->SetMessageBoxScript(nullptr);
        PresetsConsole::TearDown();
    }

    // A panel of kind 0 showing the wall; the panes are never made into windows,
    // the collection reads only their names.
    CTVWallInfoDlg* WallPanel(int wallKind, const std::string& wallName)
    {
        auto pane = std::make_unique<CTVWallLMDlg>(&Lumora()->WallHost);
        pane->WallKind = wallKind;
        pane->WallName = wallName;
        // The panel is given the bare pointer before ownership moves into m_walls. The move leaves
        // the pane at its address, so the pointer stays good.
        auto panel = std::make_unique<CTVWallInfoDlg>(pane.get(), &Lumora()->WallHost);
        m_walls.push_back(std::move(pane));
        return Keep(std::move(panel));
    }
    CTVWallInfoDlg* MultiviewPanel(int kind, const std::string& device)
    {
        auto pane = std::make_unique<CTVWallLMMSceneDlg>(&Lumora()->WallHost);
        pane->DeviceTrueName = device;
        auto panel = std::make_unique<CTVWallInfoDlg>(nullptr, &Lumora()->WallHost);
        panel->MScenePane = pane.get();
        panel->Kind = kind;
        m_multiviews.push_back(std::move(pane));
        return Keep(std::move(panel));
    }
    CTVWallInfoDlg* SingleScreenPanel()
    {
        auto panel = std::make_unique<CTVWallInfoDlg>(nullptr, &Lumora()->WallHost);
        panel->Kind = e_DevKind_SingleScreen;
        return Keep(std::move(panel));
    }
    CTVWallInfoDlg* Keep(std::unique_ptr<CTVWallInfoDlg> panel)
    {
        // Growing the vector moves the owning pointers and not the panels, so pointers handed out
        // earlier stay valid.
        m_panels.push_back(std::move(panel));
        return m_panels.back().get();
    }

    // Shows the panels (each with some pane), presses, and returns the power lines
    // that reached the peer before a marker line sent after the press.
    std::vector<std::string> Press(const std::vector<CTVWallInfoDlg*>& panels, bool on)
    {
        CLumoraDlg& main = *Lumora();
        main.WallHost.Panels = panels;
        // Panes gets one entry per panel, the first wall pane made or null if there is none. An
        // empty row of panels therefore leaves Panes empty as well, the case in which no question
        // is expected.
        main.WallHost.Panes.assign(panels.size(), m_walls.empty() ? nullptr : m_walls.front().get());
        const size_t before = peer->Text().Lines().size();
        // SendMessage returns only when the command has been handled, so the marker below is sent
        // after whatever the press sent. That lets an empty result mean that the press sent no
        // power line.
        main.SendMessage(WM_COMMAND, MAKEWPARAM(on ? IDC_LUMORA_POWER_ON : IDC_LUMORA_POWER_OFF, BN_CLICKED),
                         reinterpret_cast<LPARAM>(main.GetDlgItem(on ? IDC_LUMORA_POWER_ON : IDC_LUMORA_POWER_OFF)
                                                      ->GetSafeHwnd()));
        std::vector<std::string> power;
        // The growing number keeps a marker from being taken for that of an earlier press. Lines
        // of other kinds ahead of it are passed over.
        for (const std::string& line : LinesUntilMarker(before, "matrix get Marker" + std::to_string(++m_markers)))
            if (line.rfind("config set device sinkpower", 0) == 0)
                power.push_back(line);
        return power;
    }

    // The panes must stay declared above the panels: members are destroyed in reverse order, so
    // the panels go before the panes they point to.
    std::vector<std::unique_ptr<CTVWallLMDlg>> m_walls;
    std::vector<std::unique_ptr<CTVWallLMMSceneDlg>> m_multiviews;
    std::vector<std::unique_ptr<CTVWallInfoDlg>> m_panels;
    std::vector<CTVWallDlg*> m_shownPanes;
    std::vector<CTVWallInfoDlg*> m_shownPanels;
    int m_markers = 0;
};

TEST_F(DisplayPower, OneLineNamesEachShownReceiverOnceAndEachMultiviewPanelInPanelOrder)
{
    CTVWallInfoDlg* scene = WallPanel(e_DevKind_Scene, "Hall-A");
    CTVWallInfoDlg* vscene = WallPanel(e_DevKind_VScene, "Stage-Show");
    CTVWallInfoDlg* wscene2 = WallPanel(e_DevKind_WScene2, "Gallery-0001-Grid");
    CTVWallInfoDlg* multiview = MultiviewPanel(e_DevKind_MSceneOverlay, "MV-1");
    CTVWallInfoDlg* multiviewAgain = MultiviewPanel(e_DevKind_MSceneTile, "MV-1");
    CTVWallInfoDlg* single = SingleScreenPanel();
    CTVWallInfoDlg* gone = WallPanel(e_DevKind_Scene, "Hall-Gone");
    CTVWallInfoDlg* paneless = WallPanel(e_DevKind_VScene, "Stage-Show");
    paneless->WallPane = nullptr;
    CTVWallInfoDlg* otherKind = WallPanel(e_DevKind_MSceneTile, "Hall-A");
    // The second case runs through the rules in panel order: Hall-A gives RX1 RX10, Stage-Show V1
    // V2 P1, the gallery F1 because RX10 is already named, and the two multiview panels MV-1 each,
    // as a repeat among them is kept. The remaining panels add nothing, Hall-Gone because no list
    // holds a wall of that name.
    const struct {
        const char* name;
        std::vector<CTVWallInfoDlg*> panels;
        bool on;
        std::string line;
    } cases[] = {
        {"scene wall: RX1 and RX10 kept, rx1 dropped, empty cell skipped", {scene}, true,
         "config set device sinkpower on RX1 RX10 "},
        {"every kind, a receiver shown twice named once, a multiview device twice",
         {scene, vscene, wscene2, multiview, multiviewAgain, single, gone, paneless, otherKind},
         false,
         "config set device sinkpower off RX1 RX10 V1 V2 P1 F1 MV-1 MV-1 "},
        {"processors after the wall's cells", {vscene, scene}, true, "config set device sinkpower on V1 V2 P1 RX1 RX10 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Press(c.panels, c.on), std::vector<std::string>{c.line});
        // The line ends with a blank before its CR LF.
        EXPECT_NE(peer->Text().ReceivedBytes().find(c.line + "\r\n"), std::string::npos);
    }
    // The last box belongs to the third case, which switches on, hence the wording. The mask keeps
    // the four bits that choose the buttons and leaves out icon flags.
    const auto boxes = HeadlessBackend::Current()->MessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, L"Switch all displays on?");
    EXPECT_EQ(boxes.back().caption, L"Notice");
    EXPECT_EQ(boxes.back().type & 0xFu, static_cast<UINT>(MB_OKCANCEL));
    EXPECT_EQ(boxes.back().owner, Lumora()->GetSafeHwnd());
}

TEST_F(DisplayPower, SingleScreensOnlyCancelAndAnEmptyRowSendNothing)
{
    CTVWallInfoDlg* scene = WallPanel(e_DevKind_Scene, "Hall-A");
    CTVWallInfoDlg* single = SingleScreenPanel();
    // Setting a script empties the backend's record of boxes.
    HeadlessBackend* backend = HeadlessBackend::Current();
    backend->SetMessageBoxScript(nullptr);

    // Hall-A's pane already exists, so Panes is filled and the question comes, but single screens
    // give no name and no line is sent.
    EXPECT_TRUE(Press({single, SingleScreenPanel()}, true).empty()) << "single screens only";
    EXPECT_EQ(backend->MessageBoxes().size(), 1u) << "asked all the same";

    backend->SetMessageBoxScript([](const auto&) { return IDCANCEL; });
    // This panel has receivers to name, so the empty result is down to the answer given in the
    // box.
    EXPECT_TRUE(Press({scene}, false).empty()) << "Cancel";
    EXPECT_EQ(backend->MessageBoxes().size(), 1u);

    backend->SetMessageBoxScript(nullptr);
    EXPECT_TRUE(Press({}, true).empty()) << "no wall pane";
    EXPECT_TRUE(backend->MessageBoxes().empty()) << "no question without panes";
}

TEST_F(DisplayPower, ANameHoldingALineBreakRefusesTheLineWithALogLine)
{
    // JSON turns the \n in the second device name into a real line break, after which the rest
    // would reach the peer as a command of its own. One such name stops the whole line, RX2
    // included.
    EXPECT_TRUE(Press({WallPanel(e_DevKind_Scene, "Hall-Bad")}, false).empty());
    const std::string bytes = peer->Text().ReceivedBytes();
    // Press keeps only lines that begin as a power command, so the raw bytes are searched too,
    // where a fragment in any position shows up.
    EXPECT_EQ(bytes.find("sinkpower off Rx1"), std::string::npos);
    const std::string log = LogText();
    EXPECT_NE(log.find("command refused, its arguments hold a line break: config set device sinkpower off RX2 "
                              "RX3\\nconfig set device sinkpower off Rx1 "),
              std::string::npos)
        << log;
}

TEST_F(DisplayPower, WallsWithHostileGridsAndPositionsNameOnlyWhatTheConsoleKept)
{
    // Grids far beyond any wall are refused as the lists arrive; the positions at the
    // ends of the 32-bit range stay and are shown.
    CJsonDataManager* model = CJsonDataManager::GetInstance();
    model->ClearScenes();
    // The refused wall stands ahead of an accepted one, here and in the video walls, so a refusal
    // must not cost the rest of the list. The area's row position and row count are both
    // 2147483647, and their sum 4294967294 does not fit a signed 32-bit number.
    model->SetSceneJson(R"([{"name": "Hall-Huge", "n": 100000, "m": 100000, "sequence": 1,
        "rxArray": [[{"devName": "RXH", "trueName": "RXH"}]],
        "vwConfigList": [{"name": "Far", "row_count": 2147483647, "col_count": 1, "pos_row": 2147483647,
                          "pos_col": -2147483648}]},
      {"name": "Hall-A", "n": 1, "m": 1, "sequence": 1, "rxArray": [[{"devName": "RX1", "trueName": "RX1"}]],
        "vwConfigList": [{"name": "Far", "row_count": 2147483647, "col_count": 1, "pos_row": 2147483647,
                          "pos_col": -2147483648}]}])");
    model->SetVSceneJson(R"([{"name": "Vast", "n": 2147483647, "m": 2, "hsize": 1920, "vsize": 1080,
        "rxArray": [[{"devName": "VV", "trueName": "VV"}]], "layouts": [{"name": "Show"}]},
      {"name": "Stage", "n": 1, "m": 2, "hsize": 1, "vsize": 2147483647,
        "rxArray": [[{"devName": "V1", "trueName": "V1"}]], "layouts": [{"name": "Show", "compositescreens": [
          {"name": "Main", "rownum": 2147483647, "colnum": -2147483648, "rowpos": -2147483648, "colpos": 2147483647,
           "windows": [{"name": "W", "hstart": 2147483647, "vstart": -2147483648, "hsize": 2147483647,
                        "vsize": 2147483647}], "vpdevices": [{"trueName": "P1"}]}]}]}])");
    // 65 by 1 is one past the limit of 64 a side while holding few cells, so the length of a side
    // is what refuses it, not the total.
    model->SetFSceneJson(R"([{"name": "Gallery-Huge", "n": 65, "m": 1, "hsize": 1920, "vsize": 1080,
        "rxArray": [[{"devName": "FH", "trueName": "FH"}]], "windows": []}])");
    ASSERT_EQ(model->FindScene("Hall-Huge"), nullptr);
    ASSERT_EQ(model->FindVSceneByName("Vast-Show"), nullptr);
    ASSERT_EQ(model->FindFScene("Gallery-Huge"), nullptr);

    // Panels for the refused walls are shown as well. Their names find no record, so they must add
    // nothing to the line.
    const std::vector<CTVWallInfoDlg*> panels = {
        WallPanel(e_DevKind_Scene, "Hall-Huge"), WallPanel(e_DevKind_Scene, "Hall-A"),
        WallPanel(e_DevKind_VScene, "Vast-Show"), WallPanel(e_DevKind_VScene, "Stage-Show"),
        WallPanel(e_DevKind_WScene2, "Gallery-Huge")};
    // The panes draw with their records once, as a shown wall does.
    for (const auto& pane : m_walls) {
        ASSERT_TRUE(pane->Create(&Lumora()->WallHost));
        pane->MoveWindow(0, 0, 400, 300, TRUE);
        pane->GetScreenCells();
        // RDW_UPDATENOW paints during the call, so the extreme numbers go through the drawing code
        // before the press.
        pane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    PumpUntilIdle();
    EXPECT_EQ(Press(panels, true), std::vector<std::string>{"config set device sinkpower on RX1 V1 P1 "});
    EXPECT_EQ(Press(panels, false), std::vector<std::string>{"config set device sinkpower off RX1 V1 P1 "});
    const std::string log = LogText();
    // The last text is about a single area, not a wall: Hall-A holds that area and still gives RX1
    // above.
    for (const char* refusal : {"scene json: Hall-Huge refused: a grid of 100000 x 100000 is more than 64 a side",
                                "vscene json: Vast-Show refused: a grid of 2147483647 x 2 is more than 64 a side",
                                "wscene2 json: Gallery-Huge refused: a grid of 65 x 1 is more than 64 a side",
                                "vwConfigList json: an area at 2147483647_-2147483648 of 2147483647 x 1 cells"})
        EXPECT_NE(log.find(refusal), std::string::npos) << refusal << "\n" << log;
}

} // namespace
