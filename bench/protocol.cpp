// Latency of a command from the builder's call to its arrival at the control server
// on loopback, p50 and p99 over 10,000 commands, beside a raw send() on a plain
// socket to the same receiver in the same run. Target: p99 under 1 ms.
//
// The receive side of a server that never ends its block: the time to take in one
// more MiB in 64 KiB chunks when 0, 4, 8 or 14 MiB are already buffered, each beside
// the first MiB. Target: flat, every chunk searched once.
#include "LineSink.h"

#include "lumora/dataop/LWNetClient.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr char kAddress[] = "127.0.0.38";
constexpr int kPort = 23000;
constexpr int kCommands = 10000;

void BuilderToWire(benchmark::State& state)
{
    LineSink sink(kAddress, kPort);
    CLWNetClient client;
    if (!sink.Listening() || client.Connect(kAddress, kPort) != 1) {
        state.SkipWithError("cannot reach the loopback receiver");
        return;
    }
    for (auto _ : state)
        MeasureLineLatency(state, sink, kCommands, [&] { client.MatrixGet("Rx1"); });
}

void RawSend(benchmark::State& state)
{
    LineSink sink(kAddress, kPort);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(kPort);
    ::inet_pton(AF_INET, kAddress, &where.sin_addr);
    if (!sink.Listening() || ::connect(fd, reinterpret_cast<sockaddr*>(&where), sizeof(where)) != 0) {
        ::close(fd);
        state.SkipWithError("cannot reach the loopback receiver");
        return;
    }
    static constexpr char kLine[] = "matrix get Rx1\r\n";
    for (auto _ : state)
        MeasureLineLatency(state, sink, kCommands, [&] { ::send(fd, kLine, sizeof(kLine) - 1, MSG_NOSIGNAL); });
    ::close(fd);
}

constexpr int kMiB = 1024 * 1024;
constexpr int kChunk = 64 * 1024;

// Takes chunks as the receive thread hands them over, without a socket between. The
// buffer has its full size from the start, so that the figures hold the search alone
// and not the buffer's growth.
class UnterminatedStream : public CLWNetClient {
public:
    UnterminatedStream() { ReceiveBuffer.resize(kReplyLimit); }
    void Feed(const std::string& chunk) { ReceiveChunk(chunk.data(), static_cast<int>(chunk.size())); }
    int Buffered() const { return ReceiveLength; }
};

void OneMoreMiB(benchmark::State& state)
{
    const std::string chunk(kChunk, 'x');
    const int buffered = static_cast<int>(state.range(0)) * kMiB;
    for (auto _ : state) {
        state.PauseTiming();
        auto stream = std::make_unique<UnterminatedStream>();
        for (int held = 0; held < buffered; held += kChunk)
            stream->Feed(chunk);
        state.ResumeTiming();
        for (int fed = 0; fed < kMiB; fed += kChunk)
            stream->Feed(chunk);
        benchmark::DoNotOptimize(stream->Buffered());
        state.PauseTiming();
        stream.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kMiB);
}

} // namespace

BENCHMARK(OneMoreMiB)->Arg(0)->Arg(4)->Arg(8)->Arg(14)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuilderToWire)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSend)->Iterations(1)->Unit(benchmark::kMillisecond);
