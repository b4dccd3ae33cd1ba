#pragma once
// The open-file dialog behind GetOpenFileNameW: a modal dialog of our own with a
// path edit, OK and Cancel. The headless backend's modal script fills the edit
// and presses OK, as a user would.
#include "platform/ui/controls/Controls.h"

#include <optional>
#include <string>

class FileOpenDialog {
public:
    // The chosen path, or nothing on Cancel.
    static std::optional<std::wstring> Run(HWND owner, const std::wstring& title, const std::wstring& initial,
                                           bool mustExist);

private:
    static INT_PTR Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
