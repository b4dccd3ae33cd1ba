// Scripted input on real wall windows of the pane (press, drag, release, a border
// sizing loop, pinch steps, a double click) and the exact lines each gesture puts
// on the wire, for each wall kind.
#include "VideoWallSupport.h"

#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/WallGeometry.h"
#include "platform/base/Sync.h"
#include "platform/base/Time.h"

#include <regex>

namespace {

// Adds mouse gestures in pane pixels and builders for the expected lines. A test usually drops a
// window, takes the lines this caused, makes a gesture and compares what was sent since, so a
// missed TakeLines would make the drop's own line show up in the next check.
class VideoWallInputTest : public VideoWallTest {
protected:
    // Press, Move and Release take pane pixels and convert on each call, so a test can use the
    // same numbers for gestures and for rectangles.
    void Press(POINT client) { Headless().MouseDown(ToScreen(client)); }
    void Move(POINT client) { Headless().MouseMove(ToScreen(client)); }
    void Release(POINT client) { Headless().MouseUp(ToScreen(client)); }
    // Presses far apart in time, so no two make a double click. Only just: the link's
    // thread runs on the real clock, and a test clock that ran ahead of it by the
    // silence limit between two of its idle cycles would drop the link and the lines
    // sent meanwhile. Every test here stays well inside that limit.
    void NextGesture()
    {
        // Messages the gesture left are handled before the clock moves, so they still see the time
        // at which it happened.
        PumpUntilIdle();
        Headless().AdvanceTime(GetDoubleClickTime() + 1);
    }
    // Press at `from`, start the drag, move by `by`, release.
    void Drag(POINT from, POINT by)
    {
        Press(from);
        // A short first step starts the drag. It does not add to the distance, which counts from
        // the press: a drag by (20, 10) takes a window from x = 250 to 270.
        Move(POINT{from.x + 3, from.y});
        Move(POINT{from.x + by.x, from.y + by.y});
        Release(POINT{from.x + by.x, from.y + by.y});
        NextGesture();
    }
    // Compares addresses alone, so it may be asked about a window that has been closed.
    bool Listed(CVideoDlg* window) const
    {
        return std::find(pane->Windows.begin(), pane->Windows.end(), window) != pane->Windows.end();
    }
    // Needs a window that still exists. The result is in pane pixels, inset included, and so
    // compares directly with stored places.
    CRect Placed(CVideoDlg* window) const
    {
        CRect rect;
        window->GetWindowRect(&rect);
        pane->ScreenToClient(&rect);
        return rect;
    }
    // A new free window on Stage-Show's Main screen at (250, 20, 350, 120).
    CVideoDlg* NewMainWindow()
    {
        MakePane(e_DevKind_VScene, "Stage-Show");
        CVideoDlg* window = Ghost();
        // An EXPECT, since ASSERT returns without a value and cannot be used in a function that
        // returns one.
        EXPECT_EQ(Drop(window, CRect(250, 20, 350, 120), 1), 1);
        TakeLines();
        return window;
    }
    // Works out the numbers with the pane's own conversion, so it shows that the line matches a
    // given rectangle, not that the conversion is right; tests that need the latter spell the
    // numbers out. The layout's name is fixed, so it suits windows on Stage-Show alone.
    std::string Adjust(CVideoDlg* window, const CRect& rect)
    {
        int x = 0, y = 0, w = 0, h = 0;
        pane->PaneRectToWall(window->ScreenName, rect, x, y, w, h);
        return "vscene window adjust Stage Show " + window->ScreenName + " " + window->WindowName + " " +
               std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h);
    }
    // Cells of `units` x `lines` on the vscene wall, and its window of that name filling
    // `columns` x `rows` of them from its screen's corner.
    void SetCellUnits(const std::string& wall, int units, int lines, const std::string& name, int columns, int rows)
    {
        // Writes straight into the model, so the lock is held for the whole change. The wall must
        // exist.
        CriticalSectionLock lock(Model().VSceneLock);
        const auto vscene = Model().FindVSceneByName(wall.c_str());
        vscene->hsize = units;
        vscene->vsize = lines;
        for (const auto& screen : vscene->screens)
            for (const auto& stored : screen->windows)
                if (stored->name == name) {
                    // For cells of 1280 x 1024, one column and two rows store 0 0 1280 2048.
                    stored->hstart = 0;
                    stored->vstart = 0;
                    stored->hsize = columns * units;
                    stored->vsize = rows * lines;
                }
    }
    // A window the pane shows as it mirrors the stored window of that name, or without
    // a name a new one dropped on the cell at (50, 50).
    CVideoDlg* MirroredWindow(int kind, const std::string& screen, const std::string& name)
    {
        CVideoDlg* window = Ghost();
        if (name.empty()) {
            EXPECT_EQ(Drop(window, CRect(50, 50, 150, 100), 1), 1);
            return window;
        }
        // Screen and window name are set before the drop, because they tie the window to its
        // stored record. The drop is a mirror, `user` 0, on the place the pane reports for that
        // name, so the setup opens no new window on the wall.
        window->ScreenName = screen;
        window->WindowName = name;
        window->Kind = kind == e_DevKind_WScene2 ? e_DevKind_WScene2 : 0;
        EXPECT_EQ(Drop(window, pane->GetScreenRectByName(name), 0), 1);
        return window;
    }
    // The lines since the last call but the keep-alive, which the many gestures' time
    // makes the link send between them.
    std::vector<std::string> TakeGestureLines()
    {
        std::vector<std::string> lines = TakeLines();
        // Removes exact matches and keeps the order of the rest, which the tests compare.
        lines.erase(std::remove(lines.begin(), lines.end(), "config get version"), lines.end());
        return lines;
    }
    // Reads the names from the window, so it must be called while the window exists. A layout
    // other than Stage-Show is taken to be Stage-Layers.
    std::string Raise(CVideoDlg* window)
    {
        return "vscene window move Stage " + std::string(pane->WallName == "Stage-Show" ? "Show " : "Layers ") +
               window->ScreenName + " " + window->WindowName + " top";
    }
};

} // namespace

