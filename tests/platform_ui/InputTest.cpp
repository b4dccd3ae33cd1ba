// Input: caption drags, border sizing of a child, double clicks, hover and leave,
// capture, focus and keys, and zoom gestures.
#include "TestWindows.h"

#include <algorithm>

namespace {

class InputTest : public UiTest {
protected:
    // The tests inject input through this reference and then pump, so that the queued messages
    // reach the windows before the log is checked.
    HeadlessBackend& headless = TestWindows::Headless();
};

TEST_F(InputTest, ATopLevelWindowAnsweringCaptionFollowsADrag)
{
    HWND window = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 200}, nullptr,
                                      [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
                                          if (m != WM_NCHITTEST)
                                              return std::nullopt;
                                          // The default answer is asked for first and only a
                                          // client hit is turned into a caption hit, so any other
                                          // area keeps its own meaning.
                                          const LRESULT hit = DefWindowProc(w, m, wp, lp);
                                          return hit == HTCLIENT ? HTCAPTION : hit;
                                      });
    headless.MouseMove(POINT{150, 150});
    headless.MouseDown(POINT{150, 150});
    headless.MouseMove(POINT{170, 160});
    // From the press at (150, 150) to here the mouse goes 100 right and 40 down, so the window's
    // corner goes from (100, 100) to (200, 140) and its width stays 200.
    headless.MouseMove(POINT{250, 190});
    headless.MouseUp(POINT{250, 190});
    PumpUntilIdle();
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 200);
    EXPECT_EQ(rect.top, 140);
    EXPECT_EQ(rect.right - rect.left, 200);
    // Two moves make up one drag, so there must be a single enter and a single exit, in that
    // order.
    EXPECT_EQ(TestWindows::MessagesOf(window, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}),
              (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
    // The drag takes the mouse: the window never saw a client button message.
    EXPECT_TRUE(TestWindows::MessagesOf(window, {WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
    DestroyWindow(window);
}

TEST_F(InputTest, AChildDraggedAtItsBorderGetsSizingWithTheEdgeAndTheEndOfTheLoop)
{
    HWND parent = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300});
    std::vector<std::pair<WPARAM, RECT>> sizing;
    HWND child = TestWindows::Create(WS_CHILD | WS_VISIBLE | WS_THICKFRAME, RECT{50, 50, 150, 130}, parent,
                                     [&](HWND, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
                                         if (m == WM_SIZING) {
                                             auto* proposed = reinterpret_cast<RECT*>(lp);
                                             // The rectangle is copied before the handler changes
                                             // it, so `sizing` holds the raw proposal. At the end
                                             // of this drag that is 50 to 177, a width of 127; the
                                             // remainder 7 is taken off, which leaves the right
                                             // edge at 170.
                                             sizing.emplace_back(wp, *proposed);
                                             // Handlers may change the proposal: keep it 10-aligned.
                                             proposed->right -= (proposed->right - proposed->left) % 10;
                                             // TRUE says that the message was handled and the
                                             // rectangle behind lParam may have been changed.
                                             return TRUE;
                                         }
                                         return std::nullopt;
                                     });
    // The parent sits at the screen's origin, so the child's right edge is at x = 150 on the
    // screen too. The press at 148 lands on its sizing border, two pixels inside.
    headless.MouseMove(POINT{148, 90});
    headless.MouseDown(POINT{148, 90});
    // The mouse goes 27 to the right, which proposes 150 + 27 = 177. It also goes 5 down, but only
    // the right edge is held, so the bottom must stay at 130.
    headless.MouseMove(POINT{175, 95});
    headless.MouseUp(POINT{175, 95});
    PumpUntilIdle();
    ASSERT_FALSE(sizing.empty());
    EXPECT_EQ(sizing.back().first, WMSZ_RIGHT);
    EXPECT_EQ(sizing.back().second.left, 50);
    EXPECT_EQ(sizing.back().second.right, 177);
    EXPECT_EQ(sizing.back().second.bottom, 130);
    RECT rect;
    GetWindowRect(child, &rect);
    // The window takes the handler's aligned width of 120, not the 127 that the mouse asked for.
    EXPECT_EQ(rect.right - rect.left, 120);
    EXPECT_EQ(rect.bottom - rect.top, 80);
    EXPECT_EQ(TestWindows::MessagesOf(child, {WM_EXITSIZEMOVE}).size(), 1u);
    DestroyWindow(parent);
}

TEST_F(InputTest, ADoubleClickNeedsTheDoubleClickClass)
{
    HWND plain = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    // This window differs from the plain one in its class. For the same two clicks its second
    // press arrives as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, while both releases stay
    // ordinary.
    HWND doubled = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{200, 0, 300, 100}, nullptr, nullptr, L"CorvaneTestDbl");
    const std::vector<UINT> buttons{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
    // The points are screen positions, one inside each window, so each window gets its own pair of
    // clicks.
    for (POINT at : {POINT{50, 50}, POINT{250, 50}}) {
        headless.Click(at);
        headless.Click(at);
    }
    PumpUntilIdle();
    EXPECT_EQ(TestWindows::MessagesOf(plain, buttons),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(TestWindows::MessagesOf(doubled, buttons),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));

    // Too late for a double click.
    TestWindows::Log().clear();
    // The log was just cleared, so the zero count below covers this click as well: coming right
    // after a finished double click, it must not pair with that one's last press.
    headless.Click(POINT{250, 50});
    PumpUntilIdle();
    // One millisecond past the limit on the manual clock, so the test neither sleeps nor depends
    // on the machine's speed.
    headless.AdvanceTime(GetDoubleClickTime() + 1);
    headless.Click(POINT{250, 50});
    PumpUntilIdle();
    EXPECT_EQ(TestWindows::MessagesOf(doubled, {WM_LBUTTONDBLCLK}).size(), 0u);
    DestroyWindow(plain);
    DestroyWindow(doubled);
}

TEST_F(InputTest, HoverAndLeaveArriveOnceEach)
{
    HWND window = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr,
                                      [](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                                          if (m == WM_MOUSEMOVE) {
                                              // A tracking request is used up once it has been
                                              // answered, so the window asks again at each move.
                                              // The hover time of 1 ms is well within the 50 ms
                                              // steps below.
                                              TRACKMOUSEEVENT track{sizeof track, TME_HOVER | TME_LEAVE, w, 1};
                                              TrackMouseEvent(&track);
                                          }
                                          if (m == WM_MOUSEHOVER || m == WM_MOUSELEAVE)
                                              return 0;
                                          return std::nullopt;
                                      });
    HWND other = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{200, 0, 300, 100});
    headless.MouseMove(POINT{10, 10});
    headless.AdvanceTime(50);
    // The mouse has not moved since the hover, so nothing has asked for tracking again and this
    // second step must not bring another hover.
    headless.AdvanceTime(50);
    headless.MouseMove(POINT{250, 10});
    // The second move stays inside the other window, which never asks for tracking. Neither it nor
    // the long wait after it may add a leave or a hover.
    headless.MouseMove(POINT{260, 10});
    headless.AdvanceTime(500);
    EXPECT_EQ(TestWindows::MessagesOf(window, {WM_MOUSEHOVER, WM_MOUSELEAVE}),
              (std::vector<UINT>{WM_MOUSEHOVER, WM_MOUSELEAVE}));
    DestroyWindow(window);
    DestroyWindow(other);
}

