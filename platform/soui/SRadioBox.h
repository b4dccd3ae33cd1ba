#pragma once
// A radio box (tag "radio"): a click checks it, unchecks the radio boxes beside it
// (same parent) and fires a command event. Its skin draws state 2 when checked or
// pressed, 1 when hovered, else 0; without one it draws a flat mark and its text.
#include "platform/soui/SWindow.h"

namespace SOUI {

class SRadioBox : public SWindow {
    SOUI_CLASS_NAME(SRadioBox, SWindow, L"radio")
public:
    SRadioBox();
    // Checks this box and unchecks its siblings.
    void Select();

protected:
    void OnPaint(IRenderTarget* rt) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    // The skin state of the present window state.
    int SkinState() const;
};

} // namespace SOUI
