// The four entry points as a host calls them.
#include "StartupFixture.h"

#include "lumora/foundation/Md5.h"
#include "lumora/vantry/LumoraExports.h"
#include "lumora/walls/LumoraDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>

namespace {

// Calls InitLumora, ShowLumora, ReloginLumora and UninitLumora in the orders a host might, and
// judges them by window handles, recorded message boxes and what the peer logged. Connected waits
// until the start-up chain has ended, and ChecksWithPassword tells user checks from other HTTP
// requests. Start precedes the entry points in each case. Where no window exists, the calls are
// expected to leave no trace on the peer.
class Exports : public StartupFixture {
protected:
    bool Connected()
    {
        // The null test comes first, so a missing window ends in a timeout and false instead of a
        // null dereference.
        return PumpUntil(
            [&] { return Lumora() != nullptr && Lumora()->StartupChainArmed == 0 && Lumora()->ZoneReplyHandled == 1; },
            5000);
    }
    static size_t ChecksWithPassword(ControlPeer& server, const std::string& password)
    {
        uint8_t digest[16];
        // The request carries the password as the hex text of its MD5 digest, so the expected
        // password is hashed the same way; the logo request has no such field and is not counted.
        Md5Digest(digest, password.data(), password.size());
        const auto requests = server.Http()->Requests();
        return std::count_if(requests.begin(), requests.end(), [&](const std::string& request) {
            return request.find("passwd=" + Md5ToHex(digest)) != std::string::npos;
        });
    }
};

TEST_F(Exports, TwoInitsLeaveOnlyTheSecondWindow)
{
    Start();
    InitLumora(0, 0, 1920, 1080, true, host);
    ASSERT_NE(Lumora(), nullptr);
    // Kept now, because Lumora() gives the second window after the next call.
    const HWND first = Lumora()->GetSafeHwnd();
    InitLumora(0, 0, 1920, 1080, true, host);
    ASSERT_NE(Lumora(), nullptr);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(Lumora()->GetSafeHwnd()));
    EXPECT_EQ(GetParent(Lumora()->GetSafeHwnd()), host);
    ASSERT_TRUE(Connected());
    EXPECT_TRUE(peer->Text().WaitForOpenLinks(1, 10000));
}

TEST_F(Exports, ShowingAndHidingKeepsTheLink)
{
    Start();
    InitLumora(0, 0, 1920, 1080, true, host);
    ASSERT_TRUE(Connected());
    ShowLumora(false);
    EXPECT_FALSE(Lumora()->IsWindowVisible());
    ShowLumora(true);
    EXPECT_TRUE(Lumora()->IsWindowVisible());
    PumpUntilIdle();
    // Both counts are needed: a dropped and remade link would also leave one open, but the peer
    // would have accepted two.
    EXPECT_EQ(peer->Text().AcceptTimes().size(), 1u);
    EXPECT_EQ(peer->Text().OpenLinks(), 1);
}

TEST_F(Exports, UninitTwiceDestroysTheWindowOnce)
{
    Start();
    InitLumora(0, 0, 1920, 1080, true, host);
    ASSERT_NE(Lumora(), nullptr);
    // The check runs beside the window: it has to have asked before the window goes,
    // or the count below would not tell the first window's check from none at all.
    ASSERT_TRUE(PumpUntil([&] { return ChecksWithPassword(*peer, zone.password) == 1u; }, 5000));
    const HWND page = Lumora()->GetSafeHwnd();
    UninitLumora();
    EXPECT_FALSE(IsWindow(page));
    EXPECT_EQ(Lumora(), nullptr);
    UninitLumora();
    // These run with Lumora() null; a check sent by the relogin would raise the count below to 2.
    ShowLumora(true);
    ReloginLumora();
    PumpUntilIdle();
    EXPECT_EQ(ChecksWithPassword(*peer, zone.password), 1u) << "only the first window's check";
}

TEST_F(Exports, ReloginChecksAndConnectsAtTheNewAddressWithTheNewPassword)
{
    Start();
    InitLumora(0, 0, 1920, 1080, true, host);
    ASSERT_TRUE(Connected());
    // A copy, so the first peer's zone and password stay as they are and each check can be told by
    // its digest.
    PeerZone moved = zone;
    moved.password = "a new secret";
    ControlPeer second("127.0.0.101", moved);
    ASSERT_TRUE(second.Start());
    // Written only after the first connection is up, so the new address and password come into use
    // with the relogin.
    WriteSettings("127.0.0.101", zone.zoneId, moved.password);

    ReloginLumora();
    EXPECT_TRUE(PumpUntil([&] { return ChecksWithPassword(second, moved.password) == 1u; }, 5000));
    ASSERT_TRUE(PumpUntil([&] { return second.Text().Lines().size() == 6; }, 5000));
    EXPECT_EQ(second.Text().Lines().front().text, "config get devicejsonstring");
    // Counted again after the six chain lines, to catch a second check that arrived after the wait
    // above ended.
    EXPECT_EQ(ChecksWithPassword(second, moved.password), 1u);
    EXPECT_EQ(peer->Http()->Requests().size(), 2u) << "the first check and the logo";
    EXPECT_TRUE(HeadlessBackend::Current()->MessageBoxes().empty());
    // The window goes before its server does, so the console does not meet a lost link while the
    // case ends.
    UninitLumora();
    second.Stop();
}

TEST_F(Exports, CallsWithoutAWindowDoNothing)
{
    Start();
    ShowLumora(true);
    ReloginLumora();
    UninitLumora();
    EXPECT_TRUE(peer->Http()->Requests().empty());
    EXPECT_TRUE(HeadlessBackend::Current()->MessageBoxes().empty());
}

TEST_F(Exports, ADestroyedParentIsReportedAndLaterCallsDoNothing)
{
    Start();
    const HWND gone = CreateWindowEx(0, L"LumoraTestHost", L"gone", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                     nullptr, nullptr);
    // Leaves a handle that is not null but no longer names a window, which makes the creation
    // fail.
    DestroyWindow(gone);
    InitLumora(0, 0, 1920, 1080, true, gone);
    const auto boxes = HeadlessBackend::Current()->MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Create Lumora Window Failed!");
    ShowLumora(true);
    ReloginLumora();
    EXPECT_TRUE(peer->Http()->Requests().empty());
    // Still the one box from the failed creation: the show and the relogin added none.
    EXPECT_EQ(HeadlessBackend::Current()->MessageBoxes().size(), 1u);
    UninitLumora();
}

} // namespace
