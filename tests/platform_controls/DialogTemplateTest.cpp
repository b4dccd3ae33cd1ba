// Dialog templates: reading the text form, the dialog-unit rule, and the dialogs
// the manager makes from them.
#include "ControlTest.h"

#include "platform/ui/controls/DialogWindow.h"

namespace {

// One template that holds the awkward forms together: a comment line, a doubled quote and
// non-ASCII text in the caption, ordinary and extended styles on one line, a style taken away with
// a minus sign, and a style given as a raw number.
const char* const kGood = R"(# comment
dialog 42
size 100 50
style WS_POPUP WS_CAPTION DS_CENTER WS_EX_APPWINDOW
caption "Name ""quoted"" 名称"
font 9 "MS Shell Dlg"
control 1 Button "OK" 10 30 40 14 BS_DEFPUSHBUTTON WS_TABSTOP
control 1000 Edit "" 4 8 80 12 ES_NUMBER -WS_VISIBLE 0x00800000
)";

TEST(DialogTemplateTest, ReadsEveryFieldOfATemplate)
{
    std::string error;
    const auto dialog = DialogTemplate::Parse(kGood, &error);
    ASSERT_TRUE(dialog) << error;
    EXPECT_EQ(dialog->id, 42);
    EXPECT_EQ(dialog->units.cx, 100);
    // The style line mixes both kinds of word, and the parser has to sort them: WS_EX_APPWINDOW
    // must end up in exStyle and leave no bit here.
    EXPECT_EQ(dialog->style, WS_POPUP | WS_CAPTION | DS_CENTER);
    EXPECT_EQ(dialog->exStyle, WS_EX_APPWINDOW);
    EXPECT_EQ(dialog->caption, L"Name \"quoted\" 名称");
    EXPECT_EQ(dialog->pointSize, 9);
    ASSERT_EQ(dialog->controls.size(), 2u);
    // WS_CHILD and WS_VISIBLE are not in the template line; the parser adds them to a control by
    // itself.
    EXPECT_EQ(dialog->controls[0].style, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP);
    EXPECT_EQ(dialog->controls[1].className, L"Edit");
    // The minus sign removes the WS_VISIBLE that would otherwise be added, and 0x00800000 is the
    // value of WS_BORDER.
    EXPECT_EQ(dialog->controls[1].style, WS_CHILD | ES_NUMBER | WS_BORDER);
    // The line gives x, y, width and height, but units holds edges: 4 + 80 = 84.
    EXPECT_EQ(dialog->controls[1].units.right, 84);
}

TEST(DialogTemplateTest, RefusesBrokenTemplatesNamingTheLine)
{
    // A refusal names the line, counted from 1, and repeats its text. A missing dialog line
    // belongs to no single line, so that message has no number.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"size 10 10\n", "no dialog line"},
        {"dialog 1\nstyle WS_NOTHING\n", "line 2: style WS_NOTHING"},
        {"dialog 1\ncaption \"open\n", "line 2: caption \"open"},
        {"dialog 1\nsize -1 5\n", "line 2: size -1 5"},
        {"dialog 1\ncontrol 5 Button OK 1 1 10 10\n", "line 2: control 5 Button OK 1 1 10 10"},
        {"dialog 1\nmenu 3\n", "line 2: menu 3"},
    };
    for (const auto& entry : cases) {
        std::string error;
        EXPECT_FALSE(DialogTemplate::Parse(entry.text, &error)) << entry.text;
        EXPECT_EQ(error, entry.error);
    }
}

TEST(DialogTemplateTest, DialogUnitsBecomePixelsOfTheSixByThirteenFont)
{
    // Horizontal units are scaled by 6/4 and vertical ones by 13/8, each edge rounded to the
    // nearest pixel with halves going up: 20 * 13 / 8 = 32.5 gives 33, and 301 * 13 / 8 = 489.125
    // gives 489.
    const struct {
        RECT units;
        RECT pixels;
    } cases[] = {
        {{0, 0, 4, 8}, {0, 0, 6, 13}},
        {{10, 20, 474, 301}, {15, 33, 711, 489}},
        {{1, 1, 3, 3}, {2, 2, 5, 5}},
    };
    for (const auto& entry : cases) {
        const RECT pixels = DialogTemplate::ToPixels(entry.units);
        EXPECT_TRUE(EqualRect(&pixels, &entry.pixels))
            << pixels.left << "," << pixels.top << "," << pixels.right << "," << pixels.bottom;
    }
}

class DialogWindowTest : public ControlTest {};

TEST_F(DialogWindowTest, TheClientAreaHasTheTemplatesSizeAndTabWalksTheTabStopsBothWays)
{
    std::string error;
    auto dialog = DialogTemplate::Parse(R"(dialog 7
size 200 100
style WS_POPUP WS_CAPTION DS_CENTER
control 10 Edit "" 5 5 50 12 WS_TABSTOP
control 11 Button "Off" 5 25 50 12 WS_TABSTOP WS_DISABLED
control 12 Static "Text" 5 45 50 12
control 13 Button "On" 5 65 50 12 WS_TABSTOP
)", &error);
    ASSERT_TRUE(dialog) << error;
    const HWND window = DialogWindow::Create(*dialog, host, nullptr, 0);
    ASSERT_NE(window, nullptr);
    RECT client{};
    GetClientRect(window, &client);
    // The size line describes the client area, not the frame: 200 * 6 / 4 = 300 and 100 * 13 / 8 =
    // 162.5, rounded to 163.
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 163);
    RECT frame{};
    GetWindowRect(window, &frame);
    // DS_CENTER centres the whole frame on the screen, although the dialog has an owner.
    EXPECT_EQ(frame.left, (GetSystemMetrics(SM_CXSCREEN) - (frame.right - frame.left)) / 2);
    // Create has already put the focus on the first tab stop, before the window is shown.
    EXPECT_EQ(GetFocus(), GetDlgItem(window, 10));

    ShowWindow(window, SW_SHOW);
    // From 10, Tab passes over 11 because it is disabled and 12 because it has no WS_TABSTOP,
    // reaches 13, then wraps round to 10.
    for (int expected : {13, 10, 13}) {
        Headless().KeyDown(VK_TAB);
        Headless().KeyUp(VK_TAB);
        PumpUntilIdle();
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), expected);
    }
    // With Shift held the walk goes backwards from 13, past 12 and 11 again, to 10.
    Headless().KeyDown(VK_SHIFT);
    Headless().KeyDown(VK_TAB);
    PumpUntilIdle();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 10);
    Headless().KeyUp(VK_SHIFT);
    PumpUntilIdle();
    DestroyWindow(window);
}

TEST_F(DialogWindowTest, AControlOfAnUnknownClassFailsTheDialog)
{
    // Parse accepts any class name; an unknown one comes to light when the controls are created.
    // Create then answers null and RunModal -1.
    auto dialog = DialogTemplate::Parse("dialog 8\nsize 50 50\nstyle WS_POPUP\ncontrol 1 NoSuchClass \"\" 0 0 5 5\n", nullptr);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(DialogWindow::Create(*dialog, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(DialogWindow::RunModal(*dialog, nullptr, nullptr, 0), -1);
}

} // namespace
