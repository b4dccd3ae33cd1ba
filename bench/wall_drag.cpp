// A wall window dragged and resized on a wall pane, headless: a 1280 x 720 pane of a
// 4 x 4 wall with a free window one cell large, dragged across the wall (160 steps,
// release), then resized by its corner (40 steps, release), over and over.
//
// Step: what it compares: from the injected move to the end of its repaint
// (PumpUntilIdle returned), beside a bare FillRect of a window of the pane's size.
// Target: at most 3 x.
//
// Commit: what it compares: the pane sends the window's rectangle with "vscene
// window adjust" as the video-wall pane will; from the injected release to the
// line's arrival at a loopback line sink, beside the same line from the builder
// alone through the same client to the same sink. The two alternate over 2,000
// rounds, each after the same drag (the pane, its window and the UI thread's
// repaints in place), so both run under the same conditions and their difference
// is what the UI adds. Target: the release's p99 at most 1 ms above the builder's
// (ui_added_p99_us <= 1000).
#include "LineSink.h"

#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/TVWallDlg.h"
#include "lumora/walls/VideoDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/PaintDC.h"
#include "platform/ui/UiClock.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The backend opens on first use; it must be the headless one.
const bool kHeadless = setenv("CORVANE_BACKEND", "headless", 1) == 0;

constexpr char kWallAddress[] = "127.0.0.125";
constexpr int kPort = 23000;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kCellWidth = kWidth / 4;
constexpr int kCellHeight = kHeight / 4;
constexpr int kDragSteps = 160;
// Short of the right edge, so the corner stays on the wall for the resize.
constexpr int kDragStep = (kWidth - kCellWidth - 10) / kDragSteps;
constexpr int kResizeSteps = 40;
constexpr int kCommits = 2000;
constexpr long kPreviewColour = 0xFFFFFF;

using Clock = LineSink::Clock;

// When the pane last handed a commit to the builder.
Clock::time_point g_lastCommit;

void SendAdjust(const CRect& rect)
{
    g_lastCommit = Clock::now();
    CLWNetClient::GetInstance()->VsceneWindowAdjust("Wall1", "Layout1", "Screen1", "W1", rect.left, rect.top,
                                                    rect.Width(), rect.Height());
}

class BenchPane : public CTVWallDlg {
public:
    explicit BenchPane(CWnd* host) : CTVWallDlg(host) {}

