// The pane's grid on the wall test zone: cells, keys, merged areas, composite
// screens and stored windows in pane pixels and wall units, wscene2 overlaps, fit
// rectangles, the highlight and a cell size that follows the pane and the grid.
#include "VideoWallSupport.h"

#include "lumora/dataop/JsonReaders.h"

#include <algorithm>

namespace {

// Looks for an exact match of all four edges at any index, for lists where the position of an
// entry is not what is being tested.
bool Holds(const std::vector<CRect>& rects, const CRect& rect)
{
    return std::find(rects.begin(), rects.end(), rect) != rects.end();
}

} // namespace

// Each block makes its own pane. Two forms of rectangle recur: the plain one on the cell edges,
// and the one inset by a pixel on each side that is drawn and hit. For cell (1, 0) of 200 x 150
// pixels they are (0, 150, 200, 300) and (1, 151, 199, 299).
TEST_F(VideoWallTest, GeometryOfCellsAreasScreensAndWindows)
{
    {
        SCOPED_TRACE("2 x 2 scene in 400 x 300");
        MakePane(e_DevKind_Scene, "Lobby-Plain");
        // The call also sets CellWidth and CellHeight, which is why they are read after it.
        const std::vector<CRect> cells = pane->GetScreenCells();
        EXPECT_EQ(pane->CellWidth, 200);
        EXPECT_EQ(pane->CellHeight, 150);
        ASSERT_EQ(cells.size(), 4u);
        EXPECT_EQ(cells.front(), CRect(201, 151, 399, 299)) << "the last cell first";
        EXPECT_EQ(cells[1], CRect(1, 151, 199, 299));
        // Keys are row first, then column, and the drop rectangle is the plain cell without the
        // inset.
        EXPECT_EQ(pane->GetDropRect(MakeCellKey(1, 0)), CRect(0, 150, 200, 300));
        EXPECT_EQ(MakeCellKey(1, 0), "1_0");
        // A key that does not parse gives an empty rectangle instead of some cell.
        EXPECT_EQ(pane->GetDropRect("nonsense"), CRect());
        // Row by row from the top left, the reverse of the order GetScreenCells uses.
        EXPECT_EQ(pane->GetScreenRects(),
                  (std::vector<CRect>{{1, 1, 199, 149}, {201, 1, 399, 149}, {1, 151, 199, 299}, {201, 151, 399, 299}}));
    }
    {
        SCOPED_TRACE("a merged area wins over its cell");
        MakePane(e_DevKind_Scene, "Lobby-Grid");
        // The area comes ahead of the cells it covers, so a search from the front meets it first.
        EXPECT_EQ(pane->GetScreenCells().front(), CRect(1, 1, 399, 149));
        // A point in the right-hand cell must light the whole area and collect the receivers of
        // both cells.
        const POINT inCell01 = ToScreen(POINT{300, 70});
        pane->DropAtPoint(inCell01.x, inCell01.y);
        EXPECT_EQ(pane->Highlight, CRect(1, 1, 399, 149));
        EXPECT_EQ(pane->ScreenNames, (std::vector<std::string>{"R1", "R2"}));
        EXPECT_EQ(pane->LayoutNames, (std::vector<std::string>{"Lobby 1", "Lobby 2"}));
    }
    {
        SCOPED_TRACE("1920 units in 192 pixels and back");
        // At 384 pixels a cell is 192 wide, so one pixel is exactly 10 units across and the way
        // there and back loses nothing.
        MakePane(e_DevKind_VScene, "Stage-Show", 384, 300);
        CRect stored;
        ASSERT_TRUE(pane->GetStoredWindowRect("Aux", "AuxB", stored));
        // Aux starts at (192, 150). AuxB begins 960 units in, 96 pixels, hence 288; its 540 units
        // of height are 75 pixels, hence 225.
        EXPECT_EQ(stored, CRect(288, 150, 384, 225));
        int x = 0, y = 0, w = 0, h = 0;
        pane->PaneRectToWall("Aux", stored, x, y, w, h);
        // Wall units count from the corner of the screen, not of the pane: (288 - 192) * 10 gives
        // 960.
        EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{960, 0, 960, 540}));
        int untouched[4] = {7, 7, 7, 7};
        pane->PaneRectToWall("NoSuchScreen", stored, untouched[0], untouched[1], untouched[2], untouched[3]);
        // An unknown screen leaves the outputs as they were, four sevens.
        EXPECT_EQ(untouched[0] + untouched[1] + untouched[2] + untouched[3], 28);
        // Windows and screens in the list after the grid; the maps in insertion order.
        const std::vector<CRect> cells = pane->GetScreenCells();
        EXPECT_TRUE(Holds(cells, CRect(289, 151, 383, 224)));
        ASSERT_EQ(pane->WindowRectMap.size(), 3u);
        EXPECT_EQ(pane->WindowRectMap[0].Names.WindowName, "WinA");
        EXPECT_EQ(pane->WindowRectMap[2].Names.ScreenName, "Aux");
        ASSERT_EQ(pane->RxScreenRectMap.size(), 1u);
        EXPECT_EQ(pane->RxScreenRectMap[0].Rect, CRect(1, 151, 191, 299));
        // The lookup by name gives the inset rectangle, whereas GetStoredWindowRect above gave the
        // plain one.
        EXPECT_EQ(pane->GetScreenRectByName("AuxB"), CRect(289, 151, 383, 224));
        CRect bounds;
        // `bounds` receives the inset rectangle of the screen under the window, here all of Aux,
        // not the window's own.
        EXPECT_EQ(pane->ValidateWindowRect(CRect(300, 160, 320, 180), bounds), 1);
        EXPECT_EQ(bounds, CRect(193, 151, 383, 299));
    }
    {
        SCOPED_TRACE("wscene2: a one-pixel margin is no overlap");
        MakePane(e_DevKind_WScene2, "Gallery-Grid");
        CRect snap;
        int column = -1, row = -1, columns = 0, rows = 0;
        // The rectangle reaches one pixel into column 1, which starts at x = 200, and still snaps
        // to a single cell.
        pane->ComputeSnapRect(CRect(0, 0, 201, 150), snap, column, row, columns, rows);
        EXPECT_EQ(snap, CRect(1, 1, 199, 149));
        EXPECT_EQ((std::vector<int>{column, row, columns, rows}), (std::vector<int>{0, 0, 1, 1}));
        // Centred on the corner where the four cells meet, so the snap spans two columns and two
        // rows.
        pane->ComputeSnapRect(CRect(150, 100, 250, 200), snap, column, row, columns, rows);
        EXPECT_EQ(snap, CRect(1, 1, 399, 299));
        EXPECT_EQ((std::vector<int>{column, row, columns, rows}), (std::vector<int>{0, 0, 2, 2}));
        EXPECT_EQ(pane->CountWindowsOverCell(CRect(1, 1, 199, 149)), 1);
        EXPECT_EQ(pane->CountWindowsOverCell(CRect(201, 1, 399, 149)), 0);
        EXPECT_TRUE(pane->GetScreenRects().empty());
        EXPECT_EQ(pane->GetScreenRectByName("G1"), CRect(1, 1, 199, 149));
    }
}

