// The process-wide client: connecting through its settings, creation from two
// threads at once, and release in every state with no thread left behind.
#include "ProtocolTestSupport.h"

#include "lumora/dataop/LWNetClient.h"
#include "peer/TextPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Returns the shared instance with its settings in place but not connected, so a test can still
// change the timings before ConnectServer. The instance outlives the test unless the caller ends
// with ReleaseInstance.
CLWNetClient* ConfiguredClient(const wchar_t* address)
{
    CLWNetClient* client = CLWNetClient::GetInstance();
    client->SetTimings(FastTimings());
    client->ServerAddress = address;
    client->ServerPort = TextPeer::kPort;
    return client;
}

} // namespace

TEST(ClientRelease, TwoThreadsAskingAtOnceGetOneClient)
{
    CLWNetClient* seen[2] = {};
    std::thread other([&] { seen[0] = CLWNetClient::GetInstance(); });
    seen[1] = CLWNetClient::GetInstance();
    other.join();
    EXPECT_EQ(seen[0], seen[1]);
    CLWNetClient::ReleaseInstance();
    // The second release finds no client and must do no harm.
    CLWNetClient::ReleaseInstance();
}

TEST(ClientRelease, IdleClientIsReleased)
{
    const int threads = ThreadCount();
    CLWNetClient* client = ConfiguredClient(L"127.0.0.22");
    EXPECT_EQ(client->ConnectServer(), 0);
    EXPECT_EQ(client->AutoReconnect, 1) << "set even when the first connect fails";
    EXPECT_EQ(client->ReconnectState, 0) << "a failed first connect starts no reconnection";
    CLWNetClient::ReleaseInstance();
    EXPECT_EQ(ThreadCount(), threads);
}

TEST(ClientRelease, ConnectedClientIsReleasedAndItsLinkCloses)
{
    TextPeer peer("127.0.0.32");
    ASSERT_TRUE(peer.Start());
    // Counted after the peer has started, so the peer's own thread belongs to the baseline and
    // only the client's threads are measured.
    const int threads = ThreadCount();
    CLWNetClient* client = ConfiguredClient(L"127.0.0.32");
    ASSERT_EQ(client->ConnectServer(), 1);
    EXPECT_EQ(client->ConnectServer(), 1) << "already running";
    ASSERT_TRUE(peer.WaitForOpenLinks(1, 1000));
    EXPECT_EQ(peer.AcceptTimes().size(), 1u);

    CLWNetClient::ReleaseInstance();
    EXPECT_TRUE(peer.WaitForOpenLinks(0, 1000));
    EXPECT_TRUE(WaitUntil([&] { return ThreadCount() == threads; }, 1000));
    // Asking again creates a new client, which is why the test ends with another release.
    EXPECT_NE(CLWNetClient::GetInstance(), nullptr);
    EXPECT_EQ(CLWNetClient::GetInstance()->Running, 0) << "a fresh client after a release";
    CLWNetClient::ReleaseInstance();
}

TEST(ClientRelease, ReconnectingClientIsReleasedWithoutWaitingOutThePause)
{
    TextPeer peer("127.0.0.33");
    ASSERT_TRUE(peer.Start());
    const int threads = ThreadCount();
    CLWNetClient* client = ConfiguredClient(L"127.0.0.33");
    NetTimings timings = FastTimings();
    // Five seconds is well above the one second allowed for the release below, so a release that
    // waited for the pause to end would fail.
    timings.ReconnectPause = 5000;
    client->SetTimings(timings);
    ASSERT_EQ(client->ConnectServer(), 1);
    // Stopping the peer both ends the link and closes the port, so attempts are refused and the
    // client stays in reconnection.
    peer.Stop();
    ASSERT_TRUE(WaitUntil([&] { return client->ReconnectState == 1; }, 2000));

    const auto start = std::chrono::steady_clock::now();
    CLWNetClient::ReleaseInstance();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_TRUE(WaitUntil([&] { return ThreadCount() == threads - 1; }, 1000)) << "only the peer's thread is gone";
}
