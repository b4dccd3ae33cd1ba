// The pane's messages: closing a window by a posted message (also a stale one),
// closing all, duplicates, the pane's own end, drops at the edges of the packed
// point and a release on the canvas itself.
#include "CanvasTestSupport.h"

#include <climits>

TEST_F(CanvasTest, ACloseMessageClosesAnOwnedWindowOnceAndIgnoresEverythingElse)
{
    MakePane(300, 100, 1, 3);
    CVideoDlg* window = DockedWindow(ToScreen(CRect(0, 0, 100, 100)));
    CVideoDlg* other = DockedWindow(ToScreen(CRect(110, 0, 200, 100)));
    const HWND handle = Handle(window);

    // A null window is answered with 1 and changes nothing.
    EXPECT_EQ(pane->SendMessage(UM_WALL_CLOSE_WINDOW, 0, 0), 1);
    // Both posts are queued before either is handled. The first frees the window, so the second
    // carries a stale pointer, which may be compared with the pane's list but not dereferenced.
    pane->PostMessage(UM_WALL_CLOSE_WINDOW, reinterpret_cast<WPARAM>(window), 0);
    pane->PostMessage(UM_WALL_CLOSE_WINDOW, reinterpret_cast<WPARAM>(window), 0);
    PumpUntilIdle();
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(pane->Windows, std::vector<CVideoDlg*>{other});
    EXPECT_EQ(host->closedMessages, 1) << "the second post named a window already gone";

    // Queued, then everything closed before it is handled.
    pane->PostMessage(UM_WALL_CLOSE_WINDOW, reinterpret_cast<WPARAM>(other), 0);
    // Closing all works at once and sends the host no closed message, so the count stays at 1 even
    // after the queued close for the same window is handled.
    EXPECT_EQ(pane->SendMessage(UM_WALL_CLOSE_ALL, 0, 0), 0);
    EXPECT_TRUE(pane->Windows.empty());
    PumpUntilIdle();
    EXPECT_EQ(host->closedMessages, 1);

    // A pointer the pane never owned is answered like no window.
    CVideoDlg* stranger = PopupWindow();
    EXPECT_EQ(pane->SendMessage(UM_WALL_CLOSE_WINDOW, reinterpret_cast<WPARAM>(stranger), 0), 1);
    EXPECT_TRUE(IsWindow(Handle(stranger)));
    // The pane did not take this window over, so the test still owns it and must free it.
    delete stranger;
}

TEST_F(CanvasTest, APaneGoingAwayFreesItsWindowsAndThoseAwaitingTheirCloseMessage)
{
    MakePane(300, 100, 1, 3);
    // Only the handle is kept, since the window object is gone by the end of the test.
    const HWND firstHandle = Handle(DockedWindow(ToScreen(CRect(0, 0, 100, 100))));
    DockedWindow(ToScreen(CRect(110, 0, 200, 100)));
    // A duplicate of the first cell: the first window waits for its message.
    const CRect first = ToScreen(CRect(0, 0, 100, 100));
    // The new window takes the first one's place in the list, so the size stays 2 while three
    // windows exist. The replaced one is no longer listed, yet the pane must still free it.
    EXPECT_EQ(pane->DropWindow(PopupWindow(), first.left, first.top, first.right, first.bottom, 0, 0), 1);
    EXPECT_EQ(pane->Windows.size(), 2u);
    EXPECT_TRUE(IsWindow(firstHandle));
    // The pane ends before any pumping, so its destruction, not the close message, has to free the
    // waiting window.
    pane.reset();
    EXPECT_FALSE(IsWindow(firstHandle));
    PumpUntilIdle();
    EXPECT_EQ(host->closedMessages, 0) << "the queued message died with the pane";
}

