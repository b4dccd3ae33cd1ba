#pragma once
// A kit form that the desktop test puts on the X display and the headless renderer
// draws alike: texts in English and Chinese, an edit, image buttons flat and
// skinned, a progress bar, radio boxes and a tab control, from a layout written
// into a resource folder of the process's own. The folder also holds an untitled
// message box, "LAYOUT:BOX", whose OK button is at kBoxOk.
#include "platform/soui/SHostWnd.h"

#include <memory>

class TestForm {
public:
    static constexpr RECT kPlace{200, 150, 560, 390};
    static constexpr POINT kBoxOk{160, 130};
    // Makes the kit application on first use; the form is shown at kPlace.
    static std::unique_ptr<SOUI::SHostWnd> Open();
};
