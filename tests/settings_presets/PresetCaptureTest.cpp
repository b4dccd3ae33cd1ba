// Quick preset captures on the preset zone: what a slot stores, in which order,
// which panels are told, and what a silent server, an early reply and a recall
// asked for at once change.
#include "tests/settings_presets/PresetJobsConsole.h"

#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserMessages.h"
#include "tests/platform_support/TraceCapture.h"

namespace {

constexpr char kServerAddress[] = "127.0.0.192";

// Each comma between members is followed by one blank, and the test of broken-up replies relies on
// that: it makes its variants by replacing ", ". The slot must hold this text byte for byte, so a
// change of spacing here also changes the expected values.
constexpr char kLayoutJson[] = R"({"name": "Stage", "layout": "Show", "compositescreens": [{"name": "Main", "windows": )"
                               R"([{"name": "Win1", "tx": "Enc1", "hsize": 3840, "vsize": 1080, "hstart": 0, )"
                               R"("vstart": 0, "layerseq": 1}]}]})";
// Both wscene2 walls stand in this one array, so a single reply serves GalleryA and GalleryB. A
// name joins wall and layout with a hyphen: "GalleryA-0001-Grid" goes with the captured line
// "param set GalleryA 0001-Grid", whose layout part has a hyphen of its own.
constexpr char kWscene2Json[] =
    R"([{"name": "GalleryA-0001-Grid", "n": 1, "m": 2, "hsize": 1920, "vsize": 1080, "sequence": 1, )"
    R"("maxlayerinrx": 4, "rxArray": [[{"devName": "RxG1", "trueName": "RxG1"}, {"devName": "RxG2", )"
    R"("trueName": "RxG2"}]], "windows": [{"name": "W1", "tx": "Enc2", "hsize": 2, "vsize": 1, "hstart": 0, )"
    R"("vstart": 0, "layerseq": 1, "mode": "overlay"}], "group": [{"name": "Walls", "sequence": 1}]}, )"
    R"({"name": "GalleryB-0002-Wide", "n": 1, "m": 1, "hsize": 1920, "vsize": 1080, "sequence": 2, )"
    R"("maxlayerinrx": 4, "rxArray": [[{"devName": "RxG3", "trueName": "RxG3"}]], "windows": [], )"
    R"("group": [{"name": "Walls", "sequence": 1}]}])";

// The tests go two ways. Those that press a panel button or send UM_PRESET_SAVE use the whole
// chain and must pump until Stored() or a mark changes. Those that build a CPresetCapture call Run
// themselves and read the value from its output argument, with no slot or mark involved.
class PresetCapture : public PresetJobsConsole {
protected:
    // StartPresetZone asserts, and a fatal failure in it ends only that helper. As it happens
    // within SetUp, GoogleTest then skips the test body, so no test goes on with a zone that was
    // only partly read.
    void SetUp() override
    {
        PresetJobsConsole::SetUp();
        StartPresetZone(kServerAddress);
    }
    // Checks both directions on each panel: a listed slot must be highlighted and bold, an
    // unlisted one neither. With {1}, button 0 must show 1 and FW_BOLD, buttons 1 and 2 must show
    // 0 and FW_NORMAL. Nothing is awaited here, so the caller first pumps until the expected mark
    // has come.
    void ExpectMarks(const std::vector<int>& marked)
    {
        for (CTVWallInfoDlg* panel : Lumora()->WallHost.Panels) {
            for (int slot = 1; slot <= 3; ++slot) {
                SCOPED_TRACE(slot);
                const bool expected = std::find(marked.begin(), marked.end(), slot) != marked.end();
                EXPECT_EQ(panel->PresetButtons[slot - 1].Highlighted, expected ? 1 : 0);
                EXPECT_EQ(panel->PresetButtons[slot - 1].FontWeight, expected ? FW_BOLD : FW_NORMAL);
            }
        }
    }
};

TEST_F(PresetCapture, SaveThroughThePanelStoresEveryGroupInItsOrderAndMarksEveryPanel)
{
    // A second panel beside the one of the chosen row.
    std::vector<CLMDeviceRX> spare;
    // Exactly one match is required because front() is used next. The pane is given a pointer into
    // this vector, which lives until the end of the test.
    ASSERT_EQ(CJsonDataManager::GetInstance()->GetReceiversByName("Rx2", spare), 1);
    Lumora()->WallHost.BuildWallPane(&spare.front());
    PumpUntilIdle();
    ASSERT_EQ(Lumora()->WallHost.Panels.size(), 2u);
    const Press press = PressPreset(Lumora()->WallHost.Panels.front(), 1, CPresetImplDlg::kSaveId);
    EXPECT_TRUE(press.questions.empty()) << "nothing stored yet, nothing to overwrite";
    // The capture may still be running when the press returns, so the slot is polled while
    // messages are pumped.
    ASSERT_TRUE(PumpUntil([] { return !Stored(1).empty(); }, 10000));
    // The tile device adds nothing; of the two "Hall" scenes the one of the current
    // layout; its missing cell gives NULL, its empty one nothing; one wscene2 request
    // for both wscene2 walls.
    const std::string expected =
        std::string("matrix set Enc1 Rx1;matrix set NULL Rx2;"
                    "mscene change MVO PiP W1 Enc1 W2 NULL ;"
                    "param set MVO PiP;param set Hall Day;param set Stage Show;param set GalleryA 0001-Grid;"
                    "param set GalleryB 0002-Wide;"
                    "scene connect Hall-Day Enc1 NULL ;"
                    "vscene layout update ") +
        kLayoutJson + ";vscene getjson;wscene2 update " + kWscene2Json +
        ";wscene2 getjson;"
        "matrix get RxH1 RxH3 ;matrix get;"
        "param get MVO;param get Hall;param get Stage;param get GalleryA;param get GalleryB;";
    // The comparison is exact, down to the blank before the semicolon in "W2 NULL ;". Each layout
    // update is followed at once by its getjson, and the closing param get lines repeat the five
    // names of the param set lines in the same order.
    EXPECT_EQ(WideToUtf8(Stored(1)), expected);
    const std::string bytes = peer->Text().ReceivedBytes();
    size_t requests = 0;
    // Counting starts at the capture's own layout request, so a wscene2 request sent before it is
    // not counted. If the layout request is missing, at is npos, the loop finds nothing and the
    // count of 0 fails the check below. The increment steps past the match just found.
    for (size_t at = bytes.find("vscene layout getjson Stage Show"); (at = bytes.find("wscene2 getjson\r\n", at)) !=
                                                                      std::string::npos;
         ++at)
        ++requests;
    EXPECT_EQ(requests, 1u) << "one wscene2 request for two walls";
    // A stored value does not yet mean that the panels were told, so the mark is awaited
    // separately, on the second panel, before both are checked.
    ASSERT_TRUE(PumpUntil([this] { return Lumora()->WallHost.Panels.back()->PresetButtons[0].Highlighted == 1; }, 5000));
    ExpectMarks({1});

    // Saving the stored slot again asks first; Cancel keeps the value.
    CSettingsDocument::GetInstance()->SetPreset(QuickPresetKey(1), L"matrix set Enc2 Rx1;");
    const Press again = PressPreset(Lumora()->WallHost.Panels.front(), 1, CPresetImplDlg::kSaveId, 1038);
    ASSERT_EQ(again.questions, std::vector<std::wstring>{L"Preset 1 already holds a preset. Replace it?"});
    EXPECT_TRUE(again.popupOpenDuringQuestion);
    PumpUntilIdle();
    EXPECT_EQ(Stored(1), L"matrix set Enc2 Rx1;");
}

// The answer to an earlier "param get" may come in just before the layout reply,
// as it does when a panel asked for its parameters right before a save.
TEST_F(PresetCapture, ALateParameterReplyLeavesTheCaptureItsLayout)
{
    // The first rule leaves "param get Late" without an answer, so that request is still open when
    // the save begins. The second answers the layout request with two replies, the parameter list
    // first and the layout after it. Both stand ahead of the zone's rules, which are appended for
    // the other requests.
    std::vector<PeerRule> rules = {
        {"param get Late", false, {}},
        {"vscene layout getjson ",
         true,
         {{"param info:\r\nHall Day\r\nStage Show\r\nGalleryA 0001-Grid\r\nGalleryB 0002-Wide\r\nMVO PiP\r\nMVT Quad"},
          {std::string("vscene layout json string:\r\n") + kLayoutJson}}},
    };
    rules.insert(rules.end(), zone.rules.begin(), zone.rules.end());
    peer->Text().SetRules(rules);
    // With one video wall as the only entry, the value has no matrix set and no wscene2 lines, and
    // only the layout reply can supply its update line.
    Lumora()->MonitorChooser.Entries = {{"Stage", "Stage", e_MonitorVideoWall}};
    CLWNetClient::GetInstance()->ParamGet("Late");
    Lumora()->SendMessage(UM_PRESET_SAVE, 1, 0);
    ASSERT_TRUE(PumpUntil([] { return !Stored(1).empty(); }, 10000));
    EXPECT_EQ(WideToUtf8(Stored(1)), std::string("param set Stage Show;vscene layout update ") + kLayoutJson +
                                         ";vscene getjson;matrix get;param get Stage;");
}

// A server that pretty-prints its layout replies breaks them over lines and indents
// them with tabs. The captured lines carry the same JSON on one line, and a recall
// sends them back; a line break inside a JSON string still keeps the line out.
TEST_F(PresetCapture, LayoutRepliesBrokenOverLinesAreCapturedAsOneLineAndRecalled)
{
    // Turns each ", " into a comma, the line end and a tab, so that "Stage", "layout" is split
    // after its comma.
    const auto broken = [](const std::string& json, const std::string& lineEnd) {
        return ReplaceAll(json, ", ", "," + lineEnd + "\t");
    };
    // The expected result for both line ends: the line break gives one blank and the tab another.
    // CR LF counts as one break, otherwise that case would show three blanks.
    const auto blanks = [](const std::string& json) { return ReplaceAll(json, ", ", ",  "); };
    // The escaped quotes must not end the string early, and the doubled backslash must not hide
    // the quote that does end it. The \t here is a backslash and a letter, not a tab character, so
    // it has to survive unchanged.
    const std::string escapes = R"({"name": "Stage", "note": "a \"b\"\tc\\", "layout": "Show"})";
    struct ReplyCase {
        const char* name;
        std::string layoutReply;
        std::string wscene2Reply;
        // Empty: the line is left out.
        std::string layoutLine;
        std::string wscene2Line;
    };
    const std::vector<ReplyCase> cases = {
        {"compact", kLayoutJson, kWscene2Json, kLayoutJson, kWscene2Json},
        {"bare LF and tabs", broken(kLayoutJson, "\n"), broken(kWscene2Json, "\n"), blanks(kLayoutJson),
         blanks(kWscene2Json)},
        {"CR LF and tabs", broken(kLayoutJson, "\r\n"), broken(kWscene2Json, "\r\n"), blanks(kLayoutJson),
         blanks(kWscene2Json)},
        {"escapes inside strings", ReplaceAll(escapes, ", ", ",\n"), kWscene2Json, escapes, kWscene2Json},
        {"a line break inside a string", R"({"name": "Sta)" "\n" R"(ge", "layout": "Show"})", kWscene2Json, "",
         kWscene2Json},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PeerRule> rules = {
            {"vscene layout getjson ", true, {{"vscene layout json string:\r\n" + c.layoutReply}}},
            {"wscene2 getjson", false, {{"wscene2 json string:\r\n" + c.wscene2Reply}}},
        };
        rules.insert(rules.end(), zone.rules.begin(), zone.rules.end());
        peer->Text().SetRules(rules);
        // Emptying the slot makes the wait below see this case's capture; the value of the case
        // before would end it at once.
        CSettingsDocument::GetInstance()->SetPreset(QuickPresetKey(1), L"");
        Lumora()->SendMessage(UM_PRESET_SAVE, 1, 0);
        ASSERT_TRUE(PumpUntil([] { return !Stored(1).empty(); }, 10000));
        const std::string stored = WideToUtf8(Stored(1));
        EXPECT_EQ(stored.find('\t'), std::string::npos) << stored;
        // Only the layout line is dropped; the wscene2 line is still expected further down. The
        // log writes the line break as a backslash and an n, which keeps the message on one line.
        if (c.layoutLine.empty()) {
            EXPECT_EQ(stored.find("vscene layout update"), std::string::npos) << stored;
            EXPECT_NE(LogText().find("preset command left out, it holds a separator or line break: vscene layout "
                                     "update {\"name\": \"Sta\\nge\""),
                      std::string::npos);
        } else {
            EXPECT_NE(stored.find(";vscene layout update " + c.layoutLine + ";vscene getjson;"), std::string::npos)
                << stored;
        }
        EXPECT_NE(stored.find(";wscene2 update " + c.wscene2Line + ";wscene2 getjson;"), std::string::npos) << stored;

        // The recall's lines, up to its last one.
        const size_t before = peer->Text().Lines().size();
        Lumora()->SendMessage(UM_PRESET_RECALL, 1, 0);
        std::vector<std::string> recalled;
        ASSERT_TRUE(PumpUntil(
            [&] {
                // The list is rebuilt on each poll from the lines after the save, and the last
                // poll leaves it filled for the checks below. GalleryB's param get ends the stored
                // value, so the earlier lines have arrived by then.
                recalled.clear();
                const std::vector<ReceivedLine> lines = peer->Text().Lines();
                for (size_t i = before; i < lines.size(); ++i)
                    recalled.push_back(lines[i].text);
                return std::find(recalled.begin(), recalled.end(), "param get GalleryB") != recalled.end();
            },
            10000));
        const auto sent = [&](const std::string& line) {
            return std::find(recalled.begin(), recalled.end(), line) != recalled.end();
        };
        EXPECT_TRUE(sent("wscene2 update " + c.wscene2Line));
        // In the case without a layout line this looks for the bare prefix "vscene layout update
        // ", and both sides must be false.
        EXPECT_EQ(sent("vscene layout update " + c.layoutLine), !c.layoutLine.empty());
    }
}

