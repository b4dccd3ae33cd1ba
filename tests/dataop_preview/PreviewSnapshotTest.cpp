// A snapshot encoder whose server accepts and never answers: the fetch never holds
// the UI thread, ends within its bound and leaves the offline picture.
#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/PreviewStream.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/TextHelpers.h"
#include "platform/backend/headless/HeadlessBackend.h"

#include "tests/dataop_preview/HeadlessWindows.h"
#include "tests/dataop_preview/LoopbackHttpServer.h"
#include "tests/peer/EncoderServer.h"
#include "tests/platform_support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>

namespace {

using namespace headless_windows;

constexpr char kSilentAddress[] = "127.0.0.171";
constexpr char kEndlessAddress[] = "127.0.0.172";
constexpr char kFaultyAddress[] = "127.0.0.173";
constexpr int kWidth = 320;
constexpr int kHeight = 205;
// The picture area above the name strip that a first window keeps.
constexpr int kPictureHeight = kHeight - kNameStripHeight;
constexpr UINT kPing = WM_USER + 71;
// The whole snapshot fetch gives up within 8 s; a UI thread that answers later is held by it.
constexpr int kFetchBoundMs = 8000;

std::atomic<bool> g_pinged{false};
WNDPROC g_tileProc = nullptr;

LRESULT PingedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kPing)
        g_pinged = true;
    return CallWindowProc(g_tileProc, window, message, wParam, lParam);
}

// Accepts, reads the request and answers nothing until it is released.
class SilentServer {
public:
    SilentServer()
        : m_server(kSilentAddress, [this](int, const std::string&) {
              std::unique_lock<std::mutex> lock(m_lock);
              m_changed.wait(lock, [this] { return m_released; });
          })
    {
    }
    ~SilentServer() { Release(); }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_released = true;
        m_changed.notify_all();
    }
    int Connections() const { return m_server.ConnectionCount(); }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_released = false;
    LoopbackHttpServer m_server; // last: its workers end before the members they wait on
};

class PreviewSnapshot : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/preview-snapshot-XXXXXX";
        dataFolder = mkdtemp(folder);
        CAppLogFile::GetInstance()->SetPath(Utf8ToWide(dataFolder + "/app.log"));
        tile = Create(0, 0, kWidth, kHeight);
        reference = Create(400, 0, kWidth, kHeight);
    }
    void TearDown() override
    {
        preview.reset();
        DestroyWindow(tile);
        DestroyWindow(reference);
        CAppLogFile::GetInstance()->SetPath(L"");
        std::system(("rm -rf " + dataFolder).c_str());
    }
    static void LoadSnapshotEncoder(const std::string& address, const std::string& url = {},
                                    const std::string& name = "TX-Snap")
    {
        const std::string previewUrl = url.empty() ? "http://" + address + "/snapshot.jpg" : url;
        CJsonDataManager::GetInstance()->SetDeviceJson((R"([{"deviceType": "Transmitter", "trueName": ")" + name +
                                                        R"(", "ip": ")" + address + R"(", "previewurl": ")" +
                                                        previewUrl + R"("}])")
                                                           .c_str());
    }
    static void LoadSilentSnapshotEncoder() { LoadSnapshotEncoder(kSilentAddress); }
    PreviewSettings Settings() const
    {
        return PreviewSettings{Utf8ToWide(std::string(CORVANE_SOURCE_DIR) + "/resources/Skin/"),
                               Utf8ToWide(dataFolder + "/"), 3000};
    }

    // Waits until the tile shows what the offline picture looks like in a tile of its size.
    bool TileShowsTheOfflinePicture()
    {
        CPreviewStream drawer(Settings());
        drawer.AttachWindow(reference);
        drawer.DrawStatusImage("tx_offline.png");
        const std::vector<long> offline = Pixels(reference, 0, 0, kWidth, kPictureHeight);
        return WaitFor([&] { return Pixels(tile, 0, 0, kWidth, kPictureHeight) == offline; }, 3 * kFetchBoundMs);
    }

    // How many lines of the application log hold `text`.
    int LogLinesWith(const std::string& text) const
    {
        std::ifstream file(dataFolder + "/app.log");
        int count = 0;
        for (std::string line; std::getline(file, line);)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    std::string dataFolder;
    HWND tile = nullptr;
    HWND reference = nullptr;
    std::unique_ptr<CPreviewStream> preview;
};

TEST_F(PreviewSnapshot, ASilentServerNeitherHoldsTheUiThreadNorHidesTheOfflinePicture)
{
    SilentServer server;
    LoadSilentSnapshotEncoder();
    g_tileProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(tile, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PingedProc)));
    FillBlack(tile);

    // Once the fetch waits on the server, a message is posted to the UI thread.
    std::atomic<bool> answeredInTime{false};
    std::thread helper([&] {
        if (!WaitUntil([&] { return server.Connections() > 0; }, kFetchBoundMs))
            return;
        PostMessage(tile, kPing, 0, 0);
        answeredInTime = WaitUntil([&] { return g_pinged.load(); }, kFetchBoundMs);
        // A UI thread held by the fetch gets free to end the test.
        if (!answeredInTime)
            server.Release();
    });
    preview = std::make_unique<CPreviewStream>(Settings());
    EXPECT_EQ(preview->StartPreview("", "TX-Snap", "Snap", 0, 0, tile), 0);
    EXPECT_TRUE(WaitFor([&] { return g_pinged.load(); }, 3 * kFetchBoundMs));
    helper.join();
    EXPECT_TRUE(answeredInTime);

    EXPECT_TRUE(TileShowsTheOfflinePicture());
    EXPECT_FALSE(preview->IsReceiving());
}

