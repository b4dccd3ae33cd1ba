// The TCP client base against the test control server's text port, with clocks
// scaled down (silence 900 ms, keep-alive 300 ms, reconnect pause 200 ms).
#include "LineClient.h"
#include "ProtocolTestSupport.h"

#include "peer/PeerSocket.h"
#include "peer/TextPeer.h"
#include "platform/ui/UiClock.h"
#include "tests/platform_support/ManualTickCount.h"
#include "tests/platform_support/TickCountReaders.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

void Pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}


// Moves the clock past the keep-alive interval `rounds` times, each time waiting for
// the keep-alive and answering it; false when one does not come or its answer is not
// taken in.
bool AnswerKeepAlives(TextPeer& peer, LineClient& client, size_t rounds)
{
    for (size_t round = 1; round <= rounds; ++round) {
        const size_t lines = peer.Lines().size();
        const size_t frames = client.Frames().size();
        UiClock::Instance().Advance(301);
        if (!WaitUntil([&] { return peer.Lines().size() > lines; }, 2000))
            return false;
        peer.SendRaw("pong\n");
        if (!WaitUntil([&] { return client.Frames().size() > frames; }, 2000))
            return false;
    }
    return true;
}

} // namespace

TEST(NetTcpC, ExchangesDataAndKeepsTheAddressOfARefusedSecondConnect)
{
    TextPeer first("127.0.0.20");
    TextPeer second("127.0.0.21");
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(second.Start());
    LineClient client;
    client.SetTimings(FastTimings());

    ASSERT_EQ(client.Connect("127.0.0.20", TextPeer::kPort), 1);
    EXPECT_EQ(client.Running, 1);
    EXPECT_EQ(client.Connected, 1);
    EXPECT_EQ(client.SendData("hello\r\n", 7), 1);
    ASSERT_TRUE(first.WaitForLine("hello", 2000));
    first.SendRaw("one\ntwo\n");
    ASSERT_TRUE(WaitUntil([&] { return client.Frames().size() == 2; }, 2000));
    EXPECT_EQ(client.Frames(), (std::vector<std::string>{"one", "two"}));

    // Refused while connected, but the next reconnection goes to the new address.
    EXPECT_EQ(client.Connect("127.0.0.21", TextPeer::kPort), 0);
    client.AutoReconnect = 1;
    first.DropLinks();
    ASSERT_TRUE(second.WaitForAccepted(1, 3000));
    EXPECT_EQ(first.AcceptTimes().size(), 1u);
    EXPECT_EQ(client.disconnects, 1);
}

TEST(NetTcpC, RefusedConnectFailsAtOnceAndStartsNothing)
{
    const int threads = ThreadCount();
    LineClient client;
    const auto start = Clock::now();
    // Nothing listens on this address in any test.
    EXPECT_EQ(client.Connect("127.0.0.22", TextPeer::kPort), 0);
    EXPECT_LT(MsSince(start), 1000);
    EXPECT_EQ(client.Connect("control-server", TextPeer::kPort), 0);
    EXPECT_EQ(client.Running, 0);
    EXPECT_EQ(client.Connected, 0);
    EXPECT_EQ(client.SendData("x", 1), 0);
    EXPECT_EQ(ThreadCount(), threads);
}

TEST(NetTcpC, SilentPeerIsDroppedAfterTheSilenceLimitWithoutKeepAlive)
{
    ServeTickCountFromManualClock();
    const RealTickCountAfterwards restore;
    UiClock& clock = UiClock::Instance();
    TextPeer peer("127.0.0.23");
    ASSERT_TRUE(peer.Start());
    const int threads = ThreadCount();
    LineClient client;
    client.SetTimings(FastTimings());
    ASSERT_EQ(client.Connect("127.0.0.23", TextPeer::kPort), 1);

    // The receive thread looks at the silence before it sends what is queued. A line
    // queued once the one before it has arrived goes out in a later round, which began
    // after that earlier line was queued: its arrival shows the link outlived the
    // silence the clock showed then.
    ASSERT_EQ(client.SendData("started\r\n", 9), 1);
    ASSERT_TRUE(peer.WaitForLine("started", 2000));
    clock.Advance(900);
    ASSERT_EQ(client.SendData("one\r\n", 5), 1);
    ASSERT_TRUE(peer.WaitForLine("one", 2000));
    ASSERT_EQ(client.SendData("two\r\n", 5), 1);
    ASSERT_TRUE(peer.WaitForLine("two", 2000)) << "dropped at the limit itself";
    clock.Advance(1);
    ASSERT_TRUE(WaitUntil([&] { return client.disconnects == 1; }, 3000));
    EXPECT_EQ(client.Running, 0);
    EXPECT_EQ(client.Connected, 0);
    ASSERT_TRUE(peer.WaitForOpenLinks(0, 2000));
    std::vector<std::string> texts;
    for (const ReceivedLine& line : peer.Lines())
        texts.push_back(line.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"started", "one", "two"})) << "no keep-alive before the first reception";
    // No thread stays behind to reconnect without AutoReconnect.
    EXPECT_TRUE(WaitUntil([&] { return ThreadCount() == threads; }, 2000));
    EXPECT_EQ(peer.AcceptTimes().size(), 1u);
}

