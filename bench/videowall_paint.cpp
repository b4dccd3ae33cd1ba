// A full repaint of a video-wall pane on the headless backend: a 4 x 4 vscene wall
// of 1320 x 742 pixels with one composite screen holding 16 stored windows, the
// window lock set, a highlight and 16 docked wall windows; beside it a bare fill of
// the same rectangle on the same pane. Target: the repaint at most 8 times the fill.
#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/VideoDlg.h"
#include "platform/base/Sync.h"
#include "platform/ui/UiClock.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1320;
constexpr int kHeight = 742;

// Sixteen windows of one cell each (480 x 270 units) on a screen of the whole wall.
std::string WallJson()
{
    std::string windows;
    for (int i = 0; i < 16; ++i) {
        windows += std::string(i == 0 ? "" : ",") + R"({"name": "W)" + std::to_string(i) +
                   R"(", "tx": "EncA", "hsize": 480, "vsize": 270, "hstart": )" + std::to_string(480 * (i % 4)) +
                   R"(, "vstart": )" + std::to_string(270 * (i / 4)) + R"(, "layerseq": )" + std::to_string(i + 1) +
                   R"(, "mode": "overlay"})";
    }
    return R"([{"name": "Bench", "n": 4, "m": 4, "sequence": 1, "hsize": 480, "vsize": 270,
               "rxArray": [[{"devName": "V1"}]],
               "layouts": [{"name": "Wall", "layoutseq": 1, "compositescreens": [
                 {"name": "All", "screenseq": 1, "maxwinsnum": 16, "rownum": 4, "colnum": 4, "rowpos": 0,
                  "colpos": 0, "overlay": 1, "tx": "EncA", "vpdevices": [], "windows": [)" +
           windows + "]}]}]}]";
}

class BenchHost : public CWnd {
public:
    BenchHost()
    {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = L"VideoWallBenchHost";
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        RegisterClassExW(&windowClass);
        CreateEx(0, L"VideoWallBenchHost", L"host", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr);
    }
    ~BenchHost() override { DestroyWindow(); }
};

// The pane of the description, made once for the program.
CTVWallLMDlg& Pane()
{
    static std::unique_ptr<BenchHost> host;
    static std::unique_ptr<CTVWallLMDlg> pane;
    if (pane != nullptr)
        return *pane;
    setenv("CORVANE_BACKEND", "headless", 0);
    UiClock::Instance().SetManual(true, true);
    theApp.ScaleX = 1.0f;
    theApp.ScaleY = 1.0f;
    CJsonDataManager& model = *CJsonDataManager::GetInstance();
    model.SetVSceneJson(WallJson().c_str());
    {
        CriticalSectionLock lock(model.VSceneLock);
        model.FindVSceneByName("Bench-Wall")->Locked = 1;
    }
    host = std::make_unique<BenchHost>();
    pane = std::make_unique<CTVWallLMDlg>(host.get());
    pane->Create(host.get());
    pane->WallKind = e_DevKind_VScene;
    pane->WallName = "Bench-Wall";
    pane->MoveWindow(0, 0, kWidth, kHeight, TRUE);
    pane->ShowWindow(SW_SHOW);
    PumpUntilIdle();
    for (const CRect& cell : pane->GetScreenCells()) {
        if (pane->Windows.size() == 16)
            break;
        if (cell.Width() >= kWidth / 2)
            continue;
        auto* window = new CVideoDlg("", "All", "", 0);
        window->Create(host.get());
        CRect screen = cell;
        pane->ClientToScreen(&screen);
        // A docked window on a locked wall: fixed, registered, shown in its cell.
        pane->DropWindow(window, screen.left, screen.top, screen.right, screen.bottom, 0, 0);
    }
    pane->Highlight = CRect(331, 186, 659, 370);
    PumpUntilIdle();
    return *pane;
}

void BM_FullRepaintOfTheVideoWallPane(benchmark::State& state)
{
    CTVWallLMDlg& pane = Pane();
    for (auto _ : state) {
        pane.Invalidate();
        pane.UpdateWindow();
    }
    state.counters["windows"] = static_cast<double>(pane.Windows.size());
}

void BM_BareFillOfThePaneRectangle(benchmark::State& state)
{
    CTVWallLMDlg& pane = Pane();
    const RECT client{0, 0, kWidth, kHeight};
    HBRUSH brush = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (auto _ : state) {
        HDC dc = ::GetDC(pane.m_hWnd);
        FillRect(dc, &client, brush);
        ::ReleaseDC(pane.m_hWnd, dc);
    }
}

} // namespace

BENCHMARK(BM_FullRepaintOfTheVideoWallPane)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareFillOfThePaneRectangle)->Unit(benchmark::kMicrosecond);
