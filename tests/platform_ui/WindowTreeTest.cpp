// The window tree: destruction order, a popup adopted as a child, deferred
// positions, coordinates, screen metrics, and reads from workers during destruction.
#include "TestWindows.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace {

// Adds nothing to UiTest but a suite name, so each test starts with the classes registered, manual
// time and an empty log.
class WindowTreeTest : public UiTest {};

TEST_F(WindowTreeTest, DestroyTellsTheParentThenDestroysChildrenAndOwnedWindows)
{
    HWND parent = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
    HWND child = TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 50}, parent);
    HWND grandchild = TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{1, 1, 5, 5}, child);
    // Without WS_CHILD the parent argument makes this window owned, not a child. GetParent answers
    // with the owner for such a popup, while IsChild follows child links only, hence the different
    // answers below.
    HWND owned = TestWindows::Create(WS_POPUP, RECT{300, 300, 350, 350}, parent);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetParent(owned), parent);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
    EXPECT_TRUE(IsChild(parent, grandchild));
    EXPECT_FALSE(IsChild(parent, owned));
    TestWindows::Log().clear();

    ASSERT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& received : TestWindows::Log())
        if (received.message == WM_DESTROY || received.message == WM_NCDESTROY)
            order.emplace_back(received.window, received.message);
    // The owned window is gone completely before the parent hears WM_DESTROY. WM_DESTROY then runs
    // from the parent down, while its descendants still exist, and WM_NCDESTROY runs from the
    // deepest window back up.
    const std::vector<std::pair<HWND, UINT>> expected{
        {owned, WM_DESTROY},          {owned, WM_NCDESTROY},     {parent, WM_DESTROY},
        {child, WM_DESTROY},          {grandchild, WM_DESTROY},  {grandchild, WM_NCDESTROY},
        {child, WM_NCDESTROY},        {parent, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    for (HWND window : {parent, child, grandchild, owned})
        EXPECT_FALSE(IsWindow(window));
    // A second destroy of the same handle has to fail quietly, since callers may still hold it.
    EXPECT_FALSE(DestroyWindow(parent));
}

TEST_F(WindowTreeTest, APopupMadeAChildKeepsItsHandleChildrenAndStateAndDrawsInItsNewParent)
{
    HWND host = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300});
    HWND popup = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{500, 500, 600, 600}, nullptr,
                                     [](HWND window, UINT m, WPARAM, LPARAM) {
                                         // Only painting is answered here. The empty optional
                                         // sends everything else to default processing, which the
                                         // text and the style checks below depend on.
                                         if (m != WM_PAINT)
                                             return std::optional<LRESULT>();
                                         PAINTSTRUCT paint;
                                         HDC dc = BeginPaint(window, &paint);
                                         HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
                                         RECT client;
                                         GetClientRect(window, &client);
                                         FillRect(dc, &client, red);
                                         DeleteObject(red);
                                         EndPaint(window, &paint);
                                         return std::optional<LRESULT>(0);
                                     });
    HWND inner = TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, popup);
    SetWindowLongPtr(popup, GWLP_USERDATA, 1234);
    SetWindowText(popup, L"控制台");
    PumpUntilIdle();

    // SetParent returns the previous parent, which for an unowned top-level window is the desktop.
    EXPECT_EQ(SetParent(popup, host), GetDesktopWindow());
    const LONG style = GetWindowLong(popup, GWL_STYLE);
    // SetParent leaves the style bits alone, so the caller swaps WS_POPUP for WS_CHILD. The two
    // must not stay set together, because the style decides whether GetParent means a parent or an
    // owner.
    SetWindowLong(popup, GWL_STYLE, static_cast<LONG>((static_cast<DWORD>(style) & ~WS_POPUP) | WS_CHILD));
    // The position is now relative to the host's client area. The host is a frameless popup at
    // 0,0, so the screen rectangle read below starts at the same 100,50.
    MoveWindow(popup, 100, 50, 200, 100, TRUE);
    PumpUntilIdle();

    EXPECT_TRUE(IsWindow(popup));
    EXPECT_EQ(GetParent(popup), host);
    EXPECT_EQ(GetParent(inner), popup);
    EXPECT_EQ(GetWindowLongPtr(popup, GWLP_USERDATA), 1234);
    wchar_t text[16] = {};
    GetWindowText(popup, text, 16);
    EXPECT_STREQ(text, L"控制台");
    EXPECT_TRUE(GetWindowLong(popup, GWL_STYLE) & WS_CHILD);
    RECT rect;
    GetWindowRect(popup, &rect);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 50);
    auto& headless = TestWindows::Headless();
    // The red popup now shows inside the host at its rectangle, and nowhere else.
    EXPECT_EQ(headless.PixelAt(host, 150, 100), 0xFF0000);
    // The popup covers columns 100 to 299 of the host, so 99 is the last column before it and 300
    // the first after it. Both show the host's black class background.
    EXPECT_EQ(headless.PixelAt(host, 99, 100), 0x000000);
    EXPECT_EQ(headless.PixelAt(host, 300, 100), 0x000000);
    EXPECT_EQ(headless.PixelAt(popup, 50, 50), 0xFF0000);
    // The adopted popup is now part of the host's tree, so destroying the host must take it and
    // its own child along.
    DestroyWindow(host);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_FALSE(IsWindow(inner));
}

