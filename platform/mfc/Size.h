#pragma once
// A size with the framework's small conveniences.
#include "platform/gdi/WinGdi.h"

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx, int cy) : SIZE{cx, cy} {}
    CSize(SIZE size) : SIZE(size) {}
    bool operator==(const CSize& other) const { return cx == other.cx && cy == other.cy; }
};
