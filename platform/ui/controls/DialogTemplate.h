#pragma once
// A dialog template: the dialog's size, styles, caption and font, and its controls
// with ids, classes, styles and rectangles, all in dialog units. Templates are text
// files in resources/dialogs/, one per dialog, named after the dialog id:
//
//   dialog 9001
//   size 200 120
//   style WS_POPUP WS_CAPTION WS_SYSMENU
//   caption "Test"
//   font 9 "MS Shell Dlg"
//   control 1 Button "OK" 10 100 50 14 BS_DEFPUSHBUTTON WS_TABSTOP
//
// Styles are names or numbers (0x...), joined; a control always has WS_CHILD and,
// unless it lists -WS_VISIBLE, WS_VISIBLE. Lines starting with # are comments.
#include "platform/ui/WinUser.h"

#include <optional>
#include <string>
#include <vector>

class DialogTemplate {
public:
    struct Control {
        int id = 0;
        std::wstring className;
        std::wstring text;
        RECT units{0, 0, 0, 0};
        DWORD style = 0;
        DWORD exStyle = 0;
    };

    // The error names the line that could not be read.
    static std::optional<DialogTemplate> Parse(const std::string& text, std::string* error);
    // From resources/dialogs/<id>.dlg beside the program, else the source tree's.
    static std::optional<DialogTemplate> Load(int id);

    // The fixed dialog-unit rule: base units of 6 x 13 pixels at 96 dpi.
    static RECT ToPixels(const RECT& units);

    int id = 0;
    SIZE units{0, 0};
    DWORD style = 0;
    DWORD exStyle = 0;
    std::wstring caption;
    int pointSize = 8;
    std::wstring face = L"MS Shell Dlg";
    std::vector<Control> controls;
};
