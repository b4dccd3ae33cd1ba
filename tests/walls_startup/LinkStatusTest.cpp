// The status line follows the link: a link lost after the connection says so until
// the client's own reconnection brings it back, its redraw leaves the pane under the
// status strip as it was, and a server that no longer answers counts as lost.
#include "StartupFixture.h"

#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/vantry/LumoraExports.h"
#include "lumora/walls/LumoraDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/base/Time.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::wstring Translated(const wchar_t* key)
{
    return CLanguageTable::GetInstance()->Translate(key);
}

class LinkStatus : public StartupFixture {
protected:
    void TearDown() override
    {
        StartupFixture::TearDown();
        // With the client gone, the cases after this one in the program read the real
        // tick count again.
        SetTickCountSource(nullptr);
    }
    // The console started in its host, its start-up done and the line saying so.
    void StartConnected()
    {
        Start();
        InitLumora(0, 0, 1920, 1080, true, host);
        ASSERT_NE(Lumora(), nullptr);
        ASSERT_TRUE(
            PumpUntil([&] { return Lumora()->StartupChainArmed == 0 && Lumora()->ZoneReplyHandled == 1; }, 5000));
        PumpUntilIdle();
        ASSERT_EQ(Lumora()->StatusText, Translated(L"NOTIFY_CONN_CENTER_DEV_SUCC"));
    }
};

std::vector<long> StatusPixels(CLumoraDlg* lumora)
{
    const RECT status = lumora->StatusTextRect();
    std::vector<long> pixels;
    for (int y = status.top; y < status.bottom; ++y)
        for (int x = status.left; x < status.right; ++x)
            pixels.push_back(HeadlessBackend::Current()->PixelAt(lumora->GetSafeHwnd(), x, y));
    return pixels;
}

// The wall host's pixels in the rows of the status strip, where the host reaches into it.
std::vector<long> HostPixelsUnderStrip(CLumoraDlg* lumora)
{
    CRect host;
    lumora->WallHost.GetWindowRect(&host);
    lumora->ScreenToClient(&host);
    CRect under;
    const CRect strip = lumora->StatusRect();
    IntersectRect(&under, &host, &strip);
    std::vector<long> pixels;
    for (int y = under.top; y < under.bottom; ++y)
        for (int x = under.left; x < under.right; ++x)
            pixels.push_back(HeadlessBackend::Current()->PixelAt(lumora->GetSafeHwnd(), x, y));
    return pixels;
}

// Lines sent to the server other than the keep-alive.
size_t Requests(const std::vector<std::string>& lines)
{
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line != "config get version"; }));
}

// Keep-alives and silence scaled down from 10 s and 30 s, so that several silences
// pass in seconds.
constexpr DWORD kSilenceLimit = 1500;
constexpr DWORD kKeepAliveInterval = 300;

void UseShortLinkClocks()
{
    NetTimings timings;
    timings.SilenceLimit = kSilenceLimit;
    timings.KeepAliveInterval = kKeepAliveInterval;
    timings.ReconnectPause = 200;
    timings.ConnectSettle = 0;
    timings.ServerSettle = 0;
    CLWNetClient::SetInstanceTimings(timings);
}

// The tick count the link's clocks read once a test takes it over: it moves only
// when the test moves it.
std::atomic<ULONGLONG> g_ticks{0};

void ServeTicksFromTheTest()
{
    // Past the real count, with a margin for a reception recorded meanwhile, so the
    // link's last reception never lies in the future.
    g_ticks = GetTickCount64() + 1000;
    SetTickCountSource([] { return g_ticks.load(); });
}

// What the server answers a keep-alive, as the application log records it.
constexpr char kKeepAliveAnswer[] = "config version: 3.2.1";

// Keep-alives the server received on its links opened after the first `links`.
size_t KeepAlivesAfter(const std::vector<ReceivedLine>& lines, int links)
{
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const ReceivedLine& line) {
        return line.connection > links && line.text == "config get version";
    }));
}

