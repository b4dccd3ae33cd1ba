// Live previews from the test encoder into headless windows: the drawn pixels, the
// second window, pause, stop, the status pictures and damaged streams.
#include "lumora/dataop/FfmpegDecoder.h"
#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/PreviewStream.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/TextHelpers.h"
#include "platform/base/Time.h"
#include "platform/gdi/Gdiplus.h"

#include "platform/ui/UiClock.h"
#include "tests/dataop_preview/HeadlessWindows.h"
#include "tests/peer/EncoderServer.h"
#include "tests/platform_support/ManualTickCount.h"
#include "tests/platform_support/TickCountReaders.h"
#include "tests/platform_support/WaitUntil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using namespace headless_windows;

constexpr char kEncoderAddress[] = "127.0.0.66";
// The status pictures are 320 x 180: pictures of that size land unstretched.
constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kStrip = 25;

std::wstring SkinFolder()
{
    return Utf8ToWide(std::string(CORVANE_SOURCE_DIR) + "/resources/Skin/");
}

// What the preview must draw for one JPEG: FFmpeg's planes through the conversion.
std::vector<long> ExpectedPixels(const std::string& jpeg)
{
    FfmpegDecoder decoder;
    EXPECT_TRUE(decoder.Open());
    DecodedPicture picture;
    EXPECT_TRUE(decoder.Decode(reinterpret_cast<const uint8_t*>(jpeg.data()), static_cast<int>(jpeg.size()), picture));
    std::vector<uint8_t> bgrx(static_cast<size_t>(picture.Width * picture.Height * 4));
    ConvertYV12ToRgb32(picture.Y, picture.YStride, picture.U, picture.V, picture.UVStride, bgrx.data(), picture.Width,
                       picture.Height, picture.Width * 4, picture.ChromaShiftX, picture.ChromaShiftY);
    return ToRgb(bgrx, picture.Width, picture.Height);
}

std::vector<long> SkinPixels(const char* name)
{
    Gdiplus::Bitmap picture((SkinFolder() + Utf8ToWide(name)).c_str());
    cairo_surface_t* surface = picture.Pixels();
    std::vector<long> pixels;
    const uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x)
            pixels.push_back(*reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF);
    return pixels;
}

class PreviewStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/preview-test-XXXXXX";
        dataFolder = mkdtemp(folder);
        CAppLogFile::GetInstance()->SetPath(Utf8ToWide(dataFolder + "/app.log"));
        tile = Create(0, 0, kWidth, kHeight + kStrip);
        wall = Create(400, 0, kWidth, kHeight);
    }
    void TearDown() override
    {
        preview.reset();
        DestroyWindow(tile);
        DestroyWindow(wall);
        if (strip != nullptr)
            DestroyWindow(strip);
        CAppLogFile::GetInstance()->SetPath(L"");
        std::system(("rm -rf " + dataFolder).c_str());
    }

    void StartEncoder(ChromaSubsampling subsampling, int framesPerSecond = 25, const char* address = kEncoderAddress)
    {
        EncoderOptions options;
        options.address = address;
        options.width = kWidth;
        options.height = kHeight;
        options.subsampling = subsampling;
        options.frameCount = 1;
        options.framesPerSecond = framesPerSecond;
        encoder = std::make_unique<EncoderServer>(options);
    }
    void LoadDevice(const std::string& extra = "", const char* address = kEncoderAddress)
    {
        CJsonDataManager::GetInstance()->SetDeviceJson(
            (std::string(R"([{"deviceType": "Transmitter", "trueName": "TX-Live", "ip": ")") + address +
             "\"" + extra + "}]")
                .c_str());
    }
    void MakePreview(int timeOutMs = 3000)
    {
        preview = std::make_unique<CPreviewStream>(
            PreviewSettings{SkinFolder(), Utf8ToWide(dataFolder + "/"), timeOutMs});
    }
    int Start()
    {
        const std::string url = std::string("http://") + kEncoderAddress + "/stream";
        return preview->StartPreview(url.c_str(), "TX-Live", "Live", 0, 0, tile);
    }
    bool Shows(HWND window, const std::vector<long>& expected, int milliseconds = 20000)
    {
        return WaitFor([&] { return Pixels(window, 0, 0, kWidth, kHeight) == expected; }, milliseconds);
    }
    // Stops the preview on another thread; false when the stop has not returned
    // within the bound, and then the stop and the preview are left behind.
    bool StopReturns()
    {
        const auto stopped = std::make_shared<std::atomic<bool>>(false);
        std::thread stopper([stream = preview.get(), stopped] {
            stream->StopPreview();
            *stopped = true;
        });
        if (!WaitUntil([&] { return stopped->load(); }, 20000)) {
            stopper.detach();
            (void)preview.release();
            return false;
        }
        stopper.join();
        return true;
    }
    // An encoder of its own address whose stream connections behave as `habit` says.
    void StartClosingEncoder(const char* address, StreamHabit habit)
    {
        StartEncoder(ChromaSubsampling::k420, 25, address);
        encoder->SetStreamHabit(habit);
        LoadDevice("", address);
    }
    int StartFrom(const char* address)
    {
        return preview->StartPreview((std::string("http://") + address + "/stream").c_str(), "TX-Live", "Live", 0, 0,
                                     tile);
    }
    // The ways the one window of a preview stops showing and shows again: hidden, its
    // top-level window minimised, or moved out of its parent's client area as a paged
    // tile is (the tile `paged`, a child of `strip`).
    struct Concealment {
        const char* name;
        HWND window;
        std::function<void()> hide;
        std::function<void()> show;
    };
    std::vector<Concealment> Concealments()
    {
        strip = Create(0, 300, kWidth, kHeight + kStrip);
        HWND paged = Create(0, 0, kWidth, kHeight + kStrip, strip);
        return {
            {"hidden", tile, [this] { ShowWindow(tile, SW_HIDE); }, [this] { ShowWindow(tile, SW_SHOW); }},
            {"minimised", tile, [this] { ShowWindow(tile, SW_MINIMIZE); }, [this] { ShowWindow(tile, SW_SHOWNORMAL); }},
            {"paged out of its strip", paged,
             [paged] { MoveWindow(paged, kWidth + 30, 0, kWidth, kHeight + kStrip, TRUE); },
             [paged] { MoveWindow(paged, 0, 0, kWidth, kHeight + kStrip, TRUE); }},
        };
    }
    // A new preview of the encoder into the window, once it shows `expected` there.
    void StartShowing(HWND window, const std::vector<long>& expected)
    {
        MakePreview();
        const std::string url = std::string("http://") + kEncoderAddress + "/stream";
        ASSERT_EQ(preview->StartPreview(url.c_str(), "TX-Live", "Live", 0, 0, window), 0);
        ASSERT_TRUE(Shows(window, expected));
    }
    std::string LogText()
    {
        std::ifstream file(dataFolder + "/app.log");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::string dataFolder;
    HWND tile = nullptr;
    HWND wall = nullptr;
    HWND strip = nullptr;
    std::unique_ptr<EncoderServer> encoder;
    std::unique_ptr<CPreviewStream> preview;
};

class PreviewPixelsTest : public PreviewStreamTest, public ::testing::WithParamInterface<ChromaSubsampling> {};

TEST_P(PreviewPixelsTest, DecodedPicturesAppearInEveryAttachedWindow)
{
    StartEncoder(GetParam());
    LoadDevice();
    MakePreview();
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(preview->AttachWindow(wall), 0);
    EXPECT_EQ(preview->GetRendererCount(), 2);
    const std::vector<long> expected = ExpectedPixels(encoder->Frames().Frame(0));
    EXPECT_TRUE(Shows(tile, expected)) << "the tile loses its name strip";
    EXPECT_TRUE(Shows(wall, expected));
    EXPECT_TRUE(preview->IsReceiving());
    EXPECT_EQ(preview->GetFrameWidth(), kWidth);
    EXPECT_EQ(preview->GetFrameHeight(), kHeight);
}

INSTANTIATE_TEST_SUITE_P(Subsampling, PreviewPixelsTest,
                         ::testing::Values(ChromaSubsampling::k420, ChromaSubsampling::k422),
                         [](const ::testing::TestParamInfo<ChromaSubsampling>& info) {
                             return std::string(info.param == ChromaSubsampling::k420 ? "Yuv420" : "Yuv422");
                         });