TEST_F(PresetCapture, ASilentServerTimesOutAndWhatWasGatheredIsStoredAndMarked)
{
    Lumora()->MonitorChooser.Entries = {{"Rx1", "Desk", e_MonitorReceiver}, {"Stage", "Stage", e_MonitorVideoWall}};
    peer->Text().SetMuted(true);
    StartTraceCapture();
    Lumora()->SendMessage(UM_PRESET_SAVE, 2, 0);
    // The result is kept instead of asserted at once, so that the trace capture is ended by
    // TakeTraces even when the wait fails.
    const bool stored = PumpUntil([] { return !Stored(2).empty(); }, 10000);
    const std::string traces = TakeTraces();
    ASSERT_TRUE(stored);
    // Without its layout the wall adds nothing at all: its param set and param get lines are
    // missing too, and only the receiver's route is kept.
    EXPECT_EQ(Stored(2), L"matrix set Enc1 Rx1;");
    EXPECT_NE(traces.find("recv vscene timeout!\r\n"), std::string::npos) << traces;
    EXPECT_TRUE(PumpUntil([this] { return Lumora()->WallHost.Panels.front()->PresetButtons[1].Highlighted == 1; }, 5000));
}

// The requests answer inside their own call, as a reply handled before the capture
// starts waiting would: the events were reset before the requests, so they count.
TEST_F(PresetCapture, RepliesThatComeBeforeTheWaitStillGiveTheLayouts)
{
    CLWNetClient& client = *CLWNetClient::GetInstance();
    // Both are auto-reset events that start unsignalled. SetEvent before a wait leaves such an
    // event set until one wait takes it, which is why a reply handled early is not lost.
    HANDLE layoutEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    HANDLE wscene2Event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    CPresetCapture capture({{"Stage", "Stage", e_MonitorVideoWall}, {"GalleryB", "GalleryB", e_MonitorVideoWall}},
                           client, *CJsonDataManager::GetInstance(), layoutEvent, wscene2Event);
    int requests = 0;
    capture.RequestVsceneLayout = [&](const std::string& wall, const std::string& layout) {
        ++requests;
        EXPECT_EQ(wall + " " + layout, "Stage Show");
        // The request is replaced by this function, so the flag that a reply is awaited is set by
        // hand before the reply is handed over.
        client.LayoutReplyAwaited = 1;
        client.OnVsceneLayoutJson("{\"layout\":\r\n\"Show\"}");
        SetEvent(layoutEvent);
    };
    capture.RequestWscene2 = [&] {
        ++requests;
        client.OnWscene2Json("[]");
        SetEvent(wscene2Event);
    };
    const std::atomic<bool> stop{false};
    std::string value;
    ASSERT_TRUE(capture.Run(stop, value));
    EXPECT_EQ(requests, 2);
    // The CR LF after the colon of the layout reply has become one blank. An empty wscene2 array
    // is still a reply, so its update line is stored as "[]".
    EXPECT_EQ(value, "param set Stage Show;param set GalleryB 0002-Wide;vscene layout update {\"layout\": \"Show\"};"
                     "vscene getjson;wscene2 update [];wscene2 getjson;matrix get;param get Stage;param get GalleryB;");
    CloseHandle(layoutEvent);
    CloseHandle(wscene2Event);
}