// GetFitRect returns the screen's name when it finds the window, even if there is nothing to fit
// and the rectangle is empty. An empty name means the window was not found. L3 covers units 1000
// to 2000 across and 100 to 600 down, so it touches both columns but just the upper row.
TEST_F(VideoWallTest, FitRectanglesOfADoubleClick)
{
    MakePane(e_DevKind_VScene, "Stage-Layers");
    const struct {
        const char* window;
        CRect fit;
    } cases[] = {
        {"L1", CRect(0, 0, 400, 300)}, // on cell edges: the whole screen
        {"L2", CRect()},               // fills the screen already
        {"L3", CRect(0, 0, 400, 150)}, // the cells it touches
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        // Starts with odd values, so the empty rectangle expected for L2 must have been written by
        // the call.
        CRect fit(9, 9, 9, 9);
        EXPECT_EQ(pane->GetFitRect("Whole", c.window, fit), "Whole");
        EXPECT_EQ(fit, c.fit);
    }
    CRect fit;
    EXPECT_EQ(pane->GetFitRect("Whole", "Missing", fit), "");
}

TEST_F(VideoWallTest, AnUnlockedVsceneEmptiesTheHighlightAndKeepsTheTarget)
{
    MakePane(e_DevKind_VScene, "Stage-Show");
    // The state an earlier gesture might leave: a highlight and a target.
    pane->Highlight = CRect(1, 1, 199, 149);
    pane->CurrentScreenName = "Main";
    pane->CurrentWindowName = "WinA";
    pane->CompositeScreenFlag = 1;
    const POINT point = ToScreen(POINT{50, 50});
    pane->DropAtPoint(point.x, point.y);
    EXPECT_TRUE(pane->Highlight.IsRectEmpty());
    EXPECT_EQ(pane->CurrentScreenName, "Main");
    EXPECT_EQ(pane->CurrentWindowName, "WinA");

    // The same point now hits WinA, whose inset rectangle becomes the highlight.
    SetLocked("Stage-Show", true);
    pane->DropAtPoint(point.x, point.y);
    EXPECT_EQ(pane->Highlight, CRect(1, 1, 199, 149)) << "a locked wall highlights the stored window";
}

