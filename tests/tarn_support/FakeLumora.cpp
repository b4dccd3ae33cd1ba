#include "tarn_support/FakeLumora.h"

#include "lumora/vantry/LumoraExports.h"
#include "platform/gdi/WinGdi.h"
#include "platform/ui/WinUser.h"

namespace {

constexpr const wchar_t* kConsoleClass = L"CorvaneFakeConsole";
constexpr COLORREF kConsoleColour = RGB(0x1B, 0x2B, 0x40);

std::string g_calls;
HWND g_parent = nullptr;
// A plain window where the console's would be, so pictures show its place.
HWND g_console = nullptr;

void Record(const std::string& line) { g_calls += line + "\n"; }

// Only painting is handled here. BeginPaint and EndPaint must stay a pair, as they mark the area
// as painted; without them WM_PAINT would keep coming.
LRESULT ConsoleProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(kConsoleColour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0x9A, 0xA8, 0xBA));
    DrawTextW(dc, L"console", -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EndPaint(window, &paint);
    return 0;
}

void DestroyConsole()
{
    // Destroying the parent also destroys this child and leaves a stale handle here, hence the
    // IsWindow test.
    if (g_console != nullptr && IsWindow(g_console))
        DestroyWindow(g_console);
    g_console = nullptr;
}

} // namespace

std::string FakeLumoraCalls() { return g_calls; }

void ResetFakeLumora()
{
    g_calls.clear();
    g_parent = nullptr;
}

HWND FakeLumoraParent() { return g_parent; }

extern "C" {

void InitLumora(int left, int top, int right, int bottom, bool show, HWND parent)
{
    g_parent = parent;
    Record("InitLumora " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) + " " +
           std::to_string(bottom) + " " + (show ? "1" : "0"));
    // The class may be registered once per process, so the static runs it on the first call and
    // keeps the result for later ones.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &ConsoleProcedure;
        windowClass.lpszClassName = kConsoleClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    // A second InitLumora replaces the window. The call is logged and its parent kept even when no
    // window follows, as with a null parent.
    DestroyConsole();
    if (!registered || parent == nullptr)
        return;
    // The rectangle comes as edges but the window wants a size: left 10 and right 110 make it 100
    // wide.
    g_console = CreateWindowExW(0, kConsoleClass, L"", WS_CHILD | (show ? WS_VISIBLE : 0), left, top, right - left,
                                bottom - top, parent, nullptr, nullptr, nullptr);
}

void ShowLumora(bool show)
{
    Record(std::string("ShowLumora ") + (show ? "1" : "0"));
    if (g_console != nullptr && IsWindow(g_console))
        ShowWindow(g_console, show ? SW_SHOW : SW_HIDE);
}

void ReloginLumora() { Record("ReloginLumora"); }

void UninitLumora()
{
    // The console's window must end while its parent exists.
    const bool orphaned = g_console != nullptr && !IsWindow(g_console);
    // A window that was never made counts as in order; only a handle whose window has already gone
    // gives the longer line.
    Record(orphaned ? "UninitLumora after its parent" : "UninitLumora");
    DestroyConsole();
}

} // extern "C"
