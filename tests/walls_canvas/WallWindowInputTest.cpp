// Scripted input through the headless backend on windows docked on the test pane:
// press, drag and release; the sizing borders and their cursors; a border drag; a
// pinch; a double click. And the canvas's painting, saved for the docs.
#include "CanvasTestSupport.h"
#include "tests/platform_support/TraceCapture.h"

#include <algorithm>
#include <climits>

namespace {

// The tests give points in the pane's client coordinates and the helpers turn them into screen
// points for the backend. The pane keeps lists of the calls it receives, and the tests judge a
// window by those lists and by where it ends up.
class WallWindowTest : public CanvasTest {
protected:
    // A 400 x 300 pane of 2 x 2 cells with a window docked in the first cell.
    CVideoDlg* DockedInFirstCell()
    {
        MakePane(400, 300, 2, 2);
        CVideoDlg* window = DockedWindow(ToScreen(CRect(0, 0, 200, 150)));
        // Docking can leave entries of its own in these lists; emptied, they hold just what the
        // test's gesture adds.
        pane->dropPoints.clear();
        pane->chosenCells.clear();
        return window;
    }
    // A free 160 x 90 window at (50, 50) on a one-cell pane whose bounds are its client area.
    CVideoDlg* FreeWindow(int kind = 0)
    {
        MakePane(400, 300, 1, 1);
        pane->bounds = CRect(0, 0, 400, 300);
        CVideoDlg* window = DockedWindow(ToScreen(CRect(0, 0, 400, 300)), 1, kind);
        // Docking fills the single cell, so the window is placed by hand afterwards. It then
        // covers (50, 50, 210, 140) of the pane, with free space on every side for sizing and
        // zooming.
        window->MoveWindow(50, 50, 160, 90, TRUE);
        PumpUntilIdle();
        return window;
    }
    void Press(POINT client) { Headless().MouseDown(ToScreen(client)); }
    void Move(POINT client) { Headless().MouseMove(ToScreen(client)); }
    void Release(POINT client) { Headless().MouseUp(ToScreen(client)); }
    // Presses far apart in time, so no two make a double click.
    void NextGesture()
    {
        PumpUntilIdle();
        Headless().AdvanceTime(2000);
    }
};

// Counts exact matches only, so a blended edge pixel is left out. Colours are 0xRRGGBB here, with
// red in the high byte, unlike a COLORREF.
long CountPixels(HWND window, int width, int height, long colour)
{
    long count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            count += HeadlessBackend::Current()->PixelAt(window, x, y) == colour ? 1 : 0;
    return count;
}

} // namespace

