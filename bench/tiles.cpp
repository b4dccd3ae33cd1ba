// Encoder tiles, headless.
//
// (a) What it compares: a release of a tile's ghost over a scene cell of a
// video-wall pane in the console's main window, timed to the "matrix set" line's
// arrival at a loopback line sink (OperateTxIntervalTime 0), beside the same line
// from the builder alone through the same client to the same sink. The two
// alternate over 1,000 rounds in the same stage (the main window, its pane and
// tile in place), so both run under the same conditions and their difference is
// what the UI adds. Target: the drop's p99 at most 1 ms above the builder's
// (ui_added_p99_us <= 1000).
//
// (b) What it compares: 16 encoder tiles of 226 x 152 (a 226 x 127 picture above the
// name strip) playing 1280 x 720 streams at 25 frames per second from the test
// encoder in its own process, so that their pictures decode at reduced size, beside
// FFmpeg's bare full-size decode of the same pictures in the same run. Target: the
// tiles' CPU per drawn frame at most 0.6 times the bare decode's. The share of the
// offered frames that were drawn is printed.
//
// CORVANE_BENCH_SECONDS shortens the 20-second stream run.
#include "LineSink.h"
#include "bench/EncoderProcess.h"
#include "bench/StreamRun.h"
#include "lumora/dataop/FfmpegDecoder.h"
#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/VideoDlg.h"
#include "lumora/walls/WndStatic.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/WinUser.h"

#include "tests/peer/MjpegFrameSet.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The backend opens on first use; it must be the headless one.
const bool kHeadless = setenv("CORVANE_BACKEND", "headless", 1) == 0;

constexpr char kAddress[] = "127.0.0.166";
constexpr char kSinkAddress[] = "127.0.0.167";
// Where nothing listens: the main window's user check fails at once.
constexpr char kSilentAddress[] = "127.0.0.168";
constexpr int kPort = 23000;
constexpr int kDrops = 1000;
constexpr int kTiles = 16;
constexpr int kTileWidth = 226;
constexpr int kTileHeight = 152;

HWND MakeTileWindow(int index)
{
    return MakeStreamWindow((index % 6) * (kTileWidth + 30), (index / 6) * (kTileHeight + 30), kTileWidth, kTileHeight);
}

// ---- (a) A release on a scene cell to its "matrix set" line ---------------------------

// The console's main window, headless, whose user check fails at once (nothing
// listens at its address) so that it connects nowhere; its text client is then
// linked to the sink by hand.
class DropStage {
public:
    DropStage()
    {
        const char* temp = std::getenv("TMPDIR");
        m_folder = std::filesystem::path(temp != nullptr ? temp : "/tmp") / ("bench-tiles-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        std::ofstream(m_folder / "Corvane.xml") << "<Local><IP>" << kSilentAddress << "</IP></Local>";
        theApp.DataFolder = m_folder.wstring() + L"/";
        theApp.SkinFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path().wstring() + L"/Skin/";
        theApp.ScaleX = 1.0f;
        theApp.ScaleY = 1.0f;
        theApp.OperateTxIntervalTime = 0;
        HeadlessBackend::Current()->SetDesktopSize({1920, 1080});
        // The refused check's message box is modal: its OK is clicked at once, or the
        // stage would wait for a user.
        const auto clickOk = [](HWND box) {
            ::PostMessage(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return true;
        };
        HeadlessBackend::Current()->SetModalScript({nullptr, clickOk});
        CJsonDataManager::GetInstance()->SetDeviceJson(kDevices);
        CJsonDataManager::GetInstance()->SetSceneJson(kScene);
        main = new CLumoraDlg(0, 0, 1920, 1080);
        main->Create(CLumoraDlg::kTemplateId, nullptr);
        main->WallHost.ShowWindow(SW_SHOW);
        pane = new CTVWallLMDlg(&main->WallHost);
        pane->Create(&main->WallHost);
        pane->WallKind = 0;
        pane->WallName = "Hall-Grid";
        pane->MoveWindow(0, 0, 800, 450, TRUE);
        pane->ShowWindow(SW_SHOW);
        main->WallHost.Panes.push_back(pane);
        tile = new CWndStatic(&main->TxStrip);
        tile->Create(&main->TxStrip);
        tile->TrueName = "Enc1";
        PumpUntilIdle();
    }
    ~DropStage()
    {
        main->WallHost.Panes.clear();
        pane->DestroyWindow();
        delete pane;
        delete tile;
        main->DestroyWindow();
        delete main;
        PumpUntilIdle();
        HeadlessBackend::Current()->SetModalScript({});
        std::filesystem::remove_all(m_folder);
    }
    // A ghost held over the first cell, as the drag leaves it before the release.
    void Hover()
    {
        PumpUntilIdle();
        auto* ghost = new CVideoDlg("", "", "", 0);
        ghost->Create(main);
        ghost->OwnerTile = tile;
        CPoint centre(200, 110);
        pane->ClientToScreen(&centre);
        ghost->MoveWindow(centre.x - 113, centre.y - 63, 226, 127, TRUE);
        tile->Ghost = ghost;
        tile->Dragging = 1;
    }
    void Release() { tile->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5)); }

