#pragma once
// Borderless top-level windows of the headless backend whose class paints no
// background, so that what a preview draws stays in them; pixels are read back.
#include "platform/ui/WinUser.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace headless_windows {

// With a parent: a visible child at (x, y) of the parent's client area.
HWND Create(int x, int y, int width, int height, HWND parent = nullptr);
// 0xRRGGBB at window coordinates.
long Pixel(HWND window, int x, int y);
// The window's area of width x height at (left, top) as 0xRRGGBB values, row by row.
std::vector<long> Pixels(HWND window, int left, int top, int width, int height);
void FillBlack(HWND window);
// Pumps the UI thread until the condition holds or the time runs out.
bool WaitFor(const std::function<bool()>& condition, int milliseconds);
// Converted BGRX rows (width x 4 bytes each) as 0xRRGGBB values.
std::vector<long> ToRgb(const std::vector<uint8_t>& bgrx, int width, int height);

} // namespace headless_windows
