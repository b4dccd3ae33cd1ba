#pragma once
// What the stream benchmarks share: the process's CPU clock, how long a stream
// run lasts (CORVANE_BENCH_SECONDS shortens the default 20 seconds), and the
// run itself: previews started in their windows, the UI served until it ends.
#include "lumora/dataop/FfmpegDecoder.h"
#include "lumora/dataop/PreviewStream.h"
#include "platform/ui/WinUser.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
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

// The baseline of the stream benchmarks: FFmpeg decoding `frame(i)` at full size
// (or reduced 2^reduction times both ways), one picture per iteration. The
// process's CPU seconds the loop took, or a negative value (and the run skipped)
// without the decoder.
template <typename Frame>
double DecodeAlone(benchmark::State& state, Frame frame, int reduction = 0)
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
        const std::string& jpeg = frame(index++);
        benchmark::DoNotOptimize(
            decoder.Decode(reinterpret_cast<const uint8_t*>(jpeg.data()), static_cast<int>(jpeg.size()), decoded));
    }
    return ProcessCpuSeconds() - cpuBefore;
}

// Starts `count` previews of `url`, each in the window `makeWindow(i)` gives.
template <typename MakeWindow>
void StartPreviews(int count, const std::string& url, MakeWindow makeWindow, std::vector<HWND>& windows,
                   std::vector<std::unique_ptr<CPreviewStream>>& streams)
{
    for (int i = 0; i < count; ++i) {
        windows.push_back(makeWindow(i));
        streams.push_back(std::make_unique<CPreviewStream>());
        streams.back()->StartPreview(url.c_str(), "TX-Bench", "Bench", 0, 0, windows.back());
    }
}

// Serves the UI thread, so decoded pictures get drawn, for one stream run.
inline void PumpForStreamSeconds()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(StreamSeconds());
    while (std::chrono::steady_clock::now() < end) {
        PumpUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
