// What a window asks of the desktop: the foreground, a flash, maximise and restore,
// the system cursors, and the input method's composition and candidate windows.
#include "TestWindows.h"

#include "platform/ui/Imm.h"

#include <algorithm>

namespace {

// The tests ask only whether a window is in the backend's list, so its position there and repeated
// entries make no difference.
bool Has(const std::vector<HWND>& list, HWND window) { return std::find(list.begin(), list.end(), window) != list.end(); }

TEST_F(UiTest, TheForegroundAndAFlashGoToTheTopLevelWindow)
{
    HeadlessBackend& headless = TestWindows::Headless();
    HWND first = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100});
    HWND second = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{300, 0, 500, 100});
    // The child belongs to the first window and is destroyed with it, so the test ends by
    // destroying only the two top-level windows.
    HWND child = TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 50}, first);

    // The request names the child, yet the foreground, the active window and the raised list must
    // all show its top-level parent.
    EXPECT_TRUE(SetForegroundWindow(child));
    EXPECT_EQ(GetForegroundWindow(), first);
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_TRUE(Has(headless.Raised(), first));
    EXPECT_FALSE(SetForegroundWindow(nullptr));

    // The answer tells whether the window was the active one.
    EXPECT_TRUE(FlashWindow(child, TRUE));
    // The first window is still active, so the answer is FALSE, but the flash is requested all the
    // same: the second window must appear in the flashed list below.
    EXPECT_FALSE(FlashWindow(second, TRUE));
    // Counted after both flashes, so that the comparison below measures nothing but the call that
    // stops flashing.
    const size_t flashes = headless.Flashed().size();
    EXPECT_FALSE(FlashWindow(second, FALSE));
    EXPECT_EQ(headless.Flashed().size(), flashes) << "stopping is no flash";
    EXPECT_TRUE(Has(headless.Flashed(), first));
    EXPECT_TRUE(Has(headless.Flashed(), second));
    DestroyWindow(second);
    DestroyWindow(first);
}

TEST_F(UiTest, MaximiseAndRestoreBySystemCommandTellTheSizeKindAndRestoreThePlace)
{
    std::vector<WPARAM> sizes;
    HWND window = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 200}, nullptr,
                                      [&sizes](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
                                          // Notes the size kind of each WM_SIZE and returns no
                                          // answer, so the usual handling of sizes and system
                                          // commands still takes place.
                                          if (m == WM_SIZE)
                                              sizes.push_back(wp);
                                          return std::nullopt;
                                      });
    // Sent on the UI thread, the command is a plain call: its effect can be checked at once,
    // without pumping.
    SendMessage(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    RECT rect{};
    GetWindowRect(window, &rect);
    const SIZE desktop = TestWindows::Headless().DesktopSize();
    EXPECT_EQ(rect.right - rect.left, desktop.cx);
    EXPECT_EQ(rect.bottom - rect.top, desktop.cy);
    EXPECT_NE(GetWindowLong(window, GWL_STYLE) & static_cast<LONG>(WS_MAXIMIZE), 0);
    // Calling back() on an empty vector is undefined, so the test stops here if no WM_SIZE came.
    // The check after the restore relies on this too.
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back(), SIZE_MAXIMIZED);

    // All four edges must return to those given at creation, (100, 100) to (300, 200), not just
    // the width and height.
    SendMessage(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 100);
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(rect.bottom, 200);
    EXPECT_EQ(GetWindowLong(window, GWL_STYLE) & static_cast<LONG>(WS_MAXIMIZE), 0);
    EXPECT_EQ(sizes.back(), SIZE_RESTORED);

    SendMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_NE(GetWindowLong(window, GWL_STYLE) & static_cast<LONG>(WS_MINIMIZE), 0);
    SendMessage(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_EQ(GetWindowLong(window, GWL_STYLE) & static_cast<LONG>(WS_MINIMIZE), 0);
    EXPECT_TRUE(IsWindowVisible(window));
    DestroyWindow(window);
}

TEST_F(UiTest, TheCrossAndHelpCursorsLoadAndSet)
{
    for (HCURSOR id : {IDC_CROSS, IDC_HELP}) {
        const HCURSOR cursor = LoadCursor(nullptr, id);
        EXPECT_EQ(cursor, id);
        SetCursor(cursor);
        EXPECT_EQ(GetCursor(), id);
    }
    // Without this the loop would also pass if both names stood for one and the same cursor.
    EXPECT_NE(IDC_CROSS, IDC_HELP);
}

TEST_F(UiTest, CompositionAndCandidateWindowsAreKeptPerContext)
{
    HWND window = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100});
    HWND other = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100});
    const HIMC context = ImmGetContext(window);
    ASSERT_NE(context, nullptr);
    CANDIDATEFORM candidate{0, 0, POINT{0, 0}, RECT{0, 0, 0, 0}};
    EXPECT_FALSE(ImmGetCandidateWindow(context, 0, &candidate)) << "nothing set yet";

    // The area to keep free spans x 15 to 17 and y 20 to 44, and the position is its lower left
    // corner. The values differ from the zeros in `candidate`, so a match below can only come from
    // what the context kept.
    const CANDIDATEFORM placed{0, CFS_EXCLUDE, POINT{15, 44}, RECT{15, 20, 17, 44}};
    EXPECT_TRUE(ImmSetCandidateWindow(context, &placed));
    ASSERT_TRUE(ImmGetCandidateWindow(context, 0, &candidate));
    EXPECT_EQ(candidate.dwStyle, CFS_EXCLUDE);
    EXPECT_EQ(candidate.ptCurrentPos.x, 15);
    EXPECT_EQ(candidate.ptCurrentPos.y, 44);
    EXPECT_EQ(candidate.rcArea.top, 20);
    EXPECT_EQ(candidate.rcArea.right, 17);
    // Only index 0 was set; the other indexes stay unset and reading them fails.
    EXPECT_FALSE(ImmGetCandidateWindow(context, 1, &candidate));
    // Valid indexes run from 0 to 3, so 4 is the first one past the end.
    const CANDIDATEFORM fifth{4, CFS_EXCLUDE, POINT{0, 0}, RECT{0, 0, 0, 0}};
    EXPECT_FALSE(ImmSetCandidateWindow(context, &fifth)) << "there are four candidate windows";
    EXPECT_FALSE(ImmSetCandidateWindow(nullptr, &placed));

    const COMPOSITIONFORM composition{CFS_POINT, POINT{15, 44}, RECT{15, 20, 17, 44}};
    EXPECT_TRUE(ImmSetCompositionWindow(context, &composition));
    COMPOSITIONFORM read{};
    ASSERT_TRUE(ImmGetCompositionWindow(context, &read));
    EXPECT_EQ(read.dwStyle, CFS_POINT);
    EXPECT_EQ(read.ptCurrentPos.y, 44);
    EXPECT_EQ(read.rcArea.left, 15);
    // Both windows have the same rectangle, so only the context can tell them apart. `read` still
    // holds the values read before; the return value alone counts here.
    EXPECT_FALSE(ImmGetCompositionWindow(ImmGetContext(other), &read)) << "each window has its own context";
    EXPECT_TRUE(ImmReleaseContext(window, context));
    DestroyWindow(other);
    DestroyWindow(window);
}

} // namespace
