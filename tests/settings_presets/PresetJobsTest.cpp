// Recall jobs through the panel, and what happens to preset jobs when the console
// lets its client or its window go while they run.
#include "tests/settings_presets/PresetJobsConsole.h"

#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/vantry/LumoraExports.h"
#include "tests/platform_support/TraceCapture.h"

#include <filesystem>
#include <fstream>

namespace {

constexpr char kServerAddress[] = "127.0.0.193";

// The peer's record is the main evidence here: the tests look at which lines reached the server,
// in which order and over which connection. PresetThreads() shows whether a job is still alive.
class PresetJobs : public PresetJobsConsole {
protected:
    void SetUp() override
    {
        PresetJobsConsole::SetUp();
        StartPresetZone(kServerAddress);
    }
    std::filesystem::path SettingsFile() const { return root / "home" / "Documents" / "Corvane" / "Corvane.xml"; }
};

TEST_F(PresetJobs, RecallSendsTheStoredLinesInOrderAndRefusesAPieceEditedToHoldASecondCommand)
{
    // Edited by hand: the value of slot 3 carries a line break and a second command.
    std::string xml;
    {
        // The inner block closes the input stream before the same file is opened for writing.
        std::ifstream in(SettingsFile(), std::ios::binary);
        xml.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t end = xml.find("</AdvCfg>");
    ASSERT_NE(end, std::string::npos);
    // The line break is written as character references because an XML parser turns a literal one
    // inside an attribute into a blank. The value splits at its semicolons into four pieces, of
    // which the second must be refused.
    xml.insert(end, "<Preset><Item PresetName=\"3||UnifiedGroupName\" Value=\"matrix set Enc2 Rx1;"
                    "param set Hall Day&#13;&#10;config set device sinkpower off Rx1;"
                    "mscene change MVO PiP W1 Enc1 ;matrix get RxEnd;\" /></Preset>");
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // when the settings are loaded again.
    std::ofstream(SettingsFile(), std::ios::binary) << xml;
    LoadStartupSettings();
    // What the console still sends after its start-up is behind this marker.
    LinesUntilMarker(0, "matrix get Settled");
    const size_t before = peer->Text().Lines().size();

    PressPreset(Lumora()->WallHost.Panels.front(), 3, CPresetImplDlg::kRecallId);
    ASSERT_TRUE(PumpUntil([&] { return peer->Text().WaitForLine("matrix get RxEnd", 0); }, 5000));
    std::vector<std::string> recalled;
    // The console's own requests (param get, a page's bare "matrix get") may come
    // between the recalled lines; the value holds neither.
    for (const std::string& line : LinesUntilMarker(before, "matrix get Marker"))
        if (line.rfind("param get", 0) != 0 && line != "matrix get")
            recalled.push_back(line);
    // The refused piece is missing as a whole, including its harmless first half "param set Hall
    // Day". The blank at the end of the mscene line belongs to the command and must be sent.
    EXPECT_EQ(recalled, (std::vector<std::string>{"matrix set Enc2 Rx1", "mscene change MVO PiP W1 Enc1 ", "matrix get RxEnd"}));
    EXPECT_NE(peer->Text().ReceivedBytes().find("mscene change MVO PiP W1 Enc1 \r\n"), std::string::npos);
    EXPECT_EQ(peer->Text().ReceivedBytes().find("sinkpower"), std::string::npos);
    EXPECT_NE(LogText().find("command refused, its arguments hold a line break: param set Hall Day\\r\\nconfig set "
                             "device sinkpower off Rx1"),
              std::string::npos);
}

TEST_F(PresetJobs, UninitOrCloseDuringACaptureWaitingOnASilentServerWakesItAndStoresNothing)
{
    // The order matters: the Close button leaves the main window in place, so it can connect
    // again, while the second case ends the console itself.
    const struct {
        const char* name;
        std::function<void(CLumoraDlg&)> leave;
    } cases[] = {
        {"the Close button", [](CLumoraDlg& main) { main.SendMessage(WM_COMMAND, IDC_LUMORA_CLOSE, 0); }},
        {"UninitLumora", [](CLumoraDlg&) { UninitLumora(); }},
    };
    Lumora()->MonitorChooser.Entries = {{"Rx1", "Desk", e_MonitorReceiver}, {"Stage", "Stage", e_MonitorVideoWall}};
    peer->Text().SetMuted(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the wait below would be satisfied by the layout request of the case before.
        peer->Text().ClearRecord();
        Lumora()->SendMessage(UM_PRESET_SAVE, 1, 0);
        // Once this request has arrived and the muted peer stays silent, the capture is waiting
        // for its reply, which is the state to be interrupted.
        ASSERT_TRUE(PumpUntil([&] { return peer->Text().WaitForLine("vscene layout getjson Stage Show", 0); }, 5000));
        EXPECT_EQ(PresetThreads(), 1);
        StartTraceCapture();
        c.leave(*Lumora());
        const std::string traces = TakeTraces();
        // A timeout trace would mean that the capture ran out its wait instead of being woken.
        EXPECT_EQ(traces.find("recv vscene"), std::string::npos) << traces;
        EXPECT_TRUE(Stored(1).empty());
        // Checked without pumping or waiting, so the worker must have ended before the call
        // returned.
        EXPECT_EQ(PresetThreads(), 0);
        if (Lumora() != nullptr) {
            // The closed console connects again for the next case.
            peer->Text().SetMuted(false);
            Lumora()->ConnectCenterDevice();
            ASSERT_TRUE(PumpUntil([&] { return Lumora()->StartupChainArmed == 0 && Lumora()->Connecting == 0; },
                                  10000));
            peer->Text().SetMuted(true);
        }
    }
}

TEST_F(PresetJobs, ANewConnectionDuringALongRecallGetsNoLineOfIt)
{
    std::wstring value;
    // Gives 500 lines, from "matrix set Enc0 Rx1" to "matrix set Enc499 Rx1", enough to be still
    // under way when the sixth of them has arrived.
    for (int i = 0; i < 500; ++i)
        value += L"matrix set Enc" + std::to_wstring(i) + L" Rx1;";
    CSettingsDocument::GetInstance()->SetPreset(QuickPresetKey(2), value);
    Lumora()->SendMessage(UM_PRESET_RECALL, 2, 0);
    ASSERT_TRUE(PumpUntil([&] { return peer->Text().WaitForLine("matrix set Enc5 Rx1", 0); }, 5000));

    Lumora()->ConnectCenterDevice();
    EXPECT_EQ(PresetThreads(), 0) << "the recall was joined before the client went";
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->StartupChainArmed == 0 && Lumora()->Connecting == 0; }, 10000));
    LinesUntilMarker(0, "matrix get Marker");
    const std::vector<ReceivedLine> lines = peer->Text().Lines();
    const auto marker = std::find_if(lines.begin(), lines.end(),
                                     [](const ReceivedLine& line) { return line.text == "matrix get Marker"; });
    ASSERT_NE(marker, lines.end());
    // The marker is sent after the reconnect, so the connection that carried it is the new one.
    const int newLink = marker->connection;
    int recalled = 0;
    for (const ReceivedLine& line : lines) {
        if (line.text.rfind("matrix set Enc", 0) != 0 || line.text.find(" Rx1") == std::string::npos)
            continue;
        ++recalled;
        EXPECT_NE(line.connection, newLink) << line.text;
    }
    // Had the whole recall gone out before the reconnect, the loop above would have shown nothing;
    // fewer than 500 lines prove that it was cut short.
    EXPECT_LT(recalled, 500);
}

} // namespace
