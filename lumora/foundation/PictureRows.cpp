/*
 * Computes padded row and image sizes and reorders rows or colour bytes in place; a result of 0
 * means that the arguments were refused.
 */
#include "lumora/foundation/PictureRows.h"

#include <algorithm>

namespace {

bool IsDibDepth(int bitCount)
{
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

} // namespace

size_t DibRowBytes(long width, int bitCount)
{
    if (width < 1 || width > MaxPictureSide || !IsDibDepth(bitCount))
        return 0;
    // Rounds up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 words,
    // so 12 bytes.
    return (static_cast<size_t>(bitCount) * static_cast<size_t>(width) + 31) / 32 * 4;
}

size_t DibImageBytes(long width, long height, int bitCount)
{
    if (height < 1 || height > MaxPictureSide)
        return 0;
    // At most 16384 x 32 bits per row and 16384 rows: far below SIZE_MAX on 64 bits.
    return DibRowBytes(width, bitCount) * static_cast<size_t>(height);
}

int FlipRowOrder(BYTE* buffer, size_t rowBytes, size_t rows)
{
    if (buffer == nullptr)
        return 0;
    // `bottom` is one past the last row still to swap: of 3 rows, 0 and 2 change places and the
    // middle one stays.
    for (size_t top = 0, bottom = rows; top + 1 < bottom; ++top, --bottom)
        std::swap_ranges(buffer + top * rowBytes, buffer + (top + 1) * rowBytes, buffer + (bottom - 1) * rowBytes);
    return 1;
}

int SwapRedAndBlue(BYTE* buffer, size_t pixelsPerRow, size_t rows)
{
    if (buffer == nullptr)
        return 0;
    const size_t pixels = pixelsPerRow * rows;
    for (size_t i = 0; i < pixels; ++i)
        std::swap(buffer[i * 3], buffer[i * 3 + 2]);
    return 1;
}
