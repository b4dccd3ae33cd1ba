// Geometry, regions, blits, DIB sections and alpha blending, checked pixel by pixel.
#include "Canvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

TEST(RectHelpersTest, HalfOpenRectanglesAndTheirArithmetic)
{
    // Left and top belong to the rectangle, right and bottom do not: 19 is inside and 20 is
    // outside.
    const RECT r{10, 10, 20, 20};
    struct Case {
        POINT point;
        bool inside;
    } cases[] = {{{10, 10}, true}, {{19, 19}, true}, {{20, 10}, false}, {{10, 20}, false}, {{9, 15}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(PtInRect(&r, c.point) != FALSE, c.inside) << c.point.x << "," << c.point.y;
    RECT out;
    const RECT other{15, 5, 30, 12};
    EXPECT_TRUE(IntersectRect(&out, &r, &other));
    // The larger left and top and the smaller right and bottom: 15, 10, 20, 12.
    EXPECT_TRUE(Same(out, RECT{15, 10, 20, 12}));
    const RECT apart{50, 50, 60, 60};
    EXPECT_FALSE(IntersectRect(&out, &r, &apart));
    // When nothing overlaps, the output is set to an empty rectangle instead of keeping the
    // earlier result.
    EXPECT_TRUE(IsRectEmpty(&out));
    EXPECT_TRUE(UnionRect(&out, &r, &apart));
    // The union is the smallest rectangle around both, so it includes the gap between them.
    EXPECT_TRUE(Same(out, RECT{10, 10, 60, 60}));
    RECT grown = r;
    // Growing by 2 and shrinking by 3 gives 8, 13, 22, 17; moving by one then gives 9, 14, 23, 18.
    InflateRect(&grown, 2, -3);
    OffsetRect(&grown, 1, 1);
    EXPECT_TRUE(Same(grown, RECT{9, 14, 23, 18}));
}

TEST(DrawingTest, LinesStopBeforeTheirEndAndRectanglesUsePenAndBrush)
{
    Canvas canvas(20, 20);
    HDC dc = canvas.Dc();
    MoveToEx(dc, 2, 2, nullptr);
    // The end point is not drawn: the line covers x = 2 to 7.
    LineTo(dc, 8, 2);
    EXPECT_EQ(canvas.Pixel(2, 2), kBlack);
    EXPECT_EQ(canvas.Pixel(7, 2), kBlack);
    EXPECT_EQ(canvas.Pixel(8, 2), kWhite);

    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ oldPen = SelectObject(dc, red);
    HGDIOBJ oldBrush = SelectObject(dc, blue);
    // Right and bottom are outside, so the outline runs through x = 14 and y = 11, and the brush
    // fills what lies within it.
    Rectangle(dc, 5, 5, 15, 12);
    EXPECT_EQ(canvas.Pixel(5, 5), 0xFF0000u);
    EXPECT_EQ(canvas.Pixel(14, 11), 0xFF0000u);
    EXPECT_EQ(canvas.Pixel(15, 11), kWhite);
    EXPECT_EQ(canvas.Pixel(10, 8), 0x0000FFu);
    // The hollow brush draws nothing, so the inside keeps the white of the canvas.
    SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    Rectangle(dc, 1, 14, 6, 19);
    EXPECT_EQ(canvas.Pixel(3, 16), kWhite);
    // The pen and brush made here must leave the DC before they are deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);

    LOGPEN pen{};
    // GetObject answers with the number of bytes it wrote.
    ASSERT_EQ(GetObject(red, sizeof pen, &pen), int(sizeof pen));
    EXPECT_EQ(pen.lopnColor, RGB(255, 0, 0));
    EXPECT_EQ(pen.lopnWidth.x, 1);
    DeleteObject(red);
    DeleteObject(blue);
}

TEST(DrawingTest, DottedAndAlternatePensLeaveGaps)
{
    Canvas canvas(30, 4);
    HDC dc = canvas.Dc();
    const LOGBRUSH black{BS_SOLID, RGB(0, 0, 0), 0};
    // PS_ALTERNATE sets every other pixel, beginning with the first, so the even columns are
    // black.
    HPEN alternate = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &black, 0, nullptr);
    HGDIOBJ old = SelectObject(dc, alternate);
    MoveToEx(dc, 0, 1, nullptr);
    LineTo(dc, 30, 1);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(canvas.Pixel(x, 1), x % 2 == 0 ? kBlack : kWhite) << x;
    HPEN dotted = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    SelectObject(dc, dotted);
    MoveToEx(dc, 0, 3, nullptr);
    LineTo(dc, 30, 3);
    // The exact dot pattern is left open; the bounds ask for a line that has clear gaps but is not
    // mostly empty.
    int gaps = 0;
    for (int x = 0; x < 29; ++x)
        gaps += canvas.Pixel(x, 3) == kWhite ? 1 : 0;
    EXPECT_GT(gaps, 5);
    EXPECT_LT(gaps, 24);
    SelectObject(dc, old);
    DeleteObject(alternate);
    DeleteObject(dotted);
}

TEST(DrawingTest, RegionsCombineAndRoundCornersAreCut)
{
    HRGN round = CreateRoundRectRgn(0, 0, 40, 30, 16, 16);
    EXPECT_FALSE(PtInRegion(round, 0, 0));
    // The last pixel inside the box, yet outside the region, because the rounding cuts off this
    // corner as well.
    EXPECT_FALSE(PtInRegion(round, 39, 29));
    EXPECT_TRUE(PtInRegion(round, 20, 0));
    EXPECT_TRUE(PtInRegion(round, 0, 15));
    EXPECT_TRUE(PtInRegion(round, 20, 15));
    // The right edge is exclusive: the region ends at x = 39.
    EXPECT_FALSE(PtInRegion(round, 40, 15));

    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    // CombineRgn writes into a region that already exists, so an empty one is made first and then
    // reused for each operation.
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    // The overlap is a single rectangle, 5 to 10 both ways. The union, and the first region
    // without the overlap, need more than one rectangle and are therefore complex.
    EXPECT_EQ(CombineRgn(result, a, b, RGN_AND), SIMPLEREGION);
    RECT box;
    GetRgnBox(result, &box);
    EXPECT_TRUE(Same(box, RECT{5, 5, 10, 10}));
    EXPECT_EQ(CombineRgn(result, a, b, RGN_OR), COMPLEXREGION);
    EXPECT_EQ(CombineRgn(result, a, b, RGN_DIFF), COMPLEXREGION);
    // The point (7, 7) lies in the overlap that was taken away, while (2, 7) belongs to the first
    // region alone.
    EXPECT_FALSE(PtInRegion(result, 7, 7));
    EXPECT_TRUE(PtInRegion(result, 2, 7));
    // A region combined with itself by XOR leaves nothing.
    EXPECT_EQ(CombineRgn(result, a, a, RGN_XOR), NULLREGION);
    // RGN_COPY uses the first source alone, so the second may be null.
    EXPECT_EQ(CombineRgn(result, a, nullptr, RGN_COPY), SIMPLEREGION);
    for (HRGN r : {round, a, b, result})
        DeleteObject(r);
}

TEST(DrawingTest, StretchingIsSmoothOnlyInHalftoneMode)
{
    // Two pixels, the left one painted black and the right one left white, so any other colour
    // after stretching must come from mixing them.
    Canvas source(2, 1);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    const RECT left{0, 0, 1, 1};
    FillRect(source.Dc(), &left, black);
    DeleteObject(black);

    Canvas nearest(8, 1);
    // The default mode repeats or drops source pixels, so no new colours appear.
    StretchBlt(nearest.Dc(), 0, 0, 8, 1, source.Dc(), 0, 0, 2, 1, SRCCOPY);
    for (int x = 0; x < 8; ++x)
        EXPECT_TRUE(nearest.Pixel(x, 0) == kBlack || nearest.Pixel(x, 0) == kWhite);
    EXPECT_EQ(nearest.Pixel(0, 0), kBlack);
    EXPECT_EQ(nearest.Pixel(7, 0), kWhite);

    Canvas smooth(8, 1);
    // The mode belongs to the destination DC and has to be set before the stretch.
    SetStretchBltMode(smooth.Dc(), HALFTONE);
    StretchBlt(smooth.Dc(), 0, 0, 8, 1, source.Dc(), 0, 0, 2, 1, SRCCOPY);
    int greys = 0;
    for (int x = 0; x < 8; ++x)
        greys += smooth.Pixel(x, 0) != kBlack && smooth.Pixel(x, 0) != kWhite ? 1 : 0;
    EXPECT_GT(greys, 0);
}

TEST(DrawingTest, AlphaBlendWithConstantAndPerPixelAlpha)
{
    Canvas target(4, 1);
    Canvas source(4, 1, RGB(0, 0, 0));
    EXPECT_TRUE(AlphaBlend(target.Dc(), 0, 0, 4, 1, source.Dc(), 0, 0, 4, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 127, 0}));
    // white * (255 - 127) / 255 over nothing else: about 128.
    EXPECT_TRUE(Canvas::Near(target.Pixel(1, 0), 0x808080, 2)) << std::hex << target.Pixel(1, 0);

    // Premultiplied half-transparent red over white: red stays, green and blue halve.
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    uint32_t* bits = nullptr;
    HBITMAP pixel = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    *bits = 0x80800000; // alpha 128, red 128 (premultiplied 255 * 128 / 255)
    HDC pixelDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(pixelDc, pixel);
    Canvas white(1, 1);
    // AC_SRC_ALPHA takes the alpha from the pixel: 128 + 255 * 127 / 255 gives 255 for red, and 0
    // + 127 gives 0x7F for green and blue.
    EXPECT_TRUE(AlphaBlend(white.Dc(), 0, 0, 1, 1, pixelDc, 0, 0, 1, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}));
    EXPECT_TRUE(Canvas::Near(white.Pixel(0, 0), 0xFF7F7F, 2)) << std::hex << white.Pixel(0, 0);
    // A source rectangle outside the bitmap is refused.
    EXPECT_FALSE(AlphaBlend(white.Dc(), 0, 0, 1, 1, pixelDc, 0, 0, 2, 1, BLENDFUNCTION{AC_SRC_OVER, 0, 255, 0}));
    SelectObject(pixelDc, old);
    DeleteDC(pixelDc);
    DeleteObject(pixel);
}

