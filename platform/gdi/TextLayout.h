#pragma once
// One piece of text laid out in a font with pango, measured and drawn in pixels.
#include "platform/gdi/GdiFont.h"

#include <cairo.h>
#include <pango/pango.h>

#include <string>

class TextLayout {
public:
    TextLayout(const GdiFont& font, const std::wstring& text);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    enum class Align { Left, Center, Right };
    // Breaks lines at words to fit the width (CJK text breaks between characters).
    void Wrap(int width);
    // Keeps one line and ends it with an ellipsis when it is wider than width.
    void EndEllipsis(int width);
    void SetAlign(Align align);
    void SingleLine();

    // Logical size in pixels, rounded up.
    SIZE Size() const;
    void Draw(cairo_t* cr, double x, double y, COLORREF color) const;

private:
    PangoLayout* m_layout = nullptr;
    double m_scale = 1.0;
};
