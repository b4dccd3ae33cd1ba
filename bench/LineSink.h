#pragma once
// A receiver of command lines on loopback for the benchmarks: it accepts one link
// at a time and stamps the arrival of every line end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

class LineSink {
public:
    using Clock = std::chrono::steady_clock;

    LineSink(const char* address, int port) : m_listener(Listen(address, port))
    {
        m_thread = std::thread([this] { Serve(); });
    }
    ~LineSink()
    {
        m_stop = true;
        m_thread.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }
    LineSink(const LineSink&) = delete;
    LineSink& operator=(const LineSink&) = delete;

    bool Listening() const { return m_listener >= 0; }
    long Lines() const { return m_lines.load(); }
    Clock::time_point LastArrival() const { return Clock::time_point(Clock::duration(m_lastArrival.load())); }

private:
    static int Listen(const char* address, int port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, address, &where.sin_addr);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof(where)) != 0 || ::listen(fd, 4) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    void Serve()
    {
        while (!m_stop && m_listener >= 0) {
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

// Microseconds from the start of send() to the arrival of the line it sends.
inline double TimeLine(LineSink& sink, const std::function<void()>& send)
{
    const long expected = sink.Lines() + 1;
    const auto start = LineSink::Clock::now();
    send();
    while (sink.Lines() < expected)
        std::this_thread::yield();
    return std::chrono::duration<double, std::micro>(sink.LastArrival() - start).count();
}

inline double LinePercentile(std::vector<double> micros, int percent)
{
    std::sort(micros.begin(), micros.end());
    return micros.empty() ? 0.0 : micros[micros.size() * static_cast<size_t>(percent) / 100];
}

// Times `count` lines from the start of send() to their arrival at the sink and
// reports p50 and p99 in microseconds. prepare, when given, runs untimed before each.
inline void MeasureLineLatency(benchmark::State& state, LineSink& sink, int count, const std::function<void()>& send,
                               const std::function<void()>& prepare = nullptr)
{
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (prepare)
            prepare();
        micros.push_back(TimeLine(sink, send));
    }
    state.counters["p50_us"] = LinePercentile(micros, 50);
    state.counters["p99_us"] = LinePercentile(micros, 99);
}

// A UI action's line beside its baseline under the same conditions: `count`
// rounds of prepare (untimed), then the baseline's line (the builder alone), then
// the action's, each timed to its arrival at the sink. Alternating them puts both
// under whatever else runs at that moment (the UI's repaints, previews, other
// processes), so the difference is what the UI adds. Reports p50_us and p99_us of
// the action, builder_p50_us and builder_p99_us of the baseline, and
// ui_added_p99_us, the difference of the two p99s.
inline void MeasureLineLatencyBesideBuilder(benchmark::State& state, LineSink& sink, int count,
                                            const std::function<void()>& send,
                                            const std::function<void()>& builder,
                                            const std::function<void()>& prepare)
{
    std::vector<double> action;
    std::vector<double> baseline;
    action.reserve(static_cast<size_t>(count));
    baseline.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        prepare();
        baseline.push_back(TimeLine(sink, builder));
        action.push_back(TimeLine(sink, send));
    }
    state.counters["p50_us"] = LinePercentile(action, 50);
    state.counters["p99_us"] = LinePercentile(action, 99);
    state.counters["builder_p50_us"] = LinePercentile(baseline, 50);
    state.counters["builder_p99_us"] = LinePercentile(baseline, 99);
    state.counters["ui_added_p99_us"] = LinePercentile(action, 99) - LinePercentile(baseline, 99);
}
