// Encoders coming online or going offline: the tile's preview restarts after the
// encoder's own detail reply, early or late, and never for another's; a routing
// change of another console refreshes the strip's previews.
#include "tests/walls_tiles/ConsoleTiles.h"

#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/vantry/LumoraExports.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/UiClock.h"

#include "tests/platform_support/TraceLog.h"
#include "tests/platform_support/WaitUntil.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace tiles_test {
namespace {

// What a device-information thread traces when its wait ends, and what the window
// traces when it has handed a detail to the waits.
constexpr char kWaitReleased[] = "recv device info ok!";
constexpr char kWaitTimedOut[] = "recv device info timeout!";
constexpr char kDetailHandled[] = "recv get device detail response";

class OnlineEncoder : public ConsoleTiles {
protected:
    // Enc3 comes online at the encoder's address; the detail reply is sent by the test.
    void Notify(const std::string& name, bool online)
    {
        peer->Text().SendReply("notify endpoint " + std::string(online ? "+ " : "- ") + name);
    }
    void SendDetail(const std::string& name, const std::string& address)
    {
        peer->Text().SendReply("devices json info:\r\n{\"devices\": [{\"name\": \"" + name + "\", \"ip4addr\": \"" +
                               address + "\"}]}");
    }
    bool Requested(const std::string& name)
    {
        return PumpUntil([&] { return !LinesStartingWith("config get device info " + name).empty(); }, 5000);
    }
    // The window has handled every line the server sent so far: a notice for Enc3
    // (offline, and looked at by no case that uses this) goes the same way behind
    // them, and its request leaves once the window has handled it.
    bool ServerLinesHandled()
    {
        const size_t asked = LinesStartingWith("config get device info Enc3").size();
        Notify("Enc3", true);
        return PumpUntil([&] { return LinesStartingWith("config get device info Enc3").size() > asked; }, 10000);
    }
    // Waits until `count` device-information waits have ended, released or timed out.
    static bool WaitsEnded(const TraceLog& traces, size_t count)
    {
        const bool ended = PumpUntil(
            [&] { return traces.Count(kWaitReleased) + traces.Count(kWaitTimedOut) >= count; }, 20000);
        PumpUntilIdle();
        return ended;
    }
};

TEST_F(OnlineEncoder, AnOnlineNoticeRestartsThePreviewAfterTheEncodersOwnDetail)
{
    StartConsole();
    CWndStatic* tile = StripTile("Enc3");
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(tile->PreviewStarted, 0);
    TraceLog traces;
    Notify("Enc3", true);
    ASSERT_TRUE(Requested("Enc3"));
    EXPECT_EQ(tile->Online, 1);
    SendDetail("Enc2", kEncoderAddress);
    // Another encoder's detail releases nothing: the wait runs out instead. Only the
    // end of its real time-out shows that no release came.
    ASSERT_TRUE(WaitsEnded(traces, 1));
    EXPECT_EQ(traces.Count(kWaitReleased), 0u);
    EXPECT_EQ(tile->PreviewStarted, 0);
    // The encoder's own detail releases the wait of its next notice.
    peer->Text().ClearRecord();
    Notify("Enc3", true);
    ASSERT_TRUE(Requested("Enc3"));
    SendDetail("Enc3", kEncoderAddress);
    ASSERT_TRUE(PumpUntil([&] { return tile->PreviewStarted == 1; }, 5000));
    EXPECT_TRUE(PumpUntil([&] { return tile->Preview.IsReceiving(); }, 10000)) << "from the detail's new address";
}

// Every online notice restarts a playing tile: the restart keeps its one renderer,
// so the picture stays above the name and paging away still stops the preview.
TEST_F(OnlineEncoder, OnlineNoticesForAPlayingTileKeepOneRendererAndPagingAwayStopsIt)
{
    StartConsole();
    CWndStatic* tile = StripTile("Enc1");
    ASSERT_NE(tile, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return tile->Preview.IsReceiving(); }, 10000));
    for (int notice = 0; notice < 2; ++notice) {
        SCOPED_TRACE(notice);
        peer->Text().ClearRecord();
        const int connections = encoder->StreamConnections();
        Notify("Enc1", true);
        ASSERT_TRUE(Requested("Enc1"));
        SendDetail("Enc1", kEncoderAddress);
        ASSERT_TRUE(PumpUntil([&] { return encoder->StreamConnections() > connections; }, 10000)) << "restarted";
        EXPECT_EQ(tile->PreviewStarted, 1);
    }
    EXPECT_EQ(tile->Preview.GetRendererCount(), 1);
    const HWND window = tile->GetSafeHwnd();
    const long drawn = tile->Preview.GetDrawnPictures();
    ASSERT_TRUE(PumpUntil([&] { return tile->Preview.GetDrawnPictures() >= drawn + 3; }, 10000));
    EXPECT_NE(Pixel(window, 5, 100), 0x050E1D) << "the picture";
    EXPECT_EQ(Pixel(window, 5, 140), 0x050E1D) << "the name strip's ground";
    SaveScreenshot(window, "tile-after-online-notices.png");

    Lumora()->SendMessage(UM_TXLIST_PAGED_RIGHT, 0, 0);
    EXPECT_EQ(tile->Visible, 0);
    EXPECT_EQ(tile->PreviewStarted, 0) << "a paged-away tile stops";
    EXPECT_EQ(tile->Preview.GetRendererCount(), 0);
    EXPECT_FALSE(tile->Preview.IsReceiving());
}

