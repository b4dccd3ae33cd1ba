/*
 * Draws a push button and turns a completed mouse click or the space key into a command event.
 * Both inputs end in FireCommand, so subscribers see no difference between them. The base class
 * keeps the pressed and hover state, which painting and the click test read.
 */
#include "platform/soui/SImageButton.h"

#include "platform/soui/SAttr.h"
#include "platform/ui/controls/DarkPalette.h"

namespace SOUI {

SImageButton::SImageButton() { GetStyle().SetTextAlign(DT_CENTER | DT_VCENTER | DT_SINGLELINE); }

HRESULT SImageButton::SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading)
{
    if (name == L"animate") {
        m_animate = SAttr::Bool(value);
        return AfterAttribute(name, value, loading, Taken(loading));
    }
    return SWindow::SetAttribute(name, value, loading);
}

void SImageButton::OnPaint(IRenderTarget* rt)
{
    // The flat face is drawn only when neither a skin nor a background colour for the current
    // state is set; the base class then paints over it.
    if (GetBkgndSkin() == nullptr && GetStyle().GetBkgndColor(StyleState()) == CLR_INVALID) {
        const int state = StyleState();
        const COLORREF face = state == SwndStyle::kPush    ? DarkPalette::accentDark
                              : state == SwndStyle::kHover ? DarkPalette::border
                                                           : DarkPalette::raised;
        rt->FillSolidRect(GetWindowRect(), face);
        rt->DrawRectangle(GetWindowRect(), IsFocused() ? DarkPalette::accent : DarkPalette::border);
    }
    SWindow::OnPaint(rt);
}

void SImageButton::OnLButtonUp(UINT flags, POINT point)
{
    // Read before the base handler, which may clear the pressed bit.
    const bool pressed = (GetState() & WndState_PushDown) != 0;
    SWindow::OnLButtonUp(flags, point);
    const RECT rect = GetWindowRect();
    if (pressed && PtInRect(&rect, point))
        FireCommand();
}

BOOL SImageButton::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key != VK_SPACE)
        return FALSE;
    FireCommand();
    return TRUE;
}

} // namespace SOUI
