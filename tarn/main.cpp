// Tarn starts the Corvane console. The log-in window and the page tabs come later;
// until then a placeholder window shows that the program starts on the desktop.
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/gdi/WinGdi.h"
#include "platform/ui/WinUser.h"

namespace {

LRESULT Placeholder(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client{};
        GetClientRect(window, &client);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(230, 230, 230));
        DrawText(dc, L"Corvane", -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            PostMessage(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace

int main()
{
    // Without a display there is nothing to show.
    if (HeadlessBackend::Current() != nullptr)
        return 0;
    const WNDCLASSEXW placeholder{sizeof(WNDCLASSEXW), 0, &Placeholder, 0, 0, nullptr, nullptr, nullptr,
                                  static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), nullptr, L"TarnPlaceholder",
                                  nullptr};
    RegisterClassEx(&placeholder);
    constexpr int kWidth = 640;
    constexpr int kHeight = 400;
    HWND window = CreateWindowEx(0, L"TarnPlaceholder", L"Corvane", WS_OVERLAPPEDWINDOW,
                                 (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2,
                                 (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2, kWidth, kHeight, nullptr, nullptr,
                                 nullptr, nullptr);
    ShowWindow(window, SW_SHOW);
    return RunMessageLoop();
}