// Follows one window through its life: a press without movement sends just the raise, a drag sends
// the raise and one adjust, and a drag whose end lies on another screen closes the window on the
// wall, in the pane and in the stored layout.
TEST_F(VideoWallInputTest, OnAnUnlockedVsceneAPressRaisesAMoveAdjustsAndLeavingTheScreenCloses)
{
    CVideoDlg* window = NewMainWindow();
    // Copied, because the window is gone when the last checks need its name.
    const std::string name = window->WindowName;
    Press(POINT{300, 70});
    Release(POINT{300, 70});
    NextGesture();
    EXPECT_EQ(TakeLines(), std::vector<std::string>{Raise(window)});

    Drag(POINT{300, 70}, POINT{20, 10});
    // At 9.6 by 7.2 units a pixel, (270, 30) is 2592 216, and the size stays 960 720.
    EXPECT_EQ(Placed(window), CRect(270, 30, 370, 130));
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{Raise(window),
                                                     "vscene window adjust Stage Show Main " + name + " 2592 216 960 720"}));

    // Built before the drag, which closes the window and takes its names with it.
    const std::string raise = Raise(window);
    // Moves the centre from y = 80 to y = 230, into the lower row, while Main covers just the
    // upper one.
    Drag(POINT{320, 80}, POINT{0, 150});
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{raise, "vscene window close Stage Show Main " + name}));
    EXPECT_FALSE(Listed(window)) << "closed";
    CRect stored;
    // The record was deleted as well, so the name no longer leads to a rectangle.
    EXPECT_FALSE(pane->GetStoredWindowRect("Main", name, stored));
}

// However many steps a gesture has, the wall hears of it once, at the end. ResultRect holds the
// rectangle committed, so the blocks compare the window and the line with it.
TEST_F(VideoWallInputTest, ABorderSizingLoopAPinchAndADoubleClickEachCommitOnce)
{
    CVideoDlg* window = NewMainWindow();
    {
        SCOPED_TRACE("border");
        // The pointer first goes to x = 349, the last pixel column of a window ending at 350, so
        // that the press lands on the border and not inside.
        Move(POINT{349, 70});
        Press(POINT{349, 70});
        // Lets the sizing loop start before the moves arrive.
        PumpUntilIdle();
        for (int step = 1; step <= 3; ++step) {
            Move(POINT{349 + 4 * step, 70});
            PumpUntilIdle();
        }
        Release(POINT{361, 70});
        NextGesture();
        ASSERT_FALSE(window->ResultRect.IsRectEmpty());
        EXPECT_EQ(Placed(window), window->ResultRect);
        // Checks just that the window grew from 100 pixels, and leaves the exact width to
        // ResultRect.
        EXPECT_GT(window->ResultRect.Width(), 100);
        // One adjust for three steps, and no raise: unlike a press inside the window, pulling the
        // border does not bring it to the top.
        EXPECT_EQ(TakeLines(), std::vector<std::string>{Adjust(window, window->ResultRect)});
    }
    {
        SCOPED_TRACE("pinch");
        const POINT at = ToScreen(POINT{300, 70});
        // The last argument is the distance between the fingers. It falls from 100 to 96, a slight
        // shrink in four steps.
        Headless().Gesture(GID_ZOOM, GF_BEGIN, at, 100);
        for (ULONGLONG distance = 99; distance >= 96; --distance)
            Headless().Gesture(GID_ZOOM, 0, at, distance);
        Headless().Gesture(GID_END, GF_END, at, 0);
        NextGesture();
        EXPECT_EQ(Placed(window), window->ResultRect);
        EXPECT_EQ(TakeLines(), (std::vector<std::string>{Raise(window), Adjust(window, window->ResultRect)}));
    }
    {
        SCOPED_TRACE("double click");
        CRect fit;
        // Asked before the double click. Afterwards the window lies on the cell edges, and the
        // answer would be a different one.
        ASSERT_EQ(pane->GetFitRect("Main", window->WindowName, fit), "Main");
        // Taken once, so both clicks hit the same point.
        const POINT inside = Placed(window).CenterPoint();
        // The clock stands still between the clicks, which keeps them within the double-click
        // time; NextGesture waits until both are done.
        for (int click = 0; click < 2; ++click) {
            Press(inside);
            PumpUntilIdle();
            Release(inside);
            PumpUntilIdle();
        }
        NextGesture();
        // The window touched just the upper right cell, so that is the one it fills.
        EXPECT_EQ(fit, CRect(200, 0, 400, 150));
        EXPECT_EQ(Placed(window), Inset(fit));
        // Drawn inset like a stored window; the wall takes the cells whole.
        EXPECT_EQ(TakeLines(), (std::vector<std::string>{Raise(window), Adjust(window, fit)}));
        // Spells out the numbers that Adjust derived: 200 pixels are 1920 units, and the cell is
        // sent whole, without the inset of the drawn window.
        EXPECT_EQ(Adjust(window, fit), "vscene window adjust Stage Show Main " + window->WindowName + " 1920 0 1920 1080");
        int x = 0, y = 0, w = 0, h = 0;
        pane->PaneRectToWall("Main", fit, x, y, w, h);
        CriticalSectionLock lock(Model().VSceneLock);
        // The window opened last is the last record on Main. The lock above covers the use of this
        // reference.
        const auto& stored = Model().FindVSceneByName("Stage-Show")->screens[0]->windows.back();
        EXPECT_EQ((std::vector<int>{stored->hstart, stored->vstart, stored->hsize, stored->vsize}),
                  (std::vector<int>{x, y, w, h}))
            << "the stored layout took the fit";
    }
}