TEST_F(PresetCapture, ARecallAskedForRightAfterACaptureLeavesTheCapturedSlotAndItsMarkAlone)
{
    Lumora()->SendMessage(UM_PRESET_SAVE, 1, 0);
    // Slot 2 is empty, and no messages are pumped between the two requests, so the recall is asked
    // for while the capture may still be at work.
    Lumora()->SendMessage(UM_PRESET_RECALL, 2, 0);
    ASSERT_TRUE(PumpUntil([] { return !Stored(1).empty(); }, 10000));
    ASSERT_TRUE(PumpUntil([this] { return Lumora()->WallHost.Panels.front()->PresetButtons[0].Highlighted == 1; }, 5000));
    EXPECT_TRUE(Stored(2).empty());
    ExpectMarks({1});
}

TEST_F(PresetCapture, ACommandThatCouldNotGoOutAsOneLineIsLeftOutWithALogLine)
{
    // Sent as it stands, this route would reach the server as two lines, "matrix set Enc2" and
    // "param Rx2".
    CJsonDataManager::GetInstance()->SetRoute("Rx2", "Enc2\nparam");
    HANDLE unused = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    CPresetCapture capture({{"Rx1", "", e_MonitorReceiver}, {"Rx2", "", e_MonitorReceiver}},
                           *CLWNetClient::GetInstance(), *CJsonDataManager::GetInstance(), unused, unused);
    const std::atomic<bool> stop{false};
    std::string value;
    ASSERT_TRUE(capture.Run(stop, value));
    // Run still succeeds and keeps the other receiver's line. With receivers alone there is no
    // closing "matrix get" either.
    EXPECT_EQ(value, "matrix set Enc1 Rx1;");
    EXPECT_NE(LogText().find("preset command left out, it holds a separator or line break: matrix set Enc2\\nparam Rx2"),
              std::string::npos);
    CloseHandle(unused);
}