TEST_F(OnlineEncoder, ADetailThatComesBeforeTheWaitStillCounts)
{
    StartConsole();
    CWndStatic* tile = StripTile("Enc3");
    // The server answers the request at once, before the thread can have started waiting.
    PeerRule rule;
    rule.command = "config get device info ";
    rule.prefix = true;
    rule.replies.push_back({"devices json info:\r\n{\"devices\": [{\"name\": \"Enc3\", \"ip4addr\": \"127.0.0.160\"}]}"});
    peer->Text().AddRule(rule);
    Notify("Enc3", true);
    EXPECT_TRUE(PumpUntil([&] { return tile->PreviewStarted == 1; }, 5000));
}

TEST_F(OnlineEncoder, WithoutADetailTheTileKeepsItsPreviewAsItWas)
{
    StartConsole();
    CWndStatic* tile = StripTile("Enc3");
    UiClock::Instance().SetManual(false, false);
    TraceLog traces;
    Notify("Enc3", true);
    ASSERT_TRUE(Requested("Enc3"));
    // The wait's time-out is a real one, on the thread's event.
    ASSERT_TRUE(WaitsEnded(traces, 1));
    EXPECT_EQ(traces.Count(kWaitTimedOut), 1u);
    EXPECT_EQ(tile->Online, 1);
    EXPECT_EQ(tile->PreviewStarted, 0);
    SendDetail("Enc3", kEncoderAddress);
    // No wait is left to release once the window has handed the detail on.
    ASSERT_TRUE(PumpUntil([&] { return traces.Count(kDetailHandled) == 1; }, 10000));
    PumpUntilIdle();
    EXPECT_EQ(tile->PreviewStarted, 0) << "too late";
}

TEST_F(OnlineEncoder, AnOfflineNoticeStopsThePreviewAndAnUnknownEncoderTouchesNothing)
{
    StartConsole();
    CWndStatic* tile = StripTile("Enc1");
    ASSERT_TRUE(PumpUntil([&] { return tile->Preview.IsReceiving(); }, 10000));
    Notify("Enc1", false);
    ASSERT_TRUE(PumpUntil([&] { return tile->PreviewStarted == 0; }, 5000));
    EXPECT_EQ(tile->Online, 0);
    EXPECT_FALSE(tile->Preview.IsReceiving());

    Notify("EncFar", true);
    Notify("Nobody", true);
    ASSERT_TRUE(ServerLinesHandled());
    EXPECT_EQ(LinesStartingWith("config get device info"), std::vector<std::string>{"config get device info Enc3"})
        << "no tile, no request";
}