    void DrawScreens(CDC* dc) override
    {
        int index = 0;
        for (const CRect& cell : GetScreenCells()) {
            dc->MoveTo(cell.left + 1, cell.top + 1);
            dc->LineTo(cell.right - 1, cell.top + 1);
            dc->LineTo(cell.right - 1, cell.bottom - 1);
            dc->LineTo(cell.left + 1, cell.bottom - 1);
            dc->LineTo(cell.left + 1, cell.top + 1);
            CRect text = cell;
            dc->DrawText(L"RX " + std::to_wstring(++index), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    void DrawOverlays(CDC*) override {}
    int ValidateWindowRect(const CRect&, CRect& bounds) override
    {
        GetClientRect(&bounds);
        return 1;
    }
    void CommitWindowMove(CVideoDlg* window, int, int) override { SendAdjust(ClientRectOf(window)); }
    int CommitWindowResize(CVideoDlg*, const CRect& rect) override
    {
        SendAdjust(rect);
        return 1;
    }
};

// Stands for the preview that covers a real wall window.
class PreviewWindow : public CVideoDlg {
public:
    PreviewWindow() : CVideoDlg("", "Screen1", "W1", 0) {}

protected:
    void OnPaint()
    {
        CPaintDC paint(this);
        CRect client;
        GetClientRect(&client);
        paint.FillSolidRect(&client, RGB(255, 255, 255));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PreviewWindow, CVideoDlg)
ON_WM_PAINT()
END_MESSAGE_MAP()

HWND MakeHostWindow(const wchar_t* name)
{
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = L"BenchWallHost";
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
    return CreateWindowExW(0, L"BenchWallHost", name, WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                           nullptr, nullptr);
}

// The host at the screen's origin, so screen and pane points agree.
class Wall {
public:
    Wall()
    {
        (void)kHeadless;
        UiClock::Instance().SetManual(true, false);
        theApp.ScaleX = 1.0f;
        theApp.ScaleY = 1.0f;
        host.Attach(MakeHostWindow(L"wall"));
        pane = std::make_unique<BenchPane>(&host);
        pane->Create(&host);
        pane->Rows = 4;
        pane->Columns = 4;
        pane->MoveWindow(0, 0, kWidth, kHeight, TRUE);
        pane->ShowWindow(SW_SHOW);
        window = new PreviewWindow;
        window->Create(&host);
        pane->DropWindow(window, 0, 0, kCellWidth, kCellHeight, 0, 0);
        Reset();
    }
    ~Wall()
    {
        pane.reset();
        host.DestroyWindow();
        PumpUntilIdle();
    }

    // The window back in the first cell, free, 16:9; far in time from the last press.
    void Reset()
    {
        window->Resizable = 1;
        window->AspectRatio = 16.0f / 9.0f;
        window->MoveWindow(0, 0, kCellWidth, kCellHeight, TRUE);
        UiClock::Instance().Advance(2000);
        PumpUntilIdle();
    }
    CRect Place() const
    {
        CRect rect;
        window->GetWindowRect(&rect);
        return rect;
    }
    // Press in the window and move 3 pixels, which starts the drag; returns the pointer.
    POINT StartDrag()
    {
        const POINT at{kCellWidth / 2, kCellHeight / 2};
        Input().MouseMove(at);
        Input().MouseDown(at);
        Input().MouseMove(POINT{at.x + 3, at.y});
        PumpUntilIdle();
        return POINT{at.x + 3, at.y};
    }
    static HeadlessBackend& Input() { return *HeadlessBackend::Current(); }

    CWnd host;
    std::unique_ptr<BenchPane> pane;
    PreviewWindow* window = nullptr;
};

Wall& TheWall()
{
    static Wall wall;
    return wall;
}

template <class Action>
double TimedMicros(Action action)
{
    const auto start = Clock::now();
    action();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// One drag across the wall and one corner resize; each step's time goes to steps.
// The first pass checks that each step's picture shows the window where it went.
bool DragAndResize(Wall& wall, std::vector<double>& steps, bool check)
{
    POINT at = wall.StartDrag();
    for (int i = 1; i <= kDragSteps; ++i) {
        at.x += kDragStep;
        steps.push_back(TimedMicros([&] {
            Wall::Input().MouseMove(at);
            PumpUntilIdle();
        }));
        if (check) {
            const CRect place = wall.Place();
            const long inside = Wall::Input().PixelAt(wall.host.m_hWnd, place.left + 5, place.top + 5);
            const long behind = Wall::Input().PixelAt(wall.host.m_hWnd, place.left - 2, place.top + 20);
            if (place.left != i * kDragStep + 3 || inside != kPreviewColour || behind == kPreviewColour) {
                std::fprintf(stderr, "step %d: window at %d, inside %06lx, behind %06lx\n", i, static_cast<int>(place.left), inside,
                             behind);
                return false;
            }
        }
    }
    Wall::Input().MouseUp(at);
    UiClock::Instance().Advance(2000);
    PumpUntilIdle();

    CRect place = wall.Place();
    POINT corner{place.right - 2, place.bottom - 2};
    Wall::Input().MouseMove(corner);
    Wall::Input().MouseDown(corner);
    PumpUntilIdle();
    for (int i = 1; i <= kResizeSteps; ++i) {
        corner.x -= 4;
        corner.y -= 4;
        steps.push_back(TimedMicros([&] {
            Wall::Input().MouseMove(corner);
            PumpUntilIdle();
        }));
    }
    Wall::Input().MouseUp(corner);
    PumpUntilIdle();
    if (check && wall.Place().Width() >= kCellWidth)
        return false;
    wall.Reset();
    return true;
}

void BM_WallWindowStep(benchmark::State& state)
{
    LineSink sink(kWallAddress, kPort);
    Wall& wall = TheWall();
    if (!sink.Listening() || CLWNetClient::GetInstance()->Connect(kWallAddress, kPort) != 1) {
        state.SkipWithError("cannot reach the loopback receiver");
        return;
    }
    std::vector<double> warmUp;
    if (!DragAndResize(wall, warmUp, true)) {
        state.SkipWithError("a step's picture does not show the window where it went");
        CLWNetClient::ReleaseInstance();
        return;
    }
    std::vector<double> steps;
    for (auto _ : state)
        DragAndResize(wall, steps, false);

    // The bare fill: a window of the pane's size.
    HWND plain = MakeHostWindow(L"fill");
    HDC dc = GetDC(plain);
    HBRUSH brush = CreateSolidBrush(RGB(20, 87, 162));
    const RECT all{0, 0, kWidth, kHeight};
    std::vector<double> fills;
    for (int i = 0; i < 400; ++i)
        fills.push_back(TimedMicros([&] { FillRect(dc, &all, brush); }));
    DeleteObject(brush);
    ReleaseDC(plain, dc);
    DestroyWindow(plain);
    CLWNetClient::ReleaseInstance();

    state.counters["step_p50_us"] = LinePercentile(steps, 50);
    state.counters["step_p99_us"] = LinePercentile(steps, 99);
    state.counters["fill_p50_us"] = LinePercentile(fills, 50);
    state.counters["step_over_fill"] = LinePercentile(steps, 50) / std::max(LinePercentile(fills, 50), 1e-3);
}

void BM_ReleaseToWire(benchmark::State& state)
{
    LineSink sink(kWallAddress, kPort);
    Wall& wall = TheWall();
    CLWNetClient* client = CLWNetClient::GetInstance();
    if (!sink.Listening() || client->Connect(kWallAddress, kPort) != 1) {
        state.SkipWithError("cannot reach the loopback receiver");
        return;
    }
    POINT at{};
    // The UI's own share: from the injected release to the builder's call.
    std::vector<double> toBuilder;
    for (auto _ : state)
        MeasureLineLatencyBesideBuilder(
            state, sink, kCommits,
            [&] {
                const auto start = Clock::now();
                Wall::Input().MouseUp(at);
                PumpUntilIdle();
                toBuilder.push_back(std::chrono::duration<double, std::micro>(g_lastCommit - start).count());
            },
            [&] {
                // The host and pane sit at the screen's origin: screen and pane points agree.
                const CRect place = wall.Place();
                client->VsceneWindowAdjust("Wall1", "Layout1", "Screen1", "W1", place.left, place.top, place.Width(),
                                           place.Height());
            },
            [&] {
                wall.Reset();
                at = wall.StartDrag();
                at.x += kDragStep;
                Wall::Input().MouseMove(at);
                PumpUntilIdle();
            });
    state.counters["ui_p50_us"] = LinePercentile(toBuilder, 50);
    state.counters["ui_p99_us"] = LinePercentile(toBuilder, 99);
    CLWNetClient::ReleaseInstance();
}

} // namespace

BENCHMARK(BM_WallWindowStep)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReleaseToWire)->Iterations(1)->Unit(benchmark::kMillisecond);
