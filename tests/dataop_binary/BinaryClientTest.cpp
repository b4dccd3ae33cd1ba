// The binary client on a real loopback link to the binary peer: its requests on
// the wire, log-in, keep-alive, and what ends or renews the link.
#include "BinaryTestSupport.h"

#include "lumora/dataop/KTMessages.h"
#include "lumora/dataop/KTProjectStore.h"
#include "tests/peer/BinaryPeer.h"

#include <regex>

#include <gtest/gtest.h>

namespace {

constexpr char kPeerAddress[] = "127.0.0.80";

// Short intervals let keep-alives and a reconnection happen within the few seconds the tests wait.
NetTimings QuickTimings()
{
    NetTimings timings;
    timings.KeepAliveInterval = 300;
    timings.PollCycle = 10;
    timings.ConnectSettle = 10;
    timings.ReconnectPause = 100;
    return timings;
}

class BinaryClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseInstallationSettings();
        // The store is one object for the whole process, so a log-in set by an earlier test would
        // otherwise leak into this one.
        KTProjectStore::GetInstance()->Reset();
        ASSERT_TRUE(peer.Start());
        client.SetTimings(QuickTimings());
        client.ServerAddress = L"127.0.0.80";
        client.ServerPort = peer.Port();
        client.OwnerWindow = owner.Handle();
    }
    void TearDown() override
    {
        // Ends the client's threads while the window and the peer still exist, then handles what
        // they left in the window's queue.
        client.StopThreads();
        owner.Pump();
    }

    BinaryPeer peer{kPeerAddress};
    RecordingWindow owner;
    // Declared last and so destroyed first, before the window and the peer it refers to.
    CKTNetClient client;
};

TEST_F(BinaryClientTest, LoginFrameIsByteExactWithTheInstallationDefaults)
{
    ASSERT_EQ(client.ConnectAndLogin(), 1);
    ASSERT_TRUE(peer.WaitForFrameId(CKTNetClient::LoginRequest, 1, 2000));
    const std::string frame = peer.FramesWithId(CKTNetClient::LoginRequest)[0].bytes;

    // Two names of 6 bytes and 65 further bytes make 77. The time stamp takes the 17 bytes from
    // 44, and the closing 16 characters run from 61 to the end.
    ASSERT_EQ(frame.size(), 6u + 6u + 65u);
    // The builder holds just the beginning of the frame, so the full length of 77 is passed to it
    // and the comparison covers that beginning alone.
    const std::string expectedStart =
        BinaryFrame(CKTNetClient::LoginRequest).Str("kestra").Str("kestra").BytesWithTotal(77);
    EXPECT_EQ(frame.substr(0, expectedStart.size()), expectedStart);
    EXPECT_TRUE(std::regex_match(frame.substr(44, 17), std::regex("20[0-9]{12}GMT")));
    EXPECT_EQ(frame.substr(61), "7F3K9QW2MZ5XR8LT");
    EXPECT_EQ(client.AutoReconnect, 1);
}

TEST_F(BinaryClientTest, LoginUsesTheProjectsUserAndPassword)
{
    ASSERT_TRUE(KTProjectStore::GetInstance()->SetLogin(L"op\u00E9", L"pw"));
    ASSERT_EQ(client.ConnectAndLogin(), 1);
    ASSERT_TRUE(peer.WaitForFrameId(CKTNetClient::LoginRequest, 1, 2000));
    const std::string frame = peer.FramesWithId(CKTNetClient::LoginRequest)[0].bytes;
    // The accented letter takes two bytes in UTF-8, so the three-letter user counts 4 and the
    // frame 4 + 2 + 65 = 71.
    const std::string expected =
        BinaryFrame(CKTNetClient::LoginRequest).Str("op\xC3\xA9").Str("pw").BytesWithTotal(4 + 2 + 65);
    EXPECT_EQ(frame.substr(0, expected.size()), expected);
}

TEST_F(BinaryClientTest, SuccessfulLoginStartsKeepAlivesAndIsNotRepeated)
{
    // The reply 0x2001 with the value 0 is what the client takes as a successful log-in.
    peer.Answer(CKTNetClient::LoginRequest, BinaryFrame(0x2001).U32(0).Bytes());
    ASSERT_EQ(client.ConnectAndLogin(), 1);
    ASSERT_TRUE(owner.WaitFor(UM_BIN_LOGIN_REPLY, 2000));
    EXPECT_EQ(client.LoggedIn, 1);
    // A second frame shows that the keep-alive repeats; at 300 ms apart, two fit well within the 3
    // seconds.
    EXPECT_TRUE(peer.WaitForFrameId(CKTNetClient::EnquireLinkRequest, 2, 3000));
    const std::string keepAlive = peer.FramesWithId(CKTNetClient::EnquireLinkRequest)[0].bytes;
    EXPECT_EQ(keepAlive, BinaryFrame(CKTNetClient::EnquireLinkRequest).Bytes());

    // When already logged in, the call still succeeds and the owner gets a second reply with 0,
    // but no new frame goes out: the peer's count stays at 1.
    EXPECT_EQ(client.SendLogin(), 1);
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The condition pumps the window itself, as WaitUntil is given nothing but this
            // function.
            owner.Pump();
            return owner.MessagesOf(UM_BIN_LOGIN_REPLY).size() == 2;
        },
        2000));
    EXPECT_EQ(owner.MessagesOf(UM_BIN_LOGIN_REPLY)[1].wParam, 0u);
    EXPECT_EQ(peer.FramesWithId(CKTNetClient::LoginRequest).size(), 1u);
}

