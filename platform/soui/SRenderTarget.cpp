/*
 * Draws over one window DC along two paths that share its clip: text goes through GDI calls on
 * m_dc, while fills, the focus frame and bitmaps are painted with cairo inside
 * DeviceContext::Draw. The constructor looks up the DeviceContext behind the handle; when there is
 * none, the clip and cairo methods return early and the text calls still reach the DC.
 * PushClipRect and PopClip must pair up around the drawing they limit. The constructor and the
 * first SelectFont record the DC's state, which the destructor puts back.
 */
#include "platform/soui/SRenderTarget.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/Region.h"

#include <algorithm>

namespace SOUI {

namespace {

int Width(const RECT& rect) { return rect.right - rect.left; }
int Height(const RECT& rect) { return rect.bottom - rect.top; }

// Paints one part of a bitmap into a destination by building a cairo pattern over just that part,
// so that stretching and repeating cannot read pixels outside the source rectangle.
void Blit(cairo_t* cr, const SBitmap* bitmap, const RECT& source, const RECT& destination, ExpandMode mode,
          double alpha)
{
    // Empty rectangles have to leave before the scale below divides by the destination size;
    // DrawBitmap9Patch also relies on this when a row or column of its grid has no extent.
    if (Width(source) <= 0 || Height(source) <= 0 || Width(destination) <= 0 || Height(destination) <= 0)
        return;
    cairo_save(cr);
    cairo_rectangle(cr, destination.left, destination.top, Width(destination), Height(destination));
    cairo_clip(cr);
    cairo_surface_t* part =
        cairo_surface_create_for_rectangle(bitmap->Cairo(), source.left, source.top, Width(source), Height(source));
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
    cairo_matrix_t matrix;
    if (mode == EM_STRETCH) {
        // A pattern matrix maps from the target to the pattern, so the scale is source over
        // destination: a 10-pixel source on a 40-pixel destination gives 0.25, and destination
        // offset 20 reads source offset 5.
        cairo_matrix_init_scale(&matrix, static_cast<double>(Width(source)) / Width(destination),
                                static_cast<double>(Height(source)) / Height(destination));
        // Padding repeats the border pixels, so a filtered sample at the edge does not mix in
        // transparency.
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    } else {
        cairo_matrix_init_identity(&matrix);
        // With EM_NULL whatever lies beyond the source stays transparent, so a larger destination
        // keeps its old pixels there.
        cairo_pattern_set_extend(pattern, mode == EM_TILE ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_NONE);
    }
    // cairo applies this translation before the scale, which makes the destination's top left
    // corner read the source's top left corner.
    cairo_matrix_translate(&matrix, -destination.left, -destination.top);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_set_source(cr, pattern);
    cairo_paint_with_alpha(cr, alpha / 255.0);
    // The context and the pattern hold references of their own, so only the local ones are
    // released here.
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(part);
    cairo_restore(cr);
}

} // namespace

SRenderTarget::SRenderTarget(HDC dc)
    : m_dc(dc), m_context(GdiHandleTable::Instance().FindAs<DeviceContext>(dc))
{
    m_oldBkMode = SetBkMode(dc, TRANSPARENT);
    m_oldTextColor = m_textColor = ::GetTextColor(dc);
    // The current font is only read. m_oldFont stays null until SelectFont really replaces it,
    // which tells the destructor whether there is a font to put back.
    m_font = static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT));
}

SRenderTarget::~SRenderTarget()
{
    // The front entry is the clip from before the first push, so restoring it undoes all pushes
    // still open.
    if (!m_clips.empty() && m_context)
        m_context->SetClipRegion(*m_clips.front());
    if (m_oldFont != nullptr)
        SelectObject(m_dc, m_oldFont);
    ::SetTextColor(m_dc, m_oldTextColor);
    SetBkMode(m_dc, m_oldBkMode);
}

void SRenderTarget::PushClipRect(const RECT& rect)
{
    if (!m_context)
        return;
    Region current = m_context->ClipRegion();
    // The clip is saved before it is narrowed; PopClip returns to exactly this region, whatever
    // the new rectangle cut away.
    m_clips.push_back(std::make_unique<Region>(current));
    const POINT origin = m_context->Origin();
    RECT onSurface = rect;
    // The region is kept in surface coordinates while callers pass client ones: with an origin of
    // (100, 50), a rectangle at (0, 0) is intersected at (100, 50).
    OffsetRect(&onSurface, origin.x, origin.y);
    current.Intersect(onSurface);
    m_context->SetClipRegion(std::move(current));
}

void SRenderTarget::PopClip()
{
    if (!m_context || m_clips.empty())
        return;
    // The region must be handed over before pop_back destroys it.
    m_context->SetClipRegion(*m_clips.back());
    m_clips.pop_back();
}

void SRenderTarget::GetClipBox(RECT* box) const
{
    *box = RECT{};
    if (!m_context)
        return;
    *box = m_context->ClipRegion().Bounds();
    const POINT origin = m_context->Origin();
    // The reverse of the shift in PushClipRect, back to client coordinates.
    OffsetRect(box, -origin.x, -origin.y);
}

void SRenderTarget::FillSolidRect(const RECT& rect, COLORREF color, BYTE alpha)
{
    if (!m_context)
        return;
    m_context->Draw([&](cairo_t* cr) {
        // Without antialiasing the fill has hard edges, so the one-pixel strips of DrawRectangle
        // stay crisp.
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_source_rgba(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0,
                              alpha / 255.0);
        cairo_rectangle(cr, rect.left, rect.top, Width(rect), Height(rect));
        cairo_fill(cr);
    });
}

