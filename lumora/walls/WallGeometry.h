#pragma once
// Rectangle rules the wall panes share. Rectangles are (left, top, right, bottom)
// with right and bottom exclusive; a cell's screen rectangle is its full rectangle
// inset by one pixel on every side.
#include "lumora/dataop/ComScreen.h"
#include "lumora/dataop/VideoWallConfig.h"
#include "platform/mfc/Rect.h"

#include <cstdlib>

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

// A composite screen whose source is switched as a whole and that takes no free windows.
inline bool IsRxScreen(const CComScreen& screen) { return screen.name.find("RX_") != std::string::npos; }

inline CRect AreaFullRect(const VideoWallConfig& area, int cellWidth, int cellHeight)
{
    return CRect(area.posCol * cellWidth, area.posRow * cellHeight, (area.posCol + area.colCount) * cellWidth,
                 (area.posRow + area.rowCount) * cellHeight);
}