TEST_F(CanvasTest, ADroppedWindowsPressPointIsReadUnsignedAcrossAndSignedDown)
{
    MakePane(300, 100, 1, 3);
    // The low word is x and the high word is y. The same bits 0xFFFF read as 65535 across but -1
    // down, and 0x8000 as 32768 across but -32768 down.
    const std::pair<LPARAM, POINT> cases[] = {
        {MAKELPARAM(150, 60), POINT{150, 60}},
        {MAKELPARAM(0xFFFF, 0xFFFF), POINT{65535, -1}},
        {MAKELPARAM(0x8000, 0x7FFF), POINT{32768, 32767}},
        {MAKELPARAM(0, 0x8000), POINT{0, -32768}},
    };
    CVideoDlg* window = DockedWindow(ToScreen(CRect(0, 0, 100, 100)));
    // Empties the record so that points noted while docking cannot satisfy the first check.
    pane->dropPoints.clear();
    for (const auto& [packed, expected] : cases) {
        SCOPED_TRACE(packed);
        // A value that must be overwritten; otherwise an empty name could simply be left from the
        // start.
        pane->DroppedTxName = "before";
        EXPECT_EQ(pane->SendMessage(UM_WALL_WINDOW_DROPPED, reinterpret_cast<WPARAM>(window), packed), 0);
        ASSERT_FALSE(pane->dropPoints.empty());
        EXPECT_EQ(pane->dropPoints.back().x, expected.x);
        EXPECT_EQ(pane->dropPoints.back().y, expected.y);
        EXPECT_EQ(pane->DroppedTxName, "") << "a window without a tile names no encoder";
    }
}

TEST_F(CanvasTest, AReleaseOnTheCanvasForgetsTheDroppedEncoderAndChoosesTheCell)
{
    MakePane(300, 100, 1, 3);
    pane->DroppedTxName = "Enc1";
    pane->DroppedTxDisplayName = "Camera 1";
    // The backend takes screen points. Cells are 300 / 3 = 100 wide with a one-pixel gap, so
    // client x = 150 falls into the second cell, 101 to 201.
    Headless().MouseDown(ToScreen(POINT{150, 40}));
    Headless().MouseUp(ToScreen(POINT{150, 40}));
    PumpUntilIdle();
    EXPECT_EQ(pane->DroppedTxDisplayName, "NO TX");
    EXPECT_EQ(pane->DroppedTxName, "NO TX");
    EXPECT_TRUE(pane->GetScreenRectByName("Enc1").IsRectEmpty()) << "no cell is found for the forgotten encoder";
    ASSERT_EQ(pane->chosenCells.size(), 1u);
    EXPECT_EQ(pane->chosenCells[0], CRect(101, 0, 201, 100));
    EXPECT_EQ(pane->Highlight, CRect(101, 0, 201, 100));
}

TEST_F(CanvasTest, EnterAndEscapeNeverEndAPaneOrAWindow)
{
    MakePane(300, 100, 1, 3);
    CVideoDlg* window = DockedWindow(ToScreen(CRect(0, 0, 100, 100)));
    for (const UINT key : {VK_RETURN, VK_ESCAPE}) {
        // Calls the filter directly: TRUE means the key is consumed and does not reach the
        // dialog's default handling, where Enter and Escape would end it.
        MSG message{pane->m_hWnd, WM_KEYDOWN, key, 1, 0, POINT{0, 0}};
        EXPECT_TRUE(pane->PreTranslateMessage(&message));
        message.hwnd = Handle(window);
        EXPECT_TRUE(window->PreTranslateMessage(&message));
    }
    // The same keys again as real input, through focus and the message queue, to cover the whole
    // path.
    SetFocus(Handle(window));
    Headless().KeyDown(VK_ESCAPE);
    Headless().KeyDown(VK_RETURN);
    PumpUntilIdle();
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_TRUE(window->IsWindowVisible());
    // An ordinary key must give FALSE, so that it is dispatched as usual.
    MSG other{pane->m_hWnd, WM_KEYDOWN, 'A', 1, 0, POINT{0, 0}};
    EXPECT_FALSE(pane->PreTranslateMessage(&other));
}
