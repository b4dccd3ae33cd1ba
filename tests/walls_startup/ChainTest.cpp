// The request chain after a connection, against the sample zone: its order, its
// pace, its end on timer 0, and what it leaves alone.
#include "StartupFixture.h"

#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/vantry/LumoraExports.h"
#include "lumora/walls/LumoraDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "tests/platform_support/WaitUntil.h"

#include <algorithm>

namespace {

// Runs the console's start-up against a scripted peer and compares the lines the peer received
// with kChain, the six requests in their expected order. StartPage brings up the peer and the
// window and hooks the monitor chooser; ChainEnded then pumps messages until the last reply is
// handled. After that the cases read g_rebuilds and the peer's records. StartPage has to come
// first in a case, because the later steps use Lumora() without a null check.
const std::vector<std::string> kChain = {"config get devicejsonstring", "config get scenejsonstring",
                                         "mscene getjson",              "vscene getjson",
                                         "wscene2 getjson",             "zone get Lobby"};

// Counts what the monitor chooser receives of UM_MONITOR_REBUILD.
int g_rebuilds = 0;
WNDPROC g_chooserProc = nullptr;

LRESULT CountingChooserProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_MONITOR_REBUILD)
        ++g_rebuilds;
    return CallWindowProc(g_chooserProc, window, message, wParam, lParam);
}

class Chain : public StartupFixture {
protected:
    void StartPage()
    {
        Start();
        InitLumora(0, 0, 1920, 1080, true, host);
        ASSERT_NE(Lumora(), nullptr);
        // The user check runs on a worker: its result is handled alone, so the test
        // sees the connection start before its result comes in.
        MSG result{};
        ASSERT_TRUE(WaitUntil(
            [&] {
                // Equal lower and upper filters take just this posted message and leave the other
                // posted ones queued for later pumping.
                return PeekMessage(&result, Lumora()->GetSafeHwnd(), UM_USER_CHECK_RESULT, UM_USER_CHECK_RESULT,
                                   PM_REMOVE) != FALSE;
            },
            10000));
        DispatchMessage(&result);
        const HWND chooser = Lumora()->MonitorChooser.GetSafeHwnd();
        // The counter is global and outlives a case, so it restarts here, before the hook is in
        // place.
        g_rebuilds = 0;
        // The replaced procedure is kept because CountingChooserProc passes each message on to it,
        // the counted ones included.
        g_chooserProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(chooser, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingChooserProc)));
    }
    bool ChainEnded()
    {
        return PumpUntil([&] { return Lumora()->StartupChainArmed == 0 && Lumora()->ZoneReplyHandled == 1; }, 5000);
    }
    size_t LogoRequests() const
    {
        // One copy supplies both begin and end, so the iterators belong to the same list.
        const auto requests = peer->Http()->Requests();
        return std::count(requests.begin(), requests.end(), "/customization/logoforwindows.png");
    }
};

TEST_F(Chain, SixRequestsInOrderEachAfterTheReplyBeforeItThenOneRebuildOfTheChooser)
{
    StartPage();
    ASSERT_TRUE(ChainEnded());
    EXPECT_EQ(ReceivedLines(), kChain);
    const auto lines = peer->Text().Lines();
    // Starts at 1 so that each line has a predecessor; equal stamps pass, as two lines may arrive
    // within one millisecond.
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_LE(lines[i - 1].atMs, lines[i].atMs);
    ASSERT_TRUE(PumpUntil([&] { return LogoRequests() >= 1; }, 5000));
    EXPECT_TRUE(Lumora()->MonitorChooser.IsWindowVisible());
    EXPECT_TRUE(Lumora()->WallHost.IsWindowVisible());

    EXPECT_EQ(g_rebuilds, 0);
    // The count is still 0 after the last reply, so the rebuild comes from the timer: 501 ms fires
    // it once, and a timer left running would fire again in the next 2000 ms.
    HeadlessBackend::Current()->AdvanceTime(501);
    EXPECT_EQ(g_rebuilds, 1);
    HeadlessBackend::Current()->AdvanceTime(2000);
    EXPECT_EQ(g_rebuilds, 1) << "timer 0 is gone";
    EXPECT_EQ(LogoRequests(), 1u);
}

