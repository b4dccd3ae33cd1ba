#pragma once
// What the stream benchmarks share: the process's CPU clock, how long a stream
// run lasts (CORVANE_BENCH_SECONDS shortens the default 20 seconds), the pictures
// and the encoder that plays them, and the run itself: previews started in their
// windows, the UI served until it ends, what they drew counted.
#include "bench/EncoderProcess.h"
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
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

inline double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

inline int StreamSeconds()
{
    const char* text = std::getenv("CORVANE_BENCH_SECONDS");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 20;
}

// The streams' pictures: 1280 x 720, 4:2:0, 25 frames a second.
constexpr int kStreamWidth = 1280;
constexpr int kStreamHeight = 720;
constexpr int kStreamRate = 25;

inline const MjpegFrameSet& StreamPictures()
{
    static const MjpegFrameSet pictures(kStreamWidth, kStreamHeight, ChromaSubsampling::k420);
    return pictures;
}

// The baseline of the stream benchmarks: FFmpeg decoding the streams' pictures at
// full size (or reduced 2^reduction times both ways), one picture per iteration.
// The process's CPU seconds the loop took, or a negative value (and the run
// skipped) without the decoder.
inline double DecodeAlone(benchmark::State& state, int reduction = 0)
{
    FfmpegDecoder decoder;
    if (!decoder.Open(reduction)) {
        state.SkipWithError("FFmpeg's MJPEG decoder is not available");
        return -1.0;
    }
    DecodedPicture decoded;
    int index = 0;
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        const std::string& jpeg = StreamPictures().Frame(index++);
        benchmark::DoNotOptimize(
            decoder.Decode(reinterpret_cast<const uint8_t*>(jpeg.data()), static_cast<int>(jpeg.size()), decoded));
    }
    return ProcessCpuSeconds() - cpuBefore;
}

// A visible borderless window of the headless backend.
inline HWND MakeStreamWindow(int x, int y, int width, int height)
{
    static const bool registered = [] {
        WNDCLASSEXW windowClass{sizeof windowClass, 0, DefWindowProc, 0, 0, nullptr, nullptr, nullptr,
                                nullptr, nullptr, L"StreamBench", nullptr};
        return RegisterClassEx(&windowClass) != 0;
    }();
    (void)registered;
    return CreateWindowEx(0, L"StreamBench", L"", WS_POPUP | WS_VISIBLE, x, y, width, height, nullptr, nullptr,
                          nullptr, nullptr);
}

// The test encoder playing the streams' pictures at `address` in a process of its
// own, known to the console as the transmitter TX-Bench; null, and the run
// skipped, when it does not start.
inline std::unique_ptr<EncoderProcess> StartStreamSource(benchmark::State& state, const char* address)
{
    std::unique_ptr<EncoderProcess> encoder;
    try {
        encoder = std::make_unique<EncoderProcess>(address, kStreamWidth, kStreamHeight, kStreamRate);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return nullptr;
    }
    CJsonDataManager::GetInstance()->SetDeviceJson(
        (std::string(R"([{"deviceType": "Transmitter", "trueName": "TX-Bench", "ip": ")") + address + "\"}]").c_str());
    return encoder;
}

// What one stream run saw: the frames the encoder offered, the pictures the
// previews drew, the largest decode reduction (log2) they chose, and the CPU
// seconds of this process and of the encoder.
struct StreamRunResult {
    long offered = 0;
    long drawn = 0;
    int reduction = 0;
    double cpuSeconds = 0.0;
    double encoderCpuSeconds = 0.0;
};

// One stream run: `count` previews of the encoder's stream, each in the window
// `makeWindow(i)` gives; the UI thread served, so decoded pictures get drawn, for
// StreamSeconds(); then each preview stopped and its window destroyed.
template <typename MakeWindow>
StreamRunResult RunStreams(EncoderProcess& encoder, const char* address, int count, MakeWindow makeWindow)
{
    const std::string url = std::string("http://") + address + "/stream";
    std::vector<HWND> windows;
    std::vector<std::unique_ptr<CPreviewStream>> streams;
    const auto [offeredBefore, encoderCpuBefore] = encoder.Sample();
    const double cpuBefore = ProcessCpuSeconds();
    for (int i = 0; i < count; ++i) {
        windows.push_back(makeWindow(i));
        streams.push_back(std::make_unique<CPreviewStream>());
        streams.back()->StartPreview(url.c_str(), "TX-Bench", "Bench", 0, 0, windows.back());
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(StreamSeconds());
    while (std::chrono::steady_clock::now() < end) {
        PumpUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    StreamRunResult run;
    for (auto& stream : streams) {
        run.drawn += stream->GetDrawnPictures();
        run.reduction = std::max(run.reduction, stream->GetDecodeReduction());
        stream->StopPreview();
    }
    for (HWND window : windows)
        DestroyWindow(window);
    run.cpuSeconds = ProcessCpuSeconds() - cpuBefore;
    const auto [offeredAfter, encoderCpuAfter] = encoder.Sample();
    run.offered = offeredAfter - offeredBefore;
    run.encoderCpuSeconds = encoderCpuAfter - encoderCpuBefore;
    return run;
}

// The counters every stream run reports: the share of the offered frames drawn and
// the CPU per frame of this process (per drawn frame) and of the encoder (per
// offered frame).
inline void CountStreamRun(benchmark::State& state, const StreamRunResult& run)
{
    state.counters["drawn_share"] =
        run.offered > 0 ? static_cast<double>(run.drawn) / static_cast<double>(run.offered) : 0.0;
    state.counters["cpu_ms_per_frame"] = run.drawn > 0 ? run.cpuSeconds * 1000.0 / static_cast<double>(run.drawn) : 0.0;
    state.counters["encoder_cpu_ms_per_frame"] =
        run.offered > 0 ? run.encoderCpuSeconds * 1000.0 / static_cast<double>(run.offered) : 0.0;
}
