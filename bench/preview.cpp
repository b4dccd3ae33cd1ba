// Live preview throughput: N previews of 1280 x 720 encoder streams at 25 frames per
// second from the test encoder, each drawing into its own headless window (download
// thread, frame queue, play thread decoding under the process-wide
// one-decode-at-a-time lock, conversion and the window's frame surface). Beside it,
// in the same run, FFmpeg's and libjpeg's decode of the same pictures alone on one
// thread.
//
// Target: up to the ceiling that one decode at a time sets (FfmpegDecodeAlone's
// frames_per_s), every frame offered is drawn (drawn_share 1), and the whole path
// costs at most 1.3 times the bare decode per frame (cpu_ms_per_frame against
// FfmpegDecodeAlone's time per frame).
//
// The encoder is the program bench_preview_encoder beside this one, so that the CPU
// time per frame is the console side's alone (its receives included); the
// encoder's own time is printed apart.
//
// CORVANE_BENCH_SECONDS shortens the 20-second stream runs.
#include "bench/EncoderProcess.h"
#include "bench/StreamRun.h"
#include "lumora/dataop/FfmpegDecoder.h"
#include "lumora/dataop/Render.h"
#include "platform/ui/WinUser.h"

#include "tests/peer/MjpegFrameSet.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr char kAddress[] = "127.0.0.78";
// Each the size of a picture plus the name strip that the first window of a
// preview keeps free.
HWND MakeWindow(int index)
{
    return MakeStreamWindow((index % 4) * kStreamWidth, (index / 4) * (kStreamHeight + 25), kStreamWidth,
                            kStreamHeight + 25);
}

void BM_FfmpegDecodeAlone(benchmark::State& state)
{
    if (DecodeAlone(state) < 0)
        return;
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_LibjpegDecodeAlone(benchmark::State& state)
{
    std::vector<uint8_t> rows(static_cast<size_t>(kStreamWidth) * kStreamHeight * 3);
    int index = 0;
    for (auto _ : state) {
        const std::string& jpeg = StreamPictures().Frame(index++);
        jpeg_decompress_struct reader{};
        jpeg_error_mgr errors{};
        reader.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&reader);
        jpeg_mem_src(&reader, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
        jpeg_read_header(&reader, TRUE);
        jpeg_start_decompress(&reader);
        while (reader.output_scanline < reader.output_height) {
            JSAMPROW row = &rows[static_cast<size_t>(reader.output_scanline) * kStreamWidth * 3];
            jpeg_read_scanlines(&reader, &row, 1);
        }
        jpeg_finish_decompress(&reader);
        jpeg_destroy_decompress(&reader);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ConvertAlone(benchmark::State& state)
{
    FfmpegDecoder decoder;
    DecodedPicture decoded;
    const std::string& jpeg = StreamPictures().Frame(0);
    if (!decoder.Open() ||
        !decoder.Decode(reinterpret_cast<const uint8_t*>(jpeg.data()), static_cast<int>(jpeg.size()), decoded)) {
        state.SkipWithError("FFmpeg's MJPEG decoder is not available");
        return;
    }
    std::vector<uint8_t> surface(static_cast<size_t>(kStreamWidth) * kStreamHeight * 4);
    for (auto _ : state) {
        ConvertYV12ToRgb32(decoded.Y, decoded.YStride, decoded.U, decoded.V, decoded.UVStride, surface.data(),
                           decoded.Width, decoded.Height, decoded.Width * 4, decoded.ChromaShiftX, decoded.ChromaShiftY);
        benchmark::DoNotOptimize(surface.data());
    }
}

void BM_PreviewStreams(benchmark::State& state)
{
    const int previews = static_cast<int>(state.range(0));
    const std::unique_ptr<EncoderProcess> encoder = StartStreamSource(state, kAddress);
    if (encoder == nullptr)
        return;
    StreamPictures();
    for (auto _ : state) {
        const StreamRunResult run = RunStreams(*encoder, kAddress, previews, MakeWindow);
        const double seconds = StreamSeconds();
        state.counters["offered_per_s"] = static_cast<double>(run.offered) / seconds;
        state.counters["drawn_per_s"] = static_cast<double>(run.drawn) / seconds;
        CountStreamRun(state, run);
    }
}

} // namespace

BENCHMARK(BM_FfmpegDecodeAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LibjpegDecodeAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ConvertAlone)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_PreviewStreams)->Arg(4)->Arg(8)->Arg(16)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