TEST_F(WindowTreeTest, MinimisingMarksATopLevelWindowOnlyAndTheNormalShowRestoresIt)
{
    HWND top = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
    HWND hidden = TestWindows::Create(WS_POPUP, RECT{0, 0, 50, 50});
    HWND child = TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 50}, top);
    const auto style = [](HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); };

    ShowWindow(top, SW_MINIMIZE);
    ShowWindow(hidden, SW_MINIMIZE);
    ShowWindow(child, SW_MINIMIZE);
    // WS_VISIBLE stays set on a minimised window, so visibility alone does not tell whether it is
    // on screen.
    EXPECT_EQ(style(top) & (WS_MINIMIZE | WS_VISIBLE), WS_MINIMIZE | WS_VISIBLE);
    EXPECT_EQ(style(hidden) & (WS_MINIMIZE | WS_VISIBLE), WS_MINIMIZE | WS_VISIBLE) << "minimising also shows";
    // Minimising applies to top-level windows only: the child gets no flag and stays visible.
    EXPECT_EQ(style(child) & WS_MINIMIZE, 0u);
    EXPECT_TRUE(IsWindowVisible(child));

    ShowWindow(top, SW_SHOWNORMAL);
    EXPECT_EQ(style(top) & WS_MINIMIZE, 0u);
    EXPECT_TRUE(IsWindowVisible(top));
}

