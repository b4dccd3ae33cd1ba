// The skinned edit inside a framework dialog on the headless backend.
#include "lumora/foundation/PFEdit.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/UiClock.h"

#include <gtest/gtest.h>

namespace {

// Pixels read back have red in the high byte, while RGB() puts red in the low one. The brush
// colour RGB(0x0A, 0x14, 0x1E) therefore reads as 0x0A141E here.
constexpr long Ground = 0x0A141E;
constexpr long White = 0xFFFFFF;

class PFEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiClock::Instance().SetManual(true, true);
        ASSERT_TRUE(host.Create(177));
        host.ShowWindow(SW_SHOW);
        HWND window = CreateWindowExW(0, WC_EDIT, L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 20, 20, 200, 40,
                                      host.GetSafeHwnd(), reinterpret_cast<HMENU>(2000), nullptr, nullptr);
        ASSERT_TRUE(edit.SubclassWindow(window));
        edit.TextColour = RGB(255, 255, 0);
        edit.Font = CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
        edit.SetFont(edit.Font);
        edit.BackBrush = CreateSolidBrush(RGB(0x0A, 0x14, 0x1E));
        // Dotted and two wide on purpose for the frame test, which still expects a one-pixel frame
        // and so depends on the pen's colour alone.
        edit.FramePen = CreatePen(PS_DOT, 2, RGB(255, 255, 255));
        // Comes after the font, brush and pen are set, so that the frame is worked out again with
        // them in place.
        edit.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        PumpUntilIdle();
    }
    void TearDown() override
    {
        host.DestroyWindow();
        PumpUntilIdle();
    }

    static HeadlessBackend& Headless() { return *HeadlessBackend::Current(); }
    // Handles pending paints first, so the pixel shows the current state. Coordinates count from
    // the window's corner, frame included: 0, 0 is a frame pixel.
    long PixelAt(int x, int y)
    {
        PumpUntilIdle();
        return Headless().PixelAt(edit.GetSafeHwnd(), x, y);
    }
    // Text goes to the window with the focus, so the edit takes it first.
    void Type(const std::wstring& text)
    {
        edit.SetFocus();
        Headless().Text(text);
        PumpUntilIdle();
    }

    CDialog host{177};
    CPFEdit edit;
};

} // namespace

TEST_F(PFEditTest, TheFrameTakesThePensColourAroundTheBrushsBackground)
{
    // The four corners of the 200 by 40 window and a point midway along the top and left edges.
    for (const POINT p : {POINT{0, 0}, POINT{199, 0}, POINT{0, 39}, POINT{199, 39}, POINT{100, 0}, POINT{0, 20}})
        EXPECT_EQ(PixelAt(p.x, p.y), White) << p.x << ", " << p.y;
    EXPECT_EQ(PixelAt(1, 1), Ground);
    EXPECT_EQ(PixelAt(198, 38), Ground);
}

TEST_F(PFEditTest, TheTextIsCentredVertically)
{
    edit.SetWindowText(L"8888");
    // Rows of yellow text ink: strong red and green, little blue.
    auto inkRows = [&](int height) {
        // Starts as an empty range: with no ink found, top stays at height and bottom at -1, which
        // the ASSERT_GE below catches.
        int top = height;
        int bottom = -1;
        for (int y = 1; y < height - 1; ++y)
            for (int x = 1; x < 199; ++x) {
                const long pixel = PixelAt(x, y);
                if (((pixel >> 16) & 0xFF) > 0x80 && ((pixel >> 8) & 0xFF) > 0x80 && (pixel & 0xFF) < 0x80) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        return std::pair{top, bottom};
    };
    const auto [top40, bottom40] = inkRows(40);
    ASSERT_GE(bottom40, top40);
    // Twenty pixels taller moves the text ten pixels down.
    edit.SetWindowPos(nullptr, 0, 0, 200, 60, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOZORDER);
    const auto [top60, bottom60] = inkRows(60);
    EXPECT_NEAR(top60 - top40, 10, 1);
    // An equal ink height shows that the text moved and was not stretched or clipped.
    EXPECT_EQ(bottom60 - top60, bottom40 - top40);
}

TEST_F(PFEditTest, ADigitsOnlyBoxTakesAnAddressAndDropsLetters)
{
    edit.AnyCharacter = 0;
    Type(L"10.1.2.3");
    Type(L"x");
    EXPECT_EQ(edit.GetWindowText(), L"10.1.2.3");
    // Backspace is neither digit nor full stop, yet it must get through the filter.
    Type(L"\b");
    EXPECT_EQ(edit.GetWindowText(), L"10.1.2.");

    // The flag is changed on the live window and has to count from the next character typed.
    edit.AnyCharacter = 1;
    Type(L"ab");
    EXPECT_EQ(edit.GetWindowText(), L"10.1.2.ab");
}
