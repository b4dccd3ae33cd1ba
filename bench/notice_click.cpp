// A tile released on a display while encoders come and go, headless: the console
// started as a host starts it against the test control server on loopback with the
// sample zone, its two streaming encoders played by test encoders in processes of
// their own. From the posted release of a tile's ghost over the first display pane
// to the arrival of the line it sends at the server, 200 releases: with online and
// offline notices for the zone's encoders at 50 a second (each offline notice stops
// a tile's preview, each online one restarts it after the encoder's detail reply),
// beside the same releases without notices. Target: with the notices, every release
// (the maximum) on the wire within 300 ms.
//
// Port 80 of the server needs root: run it as `unshare -rn sh -c 'ip link set lo up
// && build/release/bin/bench_notice_click'` when not root.
#include "bench/ConsoleHost.h"
#include "bench/EncoderProcess.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/vantry/LumoraExports.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/walls/TVWallDlg.h"
#include "lumora/walls/VideoDlg.h"
#include "lumora/walls/WndStatic.h"
#include "peer/ControlPeer.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/base/Time.h"
#include "platform/ui/UiClock.h"
#include "platform/ui/WinUser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr char kAddress[] = "127.0.0.240";
const std::vector<std::string> kEncoderAddresses = {"127.0.0.241", "127.0.0.242"};
constexpr int kReleases = 200;
constexpr auto kNoticeInterval = std::chrono::milliseconds(20);
// Between two releases, as an operator's hand would be.
constexpr int kReleaseGapMs = 50;
constexpr char kDetailRequest[] = "config get device info ";

// The library started as a host starts it, once for the whole run, with the first
// display pane built.
class Console {
public:
    static Console& Get()
    {
        static Console console;
        return console;
    }

    bool Ready() const { return m_ready; }
    CLumoraDlg* Page() const { return static_cast<CLumoraDlg*>(theApp.m_pMainWnd); }
    TextPeer& Text() { return m_peer->Text(); }
    const PeerZone& Zone() const { return m_peer->Zone(); }

    // Serves the UI thread one message at a time, stepping the manual clock past the
    // console's own timers, until the condition holds; false after the bound. A queue
    // that notices keep full never runs dry, so the condition is looked at after
    // every message.
    static bool Serve(const std::function<bool()>& done, int boundMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
        for (;;) {
            MSG message{};
            while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessage(&message);
                if (done())
                    return true;
                if (std::chrono::steady_clock::now() >= deadline)
                    return false;
            }
            if (done())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            HeadlessBackend::Current()->AdvanceTime(10);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

private:
    Console()
    {
        PeerZone zone = PeerZone::Load(std::string(CORVANE_TEST_DATA) + "/zone_sample");
        zone.MoveTo(kAddress, kEncoderAddresses);
        // Every detail request is answered with the zone's streaming encoders, so that
        // each online notice restarts its tile's preview.
        PeerRule detail;
        detail.command = kDetailRequest;
        detail.prefix = true;
        std::string devices;
        for (const PeerEncoder& encoder : zone.encoders)
            devices += std::string(devices.empty() ? "" : ", ") + R"({"name": ")" + encoder.trueName +
                       R"(", "ip4addr": ")" + encoder.address + "\"}";
        detail.replies.push_back({"devices json info:\r\n{\"devices\": [" + devices + "]}"});
        zone.rules.push_back(detail);
        try {
            for (const std::string& address : kEncoderAddresses)
                m_encoders.push_back(std::make_unique<EncoderProcess>(address.c_str(), 352, 288, 25));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return;
        }
        m_peer = std::make_unique<ControlPeer>(kAddress, zone);
        if (!m_peer->Start()) {
            std::fprintf(stderr, "cannot serve on %s (port 80 needs root)\n", kAddress);
            return;
        }
        m_home = console_host::Prepare(kAddress, zone);
        theApp.OperateTxIntervalTime = 0;
        m_host = console_host::Open();
        m_ready = Page() != nullptr && Serve([this] { return !Page()->WallHost.Panes.empty(); }, 60000);
    }
    ~Console()
    {
        console_host::Close(m_host, m_home);
        if (m_peer)
            m_peer->Stop();
    }

    std::vector<std::unique_ptr<EncoderProcess>> m_encoders;
    std::unique_ptr<ControlPeer> m_peer;
    std::filesystem::path m_home;
    HWND m_host = nullptr;
    bool m_ready = false;
};