TEST_F(InputTest, CaptureTakesTheMouseOutsideTheWindow)
{
    HWND window = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    // Handles whatever creating the window queued and then empties the log, so that the single
    // move counted below is the injected one.
    PumpUntilIdle();
    TestWindows::Log().clear();
    SetCapture(window);
    headless.MouseMove(POINT{500, 400});
    PumpUntilIdle();
    ASSERT_EQ(TestWindows::MessagesOf(window, {WM_MOUSEMOVE}).size(), 1u);
    // The assertion above makes sure that a move was logged, so the iterator can be dereferenced.
    // The search looks at every window's entries, so it also shows that no other window got the
    // move first.
    const auto moved = std::find_if(TestWindows::Log().begin(), TestWindows::Log().end(),
                                    [](const auto& r) { return r.message == WM_MOUSEMOVE; });
    EXPECT_EQ(moved->window, window);
    // The window lies at the screen's origin, so client and screen coordinates agree. They may lie
    // outside the client area, here 500 in a window 100 wide.
    EXPECT_EQ(GET_X_LPARAM(moved->lParam), 500);
    EXPECT_EQ(GET_Y_LPARAM(moved->lParam), 400);
    EXPECT_EQ(GetCapture(), window);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(window);
}

TEST_F(InputTest, FocusMovesWithTheOtherWindowNamedAndKeysGoToIt)
{
    HWND parent = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    HWND first = TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, parent);
    HWND second = TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{50, 0, 100, 50}, parent);
    SetFocus(first);
    // Cleared after the first focus change, so that the log holds only what the second one sends.
    TestWindows::Log().clear();
    EXPECT_EQ(SetFocus(second), first);
    // The whole log is counted, not just the two children's entries: moving the focus between
    // siblings sends these two messages and nothing else. They arrive without pumping, since they
    // are sent and not posted.
    ASSERT_EQ(TestWindows::Log().size(), 2u);
    EXPECT_EQ(TestWindows::Log()[0].window, first);
    EXPECT_EQ(TestWindows::Log()[0].message, WM_KILLFOCUS);
    // Each message names the other side: the loser is told who gets the focus, the new owner who
    // had it.
    EXPECT_EQ(TestWindows::Log()[0].wParam, reinterpret_cast<WPARAM>(second));
    EXPECT_EQ(TestWindows::Log()[1].message, WM_SETFOCUS);
    EXPECT_EQ(TestWindows::Log()[1].wParam, reinterpret_cast<WPARAM>(first));

    TestWindows::Log().clear();
    // No shift key is held, so the key 'A' types a lowercase "a". The injected text follows as one
    // WM_CHAR per character, without key messages, which is why only one key down and one key up
    // are expected.
    headless.KeyDown('A');
    headless.KeyUp('A');
    headless.Text(L"中文");
    PumpUntilIdle();
    std::wstring typed;
    for (const auto& received : TestWindows::Log())
        if (received.window == second && received.message == WM_CHAR)
            typed += static_cast<wchar_t>(received.wParam);
    EXPECT_EQ(typed, L"a中文");
    EXPECT_EQ(TestWindows::MessagesOf(second, {WM_KEYDOWN, WM_KEYUP}), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
    DestroyWindow(parent);
    // The focused child was destroyed along with its parent, and the focus must not keep naming a
    // dead window.
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(InputTest, AZoomGestureCarriesItsInformationUntilItsMessageIsDone)
{
    std::vector<GESTUREINFO> infos;
    std::vector<HGESTUREINFO> handles;
    HWND window = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}, nullptr,
                                      [&](HWND, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
                                          if (m != WM_GESTURE)
                                              return std::nullopt;
                                          GESTUREINFO info{};
                                          // The caller must fill in the structure's size before
                                          // GetGestureInfo is called.
                                          info.cbSize = sizeof info;
                                          EXPECT_TRUE(GetGestureInfo(reinterpret_cast<HGESTUREINFO>(lp), &info));
                                          // The information is copied while the message is being
                                          // handled, because the handle can no longer be read
                                          // afterwards. The handle is kept only to show that.
                                          infos.push_back(info);
                                          handles.push_back(reinterpret_cast<HGESTUREINFO>(lp));
                                          return 1;
                                      });
    headless.Gesture(GID_ZOOM, GF_BEGIN, POINT{100, 100}, 120);
    headless.Gesture(GID_ZOOM, 0, POINT{100, 100}, 180);
    headless.Gesture(GID_END, GF_END, POINT{100, 100}, 0);
    PumpUntilIdle();
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_EQ(infos[0].dwID, GID_ZOOM);
    EXPECT_EQ(infos[0].dwFlags, GF_BEGIN);
    EXPECT_EQ(infos[1].ullArguments, 180u);
    EXPECT_EQ(infos[1].ptsLocation.x, 100);
    EXPECT_EQ(infos[1].hwndTarget, window);
    EXPECT_EQ(infos[2].dwID, GID_END);
    GESTUREINFO stale{};
    // The handle's value is unchanged, but its message is done, so the lookup must fail.
    EXPECT_FALSE(GetGestureInfo(handles[0], &stale));
    DestroyWindow(window);
}

} // namespace