// Bytes that never end a reply block, sent to every link until the object goes.
class GarbageStream {
public:
    explicit GarbageStream(TextPeer& peer)
        : m_thread([this, &peer] {
              while (!m_stop) {
                  peer.SendRaw("\x01garbage\r\n");
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              }
          })
    {
    }
    ~GarbageStream()
    {
        m_stop = true;
        m_thread.join();
    }
    GarbageStream(const GarbageStream&) = delete;
    GarbageStream& operator=(const GarbageStream&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace

TEST_F(LinkStatus, ALostLinkShowsOnTheStatusLineUntilTheClientIsBack)
{
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    const std::wstring connected = Translated(L"NOTIFY_CONN_CENTER_DEV_SUCC");
    const std::vector<long> connectedPixels = StatusPixels(Lumora());
    // The first display is a receiver without a picture: its pane reaches into the
    // status strip.
    ShowFirstDisplay();
    ASSERT_FALSE(Lumora()->MonitorChooser.List.Items.empty());
    ASSERT_EQ(Lumora()->WallHost.Panes.size(), 1u);
    const std::vector<long> paneUnderStrip = HostPixelsUnderStrip(Lumora());
    ASSERT_FALSE(paneUnderStrip.empty());
    ASSERT_NE(std::count(paneUnderStrip.begin(), paneUnderStrip.end(), 0x050E1D),
              static_cast<long>(paneUnderStrip.size()))
        << "the pane shows there";
    const size_t requestsBefore = Requests(ReceivedLines());

    peer->Text().Stop();
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->StatusText != connected; }, 10000));
    EXPECT_EQ(Lumora()->StatusText, Translated(L"DISC_CONN_CENTER_DEV_FAIL"));
    EXPECT_EQ(Lumora()->GetConnectState(), 1) << "the settings still save as while connected";
    PumpUntilIdle();
    EXPECT_NE(StatusPixels(Lumora()), connectedPixels) << "the line is drawn anew";
    EXPECT_EQ(HostPixelsUnderStrip(Lumora()), paneUnderStrip) << "the pane under the strip is left as it was";
    EXPECT_TRUE(HeadlessBackend::Current()->SaveWindowPng(Lumora()->GetSafeHwnd(),
                                                          std::string(CORVANE_SCREENSHOT_DIR) + "/main-window-link-lost.png"));

    ASSERT_TRUE(peer->Text().Start());
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->StatusText == connected; }, 15000));
    PumpUntilIdle();
    EXPECT_EQ(StatusPixels(Lumora()), connectedPixels);
    EXPECT_EQ(HostPixelsUnderStrip(Lumora()), paneUnderStrip);
    ASSERT_TRUE(peer->Text().WaitForOpenLinks(1, 5000));
    EXPECT_EQ(Requests(ReceivedLines()), requestsBefore) << "the reconnection asks for nothing again";
}

TEST_F(LinkStatus, AnIdleLinkAfterAServerRestartStaysUp)
{
    // The link's own keep-alive and silence clocks; the restart's pause kept short.
    NetTimings timings;
    timings.ReconnectPause = 200;
    timings.ConnectSettle = 0;
    timings.ServerSettle = 0;
    CLWNetClient::SetInstanceTimings(timings);
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    const std::wstring connected = Translated(L"NOTIFY_CONN_CENTER_DEV_SUCC");

    TextPeer& server = peer->Text();
    server.Stop();
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->StatusText != connected; }, 10000));
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->StatusText == connected; }, 10000));
    const size_t accepted = server.AcceptTimes().size();
    const int linksBefore = static_cast<int>(accepted) - 1;

    // Nothing is asked on the new link but the keep-alives; answered, they hold it for
    // three silence limits without a drop or a flash of the lost line. The test moves
    // the link's clock one keep-alive interval at a time, each once the answer to the
    // last keep-alive was taken: a late thread never passes for a silent server.
    ServeTicksFromTheTest();
    const size_t spanning = 3 * timings.SilenceLimit / timings.KeepAliveInterval + 1;
    bool flashed = false;
    for (size_t step = 0; step < spanning; ++step) {
        SCOPED_TRACE(step);
        const size_t asked = KeepAlivesAfter(server.Lines(), linksBefore);
        const int answers = LoggedLines(kKeepAliveAnswer);
        g_ticks += timings.KeepAliveInterval + 1;
        ASSERT_TRUE(PumpUntil(
            [&] {
                flashed |= Lumora()->StatusText != connected;
                return KeepAlivesAfter(server.Lines(), linksBefore) > asked && LoggedLines(kKeepAliveAnswer) > answers;
            },
            10000));
    }
    PumpUntilIdle();
    EXPECT_FALSE(flashed);
    EXPECT_EQ(server.AcceptTimes().size(), accepted) << "the link was never remade";
    EXPECT_EQ(Lumora()->StatusText, connected);
}

TEST_F(LinkStatus, AServerThatNoLongerAnswersIsShownAsLostAndReconnected)
{
    UseShortLinkClocks();
    ASSERT_NO_FATAL_FAILURE(StartConnected());
    const std::wstring connected = Translated(L"NOTIFY_CONN_CENTER_DEV_SUCC");
    const std::wstring lost = Translated(L"DISC_CONN_CENTER_DEV_FAIL");
    TextPeer& server = peer->Text();

    // Frozen: the server takes every line and answers none. Garbage: it also sends
    // bytes that never end a reply.
    for (const bool garbage : {false, true}) {
        SCOPED_TRACE(garbage ? "garbage" : "frozen");
        const size_t accepted = server.AcceptTimes().size();
        server.SetMuted(true);
        {
            std::unique_ptr<GarbageStream> stream = garbage ? std::make_unique<GarbageStream>(server) : nullptr;
            EXPECT_TRUE(PumpUntil([&] { return Lumora()->StatusText == lost; }, 15000));
            ASSERT_TRUE(server.WaitForAccepted(accepted + 1, 15000)) << "reconnection starts";
            // The new link asks at once; without an answer it is not back.
            const int links = static_cast<int>(accepted);
            EXPECT_TRUE(PumpUntil([&] { return KeepAlivesAfter(server.Lines(), links) >= 1; }, 10000));
            PumpUntilIdle();
            EXPECT_EQ(Lumora()->StatusText, lost);
        }
        // Answering again, it is shown as connected.
        server.SetMuted(false);
        EXPECT_TRUE(PumpUntil([&] { return Lumora()->StatusText == connected; }, 15000));
    }
}