TEST_F(PresetCapture, AGridBeyondTheLargestWallIsLeftOutAndAreasAtTheIntLimitsChangeNothing)
{
    CJsonDataManager& model = *CJsonDataManager::GetInstance();
    model.ClearScenes();
    // 100000 by 100000 cells are 10,000,000,000, more than a 32-bit int holds, and the scene must
    // be dropped when it is read. In Hall-Edge, position plus row count would be 4294967294, also
    // past the limit, yet its one row of two cells must be captured as usual.
    model.SetSceneJson(R"([{"name": "Hall-Huge", "n": 100000, "m": 100000,
        "rxArray": [[{"devName": "RxH1", "txName": "Enc1"}]]},
      {"name": "Hall-Edge", "n": 1, "m": 2,
        "rxArray": [[{"devName": "RxH1", "txName": "Enc1"}, {"devName": "RxH2", "txName": "Enc2"}]],
        "vwConfigList": [{"name": "Far", "row_count": 2147483647, "col_count": -2147483648, "pos_row": 2147483647,
                          "pos_col": -2147483648}]}])");
    ASSERT_EQ(model.FindScene("Hall-Huge"), nullptr);
    HANDLE unused = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    const struct {
        const char* layout;
        std::string value;
    } cases[] = {
        {"Huge", ""},
        {"Edge", "param set Hall Edge;scene connect Hall-Edge Enc1 Enc2 ;matrix get RxH1 RxH2 ;param get Hall;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        model.SetParam("Hall", c.layout);
        CPresetCapture capture({{"Hall", "Hall", e_MonitorVideoWall}}, *CLWNetClient::GetInstance(), model, unused,
                               unused);
        // "Huge" has no scene left to describe the wall. Should the capture ask for wscene2
        // layouts instead, it gets an empty list at once and need not wait for a timeout.
        capture.RequestWscene2 = [&] {
            CLWNetClient::GetInstance()->OnWscene2Json("[]");
            SetEvent(unused);
        };
        const std::atomic<bool> stop{false};
        std::string value;
        ASSERT_TRUE(capture.Run(stop, value));
        EXPECT_EQ(value, c.value);
    }
    CloseHandle(unused);
}

} // namespace