TEST_F(PreviewStreamTest, PauseStopsDrawingAndStopShowsTheOfflinePicture)
{
    StartEncoder(ChromaSubsampling::k420);
    LoadDevice();
    MakePreview();
    ASSERT_EQ(Start(), 0);
    const std::vector<long> expected = ExpectedPixels(encoder->Frames().Frame(0));
    ASSERT_TRUE(Shows(tile, expected));

    // Time counted in the encoder's pictures: each one the preview would have drawn.
    const auto encoderSends = [&](long pictures) {
        const long from = encoder->PartsSent();
        return WaitFor([&] { return encoder->PartsSent() >= from + pictures; }, 20000);
    };
    preview->SetPaused(true);
    // A picture decoded just before the pause may still be on its way to the
    // window: wait until the count of drawn pictures stands still.
    for (long drawn = -1, round = 0; drawn != preview->GetDrawnPictures(); ++round) {
        ASSERT_LT(round, 20) << "a paused preview goes on drawing";
        drawn = preview->GetDrawnPictures();
        ASSERT_TRUE(encoderSends(3));
    }
    FillBlack(tile);
    const long drawn = preview->GetDrawnPictures();
    ASSERT_TRUE(encoderSends(5));
    EXPECT_EQ(Pixel(tile, 10, 10), 0) << "a paused preview draws nothing";
    EXPECT_EQ(preview->GetDrawnPictures(), drawn);
    preview->SetPaused(false);
    EXPECT_TRUE(Shows(tile, expected));

    ASSERT_EQ(preview->AttachWindow(wall), 0);
    ASSERT_TRUE(Shows(wall, expected));
    EXPECT_EQ(preview->StopPreview(), 0);
    EXPECT_EQ(preview->GetRendererCount(), 0);
    PumpUntilIdle();
    const std::vector<long> offline = SkinPixels("tx_offline.png");
    EXPECT_TRUE(Pixels(tile, 0, 0, kWidth, kHeight) == offline);
    EXPECT_TRUE(Pixels(wall, 0, 0, kWidth, kHeight) == offline);
    const std::string log = LogText();
    EXPECT_NE(log.find("A Download thread exit!"), std::string::npos);
    EXPECT_NE(log.find("A Play thread has exit!"), std::string::npos);
}

TEST_F(PreviewStreamTest, StatusPicturesLeaveNoGdiObjectsBehind)
{
    MakePreview();
    ASSERT_EQ(preview->AttachWindow(tile), 0);
    ASSERT_EQ(preview->AttachWindow(wall), 0);
    preview->DrawStatusImage("tx_offline.png");
    const DWORD before = GetGuiResources(nullptr, GR_GDIOBJECTS);
    for (int i = 0; i < 1000; ++i)
        preview->DrawStatusImage(i % 2 ? "tx_offline.png" : "tx_online.png");
    EXPECT_EQ(GetGuiResources(nullptr, GR_GDIOBJECTS), before);
    PumpUntilIdle();
    EXPECT_TRUE(Pixels(wall, 0, 0, kWidth, kHeight) == SkinPixels("tx_offline.png"));
}

TEST_F(PreviewStreamTest, DetachingTheTileMakesTheNextWindowTheShorterFirstOne)
{
    StartEncoder(ChromaSubsampling::k420);
    LoadDevice();
    MakePreview();
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(preview->AttachWindow(wall), 0);
    ASSERT_EQ(preview->DetachWindow(tile), 0);
    ASSERT_EQ(preview->DetachWindow(tile), 0) << "a window not attached is ignored";
    EXPECT_EQ(preview->GetRendererCount(), 1);
    FillBlack(tile);
    FillBlack(wall);
    ASSERT_TRUE(WaitFor([&] { return Pixel(wall, 10, 10) != 0; }, 20000));
    EXPECT_EQ(Pixel(wall, 10, kHeight - kStrip + 5), 0) << "the name strip stays free";
    // Every attached window gets each picture: after two more, the tile would have one.
    const long drawn = preview->GetDrawnPictures();
    ASSERT_TRUE(WaitFor([&] { return preview->GetDrawnPictures() >= drawn + 2; }, 20000));
    PumpUntilIdle();
    EXPECT_EQ(Pixel(tile, 10, 10), 0);
}

