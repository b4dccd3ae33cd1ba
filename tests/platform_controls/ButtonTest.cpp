// Buttons, statics and scroll bars: what they tell their parent, and their looks
// in the dark palette.
#include "ControlTest.h"

#include "platform/ui/controls/DarkPalette.h"

namespace {

class ButtonTest : public ControlTest {};

// A COLORREF keeps red in its lowest byte, while the pixels are compared as 0xRRGGBB. RGB(0x12,
// 0x34, 0x56) is stored as 0x563412 and becomes 0x123456 here.
long Hex(COLORREF color) { return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color); }

TEST_F(ButtonTest, ADoubleClickCountsAsASecondPressAndAReleaseOutsideIsNoClick)
{
    const HWND button = Make(WC_BUTTON, L"Go", BS_PUSHBUTTON, RECT{10, 10, 90, 40}, 100);
    Click(Center(button));
    Click(Center(button));
    EXPECT_EQ(Commands(100), (std::vector<UINT>{BN_CLICKED, BN_CLICKED}));

    // The press lands on the button but the release lands on the host, well outside it. The record
    // is not cleared in between, so the count must stay at the 2 from the clicks above.
    Headless().MouseDown(Center(button));
    Headless().MouseMove(At(host, 300, 300));
    Headless().MouseUp(At(host, 300, 300));
    PumpUntilIdle();
    EXPECT_EQ(Commands(100).size(), 2u);
}

TEST_F(ButtonTest, AutomaticRadioButtonsAreExclusiveWithinTheirGroupOnly)
{
    // WS_GROUP starts a new group, so a and b form one and c begins the next. Clicking c between
    // the other two shows that b clears a but leaves c alone.
    const HWND a = Make(WC_BUTTON, L"A", BS_AUTORADIOBUTTON | WS_GROUP, RECT{10, 10, 100, 30}, 1);
    const HWND b = Make(WC_BUTTON, L"B", BS_AUTORADIOBUTTON, RECT{10, 40, 100, 60}, 2);
    const HWND c = Make(WC_BUTTON, L"C", BS_AUTORADIOBUTTON | WS_GROUP, RECT{10, 70, 100, 90}, 3);
    Click(Center(a));
    Click(Center(c));
    Click(Center(b));
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(ButtonTest, ButtonsAreDrawnFlatInThePalette)
{
    // The captions are empty so that no letters can fall on the pixels read below.
    const HWND plain = Make(WC_BUTTON, L"", BS_PUSHBUTTON, RECT{10, 10, 90, 40}, 1);
    const HWND preferred = Make(WC_BUTTON, L"", BS_DEFPUSHBUTTON, RECT{10, 50, 90, 80}, 2);
    const HWND box = Make(WC_BUTTON, L"", BS_AUTOCHECKBOX, RECT{10, 90, 90, 110}, 3);
    EXPECT_EQ(Headless().PixelAt(plain, 40, 15), Hex(DarkPalette::raised));
    EXPECT_EQ(Headless().PixelAt(plain, 0, 15), Hex(DarkPalette::border));
    EXPECT_EQ(Headless().PixelAt(preferred, 1, 15), Hex(DarkPalette::accent));
    EXPECT_EQ(Headless().PixelAt(box, 60, 10), Hex(DarkPalette::background));
    Click(Center(box));
    EXPECT_EQ(Headless().PixelAt(box, 1, 10), Hex(DarkPalette::accent));
    // The pressed colour shows only while the mouse button is down, so the pixel is read before
    // the release.
    Headless().MouseDown(Center(plain));
    PumpUntilIdle();
    EXPECT_EQ(Headless().PixelAt(plain, 40, 15), Hex(DarkPalette::accentDark));
    Headless().MouseUp(Center(plain));
    PumpUntilIdle();
}

TEST_F(ButtonTest, AStaticPassesClicksToItsParentUnlessItNotifies)
{
    const HWND quiet = Make(WC_STATIC, L"Quiet", SS_LEFT, RECT{10, 10, 110, 30}, 5);
    const HWND notifying = Make(WC_STATIC, L"Loud", SS_NOTIFY | SS_CENTER, RECT{10, 40, 110, 60}, 6);
    Click(Center(quiet));
    Click(Center(notifying));
    EXPECT_EQ(Commands(5).size(), 0u);
    EXPECT_EQ(Commands(6), (std::vector<UINT>{STN_CLICKED}));
    // Only the quiet static lets the press through to the host, so exactly one WM_LBUTTONDOWN is
    // expected there.
    int hostClicks = 0;
    for (const Told& entry : *told)
        hostClicks += entry.message == WM_LBUTTONDOWN;
    EXPECT_EQ(hostClicks, 1);
}

class ScrollBarTest : public ControlTest {};

// Reduces the record to pairs of scroll code and thumb position. The position is the high word of
// wParam, taken as a signed 16-bit number.
std::vector<std::pair<UINT, int>> Scrolls(const std::vector<Told>& all)
{
    std::vector<std::pair<UINT, int>> scrolls;
    for (const Told& entry : all) {
        if (entry.message == WM_VSCROLL)
            scrolls.emplace_back(entry.code, static_cast<short>(HIWORD(entry.wParam)));
    }
    return scrolls;
}

TEST_F(ScrollBarTest, PageClicksAndThumbDragsAreToldToTheParent)
{
    const HWND bar = Make(WC_SCROLLBAR, L"", SBS_VERT, RECT{10, 10, 26, 210}, 9);
    // With a range of 0 to 99 and a page of 20, the last page starts at 99 - 20 + 1 = 80, so the
    // asked 500 is cut to 80.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 500, 0};
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &info, TRUE), 80) << "the position stops where the last page starts";
    // SB_VERT means a window's own scroll bar, not the control, so this call yields 0 and the
    // position set above is not what it returns.
    EXPECT_EQ(SetScrollInfo(bar, SB_VERT, &info, TRUE), 0);
    info.nPos = 0;
    SetScrollInfo(bar, SB_CTL, &info, TRUE);

    // The bar is 200 high and its thumb is at the top, so y 190 lies below the thumb and pages
    // down. The host does not move the bar in answer, so the thumb is still at the top for the
    // drag that follows.
    Click(At(bar, 8, 190));
    Headless().MouseDown(At(bar, 8, 5));
    // The thumb takes 20 of 100 units, 40 of 200 pixels, which leaves 160 pixels of travel for 80
    // positions. Dragging by 80 pixels therefore gives position 40.
    Headless().MouseMove(At(bar, 8, 85));
    Headless().MouseUp(At(bar, 8, 85));
    PumpUntilIdle();
    const std::vector<std::pair<UINT, int>> expected{
        {SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}, {SB_THUMBTRACK, 40}, {SB_THUMBPOSITION, 40}, {SB_ENDSCROLL, 0}};
    EXPECT_EQ(Scrolls(*told), expected);
    SCROLLINFO read{sizeof read, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &read));
    EXPECT_EQ(read.nPos, 0) << "the parent moves the bar, not the bar itself";
}

} // namespace
