#pragma once
// How many screens a wall, scene or layout grid may have on a side. Real walls have
// a few dozen; the readers of the server's lists refuse a larger grid with a log
// line, and every walk over a grid's cells stops at this side, so a hostile size
// can neither hold the UI thread nor fill the memory.
#include <algorithm>

constexpr int kMaxGridSide = 64;

// A grid side as far as a walk over cells goes: 0 to kMaxGridSide.
inline int GridSide(int side) { return std::clamp(side, 0, kMaxGridSide); }