// However windows come and go around the starts, the tile's picture ends above its
// name strip, each window has one renderer and a wall window keeps its full height.
TEST_F(PreviewStreamTest, TheTilesNameStripStaysFreeWhateverTheAttachOrder)
{
    StartEncoder(ChromaSubsampling::k420);
    LoadDevice();
    const struct {
        const char* name;
        std::function<void(CPreviewStream&)> arrange;
        bool wallFirst;
    } cases[] = {
        {"a second start of the playing preview",
         [&](CPreviewStream& stream) {
             ASSERT_EQ(Start(), 0);
             stream.AttachWindow(wall);
             ASSERT_EQ(Start(), 0);
         },
         false},
        {"a wall window attached to the stopped preview",
         [&](CPreviewStream& stream) {
             ASSERT_EQ(Start(), 0);
             stream.StopPreview();
             stream.AttachWindow(wall);
             ASSERT_EQ(Start(), 0);
         },
         false},
        {"the tile attached again behind a wall window",
         [&](CPreviewStream& stream) {
             ASSERT_EQ(Start(), 0);
             stream.AttachWindow(wall);
             stream.DetachWindow(tile);
             stream.AttachWindow(tile);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakePreview();
        c.arrange(*preview);
        EXPECT_EQ(preview->GetRendererCount(), 2) << "one renderer for each window";
        FillBlack(tile);
        FillBlack(wall);
        const long drawn = preview->GetDrawnPictures();
        ASSERT_TRUE(WaitFor([&] { return preview->GetDrawnPictures() >= drawn + 3; }, 20000));
        EXPECT_NE(Pixel(tile, 10, kHeight - 5), 0) << "the tile's picture";
        EXPECT_EQ(Pixel(tile, 10, kHeight + 5), 0) << "the tile's name strip";
        if (!c.wallFirst) {
            EXPECT_NE(Pixel(wall, 10, kHeight - 5), 0) << "the wall window's full height";
        }
        preview.reset();
    }
}

// Pictures nobody would see are dropped before the decoder: the window hidden, its
// top-level window minimised, or moved out of its parent's client area as a paged
// tile is. The first picture after the window shows again is drawn.
TEST_F(PreviewStreamTest, PicturesOfAPreviewWhoseWindowsAllHideAreNotDecodedUntilOneShows)
{
    StartEncoder(ChromaSubsampling::k420);
    LoadDevice();
    const std::vector<long> expected = ExpectedPixels(encoder->Frames().Frame(0));
    const auto partsLater = [&](long count) {
        const long sent = encoder->PartsSent();
        return WaitFor([&] { return encoder->PartsSent() >= sent + count; }, 20000);
    };
    for (const Concealment& c : Concealments()) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartShowing(c.window, expected));
        c.hide();
        // A picture that was past the look at the windows when they went may still be decoded.
        ASSERT_TRUE(partsLater(3));
        const long decoded = preview->GetDecodedPictures();
        ASSERT_TRUE(partsLater(10));
        EXPECT_EQ(preview->GetDecodedPictures(), decoded) << "nothing decoded while no window shows";
        EXPECT_TRUE(preview->IsReceiving());
        c.show();
        FillBlack(c.window);
        EXPECT_TRUE(Shows(c.window, expected)) << "drawn again";
        preview.reset();
    }
}