void SRenderTarget::DrawRectangle(const RECT& rect, COLORREF color)
{
    // Right and bottom are exclusive, so the far strips start one pixel before them. The strips
    // overlap in the corners, which does not show because they are filled with full alpha.
    FillSolidRect(RECT{rect.left, rect.top, rect.right, rect.top + 1}, color);
    FillSolidRect(RECT{rect.left, rect.bottom - 1, rect.right, rect.bottom}, color);
    FillSolidRect(RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, color);
    FillSolidRect(RECT{rect.right - 1, rect.top, rect.right, rect.bottom}, color);
}

void SRenderTarget::DrawFocusRect(const RECT& rect)
{
    if (!m_context || Width(rect) <= 0 || Height(rect) <= 0)
        return;
    const COLORREF color = m_textColor;
    m_context->Draw([&](cairo_t* cr) {
        const double dash[] = {1.0, 1.0};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_width(cr, 1.0);
        cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
        // A one-pixel line is centred on its path, so the path runs through pixel centres: for
        // left 10 and right 20 it goes from 10.5 to 19.5 and covers pixels 10 to 19.
        cairo_rectangle(cr, rect.left + 0.5, rect.top + 0.5, Width(rect) - 1, Height(rect) - 1);
        cairo_stroke(cr);
    });
}

HFONT SRenderTarget::SelectFont(HFONT font)
{
    const HFONT previous = m_font;
    // A null font changes nothing and still reports the current one.
    if (font == nullptr)
        return previous;
    const HGDIOBJ old = SelectObject(m_dc, font);
    // Only the first replaced font is the DC's own; later calls would store one of the fonts
    // selected here.
    if (m_oldFont == nullptr)
        m_oldFont = old;
    m_font = font;
    return previous;
}

COLORREF SRenderTarget::SetTextColor(COLORREF color)
{
    const COLORREF previous = m_textColor;
    // The copy is what GetTextColor returns and DrawFocusRect draws with.
    m_textColor = color;
    ::SetTextColor(m_dc, color);
    return previous;
}

int SRenderTarget::DrawText(const std::wstring& text, RECT* rect, UINT format)
{
    // DT_NOPREFIX keeps an ampersand in the text as a character instead of an underline mark.
    return DrawTextW(m_dc, text.c_str(), static_cast<int>(text.size()), rect, format | DT_NOPREFIX);
}

void SRenderTarget::TextOut(int x, int y, const std::wstring& text)
{
    TextOutW(m_dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

SIZE SRenderTarget::MeasureText(const std::wstring& text) const
{
    SIZE size{};
    GetTextExtentPoint32W(m_dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

void SRenderTarget::DrawVerticalText(const std::wstring& text, const RECT& rect, UINT format)
{
    TEXTMETRICW metrics{};
    GetTextMetricsW(m_dc, &metrics);
    // At least one pixel per line keeps the cells from collapsing if no height is reported.
    const int line = std::max<int>(1, metrics.tmHeight);
    const int total = line * static_cast<int>(text.size());
    int top = rect.top;
    // Three characters of 20 pixels in a height of 100 make a total of 60 and start 20 below the
    // top. A column taller than the rectangle starts above it.
    if (format & DT_VCENTER)
        top = rect.top + (Height(rect) - total) / 2;
    else if (format & DT_BOTTOM)
        top = rect.bottom - total;
    for (size_t i = 0; i < text.size(); ++i) {
        RECT cell{rect.left, top + line * static_cast<int>(i), rect.right, top + line * static_cast<int>(i + 1)};
        DrawText(text.substr(i, 1), &cell, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
}

void SRenderTarget::DrawBitmapEx(const RECT& destination, const SBitmap* bitmap, const RECT& source,
                                 ExpandMode mode, BYTE alpha)
{
    if (!m_context || bitmap == nullptr)
        return;
    m_context->Draw([&](cairo_t* cr) { Blit(cr, bitmap, source, destination, mode, alpha); });
}

// Cuts source and destination at the same margins into a grid of three by three cells and blits
// them pair by pair.
void SRenderTarget::DrawBitmap9Patch(const RECT& destination, const SBitmap* bitmap, const RECT& source,
                                     const RECT& margins, ExpandMode mode, BYTE alpha)
{
    if (!m_context || bitmap == nullptr)
        return;
    // Margins never pass half of the source or of the destination.
    const int left = std::clamp<int>(margins.left, 0, std::min(Width(source), Width(destination)) / 2);
    // With margins of 30 on a destination 40 wide, left and right both become 20 and the middle
    // column has no width, so Blit skips it.
    const int right = std::clamp<int>(margins.right, 0, std::min(Width(source), Width(destination)) / 2);
    const int top = std::clamp<int>(margins.top, 0, std::min(Height(source), Height(destination)) / 2);
    const int bottom = std::clamp<int>(margins.bottom, 0, std::min(Height(source), Height(destination)) / 2);
    const LONG sx[4] = {source.left, source.left + left, source.right - right, source.right};
    const LONG sy[4] = {source.top, source.top + top, source.bottom - bottom, source.bottom};
    const LONG dx[4] = {destination.left, destination.left + left, destination.right - right, destination.right};
    const LONG dy[4] = {destination.top, destination.top + top, destination.bottom - bottom, destination.bottom};
    m_context->Draw([&](cairo_t* cr) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // A corner has the same size in source and destination, so stretching it copies it
                // one to one; the other cells follow the caller's mode.
                const bool corner = row != 1 && column != 1;
                Blit(cr, bitmap, RECT{sx[column], sy[row], sx[column + 1], sy[row + 1]},
                     RECT{dx[column], dy[row], dx[column + 1], dy[row + 1]}, corner ? EM_STRETCH : mode, alpha);
            }
        }
    });
}

} // namespace SOUI
