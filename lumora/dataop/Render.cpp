#include "lumora/dataop/Render.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace {

constexpr int kGroup = 8;

// The high half of a signed 16 x 16-bit product, as the packed multiply gives it.
inline int MulHigh(int a, int b)
{
    return (a * b) >> 16;
}

inline int Saturate16(int value)
{
    return std::clamp(value, -32768, 32767);
}

inline uint8_t ToByte(int value)
{
    return static_cast<uint8_t>(std::clamp(Saturate16(value), 0, 255));
}

void ConvertRow(const uint8_t* yRow, const uint8_t* uRow, const uint8_t* vRow, uint8_t* out, int width,
                int chromaShiftX)
{
    const int converted = width / kGroup * kGroup;
    for (int x = 0; x < converted; ++x) {
        const int luma = std::max(yRow[x] - 16, 0) * 8;
        const int u = (uRow[x >> chromaShiftX] - 128) * 8;
        const int v = (vRow[x >> chromaShiftX] - 128) * 8;
        const int scaled = MulHigh(luma, 9576);
        out[4 * x + 0] = ToByte(scaled + MulHigh(u, 16591));
        out[4 * x + 1] = ToByte(scaled + Saturate16(MulHigh(u, -3218) + MulHigh(v, -6686)));
        out[4 * x + 2] = ToByte(scaled + MulHigh(v, 13123));
        out[4 * x + 3] = 0;
    }
}

} // namespace

void ConvertYV12ToRgb32(const uint8_t* y, int yStride, const uint8_t* u, const uint8_t* v, int uvStride,
                        uint8_t* destination, int width, int height, int pitch, int chromaShiftX, int chromaShiftY)
{
    if (y == nullptr || u == nullptr || v == nullptr || destination == nullptr || width <= 0)
        return;
    const bool bottomUp = height < 0;
    const int rows = std::abs(height);
    for (int row = 0; row < rows; ++row) {
        const int source = bottomUp ? rows - 1 - row : row;
        const int chromaRow = source >> chromaShiftY;
        ConvertRow(y + static_cast<std::ptrdiff_t>(source) * yStride, u + static_cast<std::ptrdiff_t>(chromaRow) * uvStride,
                   v + static_cast<std::ptrdiff_t>(chromaRow) * uvStride, destination + static_cast<std::ptrdiff_t>(row) * pitch,
                   width, chromaShiftX);
    }
}
