// Text: DrawText placement, wrapping and measuring of English and Chinese, and fonts.
#include "Canvas.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

// The box around the painted pixels, with right and bottom one past the last. It starts inside
// out, so the first pixel found sets all four sides; right stays -1 if there is none.
struct Ink {
    int left = 1 << 20;
    int top = 1 << 20;
    int right = -1;
    int bottom = -1;
    bool Any() const { return right >= 0; }
};

// Counts each pixel that is not pure white, faint edge pixels included, so the canvas must start
// white. A single mark at (5, 7) gives left 5, top 7, right 6, bottom 8.
Ink InkOf(const Canvas& canvas)
{
    Ink ink;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.Pixel(x, y) != 0xFFFFFF) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    return ink;
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A negative height asks for 20-pixel characters; a positive one would set the height of
        // the whole cell.
        font = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Microsoft YaHei UI Light");
    }
    // Canvases local to a test body are destroyed before this runs, so the font is no longer
    // selected into them when it is deleted.
    void TearDown() override { DeleteObject(font); }
    void Prepare(const Canvas& canvas)
    {
        SelectObject(canvas.Dc(), font);
        // Only the strokes are painted, without a box behind them.
        SetBkMode(canvas.Dc(), TRANSPARENT);
    }
    HFONT font = nullptr;
};

