// A recall job on the console's connected client: the stored pieces reach the
// control server in order, each as its own line; a tampered piece is refused.
#include "StartupFixture.h"

#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/settings/PresetRecall.h"
#include "lumora/vantry/LumoraExports.h"
#include "lumora/walls/LumoraDlg.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr char kServerAddress[] = "127.0.0.191";

class PresetRecall : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        WriteSettings(kServerAddress, zone.zoneId, zone.password);
        Start(kServerAddress);
        InitLumora(0, 0, 1920, 1080, true, host);
        ASSERT_NE(Lumora(), nullptr);
        ASSERT_TRUE(PumpUntil([&] { return Lumora()->StartupChainArmed == 0 && Lumora()->ZoneReplyHandled == 1; },
                              10000));
        m_before = peer->Text().Lines().size();
    }
    // The lines that reached the peer after the chain, up to a marker sent now.
    std::vector<std::string> LinesSinceStart()
    {
        CLWNetClient::GetInstance()->SendCommand("matrix get Marker");
        // Pumping: the replies' handlers (a wall list closes the wall windows first)
        // need the UI thread before the client writes on.
        EXPECT_TRUE(PumpUntil([&] { return peer->Text().WaitForLine("matrix get Marker", 0); }, 10000));
        std::vector<std::string> lines;
        const auto received = peer->Text().Lines();
        for (size_t i = m_before; i < received.size() && received[i].text != "matrix get Marker"; ++i)
            lines.push_back(received[i].text);
        return lines;
    }
    size_t m_before = 0;
};

TEST_F(PresetRecall, EveryStoredPieceIsOneLineInOrderAndATamperedPieceIsRefusedAndLogged)
{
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
    EXPECT_EQ(peer->Text().ReceivedBytes().find("sinkpower"), std::string::npos);
    std::ifstream log(std::filesystem::path(CAppLogFile::GetInstance()->GetPath()));
    std::ostringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("command refused, its arguments hold a line break: param set Hall\\r\\nconfig set "
                              "device sinkpower off Rx1"),
              std::string::npos)
        << text.str();
}

TEST_F(PresetRecall, AnEmptyValueOrAStoppedJobSendsNothing)
{
    EXPECT_EQ(CPresetRecall(L"", *CLWNetClient::GetInstance()).Run(), 0);
    EXPECT_EQ(CPresetRecall(L";;", *CLWNetClient::GetInstance()).Run(), 0);
    const std::atomic<bool> stopped{true};
    EXPECT_EQ(CPresetRecall(L"matrix set EncA RX1;matrix get", *CLWNetClient::GetInstance()).Run(&stopped), 0);
    EXPECT_TRUE(LinesSinceStart().empty());
}

TEST(PresetRecallPause, LayoutAndRoutingQueriesWaitLongerThanOtherLines)
{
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
