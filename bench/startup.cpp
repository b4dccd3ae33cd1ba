// What it compares: the console's start-up against a large zone (5,000 devices,
// 500 scenes, 200 video-wall layouts) served by the test control server on
// loopback, beside a plain socket that sends the same six request lines, reads
// each reply and parses it with jsoncpp, in the same run.
//
// ConsoleStartup runs from ConnectCenterDevice until the console is ready for the
// operator: the six replies in the model, the tile strip built, and after timer 0
// the monitor chooser rebuilt, its first entry selected and that entry's wall
// panes built and painted (the UI thread has nothing left to handle or paint).
// The console's own cadence is not counted and is printed apart in the label: the
// 500 ms of timer 0 and the 500 ms of the chooser's selection timer are stepped
// over on the manual clock, and the text client's settle pauses after connecting
// are set to 0 (its receive cycle wakes at once on a queued line, so its 50 ms
// poll never delays a reply).
//
// Target: ConsoleStartup at most 2 times PlainSocketStartup. Each runs for at least
// 3 seconds, so a passing load on the machine weighs on both alike.
//
// Port 80 of the server needs root: run it as `unshare -rn sh -c 'ip link set lo up
// && build/release/bin/bench_startup'` when not root.
#include "bench/ConsoleHost.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/vantry/LumoraExports.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/walls/MonitorInfoDlg.h"
#include "peer/ControlPeer.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/UiClock.h"
#include "platform/ui/WinUser.h"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr char kAddress[] = "127.0.0.110";
const char* const kChain[] = {"config get devicejsonstring", "config get scenejsonstring", "mscene getjson",
                              "vscene getjson",              "wscene2 getjson",            "zone get Zone1"};

// The library started as a host starts it, once for the whole run.
class Console {
public:
    static Console& Get()
    {
        static Console console;
        return console;
    }

    bool Ready() const { return m_ready; }
    CLumoraDlg* Page() const { return static_cast<CLumoraDlg*>(theApp.m_pMainWnd); }

    // Serves the UI thread until the chain has ended.
    bool RunChain()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            PumpUntilIdle();
            CLumoraDlg* page = Page();
            if (page != nullptr && page->Connecting == 0 && page->StartupChainArmed == 0 && page->ZoneReplyHandled == 1)
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }

private:
    Console()
    {
        const PeerZone zone = PeerZone::Load(CORVANE_LARGE_ZONE);
        m_peer = std::make_unique<ControlPeer>(kAddress, zone);
        if (!m_peer->Start()) {
            std::fprintf(stderr, "cannot serve on %s (port 80 needs root)\n", kAddress);
            return;
        }
        m_home = console_host::Prepare(kAddress, zone);
        m_host = console_host::Open();
        m_ready = Page() != nullptr && RunChain();
    }
    ~Console()
    {
        console_host::Close(m_host, m_home);
        m_peer->Stop();
    }

    std::unique_ptr<ControlPeer> m_peer;
    std::filesystem::path m_home;
    HWND m_host = nullptr;
    bool m_ready = false;
};

void ConsoleStartup(benchmark::State& state)
{
    Console& console = Console::Get();
    if (!console.Ready()) {
        state.SkipWithError("the console did not start against the test control server");
        return;
    }
    CLumoraDlg* page = console.Page();
    for (auto _ : state) {
        page->ConnectCenterDevice();
        if (!console.RunChain()) {
            state.SkipWithError("the chain did not end");
            return;
        }
        // Timer 0 rebuilds the chooser, whose own timer then selects its first
        // entry; both are stepped over on the manual clock.
        HeadlessBackend::Current()->AdvanceTime(CLumoraDlg::kStartupTimerMs + 1);
        PumpUntilIdle();
        HeadlessBackend::Current()->AdvanceTime(CMonitorInfoDlg::kSelectTimerMs + 1);
        PumpUntilIdle();
        // The connection cleared the panes: these are the first entry's, built now.
        if (page->WallHost.Panes.empty()) {
            state.SkipWithError("the first monitor entry's panes were not built");
            return;
        }
    }
    state.SetLabel("end: first monitor entry's panes built and painted after timer 0; not counted: timer 0 " +
                   std::to_string(CLumoraDlg::kStartupTimerMs) + " ms + chooser selection " +
                   std::to_string(CMonitorInfoDlg::kSelectTimerMs) + " ms, connect settle " +
                   std::to_string(NetTimings{}.ConnectSettle) + " ms + server settle " +
                   std::to_string(NetTimings{}.ServerSettle) + " ms");
}
BENCHMARK(ConsoleStartup)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The same six requests over a plain socket, each reply parsed with jsoncpp.
bool ReadBlock(int fd, std::string& block)
{
    block.clear();
    char chunk[65536];
    while (block.size() < 4 || block.compare(block.size() - 4, 4, "\r\n\r\n") != 0) {
        const ssize_t received = ::recv(fd, chunk, sizeof(chunk), 0);
        if (received <= 0)
            return false;
        block.append(chunk, static_cast<size_t>(received));
    }
    return true;
}

void PlainSocketStartup(benchmark::State& state)
{
    if (!Console::Get().Ready()) {
        state.SkipWithError("the test control server is not serving");
        return;
    }
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    for (auto _ : state) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(TextPeer::kPort);
        ::inet_pton(AF_INET, kAddress, &where.sin_addr);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&where), sizeof(where)) != 0) {
            ::close(fd);
            state.SkipWithError("cannot connect");
            return;
        }
        std::string block;
        for (const char* line : kChain) {
            const std::string command = std::string(line) + "\r\n";
            ::send(fd, command.data(), command.size(), MSG_NOSIGNAL);
            if (!ReadBlock(fd, block)) {
                state.SkipWithError("no reply");
                break;
            }
            const size_t json = block.find_first_of("[{");
            Json::Value value;
            std::string errors;
            if (json == std::string::npos ||
                !reader->parse(block.data() + json, block.data() + block.size() - 4, &value, &errors)) {
                state.SkipWithError("a reply did not parse");
                break;
            }
            benchmark::DoNotOptimize(value);
        }
        ::close(fd);
    }
}
BENCHMARK(PlainSocketStartup)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