TEST_F(TextTest, SingleLinesAreCentredBothWays)
{
    for (const wchar_t* text : {L"Wall 1", L"大屏幕一", L"Zone 区域"}) {
        Canvas canvas(300, 100);
        Prepare(canvas);
        RECT rect{0, 0, 300, 100};
        DrawText(canvas.Dc(), text, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        const Ink ink = InkOf(canvas);
        ASSERT_TRUE(ink.Any());
        // Compares the left margin with the right one. The vertical check below is looser because
        // the line's height is centred, not its ink, and glyphs do not fill that height evenly.
        EXPECT_NEAR(ink.left, 300 - ink.right, 4) << "text " << ink.left << ".." << ink.right;
        EXPECT_NEAR(ink.top, 100 - ink.bottom, 8) << "text " << ink.top << ".." << ink.bottom;
    }
}

TEST_F(TextTest, VerticalCentringNeedsASingleLine)
{
    Canvas canvas(300, 100);
    Prepare(canvas);
    RECT rect{0, 0, 300, 100};
    DrawText(canvas.Dc(), L"Top", -1, &rect, DT_CENTER | DT_VCENTER);
    // DT_VCENTER has no effect without DT_SINGLELINE, so the text stays at the top. Centred, its
    // ink would reach below the middle at 50.
    EXPECT_LT(InkOf(canvas).bottom, 35);
}

TEST_F(TextTest, WordBreaksKeepTextInsideAndCalcRectGivesItsHeight)
{
    // The Chinese text has no spaces, so it can wrap only between characters.
    const wchar_t* texts[] = {L"The encoder could not be reached on the network",
                              L"无法通过网络连接到编码器请检查设置后重试"};
    for (const wchar_t* text : texts) {
        RECT measured{10, 10, 130, 10};
        const int height = DrawText(nullptr, text, -1, &measured, DT_CALCRECT | DT_WORDBREAK);
        EXPECT_EQ(height, 0) << "no DC, no measuring";

        Canvas canvas(200, 300);
        Prepare(canvas);
        // DT_CALCRECT writes to the rectangle, so it is set afresh: 120 wide and with no height,
        // which the call must fill in.
        measured = RECT{10, 10, 130, 10};
        const int calculated = DrawText(canvas.Dc(), text, -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
        EXPECT_EQ(measured.bottom - measured.top, calculated);
        EXPECT_LE(measured.right, 130);
        TEXTMETRIC metrics;
        GetTextMetrics(canvas.Dc(), &metrics);
        // At least two lines, which proves that the text did wrap.
        EXPECT_GE(calculated, 2 * metrics.tmHeight);

        RECT rect{10, 10, 130, 290};
        const int drawn = DrawText(canvas.Dc(), text, -1, &rect, DT_WORDBREAK | DT_CENTER);
        EXPECT_EQ(drawn, calculated);
        const Ink ink = InkOf(canvas);
        ASSERT_TRUE(ink.Any());
        EXPECT_GE(ink.left, 10);
        EXPECT_LE(ink.right, 130);
        EXPECT_LE(ink.bottom, 10 + calculated);
        // Together with the check above, this puts the lowest ink within the last calculated line,
        // so the measured height is neither too small nor a whole line too large.
        EXPECT_GT(ink.bottom, 10 + calculated - metrics.tmHeight);
    }
}

TEST_F(TextTest, AnEndEllipsisKeepsALongLineInItsRectangle)
{
    Canvas canvas(300, 40);
    Prepare(canvas);
    // The canvas is 300 wide but the rectangle only 100, so text running over would leave ink that
    // the check can see.
    RECT rect{0, 0, 100, 40};
    DrawText(canvas.Dc(), L"A very long encoder name that does not fit 非常长的名字", -1, &rect,
             DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    const Ink ink = InkOf(canvas);
    ASSERT_TRUE(ink.Any());
    EXPECT_LE(ink.right, 100);
    // The text must also fill a good part of the rectangle, not be cut far too early.
    EXPECT_GT(ink.right, 60);
}

TEST_F(TextTest, OpaqueTextFillsItsBackgroundAndPrefixesAreHidden)
{
    Canvas canvas(100, 40);
    // Prepare is not used here, because it would turn off the background that this test looks for.
    // A DC starts out in opaque mode.
    SelectObject(canvas.Dc(), font);
    SetBkColor(canvas.Dc(), RGB(0, 0, 255));
    TextOut(canvas.Dc(), 0, 0, L"OK", 2);
    EXPECT_EQ(canvas.Pixel(0, 0), 0x0000FFu);

    SIZE plain{};
    SIZE prefixed{};
    Canvas measure(10, 10);
    Prepare(measure);
    GetTextExtentPoint32(measure.Dc(), L"Save", 4, &plain);
    RECT rect{0, 0, 0, 0};
    DrawText(measure.Dc(), L"&Save", -1, &rect, DT_CALCRECT | DT_SINGLELINE);
    // The rectangle starts at 0, so its right edge is the measured width. Equal widths mean that
    // the ampersand takes no room.
    prefixed.cx = rect.right;
    EXPECT_EQ(prefixed.cx, plain.cx);
}

TEST_F(TextTest, FontsReportTheirMetricsAndDescription)
{
    Canvas canvas(10, 10);
    Prepare(canvas);
    SIZE english{};
    SIZE chinese{};
    GetTextExtentPoint32(canvas.Dc(), L"ab", 2, &english);
    GetTextExtentPoint32(canvas.Dc(), L"中文", 2, &chinese);
    EXPECT_GT(english.cx, 0);
    EXPECT_GT(chinese.cx, english.cx);
    // Each Chinese character is about as wide as the font's 20-pixel size, so two take about 40.
    EXPECT_NEAR(chinese.cx, 40, 3);

    HFONT cell = CreateFont(30, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"Arial");
    SelectObject(canvas.Dc(), cell);
    TEXTMETRIC metrics{};
    GetTextMetrics(canvas.Dc(), &metrics);
    // A positive height is that of the whole cell, which is what tmHeight reports.
    EXPECT_NEAR(metrics.tmHeight, 30, 1);
    EXPECT_EQ(metrics.tmWeight, FW_BOLD);
    LOGFONT described{};
    // GetObject returns the number of bytes it wrote, so this checks that the description was
    // filled in completely.
    ASSERT_EQ(GetObject(cell, sizeof described, &described), int(sizeof described));
    EXPECT_STREQ(described.lfFaceName, L"Arial");
    EXPECT_EQ(described.lfCharSet, GB2312_CHARSET);

    // An asked average width narrows the text.
    HFONT narrow = CreateFont(-20, 4, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"Arial");
    SelectObject(canvas.Dc(), narrow);
    SIZE squeezed{};
    GetTextExtentPoint32(canvas.Dc(), L"ab", 2, &squeezed);
    // `english` was measured with the fixture's font, which has the same character height of 20
    // but no width asked for.
    EXPECT_LT(squeezed.cx, english.cx);
    // Selecting a stock font frees the test's own fonts from the DC before they are deleted. A
    // stock object needs no deleting itself.
    SelectObject(canvas.Dc(), GetStockObject(DEFAULT_GUI_FONT));
    DeleteObject(cell);
    DeleteObject(narrow);
}

} // namespace
