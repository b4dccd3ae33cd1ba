// A recall job on the console's connected client: the stored pieces reach the
// control server in order, each as its own line; a tampered piece is refused.
#include "tests/settings_presets/PresetsConsole.h"

#include "lumora/settings/PresetRecall.h"

namespace {

constexpr char kServerAddress[] = "127.0.0.191";

// The peer's line count after start-up is taken once in SetUp, so each test sees only the lines
// its own recall jobs caused, up to a marker command sent last.
class PresetRecall : public PresetsConsole {
protected:
    void SetUp() override
    {
        PresetsConsole::SetUp();
        StartConsole(kServerAddress);
        m_before = peer->Text().Lines().size();
    }
    std::vector<std::string> LinesSinceStart() { return LinesUntilMarker(m_before, "matrix get Marker"); }
    size_t m_before = 0;
};

TEST_F(PresetRecall, EveryStoredPieceIsOneLineInOrderAndATamperedPieceIsRefusedAndLogged)
{
    // Split at each semicolon, this gives six pieces with text in them and some empty ones. The
    // empty ones are skipped and the piece with the line break is refused, so Run returns 5.
    const std::wstring value = L"matrix set EncA RX1;mscene change MV-1 PiP w1 EncA ;;"
                               L"param set Hall\r\nconfig set device sinkpower off Rx1;"
                               L"scene connect Hall-A EncA NULL ;vscene getjson;matrix get;";
    CPresetRecall recall(value, *CLWNetClient::GetInstance());
    EXPECT_EQ(recall.Run(), 5);
    EXPECT_EQ(LinesSinceStart(),
              (std::vector<std::string>{"matrix set EncA RX1", "mscene change MV-1 PiP w1 EncA ",
                                        "scene connect Hall-A EncA NULL ", "vscene getjson", "matrix get"}));
    // The blank that ends a window list stays before the line end.
    EXPECT_NE(peer->Text().ReceivedBytes().find("mscene change MV-1 PiP w1 EncA \r\n"), std::string::npos);
    // The raw bytes are searched too, because neither half of the refused piece may go out, not
    // even as part of another line.
    EXPECT_EQ(peer->Text().ReceivedBytes().find("sinkpower"), std::string::npos);
    const std::string log = LogText();
    // The log shows the line break as the visible characters \r\n, which keeps the entry on a
    // single line.
    EXPECT_NE(log.find("command refused, its arguments hold a line break: param set Hall\\r\\nconfig set "
                              "device sinkpower off Rx1"),
              std::string::npos)
        << log;
}

TEST_F(PresetRecall, AnEmptyValueOrAStoppedJobSendsNothing)
{
    EXPECT_EQ(CPresetRecall(L"", *CLWNetClient::GetInstance()).Run(), 0);
    EXPECT_EQ(CPresetRecall(L";;", *CLWNetClient::GetInstance()).Run(), 0);
    // The flag is set before Run starts, so not even the first of two valid pieces is sent.
    const std::atomic<bool> stopped{true};
    EXPECT_EQ(CPresetRecall(L"matrix set EncA RX1;matrix get", *CLWNetClient::GetInstance()).Run(&stopped), 0);
    EXPECT_TRUE(LinesSinceStart().empty());
}

TEST(PresetRecallPause, LayoutAndRoutingQueriesWaitLongerThanOtherLines)
{
    // The match ignores a leading blank but not the case: " wscene2 getjson " waits 5 while
    // "Matrix Get" waits 1.
    const struct {
        const char* piece;
        int pause;
    } cases[] = {
        {"vscene layout update {\"a\": 1}", 5}, {"vscene layout getjson Stage Show", 5}, {"wscene2 update {}", 5},
        {" wscene2 getjson ", 5},               {"matrix get RX1 RX2 ", 5},             {"Matrix Get", 1},
        {"matrix set EncA RX1", 1},             {"vscene getjson", 1},                  {"param set Stage Show", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        EXPECT_EQ(CPresetRecall::PauseAfter(c.piece), c.pause);
    }
}

} // namespace