// Once a window of a hidden preview shows again, the next picture to arrive is
// drawn: within one picture interval of the encoder. Pictures come over a real
// socket at the encoder's pace and the play thread waits for them, so no manual
// clock governs them; the bound is counted in the encoder's pictures instead. The
// picture sent next after the show must be drawn before the one after it is sent,
// which leaves a whole interval for its decode and draw on a loaded machine.
TEST_F(PreviewStreamTest, AHiddenPreviewDrawsTheNextPictureOnceAWindowShowsAgain)
{
    // A picture every 500 ms.
    StartEncoder(ChromaSubsampling::k420, 2);
    LoadDevice();
    const std::vector<long> expected = ExpectedPixels(encoder->Frames().Frame(0));
    for (const Concealment& c : Concealments()) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartShowing(c.window, expected));
        c.hide();
        // A picture that was past the look at the windows when they went may still be drawn.
        const long hiddenAt = encoder->PartsSent();
        ASSERT_TRUE(WaitFor([&] { return encoder->PartsSent() >= hiddenAt + 2; }, 20000));
        const long drawn = preview->GetDrawnPictures();
        const long shownAt = encoder->PartsSent();
        c.show();
        ASSERT_TRUE(WaitFor([&] { return preview->GetDrawnPictures() > drawn; }, 20000)) << "nothing drawn";
        EXPECT_LE(encoder->PartsSent(), shownAt + 2) << "drawn only after the encoder had sent "
                                                     << encoder->PartsSent() - shownAt << " pictures";
        preview.reset();
    }
}

TEST_F(PreviewStreamTest, OversizedAndCutPartsAreDroppedAndPicturesGoOn)
{
    StartEncoder(ChromaSubsampling::k420);
    LoadDevice();
    MakePreview();
    ASSERT_EQ(Start(), 0);
    const std::vector<long> expected = ExpectedPixels(encoder->Frames().Frame(0));
    ASSERT_TRUE(Shows(tile, expected));

    encoder->SendOversizedPart(0x30000 + 100);
    ASSERT_TRUE(WaitFor([&] { return LogText().find("drop thread mjpeg len = 196708") != std::string::npos; }, 20000));
    encoder->CutNextPart();
    ASSERT_TRUE(WaitFor([&] { return encoder->StreamConnections() >= 2; }, 20000)) << "the preview reconnects";
    FillBlack(tile);
    EXPECT_TRUE(Shows(tile, expected));
}

TEST_F(PreviewStreamTest, AnEncoderGoneForThreeSecondsRestartsTheDownload)
{
    StartEncoder(ChromaSubsampling::k420);
    LoadDevice();
    MakePreview(500);
    ASSERT_EQ(Start(), 0);
    const std::vector<long> expected = ExpectedPixels(encoder->Frames().Frame(0));
    ASSERT_TRUE(Shows(tile, expected));
    encoder.reset();
    EXPECT_TRUE(WaitFor([&] { return LogText().find("A Download thread has restart!") != std::string::npos; }, 8000));
    StartEncoder(ChromaSubsampling::k420);
    FillBlack(tile);
    EXPECT_TRUE(Shows(tile, expected, 8000));
}

// The encoder goes: the download thread's reconnection fails and it pauses, here for
// ten minutes, so a stop that returns at all was let through by the pause waking.
TEST_F(PreviewStreamTest, AStopEndsTheDownloadThreadsPauseAfterAFailedReconnection)
{
    constexpr DWORD kTenMinutes = 600000;
    StartEncoder(ChromaSubsampling::k420);
    LoadDevice();
    preview = std::make_unique<CPreviewStream>(
        PreviewSettings{SkinFolder(), Utf8ToWide(dataFolder + "/"), 3000, kTenMinutes, kTenMinutes});
    ASSERT_EQ(Start(), 0);
    ASSERT_TRUE(WaitFor([&] { return preview->IsReceiving(); }, 20000));
    encoder.reset();
    ASSERT_TRUE(WaitFor([&] { return LogText().find("reconnect fail") != std::string::npos; }, 20000));
    // The pause holds the stop: leave both behind rather than wait them out.
    ASSERT_TRUE(StopReturns()) << "the stop waits out the pause";
    EXPECT_NE(LogText().find("A Download thread exit!"), std::string::npos);
}

