// Tarn on the headless backend against the test control server and the sample
// zone's encoders on loopback, each measure beside its baseline in the same run:
//
//   TarnStartToLogInPaint      Tarn's start until its log-in window has painted,
//   BareLogInLayoutPaint       beside the settings load plus the log-in layout built
//                              and painted once in a bare kit host, as large as the
//                              desktop like Tarn's;
//   LogInToConsolePaint        the log-in until the console's first complete paint
//                              (every encoder streaming to it, its previews and its
//                              first display's wall pane drawn, the UI idle),
//   UserCheckAndZoneLoad       beside the user check round trip plus the text
//                              client's chain to the zone reply with the model
//                              filled and no windows, plus the pauses the log-in
//                              path prescribes (the worker's 1000 ms, the console's
//                              two 500 ms start-up delays), added, not waited.
//
// Target: each measure at most 2 times its baseline. Port 80 needs root: run it as
// `unshare -rn sh -c 'ip link set lo up && build/release/bin/bench_tarn'` when not
// root.
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "peer/ControlPeer.h"
#include "peer/ZoneEncoders.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/soui/SApplication.h"
#include "platform/soui/SComponent.h"
#include "platform/soui/SHostWnd.h"
#include "platform/soui/SImgDecoderFactory.h"
#include "platform/ui/WinUser.h"
#include "tarn/LoginDlg.h"
#include "tarn/LoginJob.h"
#include "tarn/MainDlg.h"
#include "tarn/TarnApp.h"
#include "tarn/TarnControls.h"
#include "tarn/TarnNamedIds.h"
#include "tarn/ThreadObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr char kServer[] = "127.0.0.84";
const std::vector<std::string> kEncoders = {"127.0.0.85", "127.0.0.86"};
// The worker's pause after the user check and the console's two start-up delays.
constexpr double kPrescribedPauses = 1.0 + 0.5 + 0.5;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool ServeUntil(const std::function<bool()>& done, int boundMs = 30000)
{
    const auto end = Clock::now() + std::chrono::milliseconds(boundMs);
    for (;;) {
        PumpUntilIdle();
        if (done())
            return true;
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// The settings folder, the server, its encoders and the console library, set up
// once for the whole run.
class Stage {
public:
    static Stage& Get()
    {
        static Stage stage;
        return stage;
    }

    bool Ready() const { return m_ready; }
    const PeerZone& Zone() const { return m_zone; }
    ZoneEncoders& Encoders() { return *m_encoders; }
    // A settings file with `IP` only, as a first log-in finds it.
    void WriteSettings() const
    {
        std::ofstream(m_data / "Corvane.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Local>\n<IP>" << kServer
                                              << "</IP>\n<Language>1</Language>\n<Log>0</Log>\n</Local>\n";
    }

private:
    Stage()
    {
        std::string pattern = (fs::temp_directory_path() / "corvane-bench-tarn-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data());
        m_data = m_root / "Documents" / "Corvane";
        fs::create_directories(m_data);
        ::setenv("XDG_DOCUMENTS_DIR", (m_root / "Documents").c_str(), 1);
        ::setenv("CORVANE_BACKEND", "headless", 1);
        WriteSettings();
        HeadlessBackend::Current()->SetDesktopSize({1920, 1080});

        m_zone = PeerZone::Load(CORVANE_SOURCE_DIR "/tests/data/zone_sample");
        m_zone.MoveTo(kServer, kEncoders);
        m_peer = std::make_unique<ControlPeer>(kServer, m_zone);
        if (!m_peer->Start()) {
            std::fprintf(stderr, "cannot serve on %s (port 80 needs root)\n", kServer);
            return;
        }
        m_encoders = std::make_unique<ZoneEncoders>(m_zone);
        theApp.InitInstance();
        m_ready = true;
    }
    ~Stage()
    {
        theApp.ExitInstance();
        m_encoders.reset();
        if (m_peer)
            m_peer->Stop();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    fs::path m_root;
    fs::path m_data;
    PeerZone m_zone;
    std::unique_ptr<ControlPeer> m_peer;
    std::unique_ptr<ZoneEncoders> m_encoders;
    bool m_ready = false;
};

// Ends a started Tarn and waits for every log-in worker it left.
void EndTarn(std::unique_ptr<CTarnApp>& app)
{
    app->ShutDown();
    app.reset();
    PumpUntilIdle();
    ServeUntil([] { return CThreadObject::RunningThreads() == 0; });
}

void TarnStartToLogInPaint(benchmark::State& state)
{
    Stage& stage = Stage::Get();
    if (!stage.Ready()) {
        state.SkipWithError("the test control server is not serving");
        return;
    }
    for (auto _ : state) {
        stage.WriteSettings();
        auto app = std::make_unique<CTarnApp>(nullptr);
        if (app->Start() != 0) {
            state.SkipWithError("Tarn did not start");
            return;
        }
        // Paint comes when the queue is empty: idle means the log-in window has painted.
        PumpUntilIdle();
        CLoginDlg* login = app->GetMainDlg()->GetLoginDlg();
        if (login == nullptr || !IsWindowVisible(login->m_hWnd)) {
            state.SkipWithError("no log-in window");
            return;
        }
        state.PauseTiming();
        EndTarn(app);
        state.ResumeTiming();
    }
}
BENCHMARK(TarnStartToLogInPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareLogInLayoutPaint(benchmark::State& state)
{
    Stage& stage = Stage::Get();
    if (!stage.Ready()) {
        state.SkipWithError("the test control server is not serving");
        return;
    }
    const fs::path resources = fs::read_symlink("/proc/self/exe").parent_path() / ".." / "TARN" / "uires";
    for (auto _ : state) {
        stage.WriteSettings();
        CSettingsDocument::GetInstance()->Load(GetSettingsFolder());
        auto render = SOUI::SComponent::CreateAs<SOUI::SRenderFactory>(L"render-skia.dll");
        render->SetImgDecoderFactory(SOUI::SComponent::CreateAs<SOUI::SImgDecoderFactory>(L"imgdecoder-gdip.dll"));
        SOUI::SApplication app(render, nullptr, L"SOUIHOST");
        RegisterTarnControls(app);
        auto provider = std::make_shared<SOUI::SResProviderFiles>();
        if (!provider->Init(resources.wstring())) {
            state.SkipWithError("no UI resources beside the program");
            return;
        }
        app.AddResProvider(provider, L"uidef:xml_init");
        RegisterTarnNamedIds(app);
        SOUI::SHostWnd host(L"LAYOUT:XML_LOGINWND");
        host.Create(nullptr);
        // At the size Tarn gives its log-in window: the whole desktop.
        RECT desktop{};
        ::GetWindowRect(GetDesktopWindow(), &desktop);
        SetWindowPos(host.m_hWnd, HWND_TOPMOST, 0, 0, desktop.right - desktop.left, desktop.bottom - desktop.top,
                     SWP_SHOWWINDOW);
        PumpUntilIdle();
        state.PauseTiming();
        host.DestroyWindow();
        PumpUntilIdle();
        state.ResumeTiming();
    }
}
BENCHMARK(BareLogInLayoutPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// Points of a coarse grid over the window that show the encoders' yellow bar (a
// tile holds a few hundred, a wall pane thousands).
int YellowPoints(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    int found = 0;
    for (int y = 0; y < client.bottom; y += 4)
        for (int x = 0; x < client.right; x += 4) {
            const long colour = HeadlessBackend::Current()->PixelAt(window, x, y);
            found += (colour & 0xFF) > 200 && ((colour >> 8) & 0xFF) > 200 && ((colour >> 16) & 0xFF) < 60 ? 1 : 0;
        }
    return found;
}

void LogInToConsolePaint(benchmark::State& state)
{
    Stage& stage = Stage::Get();
    if (!stage.Ready()) {
        state.SkipWithError("the test control server is not serving");
        return;
    }
    ZoneEncoders& encoders = stage.Encoders();
    for (auto _ : state) {
        state.PauseTiming();
        stage.WriteSettings();
        auto app = std::make_unique<CTarnApp>(nullptr);
        app->Start();
        PumpUntilIdle();
        CMainDlg* main = app->GetMainDlg();
        CLoginDlg* login = main->GetLoginDlg();
        login->FindChildByName(L"zone_id")->SetWindowText(L"Lobby");
        login->FindChildByName(L"zone_pwd")->SetWindowText(L"lobby2024");
        std::vector<int> connections;
        std::vector<long> parts;
        for (size_t i = 0; i < encoders.Count(); ++i) {
            connections.push_back(encoders.At(i).StreamConnections());
            parts.push_back(encoders.At(i).PartsSent());
        }
        state.ResumeTiming();

        SendMessage(login->m_hWnd, WM_KEYDOWN, VK_RETURN, 1);
        SendMessage(login->m_hWnd, WM_KEYUP, VK_RETURN, 1);
        const bool painted = ServeUntil([&] {
            for (size_t i = 0; i < encoders.Count(); ++i)
                if (encoders.At(i).StreamConnections() == connections[i] || encoders.At(i).PartsSent() == parts[i])
                    return false;
            return IsWindowVisible(main->m_hWnd) && YellowPoints(main->m_hWnd) > 1000;
        });
        PumpUntilIdle();

        state.PauseTiming();
        EndTarn(app);
        state.ResumeTiming();
        if (!painted) {
            state.SkipWithError("the console did not show the encoders");
            return;
        }
    }
}
BENCHMARK(LogInToConsolePaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The console's start-up chain on a text client with no windows: each announced
// list asks for the next one, up to the zone reply.
class ChainOwner {
public:
    ChainOwner()
    {
        WNDCLASSEX windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = Procedure;
        windowClass.lpszClassName = L"BenchChainOwner";
        RegisterClassEx(&windowClass);
        m_window = CreateWindowEx(0, L"BenchChainOwner", L"owner", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        SetWindowLongPtr(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~ChainOwner() { DestroyWindow(m_window); }

    HWND Window() const { return m_window; }
    bool ZoneLoaded() const { return m_zoneLoaded; }
    CLWNetClient* client = nullptr;

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* owner = reinterpret_cast<ChainOwner*>(GetWindowLongPtr(window, GWLP_USERDATA));
        if (owner == nullptr || owner->client == nullptr)
            return DefWindowProc(window, message, wParam, lParam);
        switch (message) {
        case UM_DEVICE_JSON_READY:
            owner->client->SendCommand("config get scenejsonstring");
            return 0;
        case UM_SCENE_JSON_READY:
            owner->client->SendCommand("mscene getjson");
            return 0;
        case UM_MSCENE_JSON_READY:
            owner->client->SendCommand("vscene getjson");
            return 0;
        case UM_VSCENE_JSON_READY:
            owner->client->Wscene2GetJson(nullptr);
            return 0;
        case UM_WSCENE2_JSON_READY:
            owner->client->SendCommand("zone get Lobby");
            return 0;
        case UM_ZONE_JSON_READY:
            owner->m_zoneLoaded = true;
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
        }
    }

    HWND m_window = nullptr;
    bool m_zoneLoaded = false;
};

void UserCheckAndZoneLoad(benchmark::State& state)
{
    Stage& stage = Stage::Get();
    if (!stage.Ready()) {
        state.SkipWithError("the test control server is not serving");
        return;
    }
    for (auto _ : state) {
        stage.WriteSettings();
        CSettingsDocument::GetInstance()->Load(GetSettingsFolder());
        const auto start = Clock::now();
        LoginJob job;
        job.ZoneId = L"Lobby";
        job.Password = L"lobby2024";
        job.ServerAddress = L"127.0.0.84";
        if (!CLoginDlg::VerifyPassword(job)) {
            state.SkipWithError("the user check failed");
            return;
        }
        ChainOwner owner;
        bool loaded = false;
        double elapsed = 0;
        {
            CLWNetClient client;
            owner.client = &client;
            client.OwnerWindow = owner.Window();
            if (client.Connect(kServer, TextPeer::kPort) == 1) {
                client.SendCommand("config get devicejsonstring");
                loaded = ServeUntil([&] { return owner.ZoneLoaded(); });
            }
            elapsed = SecondsSince(start);
            owner.client = nullptr;
        }
        state.SetIterationTime(elapsed + kPrescribedPauses);
        if (!loaded) {
            state.SkipWithError("the zone did not load");
            return;
        }
    }
    state.SetLabel("includes the prescribed 2000 ms of pauses, added");
}
BENCHMARK(UserCheckAndZoneLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
