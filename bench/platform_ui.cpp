// The window manager's speed on the headless backend: posted messages dispatched
// per second beside direct calls of a window procedure, and the time to paint a
// full 1920 x 1080 window of tiles beside one fill of the same surface. No target:
// the figures show what a message and a full-screen paint cost the console.
#include "platform/ui/WinUser.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Four benchmarks drive two window classes, registered on first use: one procedure answers the
// bench message with 1, the other draws a tile. Each benchmark makes its window, pumps the queue
// dry so that creation and first paint stay outside the timing, and destroys the window at the
// end. Posted and sent messages reach the same procedure, so their figures differ by the way
// through the queue.
constexpr UINT UM_BENCH = WM_USER + 1;

LRESULT Counter(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_BENCH) {
        benchmark::DoNotOptimize(wParam);
        return 1;
    }
    // Painting and erasing go to the default, which matters when this class serves as the parent
    // of the tiles.
    return DefWindowProc(window, message, wParam, lParam);
}

// A tile paints a frame, a caption and a status square, as the console's tiles do.
LRESULT Tile(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProc(window, message, wParam, lParam);
    // BeginPaint validates the update region; without it WM_PAINT would keep coming and
    // PumpUntilIdle would not run dry.
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH back = CreateSolidBrush(RGB(0x20, 0x24, 0x2C));
    FillRect(dc, &client, back);
    DeleteObject(back);
    HBRUSH edge = CreateSolidBrush(RGB(0x50, 0x90, 0xD0));
    FrameRect(dc, &client, edge);
    DeleteObject(edge);
    // The default opaque mode would put a box of the background colour behind the caption's
    // letters.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT caption{client.left, client.bottom - 30, client.right, client.bottom};
    DrawText(dc, L"Encoder 编码器", -1, &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EndPaint(window, &paint);
    return 0;
}

// Called for every window made, but a class name can be registered only once, hence the flag.
void Register()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    WNDCLASSEXW counter{sizeof counter, 0, Counter, 0, 0, nullptr, nullptr, nullptr,
                        static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), nullptr, L"BenchCounter", nullptr};
    RegisterClassEx(&counter);
    // The copy keeps the instance and the black background brush; only procedure and name differ.
    WNDCLASSEXW tile = counter;
    tile.lpfnWndProc = Tile;
    tile.lpszClassName = L"BenchTile";
    RegisterClassEx(&tile);
}

HWND MakeWindow(const wchar_t* className, int width, int height)
{
    Register();
    return CreateWindowEx(0, className, L"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr, nullptr,
                          nullptr);
}

void BM_PostedMessagesDispatched(benchmark::State& state)
{
    HWND window = MakeWindow(L"BenchCounter", 10, 10);
    PumpUntilIdle();
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            PostMessage(window, UM_BENCH, static_cast<WPARAM>(i), 0);
        // Posting only queues, so the pump belongs to the timed part: an iteration ends once its
        // whole batch is dispatched.
        PumpUntilIdle();
    }
    state.SetItemsProcessed(state.iterations() * batch);
    DestroyWindow(window);
}
BENCHMARK(BM_PostedMessagesDispatched)->Arg(1000);

// SendMessage to a window of the calling thread calls its procedure directly, without the queue.
void BM_SentOnTheUiThreadBaseline(benchmark::State& state)
{
    HWND window = MakeWindow(L"BenchCounter", 10, 10);
    PumpUntilIdle();
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (int i = 0; i < batch; ++i)
            benchmark::DoNotOptimize(SendMessage(window, UM_BENCH, static_cast<WPARAM>(i), 0));
    state.SetItemsProcessed(state.iterations() * batch);
    DestroyWindow(window);
}
BENCHMARK(BM_SentOnTheUiThreadBaseline)->Arg(1000);

void BM_PaintFullHdWindowOfTiles(benchmark::State& state)
{
    // Rows follow the 16:9 shape, rounded down plus one: 4 columns give 36 / 16 + 1 = 3 rows of
    // 476 x 356 tiles, 8 give 5 rows of 236 x 212.
    const int columns = static_cast<int>(state.range(0));
    const int rows = columns * 9 / 16 + 1;
    HWND parent = MakeWindow(L"BenchCounter", 1920, 1080);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            CreateWindowEx(0, L"BenchTile", L"", WS_CHILD | WS_VISIBLE, column * 1920 / columns, row * 1080 / rows,
                           1920 / columns - 4, 1080 / rows - 4, parent, nullptr, nullptr, nullptr);
    PumpUntilIdle();
    for (auto _ : state) {
        // UpdateWindow paints before it returns, so the paint falls within the iteration instead
        // of waiting in the queue.
        InvalidateRect(parent, nullptr, TRUE);
        UpdateWindow(parent);
    }
    // The parent counts too: 4 x 3 + 1 = 13 windows, or 8 x 5 + 1 = 41.
    state.counters["windows"] = columns * rows + 1;
    DestroyWindow(parent);
}
BENCHMARK(BM_PaintFullHdWindowOfTiles)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_FillFullHdSurfaceBaseline(benchmark::State& state)
{
    HWND window = MakeWindow(L"BenchCounter", 1920, 1080);
    PumpUntilIdle();
    // Made once outside the loop, so an iteration holds only the device context's round trip and
    // the fill.
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    const RECT all{0, 0, 1920, 1080};
    for (auto _ : state) {
        HDC dc = GetDC(window);
        FillRect(dc, &all, brush);
        ReleaseDC(window, dc);
    }
    DeleteObject(brush);
    DestroyWindow(window);
}
BENCHMARK(BM_FillFullHdSurfaceBaseline)->Unit(benchmark::kMillisecond);

} // namespace
