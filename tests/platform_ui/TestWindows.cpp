/*
 * Gives tests windows whose messages go to a handler of their own and into one shared log. Create
 * parks the handler in a single pending slot, Procedure claims it for the new handle at
 * WM_NCCREATE and looks it up for later messages until WM_NCDESTROY drops it. The statics have no
 * lock, so these windows should receive their messages on one thread, and RegisterClasses has to
 * run before Create.
 */
#include "TestWindows.h"

#include <algorithm>

std::map<HWND, TestWindows::Handler>& TestWindows::Handlers()
{
    static std::map<HWND, Handler> handlers;
    return handlers;
}

TestWindows::Handler& TestWindows::Pending()
{
    static Handler pending;
    return pending;
}

std::vector<TestWindows::Received>& TestWindows::Log()
{
    static std::vector<Received> log;
    return log;
}

HeadlessBackend& TestWindows::Headless() { return *HeadlessBackend::Current(); }

LRESULT TestWindows::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        Handlers()[window] = Pending();
        Pending() = nullptr;
    }
    Log().push_back(Received{window, message, wParam, lParam});
    // The call goes through a copy because a handler may create or destroy windows, which changes
    // the map while it runs. The copy also lets WM_NCDESTROY reach the handler after its entry is
    // erased.
    Handler handler;
    const auto it = Handlers().find(window);
    if (it != Handlers().end())
        handler = it->second;
    if (message == WM_NCDESTROY)
        Handlers().erase(window);
    if (handler) {
        if (const auto answer = handler(window, message, wParam, lParam))
            return *answer;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

void TestWindows::RegisterClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    WNDCLASSEXW plain{sizeof(WNDCLASSEXW), 0, &Procedure, 0, 0, nullptr, nullptr, nullptr,
                      static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), nullptr, L"CorvaneTest", nullptr};
    RegisterClassEx(&plain);
    WNDCLASSEXW dbl = plain;
    dbl.style = CS_DBLCLKS;
    dbl.lpszClassName = L"CorvaneTestDbl";
    RegisterClassEx(&dbl);
    WNDCLASSEXW hollow = plain;
    hollow.hbrBackground = static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
    hollow.lpszClassName = L"CorvaneTestHollow";
    RegisterClassEx(&hollow);
}

HWND TestWindows::Create(DWORD style, RECT rect, HWND parent, Handler handler, const wchar_t* className,
                         DWORD exStyle)
{
    // One slot is enough because CreateWindowEx sends WM_NCCREATE before it returns, so the
    // handler is claimed before another Create on this thread can overwrite it.
    Pending() = std::move(handler);
    return CreateWindowEx(exStyle, className, L"test", style, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
}

std::vector<UINT> TestWindows::MessagesOf(HWND window, const std::vector<UINT>& interesting)
{
    std::vector<UINT> out;
    for (const auto& received : Log())
        if (received.window == window &&
            std::find(interesting.begin(), interesting.end(), received.message) != interesting.end())
            out.push_back(received.message);
    return out;
}
