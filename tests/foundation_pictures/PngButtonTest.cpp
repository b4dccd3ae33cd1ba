// The skinned button inside a framework dialog on the headless backend at
// 1920 x 1080: pictures per state, caption placement, and mouse input.
#include "lumora/foundation/PngButton.h"

#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/VantryApp.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/UiClock.h"

#include <gtest/gtest.h>

namespace {

// Written as 0xRRGGBB, with red in the high byte, whereas the RGB macro used for caption colours
// puts red in the low byte.
constexpr long Red = 0xC80000;
constexpr long Green = 0x00A000;
constexpr long Blue = 0x0000C8;

std::wstring Picture(const char* name)
{
    return Utf8ToWide(std::string(CORVANE_TEST_DATA) + "/pictures/" + name);
}

// DDX_Control ties the member button to control 1030 of the template while the dialog is set up,
// so the button has its window before SetUp gives it pictures. The message map counts the clicks
// that reach the parent dialog.
class ButtonHost : public CDialog {
public:
    ButtonHost() : CDialog(177) {}
    void DoDataExchange(CDataExchange* exchange) override { DDX_Control(exchange, 1030, button); }
    void OnButtonClicked() { ++clicks; }

    CPngButton button;
    int clicks = 0;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ButtonHost, CDialog)
    ON_BN_CLICKED(1030, &ButtonHost::OnButtonClicked)
END_MESSAGE_MAP()

struct TextBox {
    // The start values lie outside any button pixel, so the first min and max take over that
    // pixel's position. A box that met no pixel keeps right at -1, which is what Empty looks for.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};

class PngButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With a manual clock, time moves when a test calls AdvanceTime, so results don't depend
        // on how fast the machine runs.
        UiClock::Instance().SetManual(true, true);
        // theApp is shared by the whole process. Scales of 1 make one picture pixel one window
        // pixel, which the sizes and offsets below count on.
        theApp.ScaleX = 1.0f;
        theApp.ScaleY = 1.0f;
        theApp.DpiZoom = 1.0f;
        host = std::make_unique<ButtonHost>();
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests may use the
        // button's window without checking it.
        ASSERT_TRUE(host->Create(177));
        host->ShowWindow(SW_SHOW);
        host->button.LoadImages(Picture("button-normal.png").c_str(), Picture("button-pressed.png").c_str(),
                                Picture("button-disabled.png").c_str());
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // The window goes while the host object still exists; pumping afterwards handles what is
        // left in the queue before the fixture frees the host.
        host->DestroyWindow();
        PumpUntilIdle();
    }

    static HeadlessBackend& Headless() { return *HeadlessBackend::Current(); }
    HWND Button() const { return host->button.GetSafeHwnd(); }
    long Look()
    {
        // Painting waits in the message queue, so the queue must be emptied before a pixel is
        // read.
        PumpUntilIdle();
        // A point near the corner shows the picture itself, clear of a caption centred across the
        // button.
        return Headless().PixelAt(Button(), 3, 3);
    }
    POINT ScreenCentre() const
    {
        RECT rect{};
        GetWindowRect(Button(), &rect);
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    // Where light caption pixels lie on the red picture, in button coordinates.
    TextBox CaptionBox()
    {
        // The loops below cover 120 x 60 pixels, the size of the normal picture.
        PumpUntilIdle();
        TextBox box;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 120; ++x) {
                const long pixel = Headless().PixelAt(Button(), x, y);
                // Green tells caption from background: it is 0 in the red picture and 255 in white
                // text. Faint edge pixels below 0x80 are left out of the box.
                if (((pixel >> 8) & 0xFF) < 0x80)
                    continue;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        return box;
    }

    std::unique_ptr<ButtonHost> host;
};

} // namespace

