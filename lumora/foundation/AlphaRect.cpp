/*
 * Blends a flat colour over a rectangle by filling an off-screen bitmap of the same size and
 * alpha-blending it onto the target; an empty or inverted rectangle draws nothing.
 */
#include "lumora/foundation/AlphaRect.h"

#include "platform/gdi/GdiScoped.h"

#include <algorithm>

void FillAlphaRect(HDC dc, const RECT& rect, COLORREF colour, int alpha)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (dc == nullptr || width <= 0 || height <= 0)
        return;
    const OwnedBitmapDC memory(dc, width, height);
    const RECT fill = {0, 0, width, height};
    FillRect(memory.Get(), &fill, OwnedBrush(CreateSolidBrush(colour)).Get());
    // One constant alpha applies to the whole bitmap; its pixels carry none.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(std::clamp(alpha, 0, 255)), 0};
    AlphaBlend(dc, rect.left, rect.top, width, height, memory.Get(), 0, 0, width, height, blend);
}