// The window pressed gets the highest layer and the others close up below it, so the numbers stay
// 1 to 3 without a gap or a repeat.
TEST_F(VideoWallInputTest, APressRenumbersTheLayers)
{
    MakePane(e_DevKind_VScene, "Stage-Layers");
    CVideoDlg* window = Ghost();
    window->ScreenName = "Whole";
    window->WindowName = "L1";
    pane->AddWindow(window);
    // The rectangle is empty because a listed window, `reuse` 1, goes to the place stored under
    // its name.
    ASSERT_EQ(Drop(window, CRect(), 0, 1), 1);
    TakeLines();
    Press(POINT{100, 75});
    Release(POINT{100, 75});
    NextGesture();
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"vscene window move Stage Layers Whole L1 top"});
    CriticalSectionLock lock(Model().VSceneLock);
    std::vector<int> layers;
    for (const auto& w : Model().FindVSceneByName("Stage-Layers")->screens[0]->windows)
        layers.push_back(w->layerseq);
    EXPECT_EQ(layers, (std::vector<int>{3, 1, 2}));
}

// On a locked wall a window stands for a stored window or a screen. Dragging it off clears the
// source there and leaves the stored place itself alone.
TEST_F(VideoWallInputTest, OnALockedVsceneDraggingOffClearsTheSourceOfTheWindowDragged)
{
    MakePane(e_DevKind_VScene, "Stage-Show");
    SetLocked("Stage-Show", true);
    pane->GetScreenCells();
    CVideoDlg* window = Ghost();
    // The centres of the two drops, (100, 75) and (100, 225), pick WinA and the RX_Low screen.
    ASSERT_EQ(Drop(window, CRect(60, 50, 140, 100), 1), 1);
    CVideoDlg* screenWindow = Ghost();
    ASSERT_EQ(Drop(screenWindow, CRect(60, 200, 140, 250), 1), 1);
    // An earlier gesture's target, which no line below may name.
    pane->CurrentScreenName = "Aux";
    pane->CurrentWindowName = "AuxA";
    TakeLines();
    {
        SCOPED_TRACE("within its stored place: back, nothing sent");
        // The centre moves to (110, 80), still inside the stored place, so the window goes back to
        // it.
        Drag(POINT{100, 75}, POINT{10, 5});
        EXPECT_EQ(Placed(window), CRect(1, 1, 199, 149));
        EXPECT_EQ(TakeLines(), std::vector<std::string>{});
    }
    {
        SCOPED_TRACE("off its stored place");
        // The centre ends at (100, 225), outside WinA's place.
        Drag(POINT{100, 75}, POINT{0, 150});
        EXPECT_EQ(TakeLines(), std::vector<std::string>{"vscene window changetx Stage Show Main WinA NULL"});
        EXPECT_FALSE(Listed(window));
        // The commit has replaced the stale target with the window that was really dragged.
        EXPECT_EQ(pane->CurrentWindowName, "WinA");
    }
    {
        SCOPED_TRACE("a screen window off its RX screen");
        // The drag before has overwritten the target, so the stale one is set again for this case.
        pane->CurrentScreenName = "Aux";
        pane->CurrentWindowName = "AuxA";
        Drag(POINT{100, 225}, POINT{200, 0});
        // A window on an RX screen clears the source of the screen; the line has no window name.
        EXPECT_EQ(TakeLines(), std::vector<std::string>{"vscene screen changetx Stage Show RX_Low NULL"});
        EXPECT_FALSE(Listed(screenWindow));
    }
    CriticalSectionLock lock(Model().VSceneLock);
    const auto& screens = Model().FindVSceneByName("Stage-Show")->screens;
    // The model stores an empty source where the line says NULL. The screens are Main, RX_Low and
    // Aux in this order.
    EXPECT_EQ(screens[0]->windows[0]->tx, "");
    EXPECT_EQ(screens[1]->tx, "");
    EXPECT_EQ(screens[2]->windows[0]->tx, "EncA") << "the stale target kept its source";
}

