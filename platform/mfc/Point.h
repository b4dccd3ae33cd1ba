/*
 * Adds no data to POINT and converts from it implicitly, so either type serves where a point is
 * passed by value.
 */
#pragma once
// A point with the framework's small conveniences.
#include "platform/gdi/WinGdi.h"

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x, int y) : POINT{x, y} {}
    CPoint(POINT point) : POINT(point) {}
    void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
};
