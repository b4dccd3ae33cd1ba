// What the X display shows of a window is what the headless backend renders of it.
#include "platform_gtk/TestDesktop.h"
#include "platform_gtk/TestScene.h"

#include <gtest/gtest.h>

TEST(GtkScreenshot, SceneMatchesTheHeadlessRendering)
{
    const std::string expectedPath = TestDesktop::TempPath("headless.png");
    const auto render = TestDesktop::Run(std::string("CORVANE_BACKEND=headless ") + CORVANE_RENDER_PROGRAM + " scene " +
                                         expectedPath);
    ASSERT_EQ(render.exitCode, 0) << render.output;
    const TestDesktop::Pixels expected = TestDesktop::LoadPng(expectedPath);
    ASSERT_EQ(expected.width, TestScene::kPlace.right - TestScene::kPlace.left);

    HWND window = TestScene::Create(L"Corvane scene");
    TestDesktop::Pixels shown;
    int differing = -1;
    // The X server shows the window once GTK has drawn it; look until it does.
    TestDesktop::PumpUntil([&] {
        TestDesktop::PumpFor(100);
        shown = TestDesktop::Grab(TestScene::kPlace);
        differing = TestDesktop::Differing(shown, expected, 2);
        return differing == 0;
    }, 8000);
    EXPECT_EQ(differing, 0);
    if (differing != 0)
        TestDesktop::Run("import -window root png:" + TestDesktop::TempPath("../corvane-gtk-screenshot-failed.png"));
    DestroyWindow(window);
}