// A stop in the middle of the fetch ends it: no further try follows.
TEST_F(PreviewSnapshot, AStopDuringTheFetchEndsIt)
{
    SilentServer server;
    LoadSilentSnapshotEncoder();
    std::atomic<bool> stopped{false};
    // A start that holds the UI thread until the fetch ends is let go after the bound.
    std::thread helper([&] {
        if (!WaitUntil([&] { return stopped.load(); }, kFetchBoundMs))
            server.Release();
    });
    preview = std::make_unique<CPreviewStream>(Settings());
    EXPECT_EQ(preview->StartPreview("", "TX-Snap", "Snap", 0, 0, tile), 0);
    EXPECT_TRUE(WaitUntil([&] { return server.Connections() > 0; }, kFetchBoundMs));
    EXPECT_EQ(preview->StopPreview(), 0);
    stopped = true;
    helper.join();
    EXPECT_EQ(server.Connections(), 1);
}

// A server that answers a snapshot with a body that never ends fills no more of our
// memory than a snapshot may take: the fetch lets go at its bound, not at its time limit.
TEST_F(PreviewSnapshot, AnEndlessPictureIsCutAtTheSnapshotsBound)
{
    constexpr size_t kChunk = 64 * 1024;
    std::atomic<size_t> sent{0};
    LoopbackHttpServer server(kEndlessAddress, [&](int fd, const std::string&) {
        LoopbackHttpServer::SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\n\r\n");
        const std::string chunk(kChunk, '\xff');
        for (;;) {
            const ssize_t written = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
            if (written <= 0)
                return;
            sent += static_cast<size_t>(written);
        }
    });
    LoadSnapshotEncoder(kEndlessAddress);
    preview = std::make_unique<CPreviewStream>(Settings());
    EXPECT_EQ(preview->StartPreview("", "TX-Snap", "Snap", 0, 0, tile), 0);
    // Every try of the fetch has let go once the offline picture shows.
    EXPECT_TRUE(TileShowsTheOfflinePicture());
    EXPECT_FALSE(preview->IsReceiving());
    // Each connection's reply is cut at 8 MiB; what the kernel buffers on loopback comes on top.
    const int connections = server.ConnectionCount();
    EXPECT_GE(connections, 1);
    EXPECT_LT(sent.load(), static_cast<size_t>(connections) * (8u << 20) + (32u << 20));
}

// A camera whose snapshot the JPEG library warns about (the first half of a picture)
// or cannot read at all: no box opens at any fetch, the tile shows its offline
// picture each time, and the log has one line for that encoder and fault.
TEST_F(PreviewSnapshot, AFaultySnapshotShowsTheOfflinePictureAndIsLoggedOnceWithoutABox)
{
    HeadlessBackend* backend = HeadlessBackend::Current();
    ASSERT_NE(backend, nullptr);
    const size_t boxes = backend->MessageBoxes().size();
    EncoderOptions options;
    options.address = kFaultyAddress;
    options.frameCount = 1;
    EncoderServer encoder(options);
    const struct {
        const char* path;
        const char* encoder;
        const char* line;
    } cases[] = {
        {EncoderServer::kHalfSnapshotPath, "TX-Half",
         "Refused the snapshot of encoder TX-Half: the JPEG library warns \"Premature end of JPEG file\""},
        {EncoderServer::kNoPictureSnapshotPath, "TX-None",
         "Refused the snapshot of encoder TX-None: the JPEG library cannot read it: \"Not a JPEG file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        LoadSnapshotEncoder(kFaultyAddress, encoder.SnapshotUrl(c.path), c.encoder);
        for (int fetch = 0; fetch < 3; ++fetch) {
            SCOPED_TRACE(fetch);
            const int requests = encoder.SnapshotRequests();
            FillBlack(tile);
            preview = std::make_unique<CPreviewStream>(Settings());
            ASSERT_EQ(preview->StartPreview("", c.encoder, "Snap", 0, 0, tile), 0);
            EXPECT_TRUE(TileShowsTheOfflinePicture());
            EXPECT_GT(encoder.SnapshotRequests(), requests) << "fetched anew";
            EXPECT_FALSE(preview->IsReceiving());
            preview.reset();
        }
        EXPECT_EQ(LogLinesWith(c.line), 1);
    }
    PumpUntilIdle();
    EXPECT_EQ(backend->MessageBoxes().size(), boxes);
}

// The captioned picture cannot be written (a folder stands at its name, and the write
// fails as a cut one on a full disk does): the snapshot is refused, never queued, the
// tile shows its offline picture and the log says why in one line.
TEST_F(PreviewSnapshot, ASnapshotWhosePictureCannotBeWrittenIsRefused)
{
    EncoderOptions options;
    options.address = kFaultyAddress;
    options.frameCount = 1;
    EncoderServer encoder(options);
    LoadSnapshotEncoder(kFaultyAddress, encoder.SnapshotUrl(), "TX-Full");
    ASSERT_EQ(::mkdir((dataFolder + "/previewChange.jpg").c_str(), 0700), 0);
    FillBlack(tile);
    preview = std::make_unique<CPreviewStream>(Settings());
    ASSERT_EQ(preview->StartPreview("", "TX-Full", "Snap", 0, 0, tile), 0);
    EXPECT_TRUE(TileShowsTheOfflinePicture());
    EXPECT_FALSE(preview->IsReceiving());
    EXPECT_EQ(LogLinesWith("A preview snapshot was refused"), 1);
    EXPECT_EQ(LogLinesWith("previewChange.jpg could not be written whole"), 1);
}

} // namespace