// Online and offline notices for the zone's encoders in turn, at a steady rate.
class NoticeSender {
public:
    NoticeSender(TextPeer& text, std::vector<std::string> names) : m_text(text), m_names(std::move(names))
    {
        m_thread = std::thread([this] { Send(); });
    }
    ~NoticeSender()
    {
        m_stop = true;
        m_thread.join();
    }
    NoticeSender(const NoticeSender&) = delete;
    NoticeSender& operator=(const NoticeSender&) = delete;

    long Sent() const { return m_sent.load(); }

private:
    void Send()
    {
        auto next = std::chrono::steady_clock::now();
        for (long index = 0; !m_stop; ++index) {
            const std::string& name = m_names[static_cast<size_t>(index / 2) % m_names.size()];
            m_text.SendReply("notify endpoint " + std::string(index % 2 == 0 ? "- " : "+ ") + name);
            ++m_sent;
            next += kNoticeInterval;
            std::this_thread::sleep_until(next);
        }
    }

    TextPeer& m_text;
    std::vector<std::string> m_names;
    std::atomic<bool> m_stop = false;
    std::atomic<long> m_sent = 0;
    std::thread m_thread;
};

// A ghost of the tile held over the centre of the first display pane, as a drag
// leaves it before the release.
void Hover(CLumoraDlg& main, CWndStatic& tile)
{
    CRect pane;
    main.WallHost.Panes.front()->GetWindowRect(&pane);
    auto* ghost = new CVideoDlg("", "", "", 0);
    ghost->Create(&main);
    ghost->OwnerTile = &tile;
    const CPoint centre = pane.CenterPoint();
    ghost->MoveWindow(centre.x - CWndStatic::kGhostWidth / 2, centre.y - CWndStatic::kGhostHeight / 2,
                      CWndStatic::kGhostWidth, CWndStatic::kGhostHeight, TRUE);
    tile.Ghost = ghost;
    tile.Dragging = 1;
}

// The arrival (ms of the tick count) of the first line the release sent; 0 when none came.
uint64_t ReleaseArrival(TextPeer& text, size_t from)
{
    const std::vector<ReceivedLine> lines = text.Lines();
    for (size_t index = from; index < lines.size(); ++index)
        if (lines[index].text.rfind(kDetailRequest, 0) != 0)
            return lines[index].atMs;
    return 0;
}

double Percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

void BM_ReleaseToWire(benchmark::State& state)
{
    Console& console = Console::Get();
    if (!console.Ready()) {
        state.SkipWithError("the console did not start against the test control server");
        return;
    }
    CLumoraDlg& main = *console.Page();
    CWndStatic* tile = main.TxStrip.Tiles.empty() ? nullptr : main.TxStrip.Tiles.front().get();
    if (tile == nullptr) {
        state.SkipWithError("the zone shows no tile");
        return;
    }
    std::vector<std::string> names;
    for (const PeerEncoder& encoder : console.Zone().encoders)
        names.push_back(encoder.trueName);
    for (auto _ : state) {
        std::unique_ptr<NoticeSender> notices;
        if (state.range(0) != 0)
            notices = std::make_unique<NoticeSender>(console.Text(), names);
        std::vector<double> latencies;
        for (int release = 0; release < kReleases; ++release) {
            Console::Serve([] { return false; }, kReleaseGapMs);
            Hover(main, *tile);
            const size_t from = console.Text().Lines().size();
            const ULONGLONG posted = GetTickCount64();
            tile->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
            uint64_t arrival = 0;
            if (!Console::Serve([&] { return (arrival = ReleaseArrival(console.Text(), from)) != 0; }, 60000)) {
                state.SkipWithError("a release sent nothing");
                return;
            }
            latencies.push_back(static_cast<double>(arrival - posted));
        }
        state.counters["p50_ms"] = Percentile(latencies, 0.5);
        state.counters["p99_ms"] = Percentile(latencies, 0.99);
        state.counters["max_ms"] = *std::max_element(latencies.begin(), latencies.end());
        if (notices)
            state.counters["notices"] = static_cast<double>(notices->Sent());
        console.Text().ClearRecord();
    }
}

} // namespace

BENCHMARK(BM_ReleaseToWire)->ArgName("notices")->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