// Taking a source off a receiver is held back for a short time after the last such operation. The
// same drag is made twice, once within that interval and once after it.
TEST_F(VideoWallInputTest, OnASceneWallAWindowDraggedOffItsCellSnapsBackWithinTheIntervalAndClosesAfter)
{
    MakePane(e_DevKind_Scene, "Lobby-Plain");
    // Marks an operation as just done, so the first drag falls within the interval.
    pane->LastTxOperationTick = GetTickCount();
    CVideoDlg* window = Ghost();
    ASSERT_EQ(Drop(window, CRect(50, 50, 150, 100), 1), 1);
    TakeLines();
    Drag(POINT{100, 75}, POINT{200, 0});
    EXPECT_EQ(Placed(window), CRect(1, 1, 199, 149)) << "within the interval: back to its cell";
    EXPECT_EQ(TakeLines(), std::vector<std::string>{});
    // Comes on top of the double-click time that the first drag has already added to the clock.
    Headless().AdvanceTime(500);
    Drag(POINT{100, 75}, POINT{200, 0});
    // The blank at the end belongs to the line, and the comparison is exact.
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"matrix set NULL R1 "});
    EXPECT_FALSE(Listed(window));
    CriticalSectionLock lock(Model().SceneLock);
    // A scene wall stores the text "NULL" for a cleared cell, where the vscene model holds an
    // empty string.
    EXPECT_EQ(Model().FindScene("Lobby-Plain")->txCells.at("0_0"), "NULL");
    // The window was released over this cell, but that must not change the cell's source.
    EXPECT_EQ(Model().FindScene("Lobby-Plain")->txCells.at("0_1"), "EncA");
}

// Tests the commit apart from the dragging: the snap fields that a drag would fill are set by
// hand, then the move is committed.
TEST_F(VideoWallInputTest, AWscene2WindowMovesToItsSnapRectangleOrIsClosedOnTheWall)
{
    AnswerBoxes();
    MakePane(e_DevKind_WScene2, "Gallery-Grid");
    CVideoDlg* first = Ghost();
    ASSERT_EQ(Drop(first, CRect(250, 20, 350, 120), 1), 1);
    CVideoDlg* second = Ghost();
    ASSERT_EQ(Drop(second, CRect(50, 170, 150, 270), 1), 1);
    TakeLines();
    // Stands in for the end of a drag. The window's name must be copied beforehand if the release
    // may close it.
    const auto release = [&](CVideoDlg* window, const CRect& snap, int column, int row) {
        pane->SnapRect = snap;
        pane->SnapColumn = column;
        pane->SnapRow = row;
        pane->SnapColumns = 1;
        pane->SnapRows = 1;
        const CRect at = Placed(window);
        // The press point is the centre of the old place, so it has to be taken before the window
        // is moved.
        const POINT press = ToScreen(at.CenterPoint());
        // Put 10 pixels off the snap rectangle, so that the window can end on it only if the
        // commit moves it there.
        window->MoveWindow(snap.left + 10, snap.top + 10, snap.Width(), snap.Height(), TRUE);
        pane->CommitWindowMove(window, press.x, press.y);
        NextGesture();
    };
    {
        SCOPED_TRACE("onto a cell that takes it");
        release(first, CRect(1, 1, 199, 149), 0, 0);
        EXPECT_EQ(Placed(first), CRect(1, 1, 199, 149));
        // The numbers are column, row, columns and rows; no pixels or units go out for this wall
        // kind.
        EXPECT_EQ(TakeLines(), std::vector<std::string>{"wscene2 window adjust Gallery-Grid " + first->WindowName +
                                                         " 0 0 1 1"});
    }
    {
        SCOPED_TRACE("onto a cell that would hold too many");
        const std::string name = second->WindowName;
        release(second, CRect(1, 1, 199, 149), 0, 0);
        // The window is closed on the wall, not returned to the cell it came from, and the user
        // sees the limit.
        EXPECT_EQ(TakeLines(), std::vector<std::string>{"wscene2 window close Gallery-Grid " + name});
        EXPECT_FALSE(Listed(second));
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, L"A screen can show at most 1 windows.");
    }
    {
        SCOPED_TRACE("with no snap rectangle");
        const std::string name = first->WindowName;
        // An empty snap rectangle means the window was released off the wall.
        release(first, CRect(), 0, 0);
        EXPECT_EQ(TakeLines(), std::vector<std::string>{"wscene2 window close Gallery-Grid " + name});
        EXPECT_FALSE(Listed(first));
    }
    CriticalSectionLock lock(Model().FSceneLock);
    ASSERT_EQ(Model().FindFScene("Gallery-Grid")->windows.size(), 1u) << "only G1 is left";
}