TEST_F(PreviewStreamTest, TenSecondsWithoutPicturesShowTheOnlinePictureOnce)
{
    // The play thread counts the time without pictures on the tick count, which
    // follows the test's clock here: it only moves when the test moves it.
    ServeTickCountFromManualClock();
    const RealTickCountAfterwards restore;
    CountTickCountReaders();
    UiClock& clock = UiClock::Instance();
    // An encoder the data model does not list: only the play thread runs, and it
    // looks at the clock after every wait for a picture.
    CJsonDataManager::GetInstance()->SetDeviceJson("[]");
    MakePreview();
    ASSERT_EQ(Start(), 0);
    const std::vector<long> online = SkinPixels("tx_online.png");
    FillBlack(tile);
    ASSERT_TRUE(SomeThreadWaitsOnTheClock());
    clock.Advance(10000);
    ASSERT_TRUE(SomeThreadWaitsOnTheClock());
    PumpUntilIdle();
    EXPECT_EQ(Pixel(tile, 160, 90), 0) << "not at ten seconds yet";
    clock.Advance(1);
    EXPECT_TRUE(Shows(tile, online));
    FillBlack(tile);
    for (int round = 0; round < 2; ++round) {
        clock.Advance(10001);
        ASSERT_TRUE(SomeThreadWaitsOnTheClock());
    }
    PumpUntilIdle();
    EXPECT_EQ(Pixel(tile, 160, 90), 0) << "drawn once until a picture comes";
}

TEST_F(PreviewStreamTest, ChoosesTheSourceFromTheEncoderRecord)
{
    MakePreview();
    LoadDevice(R"(, "previewurl": "http://127.0.0.66/other")");
    EXPECT_EQ(Start(), -1) << "neither a snapshot nor a stream";
    EXPECT_EQ(preview->GetRendererCount(), 1) << "the first window stays attached";

    CJsonDataManager::GetInstance()->SetDeviceJson(
        R"([{"deviceType": "HTX", "trueName": "TX-Live", "txinfo": ["TX-A", "X-KDR4400H-2"]},
            {"deviceType": "Transmitter", "trueName": "X-KDR4400H-2", "ip": "127.0.0.67"}])");
    const auto bundle = CJsonDataManager::GetInstance()->FindTransmitter("TX-Live");
    ASSERT_TRUE(bundle);
    const auto member = CPreviewStream::FindKDR4400HMember(*bundle);
    ASSERT_TRUE(member);
    EXPECT_EQ(member->trueName, "X-KDR4400H-2");
    std::string url;
    EXPECT_EQ(CPreviewStream::OpenStreamUrl(member.get(), url), 1);
    EXPECT_EQ(url, "http://127.0.0.67/stream");
    EXPECT_EQ(CPreviewStream::OpenStreamUrl(nullptr, url), 0);
    CLMDevice longAddress;
    longAddress.ip = std::string(120, 'a');
    EXPECT_EQ(CPreviewStream::OpenStreamUrl(&longAddress, url), 1);
    EXPECT_EQ(url, "") << "an over-long address is refused";
    EXPECT_EQ(preview->StopPreview(), 0);
}

TEST_F(PreviewStreamTest, ASnapshotEncoderShowsItsOnePicture)
{
    StartEncoder(ChromaSubsampling::k420);
    LoadDevice(R"(, "previewurl": ")" + encoder->SnapshotUrl() + "\"");
    MakePreview();
    ASSERT_EQ(Start(), 0);
    // The snapshot is fetched off the UI thread: it is queued soon after the start.
    EXPECT_TRUE(WaitFor([&] { return preview->IsReceiving(); }, 20000));
    EXPECT_EQ(encoder->StreamConnections(), 0);
    // The picture went through a JPEG written anew: compare a bar's colour roughly.
    ASSERT_TRUE(WaitFor([&] { return Pixel(tile, 10, 10) != 0; }, 20000));
    const long white = Pixel(tile, 10, 10);
    EXPECT_GT(white & 0xFF, 0xE0);
    EXPECT_EQ(access((dataFolder + "/preview.jpg").c_str(), F_OK), -1) << "the work files are removed";
}

constexpr char kClosingEncoder[] = "127.0.0.174";
constexpr char kTricklingEncoder[] = "127.0.0.175";
constexpr char kRelinkPauseLine[] = "no whole picture came over the link; the next one in ";