TEST(DrawingTest, BottomUpAndPalettedSectionsKeepTheirRowOrderThroughBlitsAndDiBits)
{
    // A 24-bit bottom-up section: its first stored row is the bottom one.
    BITMAPINFO info{};
    // A positive height means bottom-up. Two pixels of 3 bytes take 6 bytes, and each row is
    // padded to a multiple of 4, so a row has 8.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    uint8_t* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    ASSERT_NE(section, nullptr);
    // The bytes of a pixel are in the order blue, green, red, so 0, 0, 255 is red.
    const uint8_t rows[] = {0, 0, 255, 0, 0, 255, 0, 0, /* bottom: red red */ 255, 0, 0, 255, 0, 0, 0, 0 /* top: blue */};
    std::memcpy(bits, rows, sizeof rows);
    HDC sectionDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(sectionDc, section);
    Canvas canvas(2, 2);
    BitBlt(canvas.Dc(), 0, 0, 2, 2, sectionDc, 0, 0, SRCCOPY);
    // The blit works in picture coordinates, so the row stored last appears at the top.
    EXPECT_EQ(canvas.Pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(canvas.Pixel(1, 1), 0xFF0000u);

    // Reading it back as top-down 32-bit rows.
    BITMAPINFO topDown{};
    // The negative height asks for the top row first, whatever the order in the section: read[0]
    // is the top left pixel and read[3] the bottom right.
    topDown.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    uint32_t read[4] = {};
    EXPECT_EQ(GetDIBits(sectionDc, section, 0, 2, read, &topDown, DIB_RGB_COLORS), 2);
    EXPECT_EQ(read[0] & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(read[3] & 0xFFFFFF, 0xFF0000u);
    // And writing green into the top row through a bottom-up description.
    const uint32_t green[2] = {0x00FF00, 0x00FF00};
    BITMAPINFO oneRow{};
    oneRow.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    EXPECT_EQ(SetDIBits(sectionDc, section, 1, 1, green, &oneRow, DIB_RGB_COLORS), 1);
    // The top row starts at byte 8 in memory: blue is now 0, and the green byte after it is 255.
    EXPECT_EQ(bits[8], 0);
    EXPECT_EQ(bits[9], 255);
    // The section must be out of the DC before it is deleted; the DC itself is used again below.
    SelectObject(sectionDc, old);
    DeleteObject(section);

    // An 8-bit section draws through its colour table, which can change.
    struct {
        // The colour table has to follow the header directly, since the whole is passed as a
        // BITMAPINFO. Its entries are in the order blue, green, red, so entry 1 is green.
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } paletted{{sizeof(BITMAPINFOHEADER), 1, -1, 1, 8, BI_RGB, 0, 0, 0, 2, 0}, {{0, 0, 0, 0}, {0, 255, 0, 0}}};
    uint8_t* index = nullptr;
    HBITMAP eight = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&paletted), DIB_RGB_COLORS,
                                     reinterpret_cast<void**>(&index), nullptr, 0);
    *index = 1;
    old = SelectObject(sectionDc, eight);
    BitBlt(canvas.Dc(), 0, 0, 1, 1, sectionDc, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.Pixel(0, 0), 0x00FF00u);
    const RGBQUAD orange{0, 128, 255, 0};
    // Replaces entry 1 alone. The stored pixel is still index 1, yet the next blit shows it in the
    // new colour.
    EXPECT_EQ(SetDIBColorTable(sectionDc, 1, 1, &orange), 1u);
    BitBlt(canvas.Dc(), 0, 0, 1, 1, sectionDc, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.Pixel(0, 0), 0xFF8000u);
    SelectObject(sectionDc, old);
    DeleteObject(eight);
    DeleteDC(sectionDc);
}

TEST(DrawingTest, SavedStateComesBackAndPatBltUsesTheBrush)
{
    Canvas canvas(10, 10);
    HDC dc = canvas.Dc();
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    // The returned level is what RestoreDC needs; the brush and text colour set after it are
    // undone together.
    const int saved = SaveDC(dc);
    SelectObject(dc, green);
    SetTextColor(dc, RGB(1, 2, 3));
    PatBlt(dc, 2, 2, 3, 3, PATCOPY);
    EXPECT_EQ(canvas.Pixel(3, 3), 0x00FF00u);
    EXPECT_TRUE(RestoreDC(dc, saved));
    // Both are the defaults of a new DC: black text and the white stock brush.
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    // Restoring removed the saved state, so the same level cannot be restored twice.
    EXPECT_FALSE(RestoreDC(dc, saved));
    // The restore has already put the stock brush back, so this one is no longer selected and can
    // be deleted.
    DeleteObject(green);
    // Stock objects survive deletion.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), OBJ_BRUSH);
}

} // namespace
