#pragma once
// A window that the desktop tests put on the X display and the headless renderer
// draws alike: a captionless popup with filled boxes and a line of English and
// Chinese text. It takes double clicks, and records every message it receives.
#include "platform/gdi/WinGdi.h"
#include "platform/ui/WinUser.h"

#include <functional>
#include <vector>

class TestScene {
public:
    static constexpr RECT kPlace{200, 150, 560, 390};
    // A part of the ground beside the box, on the screen, and its colour there: the
    // screen shows it once the window's paint has reached the X server.
    static constexpr RECT kGroundOnScreen{kPlace.left + 200, kPlace.top + 20, kPlace.left + 300, kPlace.top + 100};
    static constexpr uint32_t kGround = 0x204060;

    struct Received {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    static HWND Create(const wchar_t* title);
    static std::vector<Received>& Log();
    static std::vector<Received> Only(const std::vector<UINT>& interesting);
    // Sees every message before it is handled; UI thread only.
    static std::function<void(HWND, UINT, WPARAM, LPARAM)>& Observer();

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void Paint(HWND window);
};