TEST(NetTcpC, KeepAliveFollowsEverySilenceAndOnlyAnAnswerRestartsTheSilenceClock)
{
    // The link counts its silences in the tick count, which follows the test's clock:
    // it stands still unless the test moves it.
    ServeTickCountFromManualClock();
    const RealTickCountAfterwards restore;
    UiClock& clock = UiClock::Instance();
    TextPeer peer("127.0.0.24");
    ASSERT_TRUE(peer.Start());
    LineClient client;
    client.SetTimings(FastTimings());
    ASSERT_EQ(client.Connect("127.0.0.24", TextPeer::kPort), 1);
    // What the peer sends goes to the links it has taken in.
    ASSERT_TRUE(peer.WaitForOpenLinks(1, 10000));

    const auto texts = [&] {
        std::vector<std::string> received;
        for (const ReceivedLine& line : peer.Lines())
            received.push_back(line.text);
        return received;
    };

    // A held reception keeps the receive thread while the clock moves; released, it
    // looks at the silence before anything else, so a keep-alive it wanted is queued
    // before a line the test queues during the next hold.
    peer.SendRaw("hold\n");
    ASSERT_TRUE(client.WaitUntilHeld(2000));
    clock.Advance(300);
    client.ReleaseHold();
    peer.SendRaw("hold\n");
    ASSERT_TRUE(client.WaitUntilHeld(2000));
    ASSERT_EQ(client.SendData("mark\r\n", 6), 1);
    client.ReleaseHold();
    ASSERT_TRUE(peer.WaitForLine("mark", 2000));
    EXPECT_EQ(texts(), (std::vector<std::string>{"mark"})) << "a silence of just the interval wants no keep-alive";

    // Each silence past the interval gets its keep-alive. Answered, they keep the idle
    // link: four rounds span 1204 ms, past the silence limit of 900 ms.
    ASSERT_TRUE(AnswerKeepAlives(peer, client, 4));
    // Queued after everything the client sent so far: once it arrives the peer has all.
    ASSERT_EQ(client.SendData("end\r\n", 5), 1);
    ASSERT_TRUE(peer.WaitForLine("end", 2000));
    EXPECT_EQ(texts(), (std::vector<std::string>{"mark", "ping", "ping", "ping", "ping", "end"}));
    EXPECT_EQ(client.Connected, 1);
    EXPECT_EQ(client.disconnects, 0);

    // Unanswered, the keep-alives still go out, but the silence counts from the last
    // answer: the link ends once it passes the limit, however many were sent.
    for (size_t sent = 5; sent <= 6; ++sent) {
        SCOPED_TRACE(sent);
        clock.Advance(301);
        ASSERT_TRUE(WaitUntil([&] { return peer.Lines().size() >= sent + 2; }, 2000));
    }
    EXPECT_EQ(client.disconnects, 0);
    clock.Advance(299);
    EXPECT_TRUE(WaitUntil([&] { return client.disconnects == 1; }, 3000));
    EXPECT_EQ(client.Connected, 0);
}