// The boundary between click and drag lies between 2 and 3 pixels. Each case builds a new pane, so
// the lists start afresh.
TEST_F(WallWindowTest, APressDragAndReleaseReachThePaneAsDropAndOneMove)
{
    struct Case {
        const char* name;
        std::vector<POINT> moves;
        bool drags;
    };
    const Case cases[] = {
        {"no move", {}, false},
        {"2 px", {POINT{52, 50}}, false},
        {"3 px", {POINT{53, 50}, POINT{63, 60}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVideoDlg* window = DockedInFirstCell();
        Press(POINT{50, 50});
        PumpUntilIdle();
        CRect followed;
        for (const POINT& move : c.moves) {
            Move(move);
            PumpUntilIdle();
        }
        // Read before the release, since a dragged window snaps back to its cell afterwards. The
        // pointer went from (50, 50) to (63, 60), so the window stands 13 right and 10 down: the
        // distance counts from the press, not from the step that began the drag.
        followed = pane->ClientRectOf(window);
        EXPECT_EQ(GetCapture() == Handle(window), c.drags);
        EXPECT_EQ(window->Dragging, c.drags ? 1 : 0);
        // Releases where the pointer already is, so the release itself adds no distance.
        Release(c.moves.empty() ? POINT{50, 50} : c.moves.back());
        PumpUntilIdle();

        const POINT press = ToScreen(POINT{50, 50});
        // The pane gets one drop with or without a drag, and its point is the press in screen
        // coordinates, even when the release was elsewhere.
        ASSERT_EQ(pane->dropPoints.size(), 1u);
        EXPECT_EQ(pane->dropPoints[0].x, press.x);
        EXPECT_EQ(pane->dropPoints[0].y, press.y);
        if (c.drags) {
            EXPECT_EQ(followed, CRect(13, 10, 213, 160)) << "the window followed the pointer";
            ASSERT_EQ(pane->commitMoves.size(), 1u);
            EXPECT_EQ(pane->commitMoves[0].x, press.x);
            EXPECT_EQ(pane->commitMoves[0].y, press.y);
            EXPECT_EQ(pane->ClientRectOf(window), CRect(0, 0, 200, 150)) << "snapped back to its cell";
        } else {
            EXPECT_TRUE(pane->commitMoves.empty());
            EXPECT_EQ(followed, CRect(0, 0, 200, 150));
        }
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(window->Dragging, 0);
        // INT_MAX in both coordinates means that no press is held. A plain click leaves PressPoint
        // at the press, while PressClientPoint is reset in every case.
        EXPECT_EQ(window->PressPoint, c.drags ? CPoint(INT_MAX, INT_MAX) : CPoint(press)) << "reset by the move only";
        EXPECT_EQ(window->PressClientPoint, CPoint(INT_MAX, INT_MAX));
        // The next case presses the same point, which must not become a double click.
        NextGesture();
    }
}

// The border includes its third pixel: the window spans 50 to 210 across, and the points at 53 and
// 207, exactly 3 away from those edges, still answer with a corner code.
TEST_F(WallWindowTest, AFreeWindowAnswersItsThreePixelBordersWithSizingCodesAndCursors)
{
    struct Case {
        POINT client;
        LRESULT code;
        HCURSOR cursor;
    };
    // The window lies at (50, 50, 210, 140) of the pane.
    const Case cases[] = {
        {POINT{51, 51}, HTTOPLEFT, IDC_SIZENWSE},     {POINT{208, 52}, HTTOPRIGHT, IDC_SIZENESW},
        {POINT{53, 138}, HTBOTTOMLEFT, IDC_SIZENESW}, {POINT{207, 137}, HTBOTTOMRIGHT, IDC_SIZENWSE},
        {POINT{52, 90}, HTLEFT, IDC_SIZEWE},          {POINT{209, 90}, HTRIGHT, IDC_SIZEWE},
        {POINT{130, 53}, HTTOP, IDC_SIZENS},          {POINT{130, 139}, HTBOTTOM, IDC_SIZENS},
        {POINT{130, 90}, HTCLIENT, IDC_ARROW},
    };
    CVideoDlg* window = FreeWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const POINT screen = ToScreen(c.client);
        // Asks for the code directly, then moves the real pointer to the same point, because the
        // cursor changes only when that input has been handled.
        EXPECT_EQ(window->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)), c.code);
        Headless().MouseMove(screen);
        PumpUntilIdle();
        EXPECT_EQ(GetCursor(), c.cursor);
    }
    // The same points again: with sizing off, the former borders answer as plain client area and
    // keep the arrow.
    window->Resizable = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const POINT screen = ToScreen(c.client);
        EXPECT_EQ(window->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)), HTCLIENT);
        Headless().MouseMove(screen);
        PumpUntilIdle();
        EXPECT_EQ(GetCursor(), IDC_ARROW);
    }
}

TEST_F(WallWindowTest, ABorderDragSizesAtEveryStepAndCommitsOnceAfterTheRelease)
{
    CVideoDlg* window = FreeWindow();
    // 209 is one pixel inside the right edge at 210, so the press lands on the sizing border and
    // not in the client area.
    Move(POINT{209, 90});
    Press(POINT{209, 90});
    PumpUntilIdle();
    for (int step = 1; step <= 5; ++step) {
        // Five steps of 4 pixels take the pointer from 209 to 229. The pane hears of each as a
        // sizing step, but gets no commit while the button is down.
        Move(POINT{209 + 4 * step, 90});
        PumpUntilIdle();
        EXPECT_TRUE(pane->commitResizes.empty());
    }
    EXPECT_GE(pane->sizingEdges.size(), 5u);
    for (const UINT edge : pane->sizingEdges)
        EXPECT_EQ(edge, WMSZ_RIGHT);
    Release(POINT{229, 90});
    PumpUntilIdle();
    ASSERT_EQ(pane->commitResizes.size(), 1u);
    EXPECT_EQ(pane->commitResizes[0], window->ResultRect);
    EXPECT_FALSE(window->ResultRect.IsRectEmpty());
    EXPECT_EQ(pane->ClientRectOf(window), window->ResultRect);
    // The right edge moved 20 pixels; the height follows the ratio (101, halved about the centre).
    EXPECT_EQ(window->ResultRect, CRect(50, 45, 230, 145));
    EXPECT_EQ(window->NcButtonDown, 0);
}

