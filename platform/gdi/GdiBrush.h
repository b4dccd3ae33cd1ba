/*
 * A brush whose style and colour are fixed at construction; drawing functions test IsHollow()
 * first, since a BS_NULL brush paints nothing.
 */
#pragma once
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/WinGdi.h"

class GdiBrush : public GdiObject {
public:
    GdiBrush(UINT style, COLORREF color) : m_style(style), m_color(color) {}
    DWORD Type() const override { return OBJ_BRUSH; }
    int Describe(int size, void* out) const override;

    bool IsHollow() const { return m_style == BS_NULL; }
    COLORREF Color() const { return m_color; }

private:
    UINT m_style = BS_SOLID;
    COLORREF m_color = 0;
};
