/*
 * Paints a radio box from a background skin, an icon skin and its text, in that order, so later
 * parts lie on top. Both skins are drawn with the same state number, so their states must be in
 * the same order. With neither skin set, painting is left to the plain radio box.
 */
#include "tarn/SRadioBox2.h"

#include "platform/soui/SApplication.h"
#include "platform/soui/SAttr.h"
#include "platform/soui/SSkinObjBase.h"

#include <cstdio>

using namespace SOUI;

HRESULT SRadioBox2::SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading)
{
    if (name == L"iconSkin") {
        m_pIcon = SApplication::getSingleton().GetSkinPool().GetSkin(value, GetScale());
    } else if (name == L"iconPos") {
        const std::vector<int> numbers = SAttr::Ints(value);
        // Anything but exactly two numbers is refused and the old position stays.
        if (numbers.size() != 2)
            return E_FAIL;
        m_ptIcon = POINT{numbers[0], numbers[1]};
    } else if (name == L"textOffset") {
        if (!SAttr::ReadInt(value, &m_nTextOffset))
            return E_FAIL;
    } else {
        return SRadioBox::SetAttribute(name, value, loading);
    }
    return AfterAttribute(name, value, loading, Taken(loading));
}

BOOL SRadioBox2::ProcessSwndMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message != WM_PAINT)
        return SRadioBox::ProcessSwndMessage(message, wParam, lParam, result);
    PaintBox(reinterpret_cast<IRenderTarget*>(wParam));
    result = 0;
    return TRUE;
}

void SRadioBox2::PaintBox(IRenderTarget* rt)
{
    if (GetBkgndSkin() == nullptr && m_pIcon == nullptr) {
        SRadioBox::OnPaint(rt);
        return;
    }
    const RECT client = GetClientRect();
    const int state = SkinState();
    if (GetBkgndSkin() != nullptr)
        GetBkgndSkin()->DrawByIndex(rt, client, state);
    if (m_pIcon != nullptr) {
        // The icon is drawn at its skin's own size and is not stretched to the box.
        const SIZE size = m_pIcon->GetSkinSize();
        const int left = client.left + m_ptIcon.x;
        const int top = client.top + m_ptIcon.y;
        m_pIcon->DrawByIndex(rt, RECT{left, top, left + size.cx, top + size.cy}, state);
    }
    const std::wstring text = GetWindowText();
    if (text.empty())
        return;
    SPainter painter;
    BeforePaint(rt, painter);
    RECT textRect = client;
    // Only the left edge moves, so centred text shifts by half the offset: 20 moves it 10 to the
    // right.
    textRect.left += m_nTextOffset;
    DrawText(rt, text, textRect, GetStyle().GetTextAlign());
    AfterPaint(rt, painter);
}

SIZE SRadioBox2::GetDesiredSize(int width, int height)
{
    // The background skin alone decides the size; the icon, the text and the given limits do not
    // count.
    if (GetBkgndSkin() != nullptr)
        return GetBkgndSkin()->GetSkinSize();
    return SRadioBox::GetDesiredSize(width, height);
}
