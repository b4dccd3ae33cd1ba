#pragma once
// Rectangle rules the wall panes share. Rectangles are (left, top, right, bottom)
// with right and bottom exclusive; a cell's screen rectangle is its full rectangle
// inset by one pixel on every side.
#include "lumora/dataop/ComScreen.h"
#include "lumora/dataop/GridLimit.h"
#include "lumora/dataop/VideoWallConfig.h"
#include "platform/mfc/Rect.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

// Pane coordinates made from the server's positions and sizes are worked out in 64
// bits and clipped to this many pixels either way before they become a rectangle:
// no desktop is wider (it is X11's largest coordinate), and the insets, centres,
// moves and widths of a clipped rectangle still fit in an int.
constexpr long long kPaneCoordinateLimit = 32767;

inline long long ClipToPane(long long value)
{
    return std::clamp(value, -kPaneCoordinateLimit, kPaneCoordinateLimit);
}

inline CRect PaneRect(long long left, long long top, long long right, long long bottom)
{
    return CRect(static_cast<int>(ClipToPane(left)), static_cast<int>(ClipToPane(top)),
                 static_cast<int>(ClipToPane(right)), static_cast<int>(ClipToPane(bottom)));
}

// The pane edge `cells` cells of `size` pixels from the origin, clipped. A cell count
// beyond the limit lies beyond it at any size of at least one pixel.
inline long long CellEdge(long long cells, int size) { return ClipToPane(ClipToPane(cells) * size); }

// `units` of a wall `unitsPerSpan` units wide spread over `span` pixels (products
// before the division, truncated towards zero), clipped. A span is a pane length, so
// any sum of two wall numbers times it fits in 64 bits; unitsPerSpan is at least 1.
inline long long ScaleToPane(long long units, int span, int unitsPerSpan)
{
    return ClipToPane(units * ClipToPane(span) / unitsPerSpan);
}

// A pane length turned back into wall units by the same rule; span is at least 1.
inline long long ScaleToWall(long long pixels, int unitsPerSpan, int span)
{
    return ClipToPane(pixels) * unitsPerSpan / span;
}

// A number for the server, held to what its 32-bit fields carry.
inline int WallNumber(long long value)
{
    return static_cast<int>(std::clamp(value, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

inline CRect Inset(const CRect& rect) { return CRect(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1); }

inline bool Contains(const CRect& rect, POINT point)
{
    return rect.left <= point.x && point.x < rect.right && rect.top <= point.y && point.y < rect.bottom;
}

// Every edge of one within `tolerance` pixels of the other's.
inline bool EdgesWithin(const CRect& a, const CRect& b, int tolerance)
{
    return std::abs(a.left - b.left) <= tolerance && std::abs(a.top - b.top) <= tolerance &&
           std::abs(a.right - b.right) <= tolerance && std::abs(a.bottom - b.bottom) <= tolerance;
}

// Shares at least one pixel; touching edges do not count.
inline bool Overlaps(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The rectangle moved (never resized) into the bounds: right or down first, then
// left or up, so one larger than the bounds ends flush with their right or bottom.
inline CRect ShiftInto(CRect rect, const CRect& bounds)
{
    if (rect.left < bounds.left)
        rect.OffsetRect(bounds.left - rect.left, 0);
    if (rect.top < bounds.top)
        rect.OffsetRect(0, bounds.top - rect.top);
    if (rect.right > bounds.right)
        rect.OffsetRect(bounds.right - rect.right, 0);
    if (rect.bottom > bounds.bottom)
        rect.OffsetRect(0, bounds.bottom - rect.bottom);
    return rect;
}

// One axis of a wall as a pane shows it: `units` wall units over `pixels` pane pixels
// (both at least 1), and the wall units from 0 within which a window stays.
struct WallScale {
    int units = 1;
    int pixels = 1;
    long long extent = 0;
};

// One axis of a window's wall span after a drag moved it by `pixels`: the distance is
// converted once (towards zero, so the same distance back is exactly the way back)
// and the size is kept. A span that would leave the extent is shifted back whole, as
// the pane shifts the drawn window, never shrunk; one larger than the extent ends
// flush with its end, as ShiftInto does.
inline void MoveSpan(long long pixels, const WallScale& scale, int& start, int size)
{
    long long first = static_cast<long long>(start) + ScaleToWall(pixels, scale.units, scale.pixels);
    if (first < 0)
        first = 0;
    if (first + size > scale.extent)
        first = scale.extent - size;
    start = WallNumber(first);
}

// The pane pixel nearest to `units` by the rule of ScaleToPane, clipped.
inline long long NearestPanePixel(long long units, int span, int unitsPerSpan)
{
    const long long twice = 2 * units * ClipToPane(span) + unitsPerSpan;
    const long long divisor = 2LL * unitsPerSpan;
    long long pixel = twice / divisor;
    if (twice % divisor != 0 && twice < 0)
        --pixel;
    return ClipToPane(pixel);
}

// One axis of a window's wall span after a border drag or a pinch took its drawn
// edges from (fromStart, fromEnd) to (toStart, toEnd): an edge the gesture left where
// it was keeps its units; a moved edge goes from the pane pixel nearest to its units
// as far as it was dragged, converted there. The drawn edge may lie a pixel inside
// its units or on them, and goes with it: a stored window's edge dragged onto its
// screen's edge lands on that edge.
inline void ResizeSpan(int fromStart, int fromEnd, int toStart, int toEnd, const WallScale& scale, int& start,
                       int& size)
{
    const auto moved = [&](long long edge, long long distance) {
        return ScaleToWall(NearestPanePixel(edge, scale.pixels, scale.units) + distance, scale.units, scale.pixels);
    };
    const long long first = start;
    const long long last = first + size;
    const long long newFirst = toStart == fromStart ? first : moved(first, toStart - static_cast<long long>(fromStart));
    const long long newLast = toEnd == fromEnd ? last : moved(last, toEnd - static_cast<long long>(fromEnd));
    start = WallNumber(newFirst);
    size = WallNumber(newLast - newFirst);
}

// A composite screen whose source is switched as a whole and that takes no free windows.
inline bool IsRxScreen(const CComScreen& screen) { return screen.name.find("RX_") != std::string::npos; }

inline CRect AreaFullRect(const VideoWallConfig& area, int cellWidth, int cellHeight)
{
    return PaneRect(CellEdge(area.posCol, cellWidth), CellEdge(area.posRow, cellHeight),
                    CellEdge(static_cast<long long>(area.posCol) + area.colCount, cellWidth),
                    CellEdge(static_cast<long long>(area.posRow) + area.rowCount, cellHeight));
}
