#pragma once
// Static text (tag "text"): its translated text in the style's format and colours.
#include "platform/soui/SWindow.h"

namespace SOUI {

class SStatic : public SWindow {
    SOUI_CLASS_NAME(SStatic, SWindow, L"text")
};

} // namespace SOUI