// Whatever brings a minimised window back clears the flag that workers read to
// know it is off screen; only the show that keeps the window as it is, and a hide,
// leave it.
TEST_F(WindowTreeTest, EveryRestoringShowAndTheRestoreCommandClearTheMinimisedState)
{
    HWND top = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
    const struct {
        const char* name;
        std::function<void()> act;
        bool minimisedAfter;
    } cases[] = {
        {"SW_RESTORE", [&] { ShowWindow(top, SW_RESTORE); }, false},
        {"SW_SHOW", [&] { ShowWindow(top, SW_SHOW); }, false},
        {"SW_SHOWNORMAL", [&] { ShowWindow(top, SW_SHOWNORMAL); }, false},
        {"SW_SHOWNOACTIVATE", [&] { ShowWindow(top, SW_SHOWNOACTIVATE); }, false},
        {"SC_RESTORE", [&] { SendMessage(top, WM_SYSCOMMAND, SC_RESTORE, 0); }, false},
        {"SW_SHOWNA", [&] { ShowWindow(top, SW_SHOWNA); }, true},
        {"SW_HIDE, then SW_SHOW", [&] { ShowWindow(top, SW_HIDE); ShowWindow(top, SW_SHOW); }, false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        // Each round starts from the minimised state, reached through the system command so that
        // this path is exercised as well as ShowWindow. The ASSERT stops the test if the window is
        // not minimised, as the outcome would then prove nothing.
        SendMessage(top, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        ASSERT_TRUE(IsIconic(top));
        item.act();
        // IsIconic returns a BOOL, so it is turned into a real bool before it is compared with the
        // expected one.
        EXPECT_EQ(IsIconic(top) != FALSE, item.minimisedAfter);
        EXPECT_TRUE(IsWindowVisible(top));
        // SW_SHOWNA leaves the window minimised, so it is restored here to give the next round the
        // same start as the others.
        ShowWindow(top, SW_RESTORE);
    }
}

// The kiosk desktop: no window manager, so nothing would take a minimised window
// off the screen or give it back; it stays shown and is never marked minimised.
TEST_F(WindowTreeTest, WithoutAWindowManagerAMinimiseLeavesTheWindowShownAsItIs)
{
    // The setting belongs to the current backend and not to a window, so it outlasts the windows
    // made here and has to be switched back below.
    TestWindows::Headless().SetWindowManager(false);
    HWND top = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
    HWND hidden = TestWindows::Create(WS_POPUP, RECT{0, 0, 50, 50});
    ShowWindow(top, SW_MINIMIZE);
    // Both ways of minimising are tried, since the system command must not get round the rule that
    // ShowWindow follows.
    SendMessage(top, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ShowWindow(hidden, SW_MINIMIZE);
    EXPECT_FALSE(IsIconic(top));
    EXPECT_FALSE(IsIconic(hidden));
    EXPECT_TRUE(IsWindowVisible(top));
    EXPECT_TRUE(IsWindowVisible(hidden)) << "minimising shows a hidden window, with or without a manager";

    // Puts the manager back for the other minimising tests, and shows that the same call on the
    // same window now takes effect.
    TestWindows::Headless().SetWindowManager(true);
    ShowWindow(top, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(top));
}

// What a worker asks before drawing into a window: its root's minimised state and
// the part of it that shows through its parent.
TEST_F(WindowTreeTest, TheRootTellsTheMinimisedStateAndAWindowDcsClipBoxWhatShows)
{
    HWND top = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 80});
    HWND child = TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 40}, top);
    EXPECT_EQ(GetAncestor(child, GA_ROOT), top);
    EXPECT_EQ(GetAncestor(top, GA_ROOT), top);
    EXPECT_EQ(GetAncestor(child, GA_PARENT), top);
    // A null window gives a null root, so a caller can pass on a handle without testing it first.
    EXPECT_EQ(GetAncestor(nullptr, GA_ROOT), nullptr);
    ShowWindow(top, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(top));
    // The minimised state is not inherited by children, which is why a worker has to ask the root
    // and not the window it draws into.
    EXPECT_FALSE(IsIconic(child));
    ShowWindow(top, SW_SHOWNORMAL);
    EXPECT_FALSE(IsIconic(top));

    // The boxes are in the child's own client coordinates. The parent is 100 wide, so a child from
    // 80 to 120 shows its first 20 columns, box 0 to 20. One from -30 to 10 loses its first 30,
    // box 30 to 40.
    const struct {
        const char* name;
        RECT place;
        int complexity;
        RECT box;
    } cases[] = {
        {"inside its parent", {10, 10, 50, 40}, SIMPLEREGION, {0, 0, 40, 30}},
        {"half out on the right", {80, 10, 120, 40}, SIMPLEREGION, {0, 0, 20, 30}},
        {"out on the left", {-30, 10, 10, 40}, SIMPLEREGION, {30, 0, 40, 30}},
        {"wholly out, as a paged tile", {120, 10, 160, 40}, NULLREGION, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MoveWindow(child, c.place.left, c.place.top, c.place.right - c.place.left, c.place.bottom - c.place.top, TRUE);
        HDC dc = GetDC(child);
        // Starts with values that no case expects, so the wholly hidden case passes only if
        // GetClipBox really writes an empty rectangle.
        RECT box{-1, -1, -1, -1};
        EXPECT_EQ(GetClipBox(dc, &box), c.complexity);
        EXPECT_TRUE(EqualRect(&box, &c.box)) << box.left << "," << box.top << "," << box.right << "," << box.bottom;
        ReleaseDC(child, dc);
    }
    ShowWindow(child, SW_HIDE);
    // Moved back to a place where it would show in full, so the empty region below can only come
    // from its being hidden.
    MoveWindow(child, 10, 10, 40, 30, TRUE);
    HDC hidden = GetDC(child);
    RECT box{};
    EXPECT_EQ(GetClipBox(hidden, &box), NULLREGION) << "a hidden child shows nothing";
    ReleaseDC(child, hidden);

    HDC memory = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetClipBox(memory, &box), NULLREGION) << "no bitmap yet";
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 30, 20);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Once a bitmap is selected, the clip box of a memory DC is the bitmap's full size, here 30 by
    // 20.
    EXPECT_EQ(GetClipBox(memory, &box), SIMPLEREGION);
    const RECT whole{0, 0, 30, 20};
    EXPECT_TRUE(EqualRect(&box, &whole));
    // The bitmap has to be selected out before DeleteObject, because a bitmap still held by a DC
    // cannot be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    // A null DC is an error, and is kept apart from NULLREGION, which means a valid DC with
    // nothing to draw on.
    EXPECT_EQ(GetClipBox(nullptr, &box), RGN_ERROR);
}