// A wscene2 window takes its size from whole cells, so it has no free resize to commit.
TEST_F(VideoWallInputTest, AWscene2WindowWhoseBorderIsDraggedIsClosedAndNothingIsSent)
{
    MakePane(e_DevKind_WScene2, "Gallery-Grid");
    CVideoDlg* window = Ghost();
    ASSERT_EQ(Drop(window, CRect(250, 20, 350, 120), 1), 1);
    TakeLines();
    // The window covers x = 201 to 399, so x = 397 lies on its right border.
    Move(POINT{397, 70});
    Press(POINT{397, 70});
    PumpUntilIdle();
    Move(POINT{390, 70});
    PumpUntilIdle();
    Release(POINT{390, 70});
    NextGesture();
    EXPECT_FALSE(Listed(window));
    EXPECT_EQ(TakeLines(), std::vector<std::string>{});
}

// Calls the commit directly with a rectangle outside the 400 x 300 pane. The line must name the
// window's own screen and name, not the pane's current target, and the return value 0 goes with a
// window that was not kept.
TEST_F(VideoWallInputTest, AResizeEndingOffEveryScreenClearsTheSourceOfThatWindow)
{
    CVideoDlg* window = NewMainWindow();
    const std::string name = window->WindowName;
    // An earlier gesture's target, which the line may not name.
    pane->CurrentScreenName = "Aux";
    pane->CurrentWindowName = "AuxA";
    EXPECT_EQ(pane->CommitWindowResize(window, CRect(450, 320, 550, 420)), 0);
    PumpUntilIdle();
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"vscene window changetx Stage Show Main " + name + " NULL"});
    EXPECT_FALSE(Listed(window));
    // A null window is refused with 0 and sends nothing.
    EXPECT_EQ(pane->CommitWindowResize(nullptr, CRect(0, 0, 10, 10)), 0);
    MakePane(e_DevKind_Scene, "Lobby-Plain");
    CVideoDlg idle("", "", "", 0);
    EXPECT_EQ(pane->CommitWindowResize(&idle, CRect(0, 0, 10, 10)), 1) << "nothing to do on a scene wall";
    EXPECT_EQ(TakeLines(), std::vector<std::string>{});
}

// While a drag lasts, the pane keeps the cells the window would take in its snap fields and paints
// them; the release commits exactly those. Leaving the wall empties them, and the release then
// closes the window.
TEST_F(VideoWallInputTest, AWscene2WindowRaisesItselfShowsItsSnapWhileDraggedAndMovesThere)
{
    MakePane(e_DevKind_WScene2, "Gallery-Grid");
    CVideoDlg* window = Ghost();
    ASSERT_EQ(Drop(window, CRect(250, 20, 350, 120), 1), 1);
    const std::string name = window->WindowName;
    TakeLines();
    Press(POINT{300, 75});
    Move(POINT{303, 75});
    // The pointer goes 100 left and 150 down, which puts the window at (101, 151, 299, 299),
    // across both columns of the lower row.
    Move(POINT{200, 225});
    PumpUntilIdle();
    EXPECT_EQ(pane->SnapShown, 1);
    EXPECT_EQ(pane->SnapRect, CRect(1, 151, 399, 299));
    EXPECT_EQ((std::vector<int>{pane->SnapColumn, pane->SnapRow, pane->SnapColumns, pane->SnapRows}),
              (std::vector<int>{0, 1, 2, 1}));
    // The point lies inside the preview but left of the dragged window, so its colour comes from
    // the pane's own painting. The low byte of a colour value is red.
    const long shade = Headless().PixelAt(pane->m_hWnd, 50, 225);
    EXPECT_GT(shade & 0xFF, 0) << "the pane was repainted with the preview";
    Release(POINT{200, 225});
    NextGesture();
    EXPECT_EQ(pane->SnapShown, 0);
    EXPECT_EQ(Headless().PixelAt(pane->m_hWnd, 50, 225), 0x000000) << "and again without it";
    EXPECT_EQ(Placed(window), CRect(1, 151, 399, 299));
    // Raised at the press and adjusted at the release; the preview in between sends nothing.
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"wscene2 window move Gallery-Grid " + name + " top",
                                                     "wscene2 window adjust Gallery-Grid " + name + " 0 1 2 1"}));
    {
        SCOPED_TRACE("dragged off the wall");
        Press(POINT{200, 225});
        Move(POINT{203, 225});
        // Far to the right of the 400 pixel pane, so no cell is left to snap to.
        Move(POINT{700, 225});
        PumpUntilIdle();
        EXPECT_EQ(pane->SnapShown, 0);
        EXPECT_TRUE(pane->SnapRect.IsRectEmpty());
        Release(POINT{700, 225});
        NextGesture();
        EXPECT_EQ(TakeLines(), (std::vector<std::string>{"wscene2 window move Gallery-Grid " + name + " top",
                                                         "wscene2 window close Gallery-Grid " + name}));
        EXPECT_FALSE(Listed(window));
    }
}