TEST_F(BinaryClientTest, LayoutReportAndHeaderOnlyRequestsAreByteExact)
{
    ASSERT_EQ(client.ConnectAndLogin(), 1);
    ASSERT_EQ(client.SendLayoutReport("wall", "\xE5\xA2\x99", 7, "127.0.0.80", "2x2"), 1);
    ASSERT_EQ(client.SendHeaderOnly(CKTNetClient::AfterLoginRequest), 1);
    // The link keeps the order of sending, so once this later request has arrived the report is
    // there as well.
    ASSERT_TRUE(peer.WaitForFrameId(CKTNetClient::AfterLoginRequest, 1, 2000));

    const std::string report = peer.FramesWithId(CKTNetClient::LayoutReportRequest)[0].bytes;
    EXPECT_EQ(report, BinaryFrame(CKTNetClient::LayoutReportRequest)
                          .Str("wall")
                          .Str("\xE5\xA2\x99")
                          .U32(7)
                          .Str("127.0.0.80")
                          .Str("2x2")
                          .Bytes());
    // The strings of 4, 3, 10 and 3 bytes each count four more, and 28 bytes cover the rest of the
    // frame: 64 in all.
    EXPECT_EQ(report.size(), 8u + 7u + 14u + 7u + 28u);
    EXPECT_EQ(peer.FramesWithId(CKTNetClient::AfterLoginRequest)[0].bytes,
              BinaryFrame(CKTNetClient::AfterLoginRequest).Bytes());
}

TEST_F(BinaryClientTest, WithoutAConnectionEveryRequestIsRefused)
{
    // A client of its own, never connected, so the requests below have no link to go out on.
    CKTNetClient idle;
    EXPECT_EQ(idle.SendLogin(), 0);
    EXPECT_EQ(idle.SendKeepAlive(), 0);
    EXPECT_EQ(idle.SendLayoutReport("", "", 0, "", ""), 0);
    EXPECT_EQ(idle.SendHeaderOnly(CKTNetClient::AfterErrorRequest), 0);
    idle.ServerAddress = L"127.0.0.81";
    idle.ServerPort = 1;
    idle.SetTimings(QuickTimings());
    // With an address and port set but no peer started there, the connection itself has to fail
    // and report 0.
    EXPECT_EQ(idle.ConnectAndLogin(), 0);
    idle.StopThreads();
}

TEST_F(BinaryClientTest, AnImpossibleFrameLengthDropsTheLinkForGood)
{
    // Taken before the client connects, as the level the count must come back to.
    const int threads = ThreadCount();
    ASSERT_EQ(client.ConnectAndLogin(), 1);
    ASSERT_TRUE(peer.WaitForOpenLinks(1, 2000));
    // The frame claims 8 bytes in all, fewer than it really holds, so the client cannot tell where
    // the next one would begin.
    peer.Send(BinaryFrame(0x2001).U32(0).BytesWithTotal(8));
    EXPECT_TRUE(peer.WaitForOpenLinks(0, 2000));
    EXPECT_TRUE(WaitUntil([&] { return client.Running == 0; }, 2000));
    // Only the receive thread, on its way out, could start a reconnection, which
    // would run until it had the next link's receive thread going: once the count
    // is back, none came and none can.
    ASSERT_TRUE(WaitUntil([&] { return ThreadCount() == threads; }, 10000)) << "a thread stays behind";
    // Still the first link alone: unlike a lost link, a malformed frame brings no reconnection.
    EXPECT_EQ(peer.Accepted(), 1);
    EXPECT_EQ(client.LoggedIn, 0);
}

TEST_F(BinaryClientTest, ALostLinkLogsOutAndTheReconnectLogsInAgain)
{
    peer.Answer(CKTNetClient::LoginRequest, BinaryFrame(0x2001).U32(0).Bytes());
    ASSERT_EQ(client.ConnectAndLogin(), 1);
    ASSERT_TRUE(WaitUntil([&] { return client.LoggedIn == 1; }, 2000));
    // Kept because the second peer must listen on the same address and port, the only ones the
    // client will try again.
    const int port = peer.Port();
    peer.Stop();
    ASSERT_TRUE(WaitUntil([&] { return client.LoggedIn == 0; }, 2000));

    BinaryPeer again(kPeerAddress, port);
    ASSERT_TRUE(again.Start());
    // Answers belong to the peer object they were set on, so the new peer needs its own.
    again.Answer(CKTNetClient::LoginRequest, BinaryFrame(0x2001).U32(0).Bytes());
    EXPECT_TRUE(again.WaitForFrameId(CKTNetClient::LoginRequest, 1, 5000));
    EXPECT_TRUE(WaitUntil([&] { return client.LoggedIn == 1; }, 3000));
    // The second peer is local and goes before TearDown runs, so the client is stopped here;
    // otherwise it would see another lost link.
    client.StopThreads();
}
} // namespace