TEST_F(InputTest, ALeftReleaseOverTheNonClientAreaIsANonClientButtonUpUnlessASizingLoopTookIt)
{
    HWND parent = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300});
    // This child answers HTBORDER everywhere and has no sizing frame, so a press on it starts no
    // sizing loop and the release reaches it as a message.
    HWND border = TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{20, 20, 120, 120}, parent,
                                      [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                                          if (m == WM_NCHITTEST)
                                              return HTBORDER;
                                          return std::nullopt;
                                      });
    HWND sized = TestWindows::Create(WS_CHILD | WS_VISIBLE | WS_THICKFRAME, RECT{200, 50, 300, 130}, parent);
    headless.MouseDown(POINT{60, 60});
    headless.MouseUp(POINT{61, 60});
    // Two pixels inside the right edge of the sizable child at x = 300. This press starts a sizing
    // loop, which takes the release for itself.
    headless.MouseDown(POINT{298, 90});
    headless.MouseMove(POINT{310, 90});
    headless.MouseUp(POINT{310, 90});
    PumpUntilIdle();
    std::vector<TestWindows::Received> ups;
    for (const auto& received : TestWindows::Log())
        if (received.message == WM_NCLBUTTONUP)
            ups.push_back(received);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].window, border);
    EXPECT_EQ(ups[0].wParam, static_cast<WPARAM>(HTBORDER));
    // Non-client messages carry screen coordinates. In client coordinates the release would be at
    // x = 41, since the child starts at 20.
    EXPECT_EQ(GET_X_LPARAM(ups[0].lParam), 61);
    EXPECT_EQ(GET_Y_LPARAM(ups[0].lParam), 60);
    // Shows that the sizing loop did run and end, so the second release is missing from `ups`
    // because the loop took it.
    EXPECT_EQ(TestWindows::MessagesOf(sized, {WM_EXITSIZEMOVE}).size(), 1u);
    DestroyWindow(parent);
}
