/*
 * Gives the control tests a host window that records what its child controls tell it. Tests create
 * controls in the host, send them mouse input in screen coordinates and read the recorded codes
 * back by control id. The window procedure is static and has no fixture at hand, so it reaches the
 * running test's record through the shared pointer `told`, which is set only between SetUp and
 * TearDown.
 */
#include "ControlTest.h"

std::vector<Told>* ControlTest::told = nullptr;

// Where the code sits depends on the message: the high word for WM_COMMAND, the NMHDR for
// WM_NOTIFY, the low word for scrolling. The NMHDR is read here because it need not outlive the
// message; a recorded lParam must not be followed later.
LRESULT ControlTest::HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (told != nullptr) {
        if (message == WM_COMMAND)
            told->push_back({message, LOWORD(wParam), HIWORD(wParam), wParam, lParam});
        else if (message == WM_NOTIFY)
            told->push_back({message, static_cast<int>(wParam), reinterpret_cast<NMHDR*>(lParam)->code, wParam, lParam});
        else if (message == WM_VSCROLL || message == WM_HSCROLL || message == WM_LBUTTONDOWN)
            told->push_back({message, 0, LOWORD(wParam), wParam, lParam});
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void ControlTest::SetUp()
{
    UiClock::Instance().SetManual(true, true);
    Headless().SetModalScript({});
    // A class name can be registered only once per process, so the static runs this for the first
    // test and keeps the result for the rest.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = HostProcedure;
        windowClass.lpszClassName = L"ControlTestHost";
        return RegisterClassExW(&windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
    told = &m_told;
    host = CreateWindowExW(0, L"ControlTestHost", L"", WS_POPUP | WS_VISIBLE, 50, 50, 600, 400, nullptr, nullptr,
                           nullptr, nullptr);
    ASSERT_NE(host, nullptr);
}

void ControlTest::TearDown()
{
    // The window goes before `told` is cleared, so messages sent during its destruction still find
    // a living record.
    DestroyWindow(host);
    Headless().SetModalScript({});
    PumpUntilIdle();
    told = nullptr;
}

HWND ControlTest::Make(const wchar_t* className, const wchar_t* text, DWORD style, RECT rect, int id, DWORD exStyle)
{
    // For a child window the menu argument carries the control id, and the corners of the
    // rectangle become a position and a size.
    const HWND control = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                         rect.right - rect.left, rect.bottom - rect.top, host,
                                         reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    PumpUntilIdle();
    return control;
}

POINT ControlTest::Center(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Turns a point in the window's client area into the screen point that the mouse calls take.
POINT ControlTest::At(HWND window, int x, int y)
{
    POINT point{x, y};
    ClientToScreen(window, &point);
    return point;
}

void ControlTest::Click(POINT screen)
{
    Headless().Click(screen);
    PumpUntilIdle();
}

std::vector<UINT> ControlTest::Commands(int id) const
{
    std::vector<UINT> codes;
    for (const Told& entry : m_told) {
        if (entry.message == WM_COMMAND && entry.id == id)
            codes.push_back(entry.code);
    }
    return codes;
}

std::vector<UINT> ControlTest::Notifications(int id) const
{
    std::vector<UINT> codes;
    for (const Told& entry : m_told) {
        if (entry.message == WM_NOTIFY && entry.id == id)
            codes.push_back(entry.code);
    }
    return codes;
}
