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

// One axis of a window's wall rectangle after a gesture took its pane edges from
// (fromStart, fromEnd) to (toStart, toEnd): `start` and `size` come in converted from
// the new edges, and an edge the gesture left where it was takes back its stored
// units, so a window that ends where it started keeps its own rectangle.
inline void KeepUnmovedEdges(int fromStart, int fromEnd, int toStart, int toEnd, int storedStart, int storedSize,
                             int& start, int& size)
{
    long long first = start;
    long long last = static_cast<long long>(start) + size;
    if (toStart == fromStart)
        first = storedStart;
    if (toEnd == fromEnd)
        last = static_cast<long long>(storedStart) + storedSize;
    start = WallNumber(first);
    size = WallNumber(last - first);
}

// A composite screen whose source is switched as a whole and that takes no free windows.
inline bool IsRxScreen(const CComScreen& screen) { return screen.name.find("RX_") != std::string::npos; }

inline CRect AreaFullRect(const VideoWallConfig& area, int cellWidth, int cellHeight)
{
    return PaneRect(CellEdge(area.posCol, cellWidth), CellEdge(area.posRow, cellHeight),
                    CellEdge(static_cast<long long>(area.posCol) + area.colCount, cellWidth),
                    CellEdge(static_cast<long long>(area.posRow) + area.rowCount, cellHeight));
}
