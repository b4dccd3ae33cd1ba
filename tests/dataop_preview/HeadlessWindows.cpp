/*
 * Opens windows on the headless backend, blackens them and reads their pixels back, so that a test
 * can compare what was drawn with expected 0xRRGGBB values. Create and FillBlack pump the UI
 * thread before they return, so their messages are handled by then. WaitFor keeps pumping while it
 * polls a condition, which lets results from other threads arrive. Pixel reads through
 * HeadlessBackend::Current(), so a headless backend must be running first.
 */
#include "tests/dataop_preview/HeadlessWindows.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/base/Time.h"
#include "platform/gdi/WinGdi.h"

#include <chrono>

namespace headless_windows {

namespace {

LRESULT PlainWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

HWND Create(int x, int y, int width, int height, HWND parent)
{
    // The static initializer runs once per process, so later calls reuse the class instead of
    // registering the same name again.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{sizeof windowClass, 0, PlainWindow, 0, 0, nullptr, nullptr, nullptr,
                                nullptr, nullptr, L"PreviewTest", nullptr};
        return RegisterClassEx(&windowClass) != 0;
    }();
    (void)registered;
    const DWORD style = (parent != nullptr ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
    HWND window = CreateWindowEx(0, L"PreviewTest", L"", style, x, y, width, height, parent, nullptr, nullptr, nullptr);
    PumpUntilIdle();
    FillBlack(window);
    return window;
}

long Pixel(HWND window, int x, int y)
{
    return HeadlessBackend::Current()->PixelAt(window, x, y);
}

std::vector<long> Pixels(HWND window, int left, int top, int width, int height)
{
    std::vector<long> pixels;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            pixels.push_back(Pixel(window, x, y));
    return pixels;
}

void FillBlack(HWND window)
{
    HDC dc = GetDC(window);
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(window, dc);
    PumpUntilIdle();
}

bool WaitFor(const std::function<bool()>& condition, int milliseconds)
{
    // On the real clock, also while a test drives the tick count by hand.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // Pumps and tests before looking at the clock, so the condition gets one check even with a
    // time of 0.
    for (;;) {
        PumpUntilIdle();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        Sleep(10);
    }
}

std::vector<long> ToRgb(const std::vector<uint8_t>& bgrx, int width, int height)
{
    std::vector<long> pixels;
    // Bytes 10 20 30 xx (hex) become 0x302010; the fourth byte is ignored. bgrx must hold at least
    // 4 * width * height bytes, as nothing here checks its size.
    for (int i = 0; i < width * height; ++i)
        pixels.push_back(static_cast<long>(bgrx[4 * i + 2]) << 16 | static_cast<long>(bgrx[4 * i + 1]) << 8 |
                         bgrx[4 * i]);
    return pixels;
}

} // namespace headless_windows
