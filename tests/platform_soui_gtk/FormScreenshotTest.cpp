// What the X display shows of the kit's test form is what the headless backend
// renders of it.
#include "platform_gtk/TestDesktop.h"
#include "platform_soui_gtk/TestForm.h"

#include <gtest/gtest.h>

TEST(SoUiGtk, TheFormMatchesItsHeadlessRendering)
{
    const std::string expectedPath = TestDesktop::TempPath("soui-headless.png");
    const auto render =
        TestDesktop::Run(std::string("CORVANE_BACKEND=headless ") + CORVANE_SOUI_RENDER_PROGRAM + " " + expectedPath);
    ASSERT_EQ(render.exitCode, 0) << render.output;
    const TestDesktop::Pixels expected = TestDesktop::LoadPng(expectedPath);
    ASSERT_EQ(expected.width, TestForm::kPlace.right - TestForm::kPlace.left);

    auto form = TestForm::Open();
    ASSERT_NE(form, nullptr);
    int differing = -1;
    // The X server shows the window once GTK has drawn it; look until it does.
    TestDesktop::PumpUntil([&] {
        TestDesktop::PumpFor(100);
        differing = TestDesktop::Differing(TestDesktop::Grab(TestForm::kPlace), expected, 2);
        return differing == 0;
    }, 8000);
    EXPECT_EQ(differing, 0);
}
