// The page as the host gets it: a child at the host's rectangle whose chooser,
// wall host and strip take their places on the common desktop shapes.
#include "StartupFixture.h"

#include "lumora/vantry/LumoraExports.h"
#include "lumora/walls/LumoraDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"

namespace {

// The start-up tests need no settle pause after a connect.
const bool kSkipSettlePauses = (StartupFixture::skipSettlePauses = true);

void ExpectRect(const RECT& actual, const RECT& expected)
{
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

using MainWindow = StartupFixture;

TEST_F(MainWindow, InitLumoraGivesAVisibleChildWithItsPanesPlacedOnAFullHdDesktop)
{
    Start();
    InitLumora(0, 0, 1920, 1080, true, host);
    ASSERT_NE(Lumora(), nullptr);
    const HWND page = Lumora()->GetSafeHwnd();
    ASSERT_TRUE(IsWindow(page));
    EXPECT_EQ(GetParent(page), host);
    EXPECT_TRUE(GetWindowLong(page, GWL_STYLE) & WS_CHILD);
    EXPECT_FALSE(GetWindowLong(page, GWL_STYLE) & WS_POPUP);
    EXPECT_TRUE(IsWindowVisible(page));
    ExpectRect(RectInHost(page), {0, 0, 1920, 1080});

    // The function row (121 high) stands under the strip, inside the page; the walls above
    // both. Back, shown in every view, keeps the chooser's top-left corner: the chooser
    // starts under it.
    ExpectRect(RectInHost(Lumora()->BackButton.GetSafeHwnd()), {30, 20, 102, 92});
    EXPECT_TRUE(Lumora()->BackButton.IsWindowVisible());
    ExpectRect(RectInHost(Lumora()->MonitorChooser.GetSafeHwnd()), {27, 92, 302, 737});
    EXPECT_FALSE(Lumora()->MonitorChooser.IsWindowVisible());
    ExpectRect(RectInHost(Lumora()->WallHost.GetSafeHwnd()), {327, 25, 1892, 737});
    ExpectRect(RectInHost(Lumora()->TxStrip.GetSafeHwnd()), {167, 762, 1753, 959});

    // The connection runs; the page shows its status once it is there.
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->GetConnectState() == 1 && Lumora()->Connecting == 0; }, 5000));
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->StartupChainArmed == 0; }, 5000));
    PumpUntilIdle();
    // The status shows above the wall host.
    const RECT status = Lumora()->StatusTextRect();
    bool drawn = false;
    for (int y = status.top; y < status.bottom && !drawn; ++y)
        for (int x = status.left; x < status.right && !drawn; ++x)
            drawn = HeadlessBackend::Current()->PixelAt(page, x, y) != 0x050E1D;
    EXPECT_TRUE(drawn);
    const std::string folder = std::string(CORVANE_SCREENSHOT_DIR);
    EXPECT_TRUE(HeadlessBackend::Current()->SaveWindowPng(page, folder + "/main-window-startup.png"));
}

TEST_F(MainWindow, OnADesktopThatIsNotSixteenByNineTheStripFollowsTheOtherFactor)
{
    HeadlessBackend::Current()->SetDesktopSize({1920, 1200});
    Start();
    InitLumora(0, 0, 1920, 1200, true, host);
    ASSERT_NE(Lumora(), nullptr);
    const RECT strip = RectInHost(Lumora()->TxStrip.GetSafeHwnd());
    EXPECT_EQ(strip.left, 185);
    // The right edge is 1920 - 185.6, truncated.
    EXPECT_EQ(strip.right, 1734);
    EXPECT_EQ(strip.bottom - strip.top, 197);
    EXPECT_EQ(strip.bottom, 1200 - 121);
    const RECT back = RectInHost(Lumora()->BackButton.GetSafeHwnd());
    const RECT chooser = RectInHost(Lumora()->MonitorChooser.GetSafeHwnd());
    EXPECT_EQ(chooser.top, back.bottom) << "the chooser starts under Back";
    EXPECT_EQ(chooser.bottom, RectInHost(Lumora()->WallHost.GetSafeHwnd()).bottom);
}

} // namespace
