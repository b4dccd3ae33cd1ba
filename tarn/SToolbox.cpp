/*
 * Paints an image button with an icon and a text, each centred on the window and then shifted by
 * its own offset. The base button is painted first, so both lie on top of it. SetAttribute keeps
 * the icon and the text in this class and hands other attributes to the base.
 */
#include "tarn/SToolbox.h"

#include "platform/base/DebugOutput.h"
#include "platform/soui/SApplication.h"
#include "platform/soui/SSkinObjBase.h"

#include <cstdio>

using namespace SOUI;

namespace {

// The text's rectangle is this much taller than the text.
constexpr int kTextExtraHeight = 80;

} // namespace

// The text hangs from its place below the icon.
SToolbox::SToolbox() { GetStyle().SetTextAlign(DT_CENTER | DT_TOP | DT_SINGLELINE); }

HRESULT SToolbox::SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading)
{
    if (name == L"icon")
        m_pIcon = SApplication::getSingleton().GetSkinPool().GetSkin(value, GetScale());
    else if (name == L"text")
        m_strText = SApplication::getSingleton().ResolveString(value);
    else
        return SImageButton::SetAttribute(name, value, loading);
    return AfterAttribute(name, value, loading, Taken(loading));
}

BOOL SToolbox::ProcessSwndMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message != WM_PAINT)
        return SImageButton::ProcessSwndMessage(message, wParam, lParam, result);
    PaintToolbox(reinterpret_cast<IRenderTarget*>(wParam));
    result = 0;
    return TRUE;
}

void SToolbox::PaintToolbox(IRenderTarget* rt)
{
    SImageButton::OnPaint(rt);
    const RECT window = GetWindowRect();
    const int centerX = (window.left + window.right) / 2;
    const int centerY = (window.top + window.bottom) / 2;
    if (m_pIcon != nullptr) {
        const SIZE size = m_pIcon->GetSkinSize();
        // In a window from 0 to 100, an icon 32 wide with no shift starts at 50 - 16 = 34.
        const int left = centerX - size.cx / 2 + m_ptIcon.x;
        const int top = centerY - size.cy / 2 + m_ptIcon.y;
        const RECT icon{left, top, left + size.cx, top + size.cy};
        // The fixed text takes 26 characters and four numbers at most 11 each, so 70 and the final
        // null fit.
        wchar_t line[96];
        std::swprintf(line, 96, L"Toolbox Icon RECT = (%d:%d)(%d:%d)", static_cast<int>(icon.left),
                      static_cast<int>(icon.top), static_cast<int>(icon.right), static_cast<int>(icon.bottom));
        OutputDebugString(line);
        // The icon is drawn in state 0 whatever the button's state is.
        m_pIcon->DrawByIndex(rt, icon, 0);
    }
    if (m_strText.empty())
        return;
    SPainter painter;
    // Comes before MeasureText so that the text is measured with the font it is drawn in; the
    // return above precedes it, so AfterPaint always has its match.
    BeforePaint(rt, painter);
    const SIZE text = rt->MeasureText(m_strText);
    // The text alone drops by one pixel while the button is pressed.
    const int pressed = (GetState() & WndState_PushDown) != 0 ? 1 : 0;
    const int left = centerX - text.cx / 2 + m_ptText.x;
    const int top = centerY - text.cy / 2 + m_ptText.y + pressed;
    // The extra height lies below the text, so it does not move text aligned to the top, as the
    // constructor sets it.
    RECT rect{left, top, left + text.cx, top + text.cy + kTextExtraHeight};
    DrawText(rt, m_strText, rect, GetStyle().GetTextAlign());
    AfterPaint(rt, painter);
}