TEST(NetTcpC, LinkAfterAReconnectionKeepsAliveBeforeAnythingArrivesOnIt)
{
    // The tick count follows the test's clock and its reads are counted: once the
    // link is back, a thread that looks four times in a row is its receive thread,
    // counting the silence.
    ServeTickCountFromManualClock();
    const RealTickCountAfterwards restore;
    CountTickCountReaders();
    TextPeer peer("127.0.0.38");
    ASSERT_TRUE(peer.Start());
    LineClient client;
    client.SetTimings(FastTimings());
    client.AutoReconnect = 1;
    ASSERT_EQ(client.Connect("127.0.0.38", TextPeer::kPort), 1);
    ASSERT_TRUE(peer.WaitForOpenLinks(1, 10000));
    peer.SendRaw("hello\n");
    ASSERT_TRUE(WaitUntil([&] { return client.Frames().size() == 1; }, 2000));

    // The server restarts its side; the new link stays idle.
    peer.DropLinks();
    ASSERT_TRUE(peer.WaitForAccepted(2, 10000));
    ASSERT_TRUE(WaitUntil([&] { return client.ReconnectState == 0 && client.Connected == 1; }, 10000));
    ASSERT_TRUE(SomeThreadWaitsOnTheClock());

    // Keep-alives go out on it as on the first, and their answers hold it well past
    // the silence limit: four rounds span 1204 ms.
    ASSERT_TRUE(AnswerKeepAlives(peer, client, 4));
    EXPECT_EQ(peer.Lines().size(), 4u);
    for (const ReceivedLine& line : peer.Lines()) {
        EXPECT_EQ(line.text, "ping");
        EXPECT_EQ(line.connection, 2);
    }
    EXPECT_EQ(client.Connected, 1);
    EXPECT_EQ(client.disconnects, 1);
    EXPECT_EQ(peer.AcceptTimes().size(), 2u);
}

TEST(NetTcpC, BytesThatNeverMakeAFrameDoNotKeepTheLinkAlive)
{
    TextPeer peer("127.0.0.39");
    ASSERT_TRUE(peer.Start());
    LineClient client;
    client.SetTimings(FastTimings());
    client.AutoReconnect = 1;
    ASSERT_EQ(client.Connect("127.0.0.39", TextPeer::kPort), 1);
    ASSERT_TRUE(peer.WaitForOpenLinks(1, 10000));
    peer.SendRaw("hello\n");
    ASSERT_TRUE(WaitUntil([&] { return client.Frames().size() == 1; }, 2000));

    // A stream with no line end is garbage to this protocol, however lively.
    std::atomic<bool> streaming{true};
    std::thread garbage([&] {
        while (streaming) {
            peer.SendRaw("garbage ");
            Pause(50);
        }
    });
    const bool lost = WaitUntil([&] { return client.disconnects >= 1; }, 10000);
    const bool reconnected = lost && peer.WaitForAccepted(2, 10000);
    streaming = false;
    garbage.join();
    EXPECT_TRUE(lost);
    EXPECT_TRUE(reconnected);
    EXPECT_EQ(client.Frames(), std::vector<std::string>{"hello"});
}

TEST(NetTcpC, LostLinkIsReconnectedAtOnceThenAfterEachPauseWhileRefused)
{
    // The pause between attempts is counted on the tick count, which follows the
    // test's clock: a refused attempt looks at it at most twice, so a thread that
    // looks four times in a row is in its pause.
    ServeTickCountFromManualClock();
    const RealTickCountAfterwards restore;
    CountTickCountReaders();
    UiClock& clock = UiClock::Instance();
    TextPeer peer("127.0.0.25");
    ASSERT_TRUE(peer.Start());
    LineClient client;
    client.SetTimings(FastTimings());
    client.AutoReconnect = 1;
    ASSERT_EQ(client.Connect("127.0.0.25", TextPeer::kPort), 1);

    peer.DropLinks();
    ASSERT_TRUE(peer.WaitForAccepted(2, 10000)) << "the first attempt follows the loss at once";
    ASSERT_TRUE(WaitUntil([&] { return client.Connected == 1; }, 10000));

    // Closed port: every attempt is refused until it opens again, each after a pause.
    peer.Stop();
    ASSERT_TRUE(WaitUntil([&] { return client.ReconnectState == 1; }, 10000));
    ASSERT_TRUE(SomeThreadWaitsOnTheClock());
    ASSERT_TRUE(peer.Start());
    clock.Advance(199);
    ASSERT_TRUE(SomeThreadWaitsOnTheClock());
    EXPECT_EQ(peer.AcceptTimes().size(), 2u) << "no attempt before the pause is over";
    EXPECT_EQ(client.ReconnectState, 1);
    clock.Advance(1);
    ASSERT_TRUE(peer.WaitForAccepted(3, 10000)) << "attempts repeat after every pause";
    ASSERT_TRUE(WaitUntil([&] { return client.ReconnectState == 0 && client.Connected == 1; }, 10000));
    EXPECT_EQ(client.disconnects, 2);
}