// An encoder that ends every link before a whole picture is linked to again only
// after a pause that grows: a few connections a second at most, not hundreds.
TEST_F(PreviewStreamTest, AnEncoderThatEndsEveryLinkWithoutAPictureIsLinkedToAFewTimesASecondAtMost)
{
    constexpr int kWindowMs = 6000;
    constexpr int kAtMostPerSecond = 3;
    for (StreamHabit habit : {StreamHabit::ClosesAtOnce, StreamHabit::SendsAFewBytes}) {
        SCOPED_TRACE(static_cast<int>(habit));
        StartClosingEncoder(kClosingEncoder, habit);
        MakePreview();
        ASSERT_EQ(StartFrom(kClosingEncoder), 0);
        ASSERT_TRUE(WaitFor([&] { return encoder->StreamConnections() >= 1; }, 20000));
        const int first = encoder->StreamConnections();
        // The relink pause is a wait on the stop event, which only real time ends.
        EXPECT_FALSE(WaitFor([&] { return encoder->StreamConnections() - first > kAtMostPerSecond * kWindowMs / 1000; },
                             kWindowMs))
            << encoder->StreamConnections() - first << " connections";
        EXPECT_GE(encoder->StreamConnections(), first + 2) << "it still tries again";
        EXPECT_NE(LogText().find(std::string(kRelinkPauseLine) + "4000 ms"), std::string::npos) << "up to 4 s";
        preview.reset();
        encoder.reset();
    }
}

// After the pauses have grown, one whole picture brings them back to the first.
TEST_F(PreviewStreamTest, AWholePictureBringsTheRelinkPauseBackToTheFirst)
{
    StartClosingEncoder(kClosingEncoder, StreamHabit::ClosesAtOnce);
    MakePreview();
    ASSERT_EQ(StartFrom(kClosingEncoder), 0);
    ASSERT_TRUE(WaitFor([&] { return LogText().find(std::string(kRelinkPauseLine) + "1000 ms") != std::string::npos; },
                        20000));
    encoder->SetStreamHabit(StreamHabit::SendsOnePicture);
    ASSERT_TRUE(WaitFor([&] { return preview->IsReceiving(); }, 20000));
    // The log changes before the encoder closes again: a relink between the two would
    // leave its first pause in the old log and the next, doubled, in the new one.
    CAppLogFile::GetInstance()->SetPath(Utf8ToWide(dataFolder + "/after.log"));
    encoder->SetStreamHabit(StreamHabit::ClosesAtOnce);
    const auto firstPause = [&] {
        std::ifstream file(dataFolder + "/after.log");
        for (std::string line; std::getline(file, line);) {
            const size_t found = line.find(kRelinkPauseLine);
            if (found != std::string::npos)
                return line.substr(found + std::strlen(kRelinkPauseLine), line.find(" ms", found) - found -
                                                                              std::strlen(kRelinkPauseLine));
        }
        return std::string();
    };
    ASSERT_TRUE(WaitFor([&] { return !firstPause().empty(); }, 20000));
    EXPECT_EQ(firstPause(), "250");
}

// The stop ends a relink pause at once: here it would last ten minutes.
TEST_F(PreviewStreamTest, AStopEndsTheRelinkPause)
{
    constexpr DWORD kTenMinutes = 600000;
    StartClosingEncoder(kClosingEncoder, StreamHabit::ClosesAtOnce);
    preview = std::make_unique<CPreviewStream>(PreviewSettings{SkinFolder(), Utf8ToWide(dataFolder + "/"), 3000, 100,
                                                               200, kTenMinutes, kTenMinutes});
    ASSERT_EQ(StartFrom(kClosingEncoder), 0);
    ASSERT_TRUE(WaitFor([&] { return LogText().find(kRelinkPauseLine) != std::string::npos; }, 20000));
    ASSERT_TRUE(StopReturns()) << "the stop waits out the pause";
    EXPECT_EQ(encoder->StreamConnections(), 1);
    EXPECT_NE(LogText().find("A Download thread exit!"), std::string::npos);
}

