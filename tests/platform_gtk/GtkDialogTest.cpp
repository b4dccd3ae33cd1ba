// A framework dialog with a skinned button, an edit and a list on the X display:
// it looks as the headless backend draws it, and injected clicks and typing reach
// its controls.
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/DarkPalette.h"
#include "platform_gtk/TestDesktop.h"
#include "platform_gtk/TestDialog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Hands each test a dialog that the X server already shows in full, so a test may grab pixels or
// aim at screen coordinates at once. SetUp waits first for the mapped window, then for its painted
// ground, since a window can be found before its paint arrives. Inject runs xdotool on a second
// thread while the test's own thread, which is the UI thread, pumps. Its condition is evaluated on
// the UI thread and may therefore read the controls directly.
class GtkDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog = TestDialog::Open();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(TestDesktop::PumpUntil([] {
            return TestDesktop::Run("xdotool search --onlyvisible --name '^Form$'").exitCode == 0;
        }));
        // Its ground right of the check box shows once its paint has reached the X server.
        RECT place{};
        GetWindowRect(dialog->GetSafeHwnd(), &place);
        const RECT ground{place.left + 300, place.top + 100, place.left + 440, place.top + 160};
        const COLORREF colour = DarkPalette::background;
        // A COLORREF keeps red in its lowest byte, while this value wants it in bits 16 to 23:
        // RGB(1, 2, 3) is 0x030201 as a COLORREF and becomes 0x010203 here.
        const uint32_t shown = static_cast<uint32_t>(GetRValue(colour)) << 16 |
                               static_cast<uint32_t>(GetGValue(colour)) << 8 | GetBValue(colour);
        ASSERT_TRUE(TestDesktop::PumpUntil([&] { return TestDesktop::Shows(ground, shown); }));
    }
    void TearDown() override
    {
        // TearDown also runs after a fatal failure in SetUp, when there may be no dialog.
        if (dialog)
            dialog->DestroyWindow();
    }

    HWND Item(int id) const { return GetDlgItem(dialog->GetSafeHwnd(), id); }

    // Runs xdotool while the UI thread pumps, until `done` holds.
    static bool Inject(const std::string& arguments, const std::function<bool()>& done)
    {
        std::atomic<bool> finished{false};
        std::thread xdotool([&] {
            TestDesktop::Run("LC_ALL=C.UTF-8 xdotool " + arguments);
            finished = true;
        });
        // `done` is asked only once xdotool has exited, so it must still hold after the last
        // event. The thread refers to locals here and has to be joined even when the wait runs
        // out.
        const bool held = TestDesktop::PumpUntil([&] { return finished.load() && done(); }, 5000);
        xdotool.join();
        return held;
    }

    static std::string At(POINT screen) { return std::to_string(screen.x) + " " + std::to_string(screen.y); }

    static POINT Inside(HWND window, int x, int y)
    {
        RECT rect{};
        GetWindowRect(window, &rect);
        return POINT{rect.left + x, rect.top + y};
    }

    std::unique_ptr<TestDialog> dialog;
};

std::wstring TextOf(HWND window)
{
    wchar_t buffer[256] = {};
    GetWindowText(window, buffer, 256);
    return buffer;
}

} // namespace

TEST_F(GtkDialog, LooksAsTheHeadlessBackendDrawsIt)
{
    const std::string expectedPath = TestDesktop::TempPath("dialog.png");
    // The backend is chosen in the environment of a separate process, so this one keeps its
    // desktop backend.
    const auto render = TestDesktop::Run(std::string("CORVANE_BACKEND=headless ") + CORVANE_RENDER_PROGRAM +
                                         " dialog " + expectedPath);
    ASSERT_EQ(render.exitCode, 0) << render.output;
    const TestDesktop::Pixels expected = TestDesktop::LoadPng(expectedPath);
    RECT place{};
    GetWindowRect(dialog->GetSafeHwnd(), &place);
    ASSERT_EQ(expected.width, place.right - place.left);

    // Starts at -1 so that a comparison that never ran cannot pass for a match.
    int differing = -1;
    TestDesktop::PumpUntil([&] {
        TestDesktop::PumpFor(100);
        differing = TestDesktop::Differing(TestDesktop::Grab(place), expected, 2);
        return differing == 0;
    }, 8000);
    EXPECT_EQ(differing, 0) << "of " << expected.width * expected.height << " pixels";
}

TEST_F(GtkDialog, ClicksAndTypingReachTheControls)
{
    RECT button{};
    GetWindowRect(Item(TestDialog::kButton), &button);
    const POINT centre{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    EXPECT_TRUE(Inject("mousemove " + At(centre) + " click 1", [&] { return dialog->clicks == 1; }));

    const HWND edit = Item(TestDialog::kEdit);
    // The click must land behind the text already there, because the expected result has the typed
    // characters at its end.
    EXPECT_TRUE(Inject("mousemove " + At(Inside(edit, 170, 8)) + " click 1 type --delay 30 ' ok'",
                       [&] { return TextOf(edit) == L"Corvane 控制台 ok"; }))
        << "edit holds " << TextOf(edit).size() << " characters";

    const HWND list = Item(TestDialog::kList);
    // LVM_GETITEMRECT reads from `left` which part of the row is wanted, then overwrites the whole
    // rectangle with the bounds in client coordinates.
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    SendMessage(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
    POINT rowCentre{40, (row.top + row.bottom) / 2};
    ClientToScreen(list, &rowCentre);
    // Starting from -1 searches from the first row; the answer is the first selected row, or -1
    // when none is.
    EXPECT_TRUE(Inject("mousemove " + At(rowCentre) + " click 1",
                       [&] { return SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == 2; }));
}
