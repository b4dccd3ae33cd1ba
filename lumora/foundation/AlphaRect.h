#pragma once
// Darkens or tints a rectangle: a flat colour blended over what is already drawn.
#include "platform/gdi/WinGdi.h"

// alpha 0 (nothing) to 255 (the colour alone); values outside are clamped.
void FillAlphaRect(HDC dc, const RECT& rect, COLORREF colour, int alpha);