// A camera whose snapshot is the first half of a picture, and the server's offline
// notice for it. Had the picture's fault opened a box on the snapshot's thread, the
// notice would come while the box waits for a person, and the stop would join that
// thread from inside the box for good.
TEST_F(OnlineEncoder, AnOfflineNoticeForACameraWithACutSnapshotStopsItAndTheConsoleAnswers)
{
    for (PeerRule& rule : zone.rules) {
        if (rule.command != "config get devicejsonstring")
            continue;
        std::string& devices = rule.replies.front().text;
        const std::string enc1 = R"("sequence": 1, "previewurl": "")";
        ASSERT_NE(devices.find(enc1), std::string::npos);
        devices.replace(devices.find(enc1), enc1.size(),
                        R"("sequence": 1, "previewurl": ")" + encoder->SnapshotUrl(EncoderServer::kHalfSnapshotPath) +
                            R"(", "nameoverlap": true)");
    }
    HeadlessBackend* backend = HeadlessBackend::Current();
    ASSERT_NE(backend, nullptr);
    const size_t boxes = backend->MessageBoxes().size();
    CWndStatic* tile = nullptr;
    backend->SetMessageBoxScript([&](const HeadlessBackend::MessageBoxRecord&) {
        Notify("Enc1", false);
        PumpUntil([&] { return tile != nullptr && tile->PreviewStarted == 0; }, 20000);
        return IDOK;
    });
    // A UI thread that never answers again cannot be freed: the case ends the program.
    std::atomic<bool> ended{false};
    std::thread watchdog([&] {
        if (!WaitUntil([&] { return ended.load(); }, 90000)) {
            std::fprintf(stderr, "The UI thread no longer answers.\n");
            std::_Exit(1);
        }
    });
    const std::string line = "Refused the snapshot of encoder Enc1: the JPEG library warns";
    const auto logged = [&] { return LoggedLines(line); };

    StartConsole();
    tile = StripTile("Enc1");
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return logged() == 1; }, 20000));
    // The online notice fetches the snapshot again: the same fault is not logged again.
    const int requests = encoder->SnapshotRequests();
    Notify("Enc1", true);
    ASSERT_TRUE(Requested("Enc1"));
    SendDetail("Enc1", kEncoderAddress);
    EXPECT_TRUE(PumpUntil([&] { return encoder->SnapshotRequests() >= requests + 2; }, 20000));
    // A refusal of a fault already logged leaves no sign by design: the fetch gets the
    // time it takes before the stop, which would otherwise cut it short.
    PumpUntil([] { return false; }, 500);

    Notify("Enc1", false);
    EXPECT_TRUE(PumpUntil([&] { return tile->PreviewStarted == 0; }, 20000)) << "the stop returned";
    std::atomic<bool> answered{false};
    std::thread asker([&] {
        ::SendMessage(Lumora()->GetSafeHwnd(), WM_NULL, 0, 0);
        answered = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return answered.load(); }, 20000)) << "the UI thread answers";
    asker.join();
    ended = true;
    watchdog.join();
    backend->SetMessageBoxScript(nullptr);
    EXPECT_EQ(backend->MessageBoxes().size(), boxes) << "no box";
    EXPECT_EQ(logged(), 1) << "one line for the encoder and its fault";
    EXPECT_FALSE(tile->Preview.IsReceiving());
}

TEST_F(OnlineEncoder, NoticesWhileTheStripIsRebuiltAndTheWindowGoesLeaveNothingBehind)
{
    StartConsole();
    for (int round = 0; round < 5; ++round) {
        Notify("Enc3", true);
        Notify("Enc5", true);
        ASSERT_TRUE(Requested("Enc5"));
        SendDetail("Enc3", kEncoderAddress);
        Lumora()->ClearViews();
        Lumora()->SendMessage(UM_SETTINGS_CHANGED, 0, 1);
        peer->Text().ClearRecord();
    }
    Notify("Enc3", true);
    ASSERT_TRUE(Requested("Enc3"));
    // The window goes while a thread waits for its detail, which the client then takes.
    UninitLumora();
    const int details = LoggedLines("recv devices json info!");
    SendDetail("Enc3", kEncoderAddress);
    EXPECT_TRUE(PumpUntil([&] { return LoggedLines("recv devices json info!") > details; }, 10000));
}

TEST_F(OnlineEncoder, AnotherConsolesRoutingStopsThePreviewsOffThePageWhenSyncIsOn)
{
    StartConsole();
    CLumoraDlg& main = *Lumora();
    CWndStatic* hidden = StripTile("Enc2");
    CWndStatic* shown = StripTile("Enc1");
    ASSERT_TRUE(PumpUntil([&] { return hidden->Preview.IsReceiving(); }, 10000));
    const struct {
        const char* name;
        int sync;
        int capture;
        bool foreign;
        bool stops;
    } cases[] = {
        {"own reply", 1, 0, false, false},
        {"sync off", 0, 0, true, false},
        {"a capture takes the reply", 1, 1, true, false},
        {"another console's switch", 1, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSettingsDocument::GetInstance()->UpdateValues([&](SettingsValues& values) { values.sync = c.sync; });
        main.PresetRequestPending = c.capture;
        theApp.LayoutActionReady = 0;
        hidden->Visible = 0;
        hidden->PreviewStarted = 1;
        if (c.foreign)
            peer->Text().SendReply("matrix set Enc2 R1");
        else
            main.SendMessage(UM_MATRIX_SET_REPLY, 0, 0);
        ASSERT_TRUE(ServerLinesHandled());
        EXPECT_EQ(hidden->PreviewStarted, c.stops ? 0 : 1);
        EXPECT_EQ(shown->PreviewStarted, 1) << "the visible page plays on";
        EXPECT_EQ(theApp.LayoutActionReady, c.stops ? 1 : 0);
        EXPECT_EQ(main.PresetRequestPending, 0);
        EXPECT_FALSE(shown->Preview.IsPaused());
    }
}

} // namespace
} // namespace tiles_test
