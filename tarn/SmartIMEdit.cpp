/*
 * Passes each message to the base edit and, for the two focus messages, does its own work only
 * after the base has handled them, then answers TRUE whatever the base returned.
 */
#include "tarn/SmartIMEdit.h"

#include "platform/base/DebugOutput.h"
#include "platform/ui/ShellExecute.h"
#include "tarn/TarnHelpers.h"

using namespace SOUI;

BOOL SmartIMEdit::ProcessSwndMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message != WM_SETFOCUS && message != WM_KILLFOCUS)
        return SEdit::ProcessSwndMessage(message, wParam, lParam, result);
    SEdit::ProcessSwndMessage(message, wParam, lParam, result);
    // The cue matters only while the field is empty; with text in it no redraw is asked for here.
    if (!GetCueText().empty() && GetWindowText().empty())
        Invalidate();
    if (message == WM_SETFOCUS && IsTabletPc())
        StartTouchKeyboard();
    return TRUE;
}

void SmartIMEdit::StartTouchKeyboard()
{
    // The keyboard asks to be raised: the "runas" verb as the system's own launcher uses it.
    ShellExecuteW(nullptr, L"runas", L"C:\\Program Files\\Common Files\\microsoft shared\\ink\\TabTip.exe", nullptr,
                  L"C:\\Program Files\\Common Files\\microsoft shared\\ink\\", SW_SHOWNORMAL);
    OutputDebugString(L"!!!soft key board\n");
}
