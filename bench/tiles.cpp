// Encoder tiles playing live: 16 tiles of 226 x 152 (a 226 x 127 picture above the
// name strip) showing 1280 x 720 streams at 25 frames per second from the test
// encoder in its own process, so that their pictures decode at reduced size. Beside
// it, in the same run, FFmpeg's bare full-size decode of the same pictures: the
// tiles' CPU per drawn frame is to stay at most 0.6 times that. The share of the
// offered frames that were drawn is printed.
//
// CORVANE_BENCH_SECONDS shortens the 20-second stream run.
#include "bench/EncoderProcess.h"
#include "bench/StreamRun.h"
#include "lumora/dataop/FfmpegDecoder.h"
#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/PreviewStream.h"
#include "platform/ui/WinUser.h"

#include "tests/peer/MjpegFrameSet.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr char kAddress[] = "127.0.0.166";
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kRate = 25;
constexpr int kTiles = 16;
constexpr int kTileWidth = 226;
constexpr int kTileHeight = 152;

const MjpegFrameSet& Pictures()
{
    static const MjpegFrameSet pictures(kWidth, kHeight, ChromaSubsampling::k420);
    return pictures;
}

HWND MakeTileWindow(int index)
{
    static const bool registered = [] {
        WNDCLASSEXW windowClass{sizeof windowClass, 0, DefWindowProc, 0, 0, nullptr, nullptr, nullptr,
                                nullptr, nullptr, L"TileBench", nullptr};
        return RegisterClassEx(&windowClass) != 0;
    }();
    (void)registered;
    return CreateWindowEx(0, L"TileBench", L"", WS_POPUP | WS_VISIBLE, (index % 6) * (kTileWidth + 30),
                          (index / 6) * (kTileHeight + 30), kTileWidth, kTileHeight, nullptr, nullptr, nullptr, nullptr);
}

void BM_FullSizeDecodeAlone(benchmark::State& state)
{
    FfmpegDecoder decoder;
    if (!decoder.Open()) {
        state.SkipWithError("FFmpeg's MJPEG decoder is not available");
        return;
    }
    DecodedPicture decoded;
    int index = 0;
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        const std::string& jpeg = Pictures().Frame(index++);
        benchmark::DoNotOptimize(
            decoder.Decode(reinterpret_cast<const uint8_t*>(jpeg.data()), static_cast<int>(jpeg.size()), decoded));
    }
    state.counters["cpu_ms_per_frame"] =
        (ProcessCpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
}

void BM_TilesPlaying(benchmark::State& state)
{
    std::unique_ptr<EncoderProcess> encoder;
    try {
        encoder = std::make_unique<EncoderProcess>(kAddress, kWidth, kHeight, kRate);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    Pictures();
    CJsonDataManager::GetInstance()->SetDeviceJson(
        (std::string(R"([{"deviceType": "Transmitter", "trueName": "TX-Bench", "ip": ")") + kAddress + "\"}]").c_str());
    const std::string url = std::string("http://") + kAddress + "/stream";
    for (auto _ : state) {
        std::vector<HWND> windows;
        std::vector<std::unique_ptr<CPreviewStream>> tiles;
        const auto [offeredBefore, encoderCpuBefore] = encoder->Sample();
        const double cpuBefore = ProcessCpuSeconds();
        for (int i = 0; i < kTiles; ++i) {
            windows.push_back(MakeTileWindow(i));
            tiles.push_back(std::make_unique<CPreviewStream>());
            tiles.back()->StartPreview(url.c_str(), "TX-Bench", "Bench", 0, 0, windows.back());
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(StreamSeconds());
        while (std::chrono::steady_clock::now() < end) {
            PumpUntilIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        long drawn = 0;
        int reduction = 0;
        for (auto& tile : tiles) {
            drawn += tile->GetDrawnPictures();
            reduction = std::max(reduction, tile->GetDecodeReduction());
            tile->StopPreview();
        }
        for (HWND window : windows)
            DestroyWindow(window);
        const double cpu = ProcessCpuSeconds() - cpuBefore;
        const auto [offeredAfter, encoderCpuAfter] = encoder->Sample();
        const long offered = offeredAfter - offeredBefore;
        state.counters["drawn_share"] = offered > 0 ? static_cast<double>(drawn) / static_cast<double>(offered) : 0.0;
        state.counters["cpu_ms_per_frame"] = drawn > 0 ? cpu * 1000.0 / static_cast<double>(drawn) : 0.0;
        state.counters["reduction_log2"] = reduction;
        state.counters["encoder_cpu_ms_per_frame"] =
            offered > 0 ? (encoderCpuAfter - encoderCpuBefore) * 1000.0 / static_cast<double>(offered) : 0.0;
    }
}

} // namespace

BENCHMARK(BM_FullSizeDecodeAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TilesPlaying)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
