#pragma once
// The "Edit" class: single- and multi-line text boxes with a caret, a selection,
// the clipboard, a length limit, masked (ES_PASSWORD) and digits-only (ES_NUMBER)
// entry. Text arrives as WM_CHAR, which carries any character the backend's text
// events deliver (Chinese input included).
#include "platform/ui/controls/Controls.h"

class EditControl {
public:
    static void Register();
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The default mask of ES_PASSWORD.
    static constexpr wchar_t kMask = L'\u25CF';
};
