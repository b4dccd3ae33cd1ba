// All Sources in a large zone, headless.
//
// What it compares: the encoder full-screen button (All Sources) of the console's
// main window, started as a host starts it against the test control server on
// loopback, in a zone of 50, 500 and 2,000 online encoders: from the click until
// the grid is painted (the UI thread has nothing left to handle or paint), beside
// the same number of grid tiles made and painted alone (no previews, no row strip
// emptied) in the same run. The first encoder and the others stand at an address
// where nothing listens, so every preview started keeps its two threads trying to
// link. Each round goes Back first (not counted), which rebuilds the row strip.
// Counters: the process's threads after the click beside before it (added_threads)
// and its resident memory after the click (rss_mb).
//
// Target: with 500 encoders the grid painted within 1 s of the click; at every zone
// size at most 40 threads added (two for each tile of the page shown).
//
// Port 80 of the server needs root: run it as `unshare -rn sh -c 'ip link set lo up
// && build/release/bin/bench_all_sources'` when not root.
#include "bench/ConsoleHost.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/walls/WndStatic.h"
#include "peer/ControlPeer.h"
#include "peer/ManyEncoderZone.h"
#include "platform_support/ThreadCount.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr char kAddress[] = "127.0.0.243";
constexpr char kSilentAddress[] = "127.0.0.244";

long ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024;
        }
    }
    return 0;
}

// The console on a zone of the size asked for, served by its own control server;
// a new size connects the console again.
class Console {
public:
    static Console& Get()
    {
        static Console console;
        return console;
    }

    CLumoraDlg* Page() const { return static_cast<CLumoraDlg*>(theApp.m_pMainWnd); }

    bool Serve(int encoders)
    {
        if (encoders == m_encoders)
            return true;
        if (m_peer)
            m_peer->Stop();
        PeerZone zone = PeerZone::Load(std::string(CORVANE_TEST_DATA) + "/zone_tiles");
        ServeManyEncoders(zone, encoders, kSilentAddress, kSilentAddress);
        m_peer = std::make_unique<ControlPeer>(kAddress, zone);
        if (!m_peer->Start()) {
            std::fprintf(stderr, "cannot serve on %s (port 80 needs root)\n", kAddress);
            return false;
        }
        if (m_host == nullptr) {
            m_home = console_host::Prepare(kAddress, zone);
            m_host = console_host::Open();
        } else if (Page() != nullptr) {
            Page()->ConnectCenterDevice();
        }
        m_encoders = encoders;
        return Page() != nullptr && RunChain(encoders);
    }

private:
    Console() = default;
    ~Console()
    {
        console_host::Close(m_host, m_home);
        if (m_peer)
            m_peer->Stop();
    }

    // Serves the UI thread until the row strip holds the zone's encoders.
    bool RunChain(int encoders)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        for (;;) {
            PumpUntilIdle();
            CLumoraDlg* page = Page();
            if (page != nullptr && page->Connecting == 0 && page->StartupChainArmed == 0 &&
                page->TxStrip.TileCount() == encoders)
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::unique_ptr<ControlPeer> m_peer;
    std::filesystem::path m_home;
    HWND m_host = nullptr;
    int m_encoders = 0;
};

// The console's page on a zone of the benchmark's argument; null, the benchmark
// skipped, when it did not start.
CLumoraDlg* PageServing(benchmark::State& state)
{
    Console& console = Console::Get();
    if (!console.Serve(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the console did not start against the test control server");
        return nullptr;
    }
    return console.Page();
}

void BM_AllSources(benchmark::State& state)
{
    CLumoraDlg* const served = PageServing(state);
    if (served == nullptr)
        return;
    CLumoraDlg& page = *served;
    const int encoders = static_cast<int>(state.range(0));
    int addedThreads = 0;
    long rss = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page.SendMessage(WM_COMMAND, IDC_LUMORA_BACK, 0);
        PumpUntilIdle();
        const int before = ThreadCount();
        state.ResumeTiming();
        page.SendMessage(WM_COMMAND, IDC_LUMORA_TX_FULLSCREEN, 0);
        PumpUntilIdle();
        state.PauseTiming();
        addedThreads = std::max(addedThreads, ThreadCount() - before);
        rss = std::max(rss, ResidentMegabytes());
        if (page.TxFullStrip.TileCount() != encoders) {
            state.SkipWithError("the grid does not hold every encoder");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["added_threads"] = addedThreads;
    state.counters["rss_mb"] = static_cast<double>(rss);
}
BENCHMARK(BM_AllSources)->ArgName("encoders")->Arg(50)->Arg(500)->Arg(2000)->Iterations(3)->UseRealTime()->Unit(
    benchmark::kMillisecond);

void BM_GridTilesAlone(benchmark::State& state)
{
    CLumoraDlg* const served = PageServing(state);
    if (served == nullptr)
        return;
    CLumoraDlg& page = *served;
    const int encoders = static_cast<int>(state.range(0));
    CRect area;
    page.GetClientRect(&area);
    for (auto _ : state) {
        CVideoListLWDlg grid;
        grid.Create(CVideoListLWDlg::kTemplateId, &page);
        grid.MoveWindow(&area, TRUE);
        grid.ShowWindow(SW_SHOW);
        for (int i = 0; i < encoders; ++i) {
            TxTileEntry entry;
            entry.TrueName = ManyEncoderName(i);
            entry.Address = kSilentAddress;
            entry.Online = 1;
            grid.AddGridTile(entry);
        }
        PumpUntilIdle();
        state.PauseTiming();
        grid.DestroyWindow();
        PumpUntilIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GridTilesAlone)->ArgName("encoders")->Arg(50)->Arg(500)->Arg(2000)->Iterations(3)->UseRealTime()->Unit(
    benchmark::kMillisecond);

} // namespace
