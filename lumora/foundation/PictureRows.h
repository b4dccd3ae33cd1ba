#pragma once
// Row arithmetic of packed pictures: bottom-up rows padded to 4 bytes, and the
// byte-order helpers that turn libjpeg's RGB rows into DIB rows and back.
// Every size from outside goes through these checks before anything is allocated.
#include "platform/base/WinTypes.h"

#include <cstddef>

// Pictures larger than this on either side are refused wherever they come from.
constexpr long MaxPictureSide = 16384;

// Bytes of one row padded to a multiple of 4; 0 when the width is not in
// 1..MaxPictureSide or the depth is not one a DIB can have.
size_t DibRowBytes(long width, int bitCount);
// Row bytes times the height; 0 when either side or the depth is out of range.
size_t DibImageBytes(long width, long height, int bitCount);

// Swaps the first row with the last, the second with the last but one, and so on.
int FlipRowOrder(BYTE* buffer, size_t rowBytes, size_t rows);
// Swaps the first and third byte of every 3-byte pixel of unpadded rows.
int SwapRedAndBlue(BYTE* buffer, size_t pixelsPerRow, size_t rows);
