/*
 * Accepts the tooltip messages a program sends but displays no tip. Each window has a small state
 * with a tool count and an active flag, which the procedure updates and answers from.
 */
#include "platform/ui/controls/ToolTipControl.h"

#include "platform/ui/controls/ControlStates.h"
#include "platform/ui/controls/ControlSupport.h"

namespace {

struct TipState {
    int tools = 0;
    bool active = true;
};

ControlStates<TipState>& States()
{
    static ControlStates<TipState>& states = *new ControlStates<TipState>(CommonMessages::Ignored);
    return states;
}

} // namespace

void ToolTipControl::Register()
{
    ControlSupport::RegisterControlClass(TOOLTIPS_CLASS, Procedure, 0, nullptr);
}

LRESULT ToolTipControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    const auto state = States().Open(window, message, wParam, lParam, &result);
    if (state == nullptr)
        return result;
    switch (message) {
    case WM_SHOWWINDOW:
        // Answered here, so the default procedure does not act on it.
        return 0;
    case TTM_ADDTOOLW:
        // Only the number is kept. The tool description in lParam is not read, so adding the same
        // tool twice counts as two.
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
