// The canvas's geometry on the test pane: cells, choosing a cell, docking a drop,
// finishing a move, keeping windows inside their bounds, sizing, zooming and
// replacing a window registered on top of another.
#include "CanvasTestSupport.h"

#include <climits>
#include <limits>

namespace {

// Writes a rectangle as "left,top,right,bottom", so a failed comparison prints readable numbers
// and expectations can be plain strings.
std::string Text(const CRect& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}

} // namespace

// Integer division gives the cell size and each next cell starts one pixel after the last: 100 / 3
// = 33, so the lefts are 0, 34 and 68. The last right edge is 101, one past the pane's width.
TEST_F(CanvasTest, CellsAreOnePixelApartAndAGridWithoutRowsHasNone)
{
    struct Case {
        int width, height, rows, columns;
        std::vector<std::string> cells;
    };
    const Case cases[] = {
        {100, 50, 1, 3, {"0,0,33,50", "34,0,67,50", "68,0,101,50"}},
        {100, 61, 2, 2, {"0,0,50,30", "51,0,101,30", "0,31,50,61", "51,31,101,61"}},
        {100, 50, 0, 3, {}},
        {100, 50, 2, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
        MakePane(c.width, c.height, c.rows, c.columns);
        std::vector<std::string> cells;
        for (const CRect& cell : pane->GetScreenCells())
            cells.push_back(Text(cell));
        EXPECT_EQ(cells, c.cells);
    }
    MakePane(100, 50, 1, 3);
    // PtInRect leaves out the right and bottom edges. The first cell therefore ends at x = 32 and
    // the second starts at 34, which leaves 33 in neither.
    for (const int x : {33, 67}) {
        for (const CRect& cell : pane->GetScreenCells())
            EXPECT_FALSE(cell.PtInRect(POINT{x, 10})) << x << " lies in a gap";
    }
}

TEST_F(CanvasTest, ChoosingACellHighlightsItAndAPointOutsideEveryCellReportsThePreviousOne)
{
    MakePane(100, 50, 1, 3);
    // DropAtPoint takes screen coordinates, hence the conversion. Client x = 40 lies in the second
    // cell, 34 to 67.
    pane->DropAtPoint(ToScreen(POINT{40, 10}).x, ToScreen(POINT{40, 10}).y);
    // Neither the gap at 33 nor the point at 500 hits a cell. Both calls still report a choice,
    // the second cell again, so three entries are recorded and the highlight stays.
    pane->DropAtPoint(ToScreen(POINT{33, 10}).x, ToScreen(POINT{33, 10}).y);
    pane->DropAtPoint(ToScreen(POINT{500, 10}).x, ToScreen(POINT{500, 10}).y);
    ASSERT_EQ(pane->chosenCells.size(), 3u);
    for (const CRect& chosen : pane->chosenCells)
        EXPECT_EQ(Text(chosen), "34,0,67,50");
    EXPECT_EQ(Text(pane->Highlight), "34,0,67,50");

    // The new pane starts with empty records, so the three choices above cannot leak into this
    // check.
    MakePane(100, 50, 0, 3);
    pane->DropAtPoint(ToScreen(POINT{10, 10}).x, ToScreen(POINT{10, 10}).y);
    EXPECT_TRUE(pane->chosenCells.empty()) << "no cells: nothing is chosen";
}

TEST_F(CanvasTest, ADropDocksTheWindowInTheCellUnderItsCentreAndAGapClosesIt)
{
    MakePane(100, 50, 1, 3);
    CVideoDlg* window = PopupWindow();
    // Set to 1 beforehand so that the 0 expected below shows docking itself turns resizing off.
    window->Resizable = 1;
    // The centre decides, not the left edge: 30 lies in the first cell, but (30 + 60) / 2 = 45
    // lies in the second. The window then takes the whole cell.
    ASSERT_EQ(pane->DropWindow(window, ToScreen(CRect(30, 5, 60, 25)).left, ToScreen(CRect(30, 5, 60, 25)).top,
                               ToScreen(CRect(30, 5, 60, 25)).right, ToScreen(CRect(30, 5, 60, 25)).bottom, 0, 0),
              1);
    EXPECT_EQ(window->Resizable, 0);
    EXPECT_TRUE(window->GetStyle() & WS_CHILD);
    EXPECT_FALSE(window->GetStyle() & WS_POPUP);
    EXPECT_EQ(::GetParent(Handle(window)), pane->m_hWnd);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(pane->Windows, std::vector<CVideoDlg*>{window});
    EXPECT_EQ(Text(pane->ClientRectOf(window)), "34,0,67,50");
    EXPECT_EQ(Text(pane->chosenCells.back()), "34,0,67,50");

    // Centre at x = 33, the gap between the first two cells.
    CVideoDlg* lost = PopupWindow();
    // The handle is kept because the failed drop destroys the window, after which its object must
    // not be used to ask for it.
    const HWND lostHandle = Handle(lost);
    const CRect gap = ToScreen(CRect(23, 5, 43, 25));
    EXPECT_EQ(pane->DropWindow(lost, gap.left, gap.top, gap.right, gap.bottom, 0, 0), 0);
    EXPECT_FALSE(IsWindow(lostHandle));
    EXPECT_EQ(pane->Windows, std::vector<CVideoDlg*>{window});
    EXPECT_EQ(pane->DropWindow(nullptr, 0, 0, 10, 10, 0, 0), 0);
}

TEST_F(CanvasTest, AMovedWindowSnapsToTheCellHoldingPressAndCentreOrIsClearedAndClosed)
{
    MakePane(100, 50, 1, 3);
    pane->ScreenNames = {"Rx1"};
    // The centre, x = 16, puts the window into the first cell, and the pane registers it there.
    CVideoDlg* window = DockedWindow(ToScreen(CRect(0, 0, 33, 50)));
    const HWND handle = Handle(window);

    // The window now spans 40 to 70, so its centre, x = 55, is in the second cell. Only the press
    // point differs between the calls that follow.
    window->MoveWindow(40, 4, 30, 40, TRUE);
    // INT_MAX as x marks a missing press point, and the window stays where it was moved, without
    // snapping or closing.
    pane->CommitWindowMove(window, INT_MAX, 10);
    EXPECT_EQ(Text(pane->ClientRectOf(window)), "40,4,70,44") << "no press point: nothing happens";
    pane->CommitWindowMove(window, ToScreen(POINT{50, 10}).x, ToScreen(POINT{50, 10}).y);
    EXPECT_EQ(Text(pane->ClientRectOf(window)), "34,0,67,50");
    EXPECT_TRUE(pane->clearedFor.empty());

    // Pressed in the first cell, dropped with its centre in the second: off the wall.
    window->MoveWindow(40, 4, 30, 40, TRUE);
    pane->CommitWindowMove(window, ToScreen(POINT{10, 10}).x, ToScreen(POINT{10, 10}).y);
    EXPECT_EQ(pane->clearedFor, std::vector<CVideoDlg*>{window});
    // The close is only posted, so the window outlives the call and goes when messages are pumped.
    // A caller may still touch it until then, but not after.
    EXPECT_TRUE(IsWindow(handle)) << "closed by the posted message";
    PumpUntilIdle();
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_TRUE(pane->Windows.empty());
    EXPECT_EQ(host->closedMessages, 1);
}

TEST_F(CanvasTest, FittingShiftsARectangleIntoTheBoundsKeepingItsSize)
{
    MakePane(400, 300, 1, 1);
    // Without bounds the call returns 0, which tells the caller that nothing could be fitted.
    CRect none(0, 0, 10, 10);
    EXPECT_EQ(pane->FitRectToBounds(none), 0);
    // The bounds are 100 x 60. For the second case the right edge overshoots by 150 - 110 = 40 and
    // the bottom by 90 - 70 = 20, so the rectangle moves by (-40, -20).
    pane->bounds = CRect(10, 10, 110, 70);
    const std::pair<CRect, std::string> cases[] = {
        {CRect(0, 0, 50, 30), "10,10,60,40"},
        {CRect(100, 60, 150, 90), "60,40,110,70"},
        {CRect(20, 20, 60, 50), "20,20,60,50"},
        // Larger than the bounds: flush with the right and bottom edges.
        {CRect(0, 0, 200, 100), "-90,-30,110,70"},
    };
    for (const auto& [rect, expected] : cases) {
        SCOPED_TRACE(Text(rect));
        CRect fitted = rect;
        EXPECT_EQ(pane->FitRectToBounds(fitted), 1);
        EXPECT_EQ(Text(fitted), expected);
    }
}

TEST_F(CanvasTest, SizingKeepsTheAspectRatioAndTheCentreOnEveryEdge)
{
    MakePane(800, 600, 1, 1);
    pane->bounds = CRect(0, 0, 800, 600);
    struct Case {
        UINT edge;
        CRect proposed;
        std::string expected;
    };
    // The window is 160 x 90 at (100, 100); a ratio of 16:9.
    const Case cases[] = {
        {WMSZ_LEFT, CRect(80, 100, 260, 190), "80,95,260,195"},
        {WMSZ_RIGHT, CRect(100, 100, 280, 190), "100,95,280,195"},
        {WMSZ_TOP, CRect(100, 80, 260, 190), "83,80,277,190"},
        {WMSZ_BOTTOM, CRect(100, 100, 260, 210), "83,100,277,210"},
        {WMSZ_TOPLEFT, CRect(60, 90, 260, 190), "60,84,260,196"},
        {WMSZ_TOPRIGHT, CRect(100, 60, 260, 190), "65,60,295,190"},
        {WMSZ_BOTTOMLEFT, CRect(60, 100, 260, 200), "60,94,260,206"},
        {WMSZ_BOTTOMRIGHT, CRect(100, 100, 300, 190), "100,89,300,201"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        CVideoDlg* window = DockedWindow(ToScreen(CRect(0, 0, 800, 600)), 1);
        // Docking filled the 800 x 600 cell; this move gives the 160 x 90 start that the expected
        // numbers rest on.
        window->MoveWindow(100, 100, 160, 90, TRUE);
        RECT proposed = ToScreen(c.proposed);
        CRect result;
        EXPECT_EQ(pane->OnWindowSizing(window, c.edge, &proposed, result), 1);
        EXPECT_EQ(Text(result), c.expected);
        EXPECT_EQ(Text(pane->ClientRectOf(window)), c.expected);
        EXPECT_EQ(Text(proposed), Text(ToScreen(result))) << "the sizing frame follows";
        // Each case docks a fresh window, so the previous one is removed first and cannot count as
        // a duplicate.
        pane->CloseAllWindows();
    }

    // Taller than the bounds: the bounds, and their aspect ratio.
    pane->bounds = CRect(0, 0, 400, 100);
    CVideoDlg* window = DockedWindow(ToScreen(CRect(0, 0, 800, 600)), 1);
    window->MoveWindow(10, 10, 160, 90, TRUE);
    // The proposed height of 150 exceeds the 100 available. The result is the full bounds rather
    // than a 16:9 rectangle inside them, and the stored ratio becomes 400 / 100 = 4.
    RECT tall = ToScreen(CRect(10, 0, 170, 150));
    CRect result;
    EXPECT_EQ(pane->OnWindowSizing(window, WMSZ_BOTTOM, &tall, result), 1);
    EXPECT_EQ(Text(result), "0,0,400,100");
    EXPECT_FLOAT_EQ(window->AspectRatio, 4.0f);

    // No bounds: cleared and closed.
    pane->bounds.reset();
    const HWND handle = Handle(window);
    EXPECT_EQ(pane->OnWindowSizing(window, WMSZ_BOTTOM, &tall, result), 0);
    PumpUntilIdle();
    EXPECT_FALSE(IsWindow(handle));
    // One entry in total: the CloseAllWindows calls in the loop add none, only the sizing without
    // bounds does.
    EXPECT_EQ(pane->clearedFor.size(), 1u);
}

TEST_F(CanvasTest, ZoomingScalesAboutTheCentreWithinTheBounds)
{
    MakePane(800, 600, 1, 1);
    pane->bounds = CRect(0, 0, 800, 600);
    CVideoDlg* window = DockedWindow(ToScreen(CRect(0, 0, 800, 600)), 1);
    window->MoveWindow(100, 100, 160, 90, TRUE);
    CRect result;
    // The window's own centre: 100 + 160 / 2 = 180 and 100 + 90 / 2 = 145. At 1.5 the size is 240
    // x 135, so x runs from 180 - 120 to 180 + 120 and y from 77.5 to 212.5, both cut to whole
    // pixels.
    const CPoint centre = ToScreen(POINT{180, 145});
    EXPECT_EQ(pane->OnWindowZoom(1.5, window, centre, result), 1);
    EXPECT_EQ(Text(result), "60,77,300,212");
    EXPECT_EQ(Text(pane->ClientRectOf(window)), "60,77,300,212");

    // Beyond the bounds: the bounds and their aspect ratio.
    pane->bounds = CRect(0, 0, 400, 300);
    // Three times 240 x 135 is 720 x 405, too large in both directions.
    EXPECT_EQ(pane->OnWindowZoom(3.0, window, centre, result), 1);
    EXPECT_EQ(Text(result), "0,0,400,300");
    EXPECT_FLOAT_EQ(window->AspectRatio, 400.0f / 300.0f);
    // A factor that is no number never becomes a size.
    EXPECT_EQ(pane->OnWindowZoom(std::numeric_limits<double>::infinity(), window, centre, result), 1);
    EXPECT_EQ(Text(result), "0,0,400,300");

    pane->bounds.reset();
    const HWND handle = Handle(window);
    EXPECT_EQ(pane->OnWindowZoom(1.1, window, centre, result), 0);
    EXPECT_EQ(pane->OnWindowZoom(1.1, nullptr, centre, result), 0);
    PumpUntilIdle();
    EXPECT_FALSE(IsWindow(handle));
}

TEST_F(CanvasTest, AWindowRegisteredWithinTwoPixelsReplacesTheOtherAndThreePixelsKeepBoth)
{
    MakePane(400, 300, 1, 1);
    CVideoDlg* first = DockedWindow(ToScreen(CRect(0, 0, 400, 300)));
    first->MoveWindow(10, 10, 100, 60, TRUE);
    const HWND firstHandle = Handle(first);

    CVideoDlg* near = PopupWindow();
    // Each edge differs from the first window's 10,10,110,70 by exactly two pixels, the largest
    // difference that still counts as the same place. The rectangle is in the pane's client
    // coordinates.
    EXPECT_EQ(pane->RegisterWindow(CRect(12, 8, 108, 72), near, 0), 1);
    EXPECT_EQ(pane->Windows, std::vector<CVideoDlg*>{near});
    EXPECT_TRUE(IsWindow(firstHandle)) << "destroyed when its message comes";
    PumpUntilIdle();
    EXPECT_FALSE(IsWindow(firstHandle));
    EXPECT_EQ(host->closedMessages, 1);

    // Registering alone leaves the window a pop-up. It must become a child of the pane before the
    // move, or (10, 10) would be a screen position.
    near->ModifyStyle(WS_POPUP, WS_CHILD);
    near->SetParent(pane.get());
    near->MoveWindow(10, 10, 100, 60, TRUE);
    CVideoDlg* apart = PopupWindow();
    // Only the left edge is three pixels off, and that one edge is enough to keep both. The
    // comparison uses where the window is now: against the 12,8,108,72 it was registered with, all
    // edges would be within two pixels.
    EXPECT_EQ(pane->RegisterWindow(CRect(13, 10, 110, 70), apart, 0), 1);
    EXPECT_EQ(pane->Windows, (std::vector<CVideoDlg*>{near, apart}));
    EXPECT_EQ(pane->RegisterWindow(CRect(), apart, 1), 0);
    EXPECT_EQ(pane->RegisterWindow(CRect(0, 0, 5, 5), nullptr, 0), 0);
}