TEST_F(WindowTreeTest, DeferredPositionsMoveSeveralChildrenInOneStep)
{
    HWND parent = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{100, 100, 500, 500});
    std::vector<HWND> children;
    for (int i = 0; i < 3; ++i)
        children.push_back(TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, parent));
    TestWindows::Log().clear();
    HDWP positions = BeginDeferWindowPos(3);
    // Each call may return a different handle, or null on failure, so the result replaces the old
    // one. The children are given lefts of 0, 20 and 40 within the parent.
    for (int i = 0; i < 3; ++i)
        positions = DeferWindowPos(positions, children[i], nullptr, 20 * i, 30, 15, 25, SWP_NOZORDER);
    ASSERT_NE(positions, nullptr);
    // Nothing moves until the set is ended.
    RECT rect;
    // The last child is the telling one: it will end at 140 on the screen, so 100 shows that it
    // has not moved yet.
    GetWindowRect(children[2], &rect);
    EXPECT_EQ(rect.left, 100);
    ASSERT_TRUE(EndDeferWindowPos(positions));
    for (int i = 0; i < 3; ++i) {
        GetWindowRect(children[i], &rect);
        EXPECT_EQ(rect.left, 100 + 20 * i);
        EXPECT_EQ(rect.top, 130);
        EXPECT_EQ(rect.right - rect.left, 15);
        EXPECT_EQ(rect.bottom - rect.top, 25);
        // Each child gets exactly one WM_MOVE and then one WM_SIZE. The first child keeps its left
        // of 0 but still moves, because its top goes from 0 to 30.
        EXPECT_EQ(TestWindows::MessagesOf(children[i], {WM_MOVE, WM_SIZE}), (std::vector<UINT>{WM_MOVE, WM_SIZE}));
    }
    // Ending the set uses it up, so ending the same handle again must fail.
    EXPECT_FALSE(EndDeferWindowPos(positions));
    DestroyWindow(parent);
}

