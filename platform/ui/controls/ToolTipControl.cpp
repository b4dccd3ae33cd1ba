#include "platform/ui/controls/ToolTipControl.h"

#include "platform/ui/controls/ControlStates.h"

namespace {

struct TipState {
    int tools = 0;
    bool active = true;
};

ControlStates<TipState>& States()
{
    static ControlStates<TipState> states;
    return states;
}

} // namespace

void ToolTipControl::Register()
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = Procedure;
    windowClass.lpszClassName = TOOLTIPS_CLASS;
    RegisterClassExW(&windowClass);
}

LRESULT ToolTipControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        States().Make(window);
    const auto state = States().Get(window);
    if (state == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        States().Drop(window);
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_SHOWWINDOW:
        return 0;
    case TTM_ADDTOOLW:
        ++state->tools;
        return TRUE;
    case TTM_GETTOOLCOUNT:
        return state->tools;
    case TTM_ACTIVATE:
        state->active = wParam != 0;
        return 0;
    case TTM_RELAYEVENT:
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