// One byte every half second passes each 3 s receive time-out, in a part, in the
// response header or before a part's header: each is given up once it has not come
// whole within a part's bound, the link is made anew, and an encoder that plays on the
// new link shows. The preview's clock runs fast here, so the bound passes within a
// trickled byte or two.
TEST_F(PreviewStreamTest, AnEncoderThatTricklesIsLinkedToAnewWithinAPartsBound)
{
    ServeTickCountFromManualClock();
    const RealTickCountAfterwards restore;
    const struct {
        StreamHabit habit;
        const char* line;
    } cases[] = {
        {StreamHabit::Trickles, "was not whole within 5000 ms and is dropped"},
        {StreamHabit::TricklesItsHead, "the stream's response header was not whole within 5000 ms"},
        {StreamHabit::TricklesBeforeAPart, "No stream part header came within 5000 ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        StartClosingEncoder(kTricklingEncoder, c.habit);
        MakePreview(3000);
        ASSERT_EQ(StartFrom(kTricklingEncoder), 0);
        ASSERT_TRUE(WaitFor([&] { return encoder->StreamConnections() >= 1; }, 20000));
        encoder->SetStreamHabit(StreamHabit::Plays);
        FillBlack(tile);
        EXPECT_TRUE(WaitFor(
            [&] {
                UiClock::Instance().Advance(250);
                return encoder->StreamConnections() >= 2;
            },
            20000))
            << "the link is made anew";
        EXPECT_TRUE(Shows(tile, ExpectedPixels(encoder->Frames().Frame(0))));
        EXPECT_NE(LogText().find(c.line), std::string::npos);
        preview.reset();
        encoder.reset();
    }
}

} // namespace

// Reduced-size decoding: a 1280 x 720 stream drawn into a tile's 226 x 127 picture
// area decodes at quarter size; a window as large as the stream brings full size back.
TEST_F(PreviewStreamTest, PicturesDecodeAtTheSmallestSizeThatCoversEveryWindow)
{
    constexpr char kLargeEncoder[] = "127.0.0.169";
    EncoderOptions options;
    options.address = kLargeEncoder;
    options.width = 1280;
    options.height = 720;
    options.frameCount = 1;
    encoder = std::make_unique<EncoderServer>(options);
    CJsonDataManager::GetInstance()->SetDeviceJson(
        (std::string(R"([{"deviceType": "Transmitter", "trueName": "TX-Wide", "ip": ")") + kLargeEncoder + "\"}]")
            .c_str());
    HWND smallTile = Create(0, 300, 226, 127 + kStrip);
    MakePreview();
    ASSERT_EQ(preview->StartPreview((std::string("http://") + kLargeEncoder + "/stream").c_str(), "TX-Wide", "Wide",
                                    0, 0, smallTile),
              0);
    ASSERT_TRUE(WaitFor([&] { return preview->GetDecodeReduction() == 2 && preview->GetDrawnPictures() > 2; }, 20000))
        << "reduction " << preview->GetDecodeReduction();
    EXPECT_EQ(preview->GetFrameWidth(), 1280) << "the stream's own size is kept";
    EXPECT_EQ(preview->GetFrameHeight(), 720);
    // The lower half is outside the moving band: eight bars, bar k from column k x 226 / 8.
    const auto near = [](long pixel, const long expected) {
        for (int shift : {0, 8, 16})
            if (std::abs(((pixel >> shift) & 0xFF) - ((expected >> shift) & 0xFF)) > 48)
                return false;
        return true;
    };
    const long bars[8] = {0xEBEBEB, 0xEBEB10, 0x10EBEB, 0x10EB10, 0xEB10EB, 0xEB1010, 0x1010EB, 0x101010};
    ASSERT_TRUE(WaitFor(
        [&] {
            for (int bar = 0; bar < 8; ++bar) {
                const int edge = bar * 226 / 8;
                if (!near(Pixel(smallTile, edge + 2, 100), bars[bar]) ||
                    (bar > 0 && !near(Pixel(smallTile, edge - 3, 100), bars[bar - 1])))
                    return false;
            }
            return true;
        },
        20000));

    HWND large = Create(0, 0, 1280, 720);
    ASSERT_EQ(preview->AttachWindow(large), 0);
    EXPECT_TRUE(WaitFor([&] { return preview->GetDecodeReduction() == 0; }, 20000));
    preview.reset();
    DestroyWindow(large);
    DestroyWindow(smallTile);
}