TEST_F(Chain, AReplyThatNeverComesStopsTheChainWhileTimerZeroWaits)
{
    // The rule is keyed by the prefix "zone get ", without the zone's name. It goes before
    // StartPage, so the sixth request is never answered.
    zone.rules.erase(std::remove_if(zone.rules.begin(), zone.rules.end(),
                                    [](const PeerRule& rule) { return rule.command == "zone get "; }),
                     zone.rules.end());
    StartPage();
    // All six lines still arrive, because only the reply to the last one is missing.
    ASSERT_TRUE(PumpUntil([&] { return ReceivedLines().size() == kChain.size(); }, 5000));
    PumpUntilIdle();
    // Far longer than the 501 ms that sufficed in the case above, so a count of 0 means the
    // rebuild waits for the zone reply.
    HeadlessBackend::Current()->AdvanceTime(2000);
    EXPECT_EQ(g_rebuilds, 0);
    EXPECT_EQ(Lumora()->StartupChainArmed, 1);
    EXPECT_EQ(ReceivedLines(), kChain);
}

TEST_F(Chain, RepliesOutsideTheChainSendNothing)
{
    StartPage();
    ASSERT_TRUE(ChainEnded());
    const HWND page = Lumora()->GetSafeHwnd();
    // SendMessage returns after the handler has run, so a request made by a handler would precede
    // the version line below.
    for (UINT reply : {UM_DEVICE_JSON_READY, UM_SCENE_JSON_READY, UM_MSCENE_JSON_READY, UM_VSCENE_JSON_READY,
                       UM_WSCENE2_JSON_READY, UM_ZONE_JSON_READY})
        EXPECT_EQ(SendMessage(page, reply, 0, 0), 1);
    // A line sent after them arrives next: nothing went out before it.
    ASSERT_EQ(CLWNetClient::GetInstance()->SendCommand("config get version"), 1);
    ASSERT_TRUE(peer->Text().WaitForLine("config get version", 5000));
    std::vector<std::string> expected = kChain;
    expected.push_back("config get version");
    EXPECT_EQ(ReceivedLines(), expected);
}

TEST_F(Chain, ConnectStatesAndASecondConnectWhileConnectingIsIgnored)
{
    StartPage();
    EXPECT_EQ(Lumora()->GetConnectState(), 0);
    {
        CLumoraDlg fresh(0, 0, 10, 10);
        EXPECT_EQ(fresh.GetConnectState(), 1) << "before the first connection";
    }
    EXPECT_EQ(Lumora()->SettingButton.UserFlag, 0);
    ASSERT_TRUE(ChainEnded());
    EXPECT_EQ(Lumora()->GetConnectState(), 1);
    EXPECT_EQ(Lumora()->SettingButton.UserFlag, 1);
    EXPECT_FALSE(Lumora()->SettingButton.IsWindowVisible()) << "hidden once the start-up check passed";
    ASSERT_EQ(peer->Text().AcceptTimes().size(), 1u);

    // No messages are pumped between the two calls, so the second finds the first still
    // connecting.
    Lumora()->ConnectCenterDevice();
    Lumora()->ConnectCenterDevice();
    EXPECT_EQ(Lumora()->GetConnectState(), 0);
    // One more full chain makes 12 lines; with two accepted connections in all, the ignored call
    // added neither.
    ASSERT_TRUE(PumpUntil([&] { return ReceivedLines().size() == 2 * kChain.size(); }, 5000));
    PumpUntilIdle();
    EXPECT_EQ(peer->Text().AcceptTimes().size(), 2u);
    EXPECT_TRUE(peer->Text().WaitForOpenLinks(1, 10000));
}

} // namespace