TEST_F(WallWindowTest, APinchZoomsAtEveryChangeOfTwoAndCommitsOnceAtItsEnd)
{
    struct Case {
        const char* name;
        int resizable;
        int kind;
        bool zooms;
    };
    const Case cases[] = {{"free", 1, 0, true}, {"fixed", 0, 0, false}, {"wscene2", 1, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVideoDlg* window = FreeWindow(c.kind);
        window->Resizable = c.resizable;
        const POINT at = ToScreen(POINT{130, 95});
        Headless().Gesture(GID_ZOOM, GF_BEGIN, at, 100);
        // A change of 1 is passed over and a change of 2 is taken and becomes the new base. From
        // 100, the distance 101 does nothing, 102 gives 102/100, 103 does nothing and 104 gives
        // 104/102.
        for (ULONGLONG distance = 101; distance <= 104; ++distance)
            Headless().Gesture(GID_ZOOM, 0, at, distance);
        // The end carries distance 0, which must not turn into a third factor.
        Headless().Gesture(GID_END, GF_END, at, 0);
        PumpUntilIdle();
        if (c.zooms) {
            ASSERT_EQ(pane->zoomFactors.size(), 2u);
            EXPECT_DOUBLE_EQ(pane->zoomFactors[0], 102.0 / 100.0);
            EXPECT_DOUBLE_EQ(pane->zoomFactors[1], 104.0 / 102.0);
            ASSERT_EQ(pane->commitResizes.size(), 1u);
            EXPECT_EQ(pane->commitResizes[0], window->ResultRect);
            // The whole pinch raises the window once, not once per zoom step.
            EXPECT_EQ(pane->raises, 1);
        } else {
            EXPECT_TRUE(pane->zoomFactors.empty());
            EXPECT_TRUE(pane->commitResizes.empty());
            EXPECT_EQ(pane->ClientRectOf(window), CRect(50, 50, 210, 140));
        }
    }
}

TEST_F(WallWindowTest, ADoubleClickReachesThePaneWithItsClientPoint)
{
    DockedInFirstCell();
    // The clock stands still between the two clicks, so the second press counts as a double click.
    // The window starts at the pane's corner, so its client point is also (30, 40), packed with x
    // in the low word and y in the high word.
    for (int click = 0; click < 2; ++click) {
        Press(POINT{30, 40});
        Release(POINT{30, 40});
    }
    PumpUntilIdle();
    EXPECT_EQ(pane->doubleClicks, std::vector<LPARAM>{30 + 40 * 65536});
}

TEST_F(WallWindowTest, TheCanvasPaintsWithItsPenAndTextColour)
{
    MakePane(640, 360, 4, 4);
    DockedWindow(ToScreen(CRect(0, 0, 160, 90)));
    // Cells are 160 x 90, so this rectangle lies over the second cell of the second row, diagonal
    // to the first window.
    DockedWindow(ToScreen(CRect(161, 91, 321, 181)));
    pane->Invalidate();
    PumpUntilIdle();
    ASSERT_TRUE(Headless().SaveWindowPng(pane->m_hWnd, CORVANE_SCREENSHOT_DIR "/wall-canvas.png"));
    EXPECT_GT(CountPixels(pane->m_hWnd, 640, 360, 0x1457A2), 100);
    // The light face never covers a whole pixel: its brightest grey is the text colour's.
    long brightestGrey = 0;
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 640; ++x) {
            // Only pixels with three equal channels count as grey. The pen colour 0x1457A2 is
            // passed over because its red 0x14 differs from its green 0x57.
            const long pixel = Headless().PixelAt(pane->m_hWnd, x, y);
            const long r = (pixel >> 16) & 0xFF;
            if (r == ((pixel >> 8) & 0xFF) && r == (pixel & 0xFF))
                brightestGrey = std::max(brightestGrey, r);
        }
    // The upper bound catches text that is too bright; the lower one catches missing text, since a
    // canvas without grey pixels would leave the value at 0.
    EXPECT_LE(brightestGrey, 150);
    EXPECT_GE(brightestGrey, 110);
    EXPECT_EQ(Headless().PixelAt(pane->m_hWnd, 80, 20), 0x000000) << "black ground";
}

TEST_F(WallWindowTest, TheEndOfAPinchAndAWindowsEndWriteTheirDebuggerTexts)
{
    CVideoDlg* window = FreeWindow();
    const POINT at = ToScreen(POINT{130, 95});
    Headless().Gesture(GID_ZOOM, GF_BEGIN, at, 100);
    // Handles the start of the pinch before the capture begins, so that the comparison below
    // covers only its end and the closing of the window.
    PumpUntilIdle();
    StartTraceCapture();
    Headless().Gesture(GID_END, GF_END, at, 0);
    PumpUntilIdle();
    // Nothing is pumped after this call, so the destructor's text shows that the window is deleted
    // before CloseWindow returns; the pointer is dead from here on.
    pane->CloseWindow(window);
    EXPECT_EQ(TakeTraces(), "!!!DecodeGesture:GID_END\n!!!CVideoDlg::~CVideoDlg()\n");
}