namespace {

// A window placed as the console mirrors a stored one, dragged with the mouse again
// and again: it keeps its own wall rectangle when it ends where it started, and a
// window that fills a cell fills the cell it ends on.
TEST_F(VideoWallInputTest, AWindowKeepsItsWallRectangleThroughAnyNumberOfMoves)
{
    // One drag and the exact lines it must cause, in order; an empty list means nothing may be
    // sent.
    struct Gesture {
        POINT from;
        // Gives a gesture that ends where it began a real movement in between, so that it is a
        // drag and not a mere press.
        POINT via; // an offset the pointer passes through
        POINT by;  // where it is released, from `from`
        std::vector<std::string> lines;
    };
    // The gestures of a case add up to no movement at all, so each round must end at the starting
    // place.
    struct WallCase {
        const char* name;
        int kind;
        std::string wall;
        std::string screen;
        std::string window; // empty: a new window dropped on the cell at (50, 50)
        // Repeated because an error of one unit per move could pass once and would add up over the
        // rounds.
        int rounds;
        std::vector<Gesture> gestures;
    };
    const std::string showRaise = "vscene window move Stage Show Main WinA top";
    const std::string showAdjust = "vscene window adjust Stage Show Main WinA ";
    const std::string layersRaise = "vscene window move Stage Layers Whole ";
    const std::string layersAdjust = "vscene window adjust Stage Layers Whole ";
    const std::string gridRaise = "wscene2 window move Gallery-Grid G1 top";
    const std::string gridAdjust = "wscene2 window adjust Gallery-Grid G1 ";
    // Two effects are in the numbers. WinA dragged by (250, 40) would stick out of Main, so it is
    // shifted to 1920 0 at full size. L3 starts at 1000 units, about 104.2 pixels; read back from
    // 104 pixels it would be 998, so sending 1000 again shows that the stored units are used.
    const std::vector<WallCase> cases = {
        {"vscene: a full-cell window of a two-cell screen",
         e_DevKind_VScene,
         "Stage-Show",
         "Main",
         "WinA",
         3,
         {{{100, 75}, {30, 20}, {250, 40}, {showRaise, showAdjust + "1920 0 1920 1080"}},
          {{300, 75}, {-30, -20}, {-250, -40}, {showRaise, showAdjust + "0 0 1920 1080"}},
          {{100, 75}, {30, 20}, {0, 0}, {showRaise, showAdjust + "0 0 1920 1080"}}}},
        {"vscene: a full-cell window of a four-cell screen",
         e_DevKind_VScene,
         "Stage-Layers",
         "Whole",
         "L1",
         2,
         {{{100, 75}, {30, 20}, {250, 200}, {layersRaise + "L1 top", layersAdjust + "L1 1920 1080 1920 1080"}},
          {{300, 225}, {-30, -20}, {-250, -200}, {layersRaise + "L1 top", layersAdjust + "L1 0 0 1920 1080"}}}},
        {"vscene: a window off the pixel grid",
         e_DevKind_VScene,
         "Stage-Layers",
         "Whole",
         "L3",
         2,
         {{{156, 48}, {40, 30}, {0, 0}, {layersRaise + "L3 top", layersAdjust + "L3 1000 100 1000 500"}}}},
        {"wscene2: a window of one cell",
         e_DevKind_WScene2,
         "Gallery-Grid",
         "",
         "G1",
         2,
         {{{100, 75}, {30, 20}, {200, 150}, {gridRaise, gridAdjust + "1 1 1 1"}},
          {{300, 225}, {-30, -20}, {-200, -150}, {gridRaise, gridAdjust + "0 0 1 1"}},
          {{100, 75}, {30, 20}, {0, 0}, {gridRaise, gridAdjust + "0 0 1 1"}}}},
        {"scene: a window on its cell", e_DevKind_Scene, "Lobby-Plain", "", "", 2,
         {{{100, 75}, {30, 20}, {0, 0}, {}}}},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakePane(c.kind, c.wall);
        CVideoDlg* window = MirroredWindow(c.kind, c.screen, c.window);
        const CRect start = Placed(window);
        TakeLines();
        for (int round = 0; round < c.rounds; ++round)
            for (const Gesture& g : c.gestures) {
                SCOPED_TRACE(round);
                Press(g.from);
                Move(POINT{g.from.x + 3, g.from.y});
                Move(POINT{g.from.x + g.via.x, g.from.y + g.via.y});
                Move(POINT{g.from.x + g.by.x, g.from.y + g.by.y});
                Release(POINT{g.from.x + g.by.x, g.from.y + g.by.y});
                NextGesture();
                // Stops here if the window was closed, since the following gestures would have
                // nothing to grip.
                ASSERT_TRUE(Listed(window));
                EXPECT_EQ(TakeGestureLines(), g.lines);
            }
        EXPECT_EQ(Placed(window), start) << "back where it started";
        // Saves a picture for one case, after a repaint so that it shows the final state.
        if (c.window == "WinA") {
            pane->Invalidate();
            PumpUntilIdle();
            ASSERT_TRUE(Headless().SaveWindowPng(pane->m_hWnd, CORVANE_SCREENSHOT_DIR "/videowall-vscene-after-moves.png"));
        }
    }
}

} // namespace

