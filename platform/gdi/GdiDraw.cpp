// Lines and rectangles. Geometry is drawn without antialiasing, as GDI draws it.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/WinGdi.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

std::shared_ptr<DeviceContext> Find(HDC dc) { return GdiHandleTable::Instance().FindAs<DeviceContext>(dc); }

void SetColor(cairo_t* cr, COLORREF color)
{
    // Channels of 0 to 255 become cairo's 0.0 to 1.0: 51 gives 0.2.
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

// Sets up cairo to stroke with the pen; false for a null pen.
bool UsePen(cairo_t* cr, const GdiPen& pen)
{
    if (pen.IsNull())
        return false;
    SetColor(cr, pen.Color());
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, pen.Width());
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    // Each pair is the length drawn and the length skipped, in cairo user units.
    static const double dash[] = {18, 6};
    static const double dot[] = {3, 3};
    static const double alternate[] = {1, 1};
    switch (pen.Style()) {
    case PS_DASH:
        cairo_set_dash(cr, dash, 2, 0);
        break;
    case PS_DOT:
        cairo_set_dash(cr, dot, 2, 0);
        break;
    case PS_ALTERNATE:
        cairo_set_dash(cr, alternate, 2, 0);
        break;
    // Any other style sets no dash pattern and strokes a solid line.
    default:
        break;
    }
    return true;
}

// A segment that covers the pixels from `from` up to but not including `to`.
void AddSegment(cairo_t* cr, POINT from, POINT to)
{
    // cairo centres a stroke on its path, so a one-pixel line at y = 5 must run along 5.5 to fill
    // that row exactly. From x = 2 to x = 5 it covers pixels 2, 3 and 4, because the butt caps add
    // nothing at the ends.
    if (from.y == to.y) {
        cairo_move_to(cr, from.x, from.y + 0.5);
        cairo_line_to(cr, to.x, to.y + 0.5);
    } else if (from.x == to.x) {
        cairo_move_to(cr, from.x + 0.5, from.y);
        cairo_line_to(cr, to.x + 0.5, to.y);
    } else {
        // A slanted line runs from pixel centre to pixel centre.
        cairo_move_to(cr, from.x + 0.5, from.y + 0.5);
        cairo_line_to(cr, to.x + 0.5, to.y + 0.5);
    }
}

// The right and bottom edges are exclusive: left 2 and right 5 fill three columns.
void Fill(cairo_t* cr, const RECT& rect, COLORREF color)
{
    SetColor(cr, color);
    cairo_rectangle(cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    cairo_fill(cr);
}

} // namespace

BOOL LineTo(HDC dc, int x, int y)
{
    auto context = Find(dc);
    if (!context)
        return FALSE;
    // MoveTo returns the point where the line starts. The position moves on even when a null pen
    // draws nothing.
    const POINT from = context->MoveTo(POINT{x, y});
    const auto pen = context->Pen();
    context->Draw([&](cairo_t* cr) {
        if (!UsePen(cr, *pen))
            return;
        AddSegment(cr, from, POINT{x, y});
        cairo_stroke(cr);
    });
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count)
{
    auto context = Find(dc);
    if (!context || points == nullptr || count < 2)
        return FALSE;
    const auto pen = context->Pen();
    context->Draw([&](cairo_t* cr) {
        if (!UsePen(cr, *pen))
            return;
        // Segment i joins points i - 1 and i, which is why at least two points are required. All
        // segments are collected into one path and stroked once; the context's current position is
        // not used or changed.
        for (int i = 1; i < count; ++i)
            AddSegment(cr, points[i - 1], points[i]);
        cairo_stroke(cr);
    });
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    auto context = Find(dc);
    if (!context || right <= left || bottom <= top)
        return FALSE;
    const auto pen = context->Pen();
    const auto brush = context->Brush();
    context->Draw([&](cairo_t* cr) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        // The fill stops where the frame begins. For a box from 0 to 10 and a pen of width 2, the
        // fill covers 2 to 8.
        const int inset = pen->IsNull() ? 0 : pen->Width();
        if (!brush->IsHollow())
            Fill(cr, RECT{left + inset, top + inset, right - inset, bottom - inset}, brush->Color());
        if (!UsePen(cr, *pen))
            return;
        // The path runs half a pen width inside the box so that the stroke stays within it: with
        // the box 0 to 10 and width 2 it runs from 1 to 9 and covers 0 to 2 and 8 to 10.
        const double half = pen->Width() / 2.0;
        cairo_rectangle(cr, left + half, top + half, right - left - pen->Width(), bottom - top - pen->Width());
        cairo_stroke(cr);
    });
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brushHandle)
{
    auto context = Find(dc);
    auto brush = GdiHandleTable::Instance().FindAs<GdiBrush>(brushHandle);
    if (!context || rect == nullptr || !brush)
        return 0;
    // Nothing to paint still counts as success; 0 is kept for bad arguments.
    if (brush->IsHollow() || IsRectEmpty(rect))
        return 1;
    context->Draw([&](cairo_t* cr) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        Fill(cr, *rect, brush->Color());
    });
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brushHandle)
{
    auto context = Find(dc);
    auto brush = GdiHandleTable::Instance().FindAs<GdiBrush>(brushHandle);
    if (!context || rect == nullptr || !brush)
        return 0;
    if (brush->IsHollow() || IsRectEmpty(rect))
        return 1;
    context->Draw([&](cairo_t* cr) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        const RECT r = *rect;
        // Four strips, each one pixel thick and inside the rectangle. They overlap at the corners,
        // which does not show because the colour is opaque.
        Fill(cr, RECT{r.left, r.top, r.right, r.top + 1}, brush->Color());
        Fill(cr, RECT{r.left, r.bottom - 1, r.right, r.bottom}, brush->Color());
        Fill(cr, RECT{r.left, r.top, r.left + 1, r.bottom}, brush->Color());
        Fill(cr, RECT{r.right - 1, r.top, r.right, r.bottom}, brush->Color());
    });
    return 1;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    auto context = Find(dc);
    if (!context)
        return FALSE;
    // BLACKNESS passes through the tests below with this value, which is black.
    COLORREF color = 0;
    if (rop == PATCOPY) {
        const auto brush = context->Brush();
        // A hollow brush succeeds without touching the pixels.
        if (brush->IsHollow())
            return TRUE;
        color = brush->Color();
    } else if (rop == WHITENESS) {
        color = RGB(255, 255, 255);
    } else if (rop != BLACKNESS) {
        return FALSE;
    }
    // Negative sizes are allowed and extend left or up from the point.
    const RECT r{std::min(x, x + width), std::min(y, y + height), std::max(x, x + width), std::max(y, y + height)};
    // With x = 10 and width = -4 the edges are 6 and 10, so Fill gets them in order.
    context->Draw([&](cairo_t* cr) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        Fill(cr, r, color);
    });
    return TRUE;
}
