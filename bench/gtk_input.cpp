// The time from a click injected into the X server to the repaint that answers it
// (the clicked window's WM_PAINT) on the desktop backend, alone and while a worker
// floods the UI thread with 10,000 posted messages, p50 and p99 of each. No target:
// the flooded figures beside the quiet ones show whether posted work starves input.
// Needs an X display; scripts/bench gtk_input starts a private one.
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/gdi/WinGdi.h"
#include "platform/ui/WinUser.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr UINT kFlood = WM_USER + 1;
constexpr int kFloodCount = 10000;

bool g_painted = false;
int g_flooded = 0;
COLORREF g_colour = RGB(20, 40, 60);

LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        g_colour = g_colour == RGB(20, 40, 60) ? RGB(200, 120, 40) : RGB(20, 40, 60);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH brush = CreateSolidBrush(g_colour);
        FillRect(dc, &paint.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        g_painted = true;
        return 0;
    }
    case kFlood:
        ++g_flooded;
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

void PumpUntil(const bool& done)
{
    MSG message{};
    while (!done && GetMessage(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

// Lets the desktop map the window before the first click is aimed at it.
void PumpFor(UINT milliseconds)
{
    bool elapsed = false;
    static bool* flag = nullptr;
    flag = &elapsed;
    const UINT_PTR timer = SetTimer(nullptr, 0, milliseconds, [](HWND, UINT, UINT_PTR, DWORD) { *flag = true; });
    PumpUntil(elapsed);
    KillTimer(nullptr, timer);
}

void ClickToRepaint(benchmark::State& state)
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0' || HeadlessBackend::Current() != nullptr) {
        state.SkipWithError("needs the desktop backend on an X display (run it with scripts/bench gtk_input)");
        return;
    }
    const bool flood = state.range(0) != 0;
    static const ATOM registered = [] {
        WNDCLASSEXW bench{sizeof(WNDCLASSEXW), 0, &Procedure, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                          L"CorvaneBenchClick", nullptr};
        return RegisterClassEx(&bench);
    }();
    benchmark::DoNotOptimize(registered);
    HWND window = CreateWindowEx(0, L"CorvaneBenchClick", L"Corvane click bench", WS_POPUP, 100, 100, 300, 200,
                                 nullptr, nullptr, nullptr, nullptr);
    ShowWindow(window, SW_SHOW);
    g_painted = false;
    PumpUntil(g_painted);
    PumpFor(300);

    // The clicks come from a client of their own, as a user's would.
    Display* injector = XOpenDisplay(nullptr);
    XTestFakeMotionEvent(injector, -1, 250, 200, CurrentTime);
    XFlush(injector);

    std::vector<double> latencies;
    for (auto _ : state) {
        g_painted = false;
        g_flooded = 0;
        std::thread worker;
        if (flood)
            worker = std::thread([window] {
                for (int i = 0; i < kFloodCount; ++i)
                    PostMessage(window, kFlood, static_cast<WPARAM>(i), 0);
            });
        const auto start = std::chrono::steady_clock::now();
        XTestFakeButtonEvent(injector, 1, True, CurrentTime);
        XTestFakeButtonEvent(injector, 1, False, CurrentTime);
        XFlush(injector);
        PumpUntil(g_painted);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        latencies.push_back(took.count() * 1e6);
        state.SetIterationTime(took.count());
        if (flood) {
            worker.join();
            while (g_flooded < kFloodCount) {
                MSG message{};
                GetMessage(&message, nullptr, 0, 0);
                DispatchMessage(&message);
            }
        }
    }
    XCloseDisplay(injector);
    DestroyWindow(window);

    std::sort(latencies.begin(), latencies.end());
    const auto percentile = [&](double p) {
        return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, static_cast<size_t>(p * latencies.size()))];
    };
    state.counters["p50_us"] = percentile(0.50);
    state.counters["p99_us"] = percentile(0.99);
}

} // namespace

BENCHMARK(ClickToRepaint)->ArgName("flood")->Arg(0)->Arg(1)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