namespace {

// Lines the text port received, counted by their text.
size_t Received(const std::vector<std::string>& lines, const std::string& text)
{
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), text));
}

class FirstLink : public LinkStatus, public ::testing::WithParamInterface<bool> {};

} // namespace

// A server that takes the start-up's requests and never answers them, or sends only
// bytes that never end a reply, from its first link on: the line keeps saying it
// connects, its silence reads as a lost link, and its first answer, on the link made
// again, as connected.
TEST_P(FirstLink, AServerThatHasNotAnsweredIsNotShownAsConnected)
{
    const bool garbage = GetParam();
    UseShortLinkClocks();
    // The silence clock stands until the test moves it, however long the checks take.
    ServeTicksFromTheTest();
    ASSERT_NO_FATAL_FAILURE(StartPeer(kAddress, zone));
    TextPeer& server = peer->Text();
    server.SetMuted(true);
    const std::unique_ptr<GarbageStream> stream = garbage ? std::make_unique<GarbageStream>(server) : nullptr;
    ASSERT_NO_FATAL_FAILURE(Start());
    InitLumora(0, 0, 1920, 1080, true, host);
    ASSERT_NE(Lumora(), nullptr);
    const std::wstring connecting = Translated(L"NOTIFY_CONN_CENTER_DEV");
    const std::wstring lost = Translated(L"DISC_CONN_CENTER_DEV_FAIL");
    const std::wstring connected = Translated(L"NOTIFY_CONN_CENTER_DEV_SUCC");

    ASSERT_TRUE(PumpUntil(
        [&] { return Lumora()->Connecting == 0 && Received(ReceivedLines(), "config get devicejsonstring") == 1; },
        10000))
        << "the start-up's first request goes out at the connect";
    PumpUntilIdle();
    EXPECT_EQ(Lumora()->StatusText, connecting);
    EXPECT_EQ(Lumora()->GetConnectState(), 0) << "the settings do not save what an empty zone shows";
    if (!garbage) {
        EXPECT_TRUE(HeadlessBackend::Current()->SaveWindowPng(
            Lumora()->GetSafeHwnd(), std::string(CORVANE_SCREENSHOT_DIR) + "/main-window-awaiting-server.png"));
    }

    g_ticks += kSilenceLimit + 1;
    EXPECT_TRUE(PumpUntil([&] { return Lumora()->StatusText == lost; }, 15000)) << "the silence ends the first link";
    // The link made again asks at once, unanswered; the next one is answered.
    ASSERT_TRUE(PumpUntil([&] { return KeepAlivesAfter(server.Lines(), 1) >= 1; }, 15000));
    PumpUntilIdle();
    EXPECT_EQ(Lumora()->StatusText, lost);
    server.SetMuted(false);
    g_ticks += kSilenceLimit + 1;
    EXPECT_TRUE(PumpUntil([&] { return Lumora()->StatusText == connected; }, 15000));
}

INSTANTIATE_TEST_SUITE_P(Server, FirstLink, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "SendingGarbage" : "Silent");
                         });

// A notice the server pushes while the connection's result is still on its way has no
// status to change yet: the result itself then says connected.
TEST_F(LinkStatus, AnAnswerBeforeTheConnectionsResultShowsConnected)
{
    NetTimings timings;
    timings.ConnectSettle = 0;
    // The connection thread posts its result this long after the link is up.
    timings.ServerSettle = 1000;
    CLWNetClient::SetInstanceTimings(timings);
    ASSERT_NO_FATAL_FAILURE(Start());
    InitLumora(0, 0, 1920, 1080, true, host);
    ASSERT_NE(Lumora(), nullptr);
    TextPeer& server = peer->Text();
    ASSERT_TRUE(PumpUntil([&] { return server.OpenLinks() == 1; }, 10000));
    server.SendReply("corvane early notice");
    ASSERT_TRUE(PumpUntil([&] { return LoggedLines("corvane early notice") == 1; }, 10000));
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->Connecting == 0; }, 10000));
    PumpUntilIdle();
    EXPECT_EQ(Lumora()->StatusText, Translated(L"NOTIFY_CONN_CENTER_DEV_SUCC"));
}
