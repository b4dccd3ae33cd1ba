// What the X display shows of a window is what the headless backend renders of it,
// and what a worker thread draws into a window reaches the screen.
#include "platform_gtk/TestDesktop.h"
#include "platform_gtk/TestScene.h"

#include <gtest/gtest.h>

#include <thread>

TEST(GtkScreenshot, SceneMatchesTheHeadlessRendering)
{
    const std::string expectedPath = TestDesktop::TempPath("headless.png");
    const auto render = TestDesktop::Run(std::string("CORVANE_BACKEND=headless ") + CORVANE_RENDER_PROGRAM + " scene " +
                                         expectedPath);
    ASSERT_EQ(render.exitCode, 0) << render.output;
    const TestDesktop::Pixels expected = TestDesktop::LoadPng(expectedPath);
    ASSERT_EQ(expected.width, TestScene::kPlace.right - TestScene::kPlace.left);

    HWND window = TestScene::Create(L"Corvane scene");
    int differing = -1;
    // The X server shows the window once GTK has drawn it; look until it does.
    TestDesktop::PumpUntil([&] {
        TestDesktop::PumpFor(100);
        differing = TestDesktop::Differing(TestDesktop::Grab(TestScene::kPlace), expected, 2);
        return differing == 0;
    }, 8000);
    EXPECT_EQ(differing, 0);
    DestroyWindow(window);
}

TEST(GtkScreenshot, AWorkersDrawingReachesTheScreen)
{
    HWND window = TestScene::Create(L"Corvane scene");
    // A first paint that came after the worker's frame would cover it.
    ASSERT_TRUE(
        TestDesktop::PumpUntil([] { return TestDesktop::Shows(TestScene::kGroundOnScreen, TestScene::kGround); }));
    // As a preview's decoder thread does with each frame.
    std::thread worker([window] {
        HDC dc = GetDC(window);
        HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
        const RECT frame{200, 20, 300, 100};
        FillRect(dc, &frame, green);
        DeleteObject(green);
        ReleaseDC(window, dc);
    });
    worker.join();
    EXPECT_TRUE(TestDesktop::PumpUntil([] { return TestDesktop::Shows(TestScene::kGroundOnScreen, 0x00C800); }));
    DestroyWindow(window);
}
