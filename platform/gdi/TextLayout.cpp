/*
 * Measures and draws text through a Pango layout, with the font's width scale applied horizontally
 * only. The wrap, ellipsis, alignment and single-line calls are optional and come before Size or
 * Draw. Pango lays the text out unscaled, so widths are divided by m_scale going in and multiplied
 * by it coming out.
 */
#include "platform/gdi/TextLayout.h"

#include "platform/base/CodePage.h"
#include "platform/gdi/FontSetup.h"

#include <pango/pangocairo.h>

#include <cmath>

TextLayout::TextLayout(const GdiFont& font, const std::wstring& text)
    : m_layout(pango_layout_new(FontSetup::ThreadContext())), m_scale(font.WidthScale())
{
    pango_layout_set_font_description(m_layout, font.Description());
    const std::string utf8 = WideToUtf8Bytes(text);
    pango_layout_set_text(m_layout, utf8.data(), static_cast<int>(utf8.size()));
}

TextLayout::~TextLayout() { g_object_unref(m_layout); }

void TextLayout::Wrap(int width)
{
    // Width 100 at scale 0.5 gives 200 layout pixels, or 204800 Pango units at 1024 each. Widths
    // below 1 become 1, since Pango reads -1 as no limit.
    pango_layout_set_width(m_layout, static_cast<int>(std::max(1, width) / m_scale * PANGO_SCALE));
    pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
}

void TextLayout::EndEllipsis(int width)
{
    pango_layout_set_width(m_layout, static_cast<int>(std::max(1, width) / m_scale * PANGO_SCALE));
    pango_layout_set_ellipsize(m_layout, PANGO_ELLIPSIZE_END);
}

void TextLayout::SetAlign(Align align)
{
    pango_layout_set_alignment(m_layout, align == Align::Center  ? PANGO_ALIGN_CENTER
                                         : align == Align::Right ? PANGO_ALIGN_RIGHT
                                                                 : PANGO_ALIGN_LEFT);
}

void TextLayout::SingleLine() { pango_layout_set_single_paragraph_mode(m_layout, TRUE); }

SIZE TextLayout::Size() const
{
    PangoRectangle logical;
    pango_layout_get_pixel_extents(m_layout, nullptr, &logical);
    // Rounded up so the last fraction isn't cut off: 33 at scale 0.9 is 29.7, reported as 30.
    return SIZE{static_cast<LONG>(std::ceil(logical.width * m_scale)), logical.height};
}

void TextLayout::Draw(cairo_t* cr, double x, double y, COLORREF color) const
{
    cairo_save(cr);
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
    cairo_translate(cr, x, y);
    // Scaling after the translation leaves x and y themselves unscaled.
    cairo_scale(cr, m_scale, 1.0);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, m_layout);
    cairo_restore(cr);
}
