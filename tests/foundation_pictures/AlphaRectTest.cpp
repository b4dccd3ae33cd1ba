/*
 * Fills translucent rectangles on an in-memory bitmap and reads single pixels back to check the
 * blend and its limits. The canvas gives direct access to the pixel bytes, so no screen is needed
 * and a drawing call can be judged byte by byte.
 */
#include "lumora/foundation/AlphaRect.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A 32-bit top-down section filled with one colour, selected into a memory DC.
struct Canvas {
    Canvas(int width, int height, BYTE level) : width(width), height(height)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height puts row 0 first in memory, which At relies on.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        // Rows of 32-bit pixels need no padding, so width x height x 4 covers the whole section.
        std::memset(bits, level, static_cast<size_t>(width) * height * 4);
        dc = CreateCompatibleDC(nullptr);
        previous = SelectObject(dc, section);
    }
    ~Canvas()
    {
        // The bitmap must leave the DC before it is deleted, so the old object goes back in first.
        // The pixel bytes go with the section.
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(section);
    }
    const BYTE* At(int x, int y) const { return bits + (static_cast<size_t>(y) * width + x) * 4; }

    int width;
    int height;
    BYTE* bits = nullptr;
    HBITMAP section = nullptr;
    HDC dc = nullptr;
    HGDIOBJ previous = nullptr;
};

} // namespace

TEST(AlphaRect, BlendsTheColourOverTheRectangleOnly)
{
    Canvas canvas(20, 10, 200);
    FillAlphaRect(canvas.dc, RECT{5, 2, 15, 8}, RGB(0, 0, 255), 127);
    // Inside: 200 x 128/255 + colour x 127/255 per channel, stored blue first.
    const BYTE* inside = canvas.At(5, 2);
    // Blue: 200 x 128/255 is about 100, plus 127, gives 227; green and red get only the 100.
    EXPECT_NEAR(inside[0], 227, 2);
    EXPECT_NEAR(inside[1], 100, 2);
    EXPECT_NEAR(inside[2], 100, 2);
    // Right and bottom are exclusive: (14, 7) is the last pixel filled, while x = 15 and y = 8
    // stay at 200.
    EXPECT_NEAR(canvas.At(14, 7)[0], 227, 2);
    for (const POINT p : {POINT{4, 2}, POINT{15, 2}, POINT{5, 1}, POINT{5, 8}, POINT{0, 0}})
        EXPECT_EQ(canvas.At(p.x, p.y)[0], 200) << p.x << ", " << p.y;
}

TEST(AlphaRect, AlphaIsClampedAndEmptyRectanglesDrawNothing)
{
    Canvas canvas(4, 4, 50);
    // 999 acts as 255 and gives full white; -5 below acts as 0 and changes nothing.
    FillAlphaRect(canvas.dc, RECT{0, 0, 2, 2}, RGB(255, 255, 255), 999);
    EXPECT_EQ(canvas.At(0, 0)[1], 255);
    FillAlphaRect(canvas.dc, RECT{2, 2, 4, 4}, RGB(255, 255, 255), -5);
    EXPECT_EQ(canvas.At(3, 3)[1], 50);
    // Left lies beyond right, so nothing is drawn; the last check reads a pixel between the two
    // edges.
    FillAlphaRect(canvas.dc, RECT{3, 0, 1, 4}, RGB(255, 255, 255), 255);
    FillAlphaRect(nullptr, RECT{0, 0, 4, 4}, RGB(255, 255, 255), 255);
    EXPECT_EQ(canvas.At(2, 0)[1], 50);
}
