#pragma once
// Colour tables of packed DIBs (info header, colour table, pixel rows) and the
// palettes made from them. A 12-byte core header is understood as well.
#include "platform/base/WinTypes.h"

#include <cstddef>
#include <vector>

struct PaletteEntry {
    BYTE red = 0;
    BYTE green = 0;
    BYTE blue = 0;
    BYTE flags = 0;
};

// Largest colour count a packed DIB may give: larger tables describe no picture.
constexpr DWORD MaxDibColours = 256;

// Bytes of the colour table that follows the header; 0 for an unknown header size.
size_t DibColorTableBytes(const BYTE* packedDib, size_t bytes);
// One entry per colour of the table (the header's colour count, else 2, 16 or 256
// for 1, 4 or 8 bits per pixel); empty when the picture has no table or the table
// is not all in the bytes given.
std::vector<PaletteEntry> MakeDibPalette(const BYTE* packedDib, size_t bytes);
