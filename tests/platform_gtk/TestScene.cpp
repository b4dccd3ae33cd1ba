/*
 * Opens a popup of its own window class, paints a fixed picture in it and records its messages.
 * The procedure passes each message to the observer, then adds it to the log, and then paints or
 * leaves it to the default handling. Log and observer are shared by all windows of the class and
 * outlive them, so a test that counts messages must clear the log first.
 */
#include "platform_gtk/TestScene.h"

#include <algorithm>

HWND TestScene::Create(const wchar_t* title)
{
    // Runs once per process, since a class name can be registered only once. A failure is
    // remembered too, and later calls then return null.
    static const bool registered = [] {
        WNDCLASSEXW scene{sizeof(WNDCLASSEXW), CS_DBLCLKS, &Procedure, 0, 0, nullptr, nullptr, nullptr,
                          nullptr, nullptr, L"CorvaneGtkScene", nullptr};
        return RegisterClassEx(&scene) != 0;
    }();
    if (!registered)
        return nullptr;
    // Messages reach Procedure before this call returns, so an observer meant to see them must be
    // set earlier.
    HWND window = CreateWindowEx(0, L"CorvaneGtkScene", title, WS_POPUP, kPlace.left, kPlace.top,
                                 kPlace.right - kPlace.left, kPlace.bottom - kPlace.top, nullptr, nullptr, nullptr,
                                 nullptr);
    ShowWindow(window, SW_SHOW);
    return window;
}

std::vector<TestScene::Received>& TestScene::Log()
{
    static std::vector<Received> log;
    return log;
}

std::vector<TestScene::Received> TestScene::Only(const std::vector<UINT>& interesting)
{
    std::vector<Received> out;
    for (const auto& received : Log())
        if (std::find(interesting.begin(), interesting.end(), received.message) != interesting.end())
            out.push_back(received);
    return out;
}

std::function<void(HWND, UINT, WPARAM, LPARAM)>& TestScene::Observer()
{
    static std::function<void(HWND, UINT, WPARAM, LPARAM)> observer;
    return observer;
}

void TestScene::Paint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    // This is kGround, 0x204060. The box ends at x 120 and the text starts at y 130, so the client
    // area from (200, 20) to (300, 100), which kGroundOnScreen names, shows only this colour.
    HBRUSH background = CreateSolidBrush(RGB(32, 64, 96));
    FillRect(dc, &client, background);
    DeleteObject(background);
    HBRUSH box = CreateSolidBrush(RGB(200, 40, 40));
    const RECT boxRect{20, 20, 120, 100};
    FillRect(dc, &boxRect, box);
    DeleteObject(box);
    HFONT font = CreateFont(-18, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial");
    HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT line{20, 130, 340, 170};
    DrawText(dc, L"Corvane console 控制台", -1, &line, DT_LEFT | DT_SINGLELINE);
    // A font must not be deleted while it is selected into a device context.
    SelectObject(dc, previous);
    DeleteObject(font);
    EndPaint(window, &paint);
}

LRESULT TestScene::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (Observer())
        Observer()(window, message, wParam, lParam);
    Log().push_back(Received{window, message, wParam, lParam});
    if (message == WM_PAINT) {
        Paint(window);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}
