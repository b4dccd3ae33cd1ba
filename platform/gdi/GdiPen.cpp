/*
 * Keeps a pen's width at one or more, so 0 and negative widths become 1, and describes the pen as
 * a LOGPEN.
 */
#include "platform/gdi/GdiPen.h"

#include <algorithm>
#include <cstring>

GdiPen::GdiPen(int style, int width, COLORREF color, bool extended)
    : m_style(style), m_width(std::max(1, width)), m_color(color), m_extended(extended)
{
}

int GdiPen::Describe(int size, void* out) const
{
    // A null buffer asks for the size needed.
    if (out == nullptr)
        return static_cast<int>(sizeof(LOGPEN));
    if (size < static_cast<int>(sizeof(LOGPEN)))
        return 0;
    const LOGPEN pen{static_cast<UINT>(m_style), POINT{m_width, 0}, m_color};
    std::memcpy(out, &pen, sizeof pen);
    return static_cast<int>(sizeof pen);
}