TEST_F(PngButtonTest, TheButtonTakesItsNormalPicturesSizeAndKeepsItsCorner)
{
    RECT rect{};
    GetWindowRect(Button(), &rect);
    EXPECT_EQ(rect.right - rect.left, 120);
    EXPECT_EQ(rect.bottom - rect.top, 60);
    POINT corner{rect.left, rect.top};
    // GetWindowRect gives screen coordinates, while the template's position is relative to the
    // dialog's client area.
    ScreenToClient(host->GetSafeHwnd(), &corner);
    // The template places button 1030 at 79 x 197 dialog units: 119 x 320 pixels.
    EXPECT_EQ(corner.x, 119);
    // The figures agree with base units of 6 x 13: 79 * 6 / 4 = 118.5, rounded to 119, and 197 *
    // 13 / 8 = 320.1, cut to 320.
    EXPECT_EQ(corner.y, 320);
    EXPECT_TRUE(GetWindowLong(Button(), GWL_EXSTYLE) & WS_EX_TRANSPARENT);
}

TEST_F(PngButtonTest, EachStateShowsItsPicture)
{
    struct Case {
        BOOL enabled;
        int highlighted;
        long look;
    };
    // Highlighted wins over disabled: the last case is disabled and highlighted, and shows the
    // green picture.
    for (const Case& c : {Case{TRUE, 0, Red}, Case{TRUE, 1, Green}, Case{FALSE, 0, Blue}, Case{FALSE, 1, Green}}) {
        host->button.EnableWindow(c.enabled);
        host->button.Highlighted = c.highlighted;
        host->button.Invalidate();
        EXPECT_EQ(Look(), c.look) << "enabled " << c.enabled << ", highlighted " << c.highlighted;
    }
}

TEST_F(PngButtonTest, PressingShowsThePressedPictureAndReleasingClicksOnce)
{
    const POINT centre = ScreenCentre();
    Headless().MouseMove(centre);
    Headless().AdvanceTime(10);
    // Hovering alone leaves the normal picture; the pressed one waits for the button to go down.
    EXPECT_EQ(Look(), Red);
    Headless().MouseDown(centre);
    EXPECT_EQ(Look(), Green);
    Headless().MouseUp(centre);
    EXPECT_EQ(Look(), Red);
    EXPECT_EQ(host->clicks, 1);

    Headless().MouseDown(centre);
    EXPECT_EQ(Look(), Green);
    // 500 across and 300 down is well outside a 120 x 60 button. Releasing there restores the
    // normal picture, and the count stays at the 1 from the first press.
    Headless().MouseMove(POINT{centre.x + 500, centre.y + 300});
    Headless().AdvanceTime(10);
    Headless().MouseUp(POINT{centre.x + 500, centre.y + 300});
    EXPECT_EQ(Look(), Red);
    EXPECT_EQ(host->clicks, 1);
}

TEST_F(PngButtonTest, ADoubleClickCountsAsTwoClicks)
{
    // No time passes between the two clicks on the manual clock, so the second falls within the
    // double-click time.
    const POINT centre = ScreenCentre();
    Headless().Click(centre);
    Headless().Click(centre);
    PumpUntilIdle();
    EXPECT_EQ(host->clicks, 2);
}

TEST_F(PngButtonTest, SetCaptionPlacesTheCaptionAtItsOffsetsCentredAcross)
{
    // The window text is not the caption: until SetCaption nothing is written.
    host->button.SetWindowText(L"MM");
    host->button.Invalidate();
    EXPECT_TRUE(CaptionBox().Empty());

    host->button.SetCaption(0, 30, 0, L"MM", RGB(255, 255, 255), 18, 0);
    const TextBox placed = CaptionBox();
    ASSERT_FALSE(placed.Empty());
    EXPECT_GE(placed.top, 30);
    // left + right + 1 is twice the caption's centre, and 120 is twice the button's centre of 60,
    // so a difference of 2 allows one pixel off centre.
    EXPECT_LE(std::abs((placed.left + placed.right + 1) - 120), 2);

    // The last argument switches to vertical writing. Each call must replace the caption before
    // it, or the boxes measured next would cover both texts.
    host->button.SetCaption(0, 0, 0, L"AB", RGB(255, 255, 255), 18, 1);
    const TextBox vertical = CaptionBox();
    host->button.SetCaption(0, 0, 0, L"AB", RGB(255, 255, 255), 18, 0);
    const TextBox across = CaptionBox();
    // One character per line: taller than one line and narrower than both side by side.
    EXPECT_GT(vertical.bottom - vertical.top, 2 * (across.bottom - across.top) - 4);
    EXPECT_LT(vertical.right - vertical.left, across.right - across.left);
}
