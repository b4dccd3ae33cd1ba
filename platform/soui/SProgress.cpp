/*
 * Keeps a value inside a range and paints the matching share of the bar. Attributes and setters
 * both end in SetRange or SetValue, which hold min <= value <= max and request a repaint. OnPaint
 * relies on that order to keep the fill inside the client rectangle.
 */
#include "platform/soui/SProgress.h"

#include "platform/soui/SApplication.h"
#include "platform/soui/SAttr.h"
#include "platform/soui/SSkinObjBase.h"
#include "platform/ui/controls/DarkPalette.h"

#include <algorithm>

namespace SOUI {

void SProgress::SetValue(int value)
{
    m_value = std::clamp(value, m_min, std::max(m_min, m_max));
    Invalidate();
}

void SProgress::SetRange(int minimum, int maximum)
{
    m_min = minimum;
    // A maximum below the minimum is raised to it.
    m_max = std::max(minimum, maximum);
    // Clamps the old value to the new range: 80 becomes 50 when the range shrinks to 0 to 50.
    SetValue(m_value);
}

void SProgress::GetRange(int* minimum, int* maximum) const
{
    if (minimum != nullptr)
        *minimum = m_min;
    if (maximum != nullptr)
        *maximum = m_max;
}

HRESULT SProgress::SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading)
{
    int number = 0;
    if (name == L"min" || name == L"max" || name == L"value") {
        if (!SAttr::ReadInt(value, &number))
            return E_FAIL;
        // Attributes apply in the order they arrive. With the default range, a value of 150 given
        // before a max of 200 is cut to 100.
        if (name == L"min")
            SetRange(number, m_max);
        else if (name == L"max")
            SetRange(m_min, number);
        else
            SetValue(number);
    } else if (name == L"vertical") {
        m_vertical = SAttr::Bool(value);
    } else if (name == L"bkgndSkin" || name == L"posSkin") {
        // An unknown skin name also clears the pointer, so that part is painted flat.
        SSkinObjBase* skin = SApplication::getSingleton().GetSkinPool().GetSkin(value);
        (name == L"bkgndSkin" ? m_bkgndSkin : m_posSkin) = skin;
        if (skin == nullptr)
            return AfterAttribute(name, value, loading, E_FAIL);
    } else {
        return SWindow::SetAttribute(name, value, loading);
    }
    return AfterAttribute(name, value, loading, Taken(loading));
}

void SProgress::OnPaint(IRenderTarget* rt)
{
    const RECT rect = GetClientRect();
    RECT filled = rect;
    // At least 1, so an empty range doesn't divide by zero and draws no fill.
    const int span = std::max(1, m_max - m_min);
    // A vertical bar fills upward: 25 of 100 on a height of 200 puts the top 50 above the bottom.
    if (m_vertical)
        filled.top = rect.bottom - (rect.bottom - rect.top) * (m_value - m_min) / span;
    else
        filled.right = rect.left + (rect.right - rect.left) * (m_value - m_min) / span;
    if (m_bkgndSkin != nullptr)
        m_bkgndSkin->DrawByIndex(rt, rect, 0);
    else
        rt->FillSolidRect(rect, DarkPalette::surface);
    if (m_posSkin != nullptr)
        m_posSkin->DrawByIndex(rt, filled, 0);
    else
        rt->FillSolidRect(filled, DarkPalette::accent);
}

} // namespace SOUI
