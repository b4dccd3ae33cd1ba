/*
 * Holds a pen's attributes, set once at construction and only read afterwards.
 */
#pragma once
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/WinGdi.h"

class GdiPen : public GdiObject {
public:
    GdiPen(int style, int width, COLORREF color, bool extended);
    DWORD Type() const override { return m_extended ? OBJ_EXTPEN : OBJ_PEN; }
    int Describe(int size, void* out) const override;

    /* Strips the type, cap and join bits: PS_GEOMETRIC | PS_DASH gives PS_DASH, so the result
       compares directly with the line styles. */
    int Style() const { return m_style & PS_STYLE_MASK; }
    int Width() const { return m_width; }
    COLORREF Color() const { return m_color; }
    bool IsNull() const { return Style() == PS_NULL; }

private:
    int m_style = PS_SOLID;
    int m_width = 1;
    COLORREF m_color = 0;
    bool m_extended = false;
};
