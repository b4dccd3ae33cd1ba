#pragma once
// An image button (tag "imgbtn"): its skin in the states normal, hover, pressed and
// disabled, its text centred; a press released over it fires one command event
// (10000). Its press animation is the pushed picture ("animate" is read and kept).
// Without a skin it draws flat in the dark palette.
#include "platform/soui/SWindow.h"

namespace SOUI {

class SImageButton : public SWindow {
    SOUI_CLASS_NAME(SImageButton, SWindow, L"imgbtn")
public:
    SImageButton();
    HRESULT SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading) override;

protected:
    void OnPaint(IRenderTarget* rt) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) override;

private:
    bool m_animate = false;
};

} // namespace SOUI