// The cell size is worked out anew on each call, from the pane's width and the wall's grid: 600
// pixels over two columns give 300, and over the three columns of the second wall 200.
TEST_F(VideoWallTest, CellsFollowAResizedPaneAndAnotherGrid)
{
    MakePane(e_DevKind_Scene, "Lobby-Plain");
    pane->GetScreenCells();
    EXPECT_EQ(pane->CellWidth, 200);
    pane->MoveWindow(0, 0, 600, 300, TRUE);
    EXPECT_EQ(pane->GetScreenCells().front(), CRect(301, 151, 599, 299));
    EXPECT_EQ(pane->CellWidth, 300);
    // Just the name changes; the pane is the same and is not told of it otherwise.
    pane->WallName = "Lobby-Columns";
    pane->GetScreenCells();
    EXPECT_EQ(pane->CellWidth, 200);
    EXPECT_EQ(pane->CellHeight, 150);
}

// Two ways to a zero divisor: a cell of 0 units, and a pane of one pixel, where 1 / 2 gives a cell
// 0 pixels wide. Lookups then return empty results, outputs keep their values and drops are
// refused.
TEST_F(VideoWallTest, ZeroSizesGiveNoCellsAndDivideByNothing)
{
    {
        SCOPED_TRACE("a vscene whose cell measures 0 units");
        MakePane(e_DevKind_VScene, "Void-Only");
        EXPECT_TRUE(pane->GetScreenCells().empty());
        EXPECT_TRUE(pane->GetScreenRects().empty());
        int x = 3, y = 3, w = 3, h = 3;
        pane->PaneRectToWall("S", CRect(0, 0, 100, 100), x, y, w, h);
        // Four threes: the outputs were not written.
        EXPECT_EQ(x + y + w + h, 12);
        CRect fit;
        EXPECT_EQ(pane->GetFitRect("S", "Z", fit), "");
        EXPECT_EQ(pane->GetScreenRectByName("Z"), CRect());
        EXPECT_EQ(Drop(Ghost(), CRect(0, 0, 100, 100), 1), 0);
        EXPECT_TRUE(pane->Windows.empty());
        // Painting does its own walk over the wall, so it is run on the zero sizes too.
        pane->Invalidate();
        PumpUntilIdle();
    }
    for (const auto& [kind, name] : {std::pair{e_DevKind_Scene, "Lobby-Grid"}, std::pair{e_DevKind_VScene, "Stage-Show"},
                                      std::pair{e_DevKind_WScene2, "Gallery-Grid"}}) {
        SCOPED_TRACE(name);
        MakePane(kind, name, 1, 1);
        EXPECT_TRUE(pane->GetScreenCells().empty());
        // "0_0" is a valid key, so the empty result comes from the cell size and not from parsing.
        EXPECT_EQ(pane->GetDropRect("0_0"), CRect());
        CRect snap;
        int column = -1, row = -1, columns = 0, rows = 0;
        pane->ComputeSnapRect(CRect(0, 0, 1, 1), snap, column, row, columns, rows);
        EXPECT_TRUE(snap.IsRectEmpty());
        EXPECT_EQ(Drop(Ghost(), CRect(0, 0, 1, 1), 1), 0);
        pane->Invalidate();
        PumpUntilIdle();
    }
}