    CLumoraDlg* main = nullptr;
    CTVWallLMDlg* pane = nullptr;
    CWndStatic* tile = nullptr;

private:
    static constexpr char kDevices[] =
        R"([{"deviceType": "Transmitter", "trueName": "Enc1", "ip": "127.0.0.168", "online": true},)"
        R"({"deviceType": "Receiver", "trueName": "R1", "ip": "127.0.0.168", "online": true},)"
        R"({"deviceType": "Receiver", "trueName": "R2", "ip": "127.0.0.168", "online": true},)"
        R"({"deviceType": "Receiver", "trueName": "R3", "ip": "127.0.0.168", "online": true},)"
        R"({"deviceType": "Receiver", "trueName": "R4", "ip": "127.0.0.168", "online": true}])";
    static constexpr char kScene[] =
        R"([{"name": "Hall-Grid", "n": 2, "m": 2, "sequence": 1, "layoutseq": 1, "rxArray": [)"
        R"([{"devName": "R1", "trueName": "R1"}, {"devName": "R2", "trueName": "R2"}],)"
        R"([{"devName": "R3", "trueName": "R3"}, {"devName": "R4", "trueName": "R4"}]]}])";
    std::filesystem::path m_folder;
};

void BM_DropToWire(benchmark::State& state)
{
    LineSink sink(kSinkAddress, kPort);
    DropStage stage;
    CLWNetClient* client = CLWNetClient::GetInstance();
    if (!sink.Listening() || client->Connect(kSinkAddress, kPort) != 1) {
        state.SkipWithError("cannot reach the loopback receiver");
        return;
    }
    for (auto _ : state)
        MeasureLineLatencyBesideBuilder(
            state, sink, kDrops, [&] { stage.Release(); }, [&] { client->MatrixSet("Enc1 R1 "); },
            [&] { stage.Hover(); });
    CLWNetClient::ReleaseInstance();
}

// ---- (b) Sixteen tiles playing --------------------------------------------------------

// Decoding alone, at full size (the baseline) and at the quarter size the tiles
// decode at (what the tiles cannot go below).
void BM_DecodeAlone(benchmark::State& state)
{
    const double cpuSeconds = DecodeAlone(state, static_cast<int>(state.range(0)));
    if (cpuSeconds < 0)
        return;
    state.counters["cpu_ms_per_frame"] = cpuSeconds * 1000.0 / static_cast<double>(state.iterations());
}

void BM_TilesPlaying(benchmark::State& state)
{
    const std::unique_ptr<EncoderProcess> encoder = StartStreamSource(state, kAddress);
    if (encoder == nullptr)
        return;
    StreamPictures();
    for (auto _ : state) {
        const StreamRunResult run = RunStreams(*encoder, kAddress, kTiles, MakeTileWindow);
        state.counters["reduction_log2"] = run.reduction;
        CountStreamRun(state, run);
    }
}

} // namespace

BENCHMARK(BM_DropToWire)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAlone)->ArgName("reduction")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TilesPlaying)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
