// Another console's traffic replayed by the test server while it drops and resets
// the link: the client reconnects by itself, later notifications still reach the
// shown pane, a reconnection asked in the middle rebuilds the walls, and nothing is
// left behind (the sanitizers watch leaks and races; a deadlock runs into the bound).
#include "SyncConsole.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/vantry/LumoraExports.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/VideoDlg.h"
#include "peer/PeerReplay.h"

#include <chrono>

namespace sync_test {
namespace {

constexpr int kCycles = 20;
// The whole run, reconnections included, ends well within this.
constexpr auto kBound = std::chrono::seconds(120);

class Robustness : public SyncConsole {
protected:
    void SetUp() override
    {
        SyncConsole::SetUp();
        // Reconnections at once, so twenty cycles of drops and resets stay short.
        NetTimings timings;
        timings.ConnectSettle = 0;
        timings.ServerSettle = 0;
        timings.ReconnectPause = 10;
        timings.PollCycle = 10;
        CLWNetClient::SetInstanceTimings(timings);
    }
    // The Stage wall shown alone with its layout "Show", as its side panel applies it.
    CTVWallLMDlg* ShowStage()
    {
        const auto& items = List().Items;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].TrueName != "Stage")
                continue;
            Lumora()->SendMessage(UM_MONITOR_ITEM_SELECTED, i, List().RebuildCount);
            PumpUntilIdle();
            if (Lumora()->WallHost.Panes.size() != 1)
                return nullptr;
            auto* pane = dynamic_cast<CTVWallLMDlg*>(Lumora()->WallHost.Panes.front());
            if (pane != nullptr) {
                pane->WallKind = e_DevKind_VScene;
                pane->WallName = "Stage-Show";
            }
            return pane;
        }
        return nullptr;
    }
    static bool MainScreenHas(const std::string& window)
    {
        const auto vscene = CJsonDataManager::GetInstance()->FindVSceneByName("Stage-Show");
        if (vscene == nullptr)
            return false;
        CriticalSectionLock lock(CJsonDataManager::GetInstance()->VSceneLock);
        for (const auto& screen : vscene->screens)
            if (screen->name == "Main")
                for (const auto& entry : screen->windows)
                    if (entry->name == window)
                        return true;
        return false;
    }
    bool WithinBound() const { return std::chrono::steady_clock::now() - m_start < kBound; }
    int RemainingMs() const
    {
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(kBound - (std::chrono::steady_clock::now() - m_start))
                .count());
    }

    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

TEST_F(Robustness, ReplayedTrafficWithDropsAndResetsKeepsTheWallInStepAndLeavesNothingBehind)
{
    StartConsole();
    RebuildChooser();
    CTVWallLMDlg* pane = ShowStage();
    ASSERT_NE(pane, nullptr);
    const ReplayPlan plan = ReplayPlan::Load(std::string(CORVANE_TEST_DATA) + "/replay/another_console.json");
    std::vector<HWND> gone;
    const size_t acceptedBefore = peer->Text().AcceptTimes().size();

    for (int cycle = 0; cycle < kCycles; ++cycle) {
        SCOPED_TRACE(cycle);
        if (cycle == kCycles / 2) {
            // A reconnection asked in the middle tears down, replays the chain and
            // rebuilds the first entry's walls.
            const size_t accepted = peer->Text().AcceptTimes().size();
            Lumora()->ZoneReplyHandled = 0;
            Lumora()->ConnectCenterDevice();
            EXPECT_TRUE(Lumora()->WallHost.Panes.empty());
            ASSERT_TRUE(PumpUntil([&] { return peer->Text().AcceptTimes().size() > accepted; }, RemainingMs()));
            ASSERT_TRUE(PumpUntil([&] { return Lumora()->StartupChainArmed == 0 && Lumora()->ZoneReplyHandled == 1; },
                                  RemainingMs()));
            RebuildChooser();
            SelectFirstRow();
            ASSERT_FALSE(List().Items.empty());
            EXPECT_EQ(List().SelectedIndex, 0);
            EXPECT_FALSE(Lumora()->WallHost.Panes.empty()) << "the first entry's walls";
            pane = ShowStage();
            ASSERT_NE(pane, nullptr);
        }
        PeerReplay replay(peer->Text(), plan);
        replay.Start();
        ASSERT_TRUE(PumpUntil([&] { return replay.WaitUntilFinished(0); }, RemainingMs()));
        // The client came back by itself; a later notification reaches the pane.
        ASSERT_TRUE(PumpUntil([&] { return peer->Text().OpenLinks() == 1; }, RemainingMs()));
        const std::string window = "WinZ" + std::to_string(cycle);
        peer->Text().SendReply("vscene window open Stage Show Main " + window + " 0 0 320 180 Enc1 success");
        // A reset may discard what the client had not read yet (the list, "WinS"), so
        // only what came after the last reset is certain.
        ASSERT_TRUE(PumpUntil([&] { return MainScreenHas(window); }, RemainingMs()));
        EXPECT_EQ(Lumora()->WallHost.Panes.size(), 1u);
    }
    EXPECT_TRUE(WithinBound());
    // A drop and a reset each cycle, and the reconnection asked in the middle.
    EXPECT_GE(peer->Text().AcceptTimes().size() - acceptedBefore, 2u * kCycles + 1);

    gone.push_back(pane->GetSafeHwnd());
    for (const CVideoDlg* window : pane->Windows)
        gone.push_back(window->GetSafeHwnd());
    UninitLumora();
    PumpUntilIdle();
    for (HWND window : gone)
        EXPECT_FALSE(IsWindow(window));
}

TEST_F(Robustness, AReplyCutOffByALostLinkDoesNotSpoilTheFirstReplyOfTheNextLink)
{
    StartConsole();
    RebuildChooser();
    ASSERT_NE(ShowStage(), nullptr);
    const size_t accepted = peer->Text().AcceptTimes().size();
    // The orderly close delivers the half block before the end of the link.
    peer->Text().SendRaw("vscene window open Stage Show Main WinCut 0 0 ");
    peer->Text().DropLinks();
    ASSERT_TRUE(PumpUntil([&] { return peer->Text().AcceptTimes().size() > accepted && peer->Text().OpenLinks() == 1; },
                          RemainingMs()));
    peer->Text().SendReply("vscene window open Stage Show Main WinNext 0 0 320 180 Enc1 success");
    EXPECT_TRUE(PumpUntil([&] { return MainScreenHas("WinNext"); }, 5000));
    EXPECT_FALSE(MainScreenHas("WinCut"));
}

} // namespace
} // namespace sync_test