// Windows that fill their cells, dragged by distances that are no whole number of
// wall units per pixel (cells of 217 x 122 pixels) and back, round after round, at
// two cell resolutions: each move goes the distance converted once with the size
// kept, a move pushed against the screen's edge is shifted, never shrunk, and every
// way back ends exactly on the cells.
TEST_F(VideoWallInputTest, AWindowFillingItsCellsIsExactlyThemAgainAfterFreeMovesThereAndBack)
{
    // The units and lines of one cell.
    struct Resolution {
        int units;
        int lines;
    };
    const Resolution resolutions[] = {{1920, 1080}, {1280, 1024}};
    // A distance in pixels with the numbers expected at either resolution. Walls measured in cells
    // have the same text in both, as their lines do not depend on units.
    struct Step {
        POINT by;
        std::string at1920; // the numbers of the line sent, at 1920 x 1080 a cell
        std::string at1280; // and at 1280 x 1024
    };
    // One window with its steps, which come in pairs there and back, so the sum of each round is
    // zero.
    struct MoveCase {
        const char* name;
        int kind;
        std::string wall;
        std::string screen;
        std::string window;
        int columns; // cells the window fills
        int rows;
        std::string raise;
        std::string line; // what the numbers follow; empty: nothing is sent
        std::vector<Step> steps;
    };
    // With cells 217 pixels wide, 150 pixels are 150 * 1920 / 217 = 1327.2 units, sent as 1327,
    // and 884.8 at 1280, sent as 884. The way back subtracts the same converted distance and lands
    // on 0. A move by 300 would be 2654, but a window of 1920 in a screen of 3840 can start at
    // 1920 at most, so it is shifted there. Vertical moves send 0 where the window is as high as
    // its screen.
    const std::vector<MoveCase> cases = {
        {"vscene: a window filling one cell of a two-cell screen",
         e_DevKind_VScene,
         "Stage-Show",
         "Main",
         "WinA",
         1,
         1,
         "vscene window move Stage Show Main WinA top",
         "vscene window adjust Stage Show Main WinA ",
         {{{150, 0}, "1327 0 1920 1080", "884 0 1280 1024"},
          {{-150, 0}, "0 0 1920 1080", "0 0 1280 1024"},
          {{37, 0}, "327 0 1920 1080", "218 0 1280 1024"},
          {{-37, 0}, "0 0 1920 1080", "0 0 1280 1024"},
          {{150, 37}, "1327 0 1920 1080", "884 0 1280 1024"},
          {{-150, -37}, "0 0 1920 1080", "0 0 1280 1024"}}},
        {"vscene: a window filling two cells of a four-cell screen",
         e_DevKind_VScene,
         "Stage-Layers",
         "Whole",
         "L1",
         1,
         2,
         "vscene window move Stage Layers Whole L1 top",
         "vscene window adjust Stage Layers Whole L1 ",
         {{{150, 0}, "1327 0 1920 2160", "884 0 1280 2048"},
          {{-150, 0}, "0 0 1920 2160", "0 0 1280 2048"},
          {{37, 100}, "327 0 1920 2160", "218 0 1280 2048"},
          {{-37, -100}, "0 0 1920 2160", "0 0 1280 2048"},
          {{300, 0}, "1920 0 1920 2160", "1280 0 1280 2048"},
          {{-300, 0}, "0 0 1920 2160", "0 0 1280 2048"}}},
        {"wscene2: a window of one cell",
         e_DevKind_WScene2,
         "Gallery-Grid",
         "",
         "G1",
         1,
         1,
         "wscene2 window move Gallery-Grid G1 top",
         "wscene2 window adjust Gallery-Grid G1 ",
         {{{217, 0}, "1 0 1 1", "1 0 1 1"},
          {{-217, 0}, "0 0 1 1", "0 0 1 1"},
          {{217, 122}, "1 1 1 1", "1 1 1 1"},
          {{-217, -122}, "0 0 1 1", "0 0 1 1"}}},
        {"scene: a window on its cell", e_DevKind_Scene, "Lobby-Plain", "", "", 1, 1, "", "",
         {{{37, 20}, "", ""}, {{-37, -20}, "", ""}}},
    };
    for (const Resolution& resolution : resolutions)
        for (const MoveCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(resolution.units));
            MakePane(c.kind, c.wall, 434, 244);
            // Set before the window is mirrored, which reads the stored place. It also puts the
            // record back on its cells for the second resolution.
            if (c.kind == e_DevKind_VScene)
                SetCellUnits(c.wall, resolution.units, resolution.lines, c.window, c.columns, c.rows);
            CVideoDlg* window = MirroredWindow(c.kind, c.screen, c.window);
            const CRect start = Placed(window);
            TakeLines();
            for (int round = 0; round < 3; ++round)
                for (const Step& step : c.steps) {
                    SCOPED_TRACE("round " + std::to_string(round) + ", by " + std::to_string(step.by.x) + ", " +
                                 std::to_string(step.by.y));
                    // Gripped at the centre of where the window is now, since the previous step
                    // moved it.
                    Drag(Placed(window).CenterPoint(), step.by);
                    ASSERT_TRUE(Listed(window));
                    const std::string& numbers = resolution.units == 1920 ? step.at1920 : step.at1280;
                    std::vector<std::string> expected;
                    // For the scene wall `expected` stays empty: a drag within the cell sends
                    // nothing.
                    if (!c.line.empty())
                        expected = {c.raise, c.line + numbers};
                    EXPECT_EQ(TakeGestureLines(), expected);
                }
            EXPECT_EQ(Placed(window), start) << "back where it started";
            // One resolution is enough for the picture; the second would overwrite the same file.
            if (c.window == "L1" && resolution.units == 1920) {
                pane->Invalidate();
                PumpUntilIdle();
                ASSERT_TRUE(Headless().SaveWindowPng(pane->m_hWnd,
                                                     CORVANE_SCREENSHOT_DIR "/videowall-vscene-after-free-moves.png"));
            }
        }
}