TEST_F(WindowTreeTest, CoordinatesFollowFramesAndNesting)
{
    HWND top = TestWindows::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 50, 500, 450});
    HWND child = TestWindows::Create(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{10, 20, 110, 120}, top);
    RECT client;
    GetClientRect(top, &client);
    // The window is 400 by 400. The client area loses a frame on both sides, and in height the
    // caption as well.
    EXPECT_EQ(client.right, 400 - 2 * GetSystemMetrics(SM_CXFRAME));
    EXPECT_EQ(client.bottom, 400 - 2 * GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYCAPTION));
    POINT point{0, 0};
    ClientToScreen(child, &point);
    // The child's client origin is the top window's left, its frame, the child's offset of 10 and
    // 1 for the child's own WS_BORDER. The vertical sum has the caption in addition.
    EXPECT_EQ(point.x, 100 + GetSystemMetrics(SM_CXFRAME) + 10 + 1);
    EXPECT_EQ(point.y, 50 + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + 20 + 1);
    ScreenToClient(child, &point);
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 0);

    SetWindowPos(child, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(IsWindowVisible(child));
    ShowWindow(top, SW_HIDE);
    // Visibility takes in the ancestors, so hiding the top window makes the child invisible
    // although nobody hid the child itself.
    EXPECT_FALSE(IsWindowVisible(child));
    DestroyWindow(top);
}

TEST_F(WindowTreeTest, TheDesktopReportsTheHeadlessScreen)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    HDC screen = GetDC(nullptr);
    // Equal physical and logical widths mean that the screen reports no scaling.
    EXPECT_EQ(GetDeviceCaps(screen, DESKTOPHORZRES), GetDeviceCaps(screen, HORZRES));
    EXPECT_EQ(GetDeviceCaps(screen, DESKTOPVERTRES), 1080);
    ReleaseDC(nullptr, screen);
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    EXPECT_EQ(desktop.right, 1920);
    EXPECT_TRUE(IsWindow(GetDesktopWindow()));
}

TEST_F(WindowTreeTest, ALibraryConstructorGetsTheConfiguredDesktopSize)
{
    const std::string probe = std::string(CORVANE_PROBE_PROGRAM);
    // The probe's library asks for the size in a constructor, before main, so the setting has to
    // be in the environment when the process starts. This process already has its own desktop
    // size, hence the separate program.
    const std::string command = "CORVANE_BACKEND=headless CORVANE_HEADLESS_DESKTOP=1280x1024 " + probe;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[64] = {};
    ASSERT_NE(fgets(line, sizeof line, pipe), nullptr);
    EXPECT_EQ(pclose(pipe), 0);
    // The first two numbers come from GetSystemMetrics and the third from GetDeviceCaps, so both
    // sources must already know the configured size at load time.
    EXPECT_STREQ(line, "1280x1024 1280\n");
}

TEST_F(WindowTreeTest, WorkersReadRectanglesWhileTheUiThreadDestroysWindows)
{
    HWND parent = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 300});
    constexpr int kRounds = 200;
    // Sized in full up front, so the vector is not reallocated while the reader indexes into it.
    std::vector<HWND> made(kRounds);
    std::atomic<int> madeCount{0};
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        while (!stop.load()) {
            const int count = madeCount.load();
            for (int i = 0; i < count; ++i) {
                RECT rect;
                const HWND window = made[static_cast<size_t>(i)];
                // The window can be destroyed between the two calls, so a failing GetWindowRect is
                // accepted. A call that succeeds must give a whole rectangle and not a
                // half-updated one.
                if (IsWindow(window) && GetWindowRect(window, &rect)) {
                    EXPECT_EQ(rect.right - rect.left, 20);
                }
            }
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        // The place varies but the width is always 20: round 57 gives 7 to 27. That lets the
        // reader check a rectangle without knowing which window it got.
        HWND child = TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{i % 50, i % 40, i % 50 + 20, i % 40 + 20}, parent);
        made[static_cast<size_t>(i)] = child;
        // The count is raised only after the slot is written. The reader loads the count first and
        // stays below it, so it does not touch a slot that is still being filled.
        madeCount.store(i + 1);
        // Every second window is destroyed at once, so the reader meets dead handles as well as
        // live ones. The others go with the parent at the end.
        if (i % 2 == 0)
            DestroyWindow(child);
        PumpUntilIdle();
    }
    stop = true;
    // The reader uses this function's locals by reference, so it has to finish before they go out
    // of scope.
    reader.join();
    DestroyWindow(parent);
    for (HWND window : made)
        EXPECT_FALSE(IsWindow(window));
}

} // namespace
