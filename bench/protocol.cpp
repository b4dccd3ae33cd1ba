// Latency of a command from the builder's call to its arrival at the control server
// on loopback, p50 and p99 over 10,000 commands, beside a raw send() on a plain
// socket to the same receiver in the same run. Target: p99 under 1 ms.
#include "lumora/dataop/LWNetClient.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr char kAddress[] = "127.0.0.38";
constexpr int kPort = 23000;
constexpr int kCommands = 10000;

using Clock = std::chrono::steady_clock;

int Listen()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(kPort);
    ::inet_pton(AF_INET, kAddress, &where.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof(where)) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Accepts one link at a time and stamps the arrival of every line end.
class LineSink {
public:
    LineSink() : m_listener(Listen())
    {
        m_thread = std::thread([this] { Serve(); });
    }
    ~LineSink()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }

    bool Listening() const { return m_listener >= 0; }
    long Lines() const { return m_lines.load(); }
    Clock::time_point LastArrival() const { return Clock::time_point(Clock::duration(m_lastArrival.load())); }

private:
    void Serve()
    {
        while (!m_stop) {
            pollfd entry{m_listener, POLLIN, 0};
            if (::poll(&entry, 1, 50) <= 0)
                continue;
            const int fd = ::accept(m_listener, nullptr, nullptr);
            if (fd >= 0)
                Read(fd);
        }
    }

    void Read(int fd)
    {
        char chunk[4096];
        while (!m_stop) {
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 50) <= 0)
                continue;
            const ssize_t received = ::recv(fd, chunk, sizeof(chunk), 0);
            if (received <= 0)
                break;
            const auto now = Clock::now().time_since_epoch().count();
            const long ends = std::count(chunk, chunk + received, '\n');
            if (ends > 0) {
                m_lastArrival = now;
                m_lines += ends;
            }
        }
        ::close(fd);
    }

    int m_listener;
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_lines{0};
    std::atomic<Clock::rep> m_lastArrival{0};
    std::thread m_thread;
};

void Measure(benchmark::State& state, LineSink& sink, const std::function<void()>& send)
{
    std::vector<double> micros;
    micros.reserve(kCommands);
    for (int i = 0; i < kCommands; ++i) {
        const long expected = sink.Lines() + 1;
        const auto start = Clock::now();
        send();
        while (sink.Lines() < expected)
            std::this_thread::yield();
        micros.push_back(std::chrono::duration<double, std::micro>(sink.LastArrival() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BuilderToWire(benchmark::State& state)
{
    LineSink sink;
    CLWNetClient client;
    if (!sink.Listening() || client.Connect(kAddress, kPort) != 1) {
        state.SkipWithError("cannot reach the loopback receiver");
        return;
    }
    for (auto _ : state)
        Measure(state, sink, [&] { client.MatrixGet("Rx1"); });
}

void RawSend(benchmark::State& state)
{
    LineSink sink;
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
        Measure(state, sink, [&] { ::send(fd, kLine, sizeof(kLine) - 1, MSG_NOSIGNAL); });
    ::close(fd);
}

} // namespace

BENCHMARK(BuilderToWire)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSend)->Iterations(1)->Unit(benchmark::kMillisecond);