TEST(NetTcpC, SendQueueTakesDataOnlyWhileItStaysBelow65535Bytes)
{
    LineClient idle;
    EXPECT_EQ(idle.SendData("x", 1), 0) << "no receive thread, no queue";

    TextPeer peer("127.0.0.26");
    ASSERT_TRUE(peer.Start());
    LineClient client;
    client.SetTimings(FastTimings());
    ASSERT_EQ(client.Connect("127.0.0.26", TextPeer::kPort), 1);
    const std::string block(65535, 'a');
    EXPECT_EQ(client.SendData(block.data(), 65535), 0);
    EXPECT_EQ(client.SendData(block.data(), 65534), 1);
    ASSERT_TRUE(WaitUntil([&] { return peer.ReceivedBytes().size() >= 65534; }, 3000));
    EXPECT_EQ(peer.ReceivedBytes(), std::string(65534, 'a'));

    // While the receive thread is held nothing leaves the queue, so its fill counts.
    ASSERT_TRUE(peer.WaitForOpenLinks(1, 1000));
    peer.SendRaw("hold\n");
    ASSERT_TRUE(client.WaitUntilHeld(2000));
    peer.ClearRecord();
    EXPECT_EQ(client.SendData(block.data(), 1000), 1);
    EXPECT_EQ(client.SendData(block.data(), 64535), 0);
    EXPECT_EQ(client.SendData(block.data(), 64534), 1);
    client.ReleaseHold();
    ASSERT_TRUE(WaitUntil([&] { return peer.ReceivedBytes().size() >= 65534; }, 3000));
    EXPECT_EQ(peer.ReceivedBytes().size(), 65534u);
}

TEST(NetTcpC, FailedSendIsALostLinkAndReconnects)
{
    TextPeer peer("127.0.0.27");
    ASSERT_TRUE(peer.Start());
    LineClient client;
    client.SetTimings(FastTimings());
    client.AutoReconnect = 1;
    ASSERT_EQ(client.Connect("127.0.0.27", TextPeer::kPort), 1);
    ASSERT_TRUE(peer.WaitForOpenLinks(1, 10000));

    // The receive thread is held while the peer resets the link, so the next thing it
    // does with the socket is to send the queued line.
    peer.SendRaw("hold\n");
    ASSERT_TRUE(client.WaitUntilHeld(10000));
    peer.ResetLinks();
    ASSERT_TRUE(peer.WaitForOpenLinks(0, 10000));
    // Time for the reset to reach the client's socket, which only the held thread
    // could look at; a send that still went out is lost on the next read just the same.
    Pause(100);
    EXPECT_EQ(client.SendData("late\r\n", 6), 1);
    client.ReleaseHold();

    ASSERT_TRUE(WaitUntil([&] { return client.disconnects == 1; }, 10000));
    ASSERT_TRUE(peer.WaitForAccepted(2, 10000));
    EXPECT_TRUE(WaitUntil([&] { return client.Connected == 1; }, 10000));
}

TEST(NetTcpC, FrameHandlerEndingTheLinkStartsNoReconnection)
{
    TextPeer peer("127.0.0.28");
    ASSERT_TRUE(peer.Start());
    const int threads = ThreadCount();
    LineClient client;
    client.SetTimings(FastTimings());
    client.AutoReconnect = 1;
    ASSERT_EQ(client.Connect("127.0.0.28", TextPeer::kPort), 1);
    ASSERT_TRUE(peer.WaitForOpenLinks(1, 1000));

    peer.SendRaw("bye\nunread\n");
    ASSERT_TRUE(WaitUntil([&] { return client.Running == 0; }, 2000));
    // Only the receive thread, on its way out, could start a reconnection, which
    // would run until it had the next link's receive thread going: once the count
    // is back, none came and none can.
    ASSERT_TRUE(WaitUntil([&] { return ThreadCount() == threads; }, 10000)) << "a thread stays behind";
    EXPECT_EQ(client.Frames(), (std::vector<std::string>{"bye"}));
    EXPECT_EQ(client.disconnects, 0);
    EXPECT_EQ(peer.AcceptTimes().size(), 1u);
}

TEST(NetTcpC, LinkThatDropsWhileReconnectionFinishesIsReconnectedAgain)
{
    TextPeer peer("127.0.0.29");
    ASSERT_TRUE(peer.Start());
    LineClient client;
    NetTimings timings = FastTimings();
    // Long enough that the peer's drop lands while the reconnect thread still pauses.
    timings.ConnectSettle = 300;
    client.SetTimings(timings);
    client.AutoReconnect = 1;
    ASSERT_EQ(client.Connect("127.0.0.29", TextPeer::kPort), 1);

    peer.DropNextConnections(2);
    peer.DropLinks();
    ASSERT_TRUE(peer.WaitForAccepted(4, 10000));
    EXPECT_TRUE(WaitUntil([&] { return client.Connected == 1 && peer.OpenLinks() == 1; }, 10000));
}