// A gesture's moved edges go from where the stored units are, not from where a free
// move left the drawn window: pinched beyond its screen after such a move, a window
// fills the screen exactly, at either cell resolution.
TEST_F(VideoWallInputTest, AWindowMovedOffThePixelGridAndPinchedBeyondItsScreenFillsItExactly)
{
    // The cell's measures and the numbers sent after the move and after the pinch.
    struct Resolution {
        int units;
        int lines;
        std::string moved;
        std::string filled;
    };
    const std::string adjust = "vscene window adjust Stage Layers Whole L1 ";
    // The move by 37 pixels is 37 * 1920 / 217 = 327.4 units, sent as 327. The filled screen is
    // two cells each way, 2 * 1920 by 2 * 1080.
    const Resolution resolutions[] = {{1920, 1080, "327 0 1920 1080", "0 0 3840 2160"},
                                      {1280, 1024, "218 0 1280 1024", "0 0 2560 2048"}};
    for (const Resolution& resolution : resolutions) {
        SCOPED_TRACE(resolution.units);
        MakePane(e_DevKind_VScene, "Stage-Layers", 434, 244);
        // Gives L1 exactly one cell, so there is room to grow to the whole screen.
        SetCellUnits("Stage-Layers", resolution.units, resolution.lines, "L1", 1, 1);
        CVideoDlg* window = MirroredWindow(e_DevKind_VScene, "Whole", "L1");
        TakeLines();
        Drag(Placed(window).CenterPoint(), POINT{37, 0});
        EXPECT_EQ(TakeLines(), (std::vector<std::string>{Raise(window), adjust + resolution.moved}));

        // Taken after the drag, because the pinch has to hit the window at its new place.
        const POINT at = ToScreen(Placed(window).CenterPoint());
        Headless().Gesture(GID_ZOOM, GF_BEGIN, at, 100);
        // From 100 to 300 the fingers triple their distance: 3 * 217 is 651 pixels, well beyond
        // the 434 of the screen, so the edges have to be stopped at its borders.
        Headless().Gesture(GID_ZOOM, 0, at, 300);
        Headless().Gesture(GID_END, GF_END, at, 0);
        NextGesture();
        // The whole pane with the usual inset of one pixel, while the line below carries the full
        // screen from 0 0.
        EXPECT_EQ(Placed(window), CRect(1, 1, 433, 243));
        EXPECT_EQ(TakeLines(), (std::vector<std::string>{Raise(window), adjust + resolution.filled}));
    }
}
