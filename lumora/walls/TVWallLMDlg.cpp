// The video-wall pane: records, cell size, geometry of cells, areas, composite
// screens and stored windows, hits, the highlight and the current target.
#include "lumora/walls/TVWallLMDlg.h"

#include "lumora/foundation/TextFormat.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/Trace.h"
#include "lumora/walls/VideoDlg.h"
#include "lumora/walls/WallGeometry.h"
#include "platform/base/Sync.h"

#include <algorithm>
#include <cstdio>

namespace {

// Turns the records of a video wall into pane rectangles, and pane rectangles back into wall
// numbers. The geometry rests on CellWidth and CellHeight, which UpdateCellSize derives from the
// client area and the record's grid, so they are refreshed before a record is walked. Records are
// found by WallKind and the pane's record name, under the model lock of that kind. Overloads
// without a record argument take the lock, find the record and pass it to the overload that does
// the work. GetScreenCells also rebuilds WindowRectMap and RxScreenRectMap for a vscene, which
// later hit tests and name lookups read.
CJsonDataManager& Model() { return *CJsonDataManager::GetInstance(); }

} // namespace

CTVWallLMDlg::CTVWallLMDlg(CWnd* parent) : CTVWallDlg(parent) {}

// ---- Records and cell size -------------------------------------------------------

CTVWallLMDlg::ScenePtr CTVWallLMDlg::SceneRecord() const
{
    // Null stands for a pane of another kind as well as for an unknown name, so callers need one
    // test. They hold SceneLock during the call and while they use the record; the two lookups
    // below go by the same rule with their own locks.
    return WallKind == e_DevKind_Scene ? Model().FindScene(WallName.c_str()) : nullptr;
}

CTVWallLMDlg::VScenePtr CTVWallLMDlg::VSceneRecord() const
{
    return WallKind == e_DevKind_VScene ? Model().FindVSceneByName(WallName.c_str()) : nullptr;
}

CTVWallLMDlg::FScenePtr CTVWallLMDlg::FSceneRecord() const
{
    return WallKind == e_DevKind_WScene2 ? Model().FindFScene(WallName) : nullptr;
}

// Sizes are whole pixels: a client 1000 wide with 3 columns gives a CellWidth of 333 and leaves
// one pixel over. The result is also false when a cell would be smaller than a pixel, as with 3
// pixels for 4 columns, so after true both sizes can serve as divisors. A refused grid leaves the
// old sizes in place.
bool CTVWallLMDlg::UpdateCellSize(int rows, int columns)
{
    // Every walk over the cells asks for their size first, so none goes beyond the
    // largest grid.
    if (rows <= 0 || columns <= 0 || rows > kMaxGridSide || columns > kMaxGridSide)
        return false;
    CRect client;
    GetClientRect(&client);
    // Kept only while the pane and the grid stay as they were: a resized pane or a
    // layout with another grid otherwise hit the wrong cells.
    if (client.Width() != m_cellClient.cx || client.Height() != m_cellClient.cy || rows != m_cellRows ||
        columns != m_cellColumns) {
        m_cellClient = SIZE{client.Width(), client.Height()};
        m_cellRows = rows;
        m_cellColumns = columns;
        CellWidth = client.Width() / columns;
        CellHeight = client.Height() / rows;
    }
    return CellWidth > 0 && CellHeight > 0;
}

bool CTVWallLMDlg::UpdateCellSizeForRecord()
{
    switch (WallKind) {
    case e_DevKind_Scene: {
        CriticalSectionLock lock(Model().SceneLock);
        const ScenePtr scene = SceneRecord();
        return scene != nullptr && UpdateCellSize(scene->n, scene->m);
    }
    case e_DevKind_VScene: {
        CriticalSectionLock lock(Model().VSceneLock);
        const VScenePtr vscene = VSceneRecord();
        return vscene != nullptr && UpdateCellSize(vscene->n, vscene->m);
    }
    case e_DevKind_WScene2: {
        CriticalSectionLock lock(Model().FSceneLock);
        const FScenePtr fscene = FSceneRecord();
        return fscene != nullptr && UpdateCellSize(fscene->n, fscene->m);
    }
    default:
        return false;
    }
}

// hsize and vsize are the wall units of one cell, and windows are scaled to the pane by them, so
// zero or less cannot be used. The cell size is refreshed even if the units then fail the test.
bool CTVWallLMDlg::HasGeometry(const CVSceneInfo& record)
{
    return UpdateCellSize(record.n, record.m) && record.hsize > 0 && record.vsize > 0;
}

CRect CTVWallLMDlg::FullCell(int row, int column) const
{
    return PaneRect(CellEdge(column, CellWidth), CellEdge(row, CellHeight), CellEdge(column + 1LL, CellWidth),
                    CellEdge(row + 1LL, CellHeight));
}

// Positions and counts come from the record, so they are widened to 64 bits before the addition;
// the sum of two large ints would overflow.
CRect CTVWallLMDlg::ScreenFullRect(const CComScreen& screen) const
{
    return PaneRect(CellEdge(screen.colpos, CellWidth), CellEdge(screen.rowpos, CellHeight),
                    CellEdge(static_cast<long long>(screen.colpos) + screen.colnum, CellWidth),
                    CellEdge(static_cast<long long>(screen.rowpos) + screen.rownum, CellHeight));
}

// A window's start is counted in wall units from its screen's corner. The far edges scale the sum
// of start and size, not the size alone, so neighbours meet: a window from 0 with size 333 and one
// starting at 333 both scale 333 and get the same pixel.
CRect CTVWallLMDlg::WindowFullRect(const CVSceneInfo& record, const CComScreen& screen,
                                   const WindowEntry& window) const
{
    const long long x0 = CellEdge(screen.colpos, CellWidth);
    const long long y0 = CellEdge(screen.rowpos, CellHeight);
    return PaneRect(x0 + ScaleToPane(window.hstart, CellWidth, record.hsize),
                    y0 + ScaleToPane(window.vstart, CellHeight, record.vsize),
                    x0 + ScaleToPane(static_cast<long long>(window.hstart) + window.hsize, CellWidth, record.hsize),
                    y0 + ScaleToPane(static_cast<long long>(window.vstart) + window.vsize, CellHeight, record.vsize));
}

// A wscene2 window is stored in whole cells of the wall: hstart 1 with hsize 2 covers columns 1
// and 2, up to the edge where column 3 begins.
CRect CTVWallLMDlg::CellWindowFullRect(const WindowEntry& window) const
{
    return PaneRect(CellEdge(window.hstart, CellWidth), CellEdge(window.vstart, CellHeight),
                    CellEdge(static_cast<long long>(window.hstart) + window.hsize, CellWidth),
                    CellEdge(static_cast<long long>(window.vstart) + window.vsize, CellHeight));
}

void CTVWallLMDlg::AppendGrid(std::vector<CRect>& cells, int rows, int columns) const
{
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            cells.push_back(Inset(FullCell(row, column)));
}

// Numbers start at 1, as OnCellChosen expects them, and 0 says that the record does not hold this
// screen. Addresses are compared, so a copy of a screen is not found.
int CTVWallLMDlg::ScreenNumber(const CVSceneInfo& record, const CComScreen* screen) const
{
    for (size_t i = 0; i < record.screens.size(); ++i)
        if (record.screens[i].get() == screen)
            return static_cast<int>(i) + 1;
    return 0;
}

// ---- Cells and rectangles of the wall interface ------------------------------------

std::vector<CRect> CTVWallLMDlg::GetScreenCells()
{
    std::vector<CRect> cells;
    switch (WallKind) {
    case e_DevKind_Scene: {
        CriticalSectionLock lock(Model().SceneLock);
        const ScenePtr scene = SceneRecord();
        if (scene == nullptr || !UpdateCellSize(scene->n, scene->m))
            return cells;
        // Walked from the front, so areas (the last first) come before single cells
        // (the last first).
        for (auto area = scene->wallConfigs.rbegin(); area != scene->wallConfigs.rend(); ++area)
            cells.push_back(Inset(AreaFullRect(*area, CellWidth, CellHeight)));
        AppendGrid(cells, scene->n, scene->m);
        // The reversal starts past the areas, which were already added backwards. Two areas on a
        // 2x2 grid give area 1, area 0, then cells 1_1, 1_0, 0_1 and 0_0.
        std::reverse(cells.begin() + static_cast<long>(scene->wallConfigs.size()), cells.end());
        return cells;
    }
    case e_DevKind_VScene: {
        // Both maps are emptied before the lookup, so a missing record or an unusable grid leaves
        // no rectangles of an earlier layout behind.
        WindowRectMap.clear();
        RxScreenRectMap.clear();
        CriticalSectionLock lock(Model().VSceneLock);
        const VScenePtr vscene = VSceneRecord();
        if (vscene == nullptr || !HasGeometry(*vscene))
            return cells;
        AppendGrid(cells, vscene->n, vscene->m);
        std::reverse(cells.begin(), cells.end());
        for (const auto& screen : vscene->screens) {
            const CRect screenRect = Inset(ScreenFullRect(*screen));
            cells.push_back(screenRect);
            if (IsRxScreen(*screen))
                RxScreenRectMap.push_back({screenRect, screen->name});
            for (const auto& window : screen->windows) {
                const CRect windowRect = Inset(WindowFullRect(*vscene, *screen, *window));
                cells.push_back(windowRect);
                // Keeps the names beside the rectangle, so that a hit on it can be led back to its
                // screen and window.
                WindowRectMap.push_back({windowRect, {screen->name, window->name}});
            }
        }
        return cells;
    }
    case e_DevKind_WScene2: {
        CriticalSectionLock lock(Model().FSceneLock);
        const FScenePtr fscene = FSceneRecord();
        if (fscene == nullptr || !UpdateCellSize(fscene->n, fscene->m))
            return cells;
        AppendGrid(cells, fscene->n, fscene->m);
        std::reverse(cells.begin(), cells.end());
        return cells;
    }
    default:
        return cells;
    }
}

// For a scene or vscene these are the rectangles of GetScreenCells, but with the cells first, in
// stored order, and without touching the two maps. Other kinds give an empty list.
std::vector<CRect> CTVWallLMDlg::GetScreenRects()
{
    std::vector<CRect> rects;
    if (WallKind == e_DevKind_Scene) {
        CriticalSectionLock lock(Model().SceneLock);
        const ScenePtr scene = SceneRecord();
        if (scene == nullptr || !UpdateCellSize(scene->n, scene->m))
            return rects;
        AppendGrid(rects, scene->n, scene->m);
        for (const VideoWallConfig& area : scene->wallConfigs)
            rects.push_back(Inset(AreaFullRect(area, CellWidth, CellHeight)));
    } else if (WallKind == e_DevKind_VScene) {
        CriticalSectionLock lock(Model().VSceneLock);
        const VScenePtr vscene = VSceneRecord();
        if (vscene == nullptr || !HasGeometry(*vscene))
            return rects;
        AppendGrid(rects, vscene->n, vscene->m);
        for (const auto& screen : vscene->screens) {
            rects.push_back(Inset(ScreenFullRect(*screen)));
            for (const auto& window : screen->windows)
                rects.push_back(Inset(WindowFullRect(*vscene, *screen, *window)));
        }
    }
    return rects;
}

// For a vscene the rectangles of the last GetScreenCells call are tried first, and the record is
// used when the name is not among them. An unknown name, or a pane that is neither vscene nor
// wscene2, gives an empty rectangle.
CRect CTVWallLMDlg::GetScreenRectByName(const std::string& name)
{
    if (WallKind == e_DevKind_VScene) {
        for (const WindowRectEntry& entry : WindowRectMap)
            if (entry.Names.WindowName == name)
                return entry.Rect;
        CriticalSectionLock lock(Model().VSceneLock);
        const VScenePtr vscene = VSceneRecord();
        if (vscene == nullptr || !HasGeometry(*vscene))
            return CRect();
        for (auto screen = vscene->screens.rbegin(); screen != vscene->screens.rend(); ++screen)
            for (const auto& window : (*screen)->windows)
                if (window->name == name)
                    return Inset(WindowFullRect(*vscene, **screen, *window));
    } else if (WallKind == e_DevKind_WScene2) {
        CriticalSectionLock lock(Model().FSceneLock);
        const FScenePtr fscene = FSceneRecord();
        if (fscene == nullptr || !UpdateCellSize(fscene->n, fscene->m))
            return CRect();
        for (const auto& window : fscene->windows)
            if (window->name == name)
                return Inset(CellWindowFullRect(*window));
    }
    return CRect();
}

// The key is row before column: "1_2" is the third cell of the second row. The result is the full
// cell, without the inset that the hit rectangles have.
CRect CTVWallLMDlg::GetDropRect(const std::string& key)
{
    int row = 0;
    int column = 0;
    if (!UpdateCellSizeForRecord() || !SplitToNumbers(key, row, column, "_"))
        return CRect();
    return FullCell(row, column);
}

// Returns 1 and the inset rectangle of the first screen that holds the centre of rect; on 0,
// bounds keeps its old value. FindScreenForRect comes here with VSceneLock already held, so the
// lock must be one that a thread can take twice.
int CTVWallLMDlg::ValidateWindowRect(const CRect& rect, CRect& bounds)
{
    if (WallKind != e_DevKind_VScene)
        return 0;
    CriticalSectionLock lock(Model().VSceneLock);
    const VScenePtr vscene = VSceneRecord();
    if (vscene == nullptr || !HasGeometry(*vscene))
        return 0;
    for (const auto& screen : vscene->screens) {
        const CRect screenRect = Inset(ScreenFullRect(*screen));
        if (Contains(screenRect, rect.CenterPoint())) {
            bounds = screenRect;
            return 1;
        }
    }
    return 0;
}

// ---- Highlight and current target --------------------------------------------------

void CTVWallLMDlg::MoveHighlight(const CRect& rect)
{
    // The old place is invalidated as well as the new one, both with a margin of 5 pixels;
    // otherwise the former highlight would stay on the pane.
    CRect old = Highlight;
    old.InflateRect(5, 5);
    InvalidateRect(&old);
    Highlight = rect;
    CRect chosen = Highlight;
    chosen.InflateRect(5, 5);
    InvalidateRect(&chosen);
}

void CTVWallLMDlg::DropAtPoint(int x, int y)
{
    POINT point{x, y};
    ScreenToClient(&point);
    // Needed for a vscene too, as this call rebuilds the WindowRectMap that the hit test below
    // walks.
    const std::vector<CRect> cells = GetScreenCells();
    if (cells.empty())
        return;
    const CRect* hit = nullptr;
    if (WallKind == e_DevKind_VScene) {
        bool locked = false;
        {
            CriticalSectionLock lock(Model().VSceneLock);
            const VScenePtr vscene = VSceneRecord();
            locked = vscene != nullptr && vscene->Locked != 0;
        }
        // A vscene offers its windows as targets only while it is locked. Otherwise the highlight
        // is cleared and nothing is chosen.
        if (!locked) {
            MoveHighlight(CRect());
            return;
        }
        if (WindowRectMap.empty())
            return;
        for (const WindowRectEntry& entry : WindowRectMap)
            if (Contains(entry.Rect, point)) {
                hit = &entry.Rect;
                break;
            }
    } else {
        for (const CRect& cell : cells)
            if (Contains(cell, point)) {
                hit = &cell;
                break;
            }
    }
    // Without a hit the previous highlight stays and is chosen again. The 0 is no screen number,
    // so for a vscene OnCellChosen changes nothing and just the highlight moves.
    if (hit != nullptr)
        MoveHighlight(*hit);
    OnCellChosen(Highlight, 0);
}

// For a scene, collects the receivers whose cell centre lies in the chosen rectangle, so an area
// over several cells yields the receivers of all of them. For a vscene, screen counts from 1 and
// the names found become the current target.
void CTVWallLMDlg::OnCellChosen(CRect cell, int screen)
{
    if (WallKind == e_DevKind_Scene) {
        CriticalSectionLock lock(Model().SceneLock);
        const ScenePtr scene = SceneRecord();
        if (scene == nullptr || !UpdateCellSize(scene->n, scene->m))
            return;
        ScreenNames.clear();
        LayoutNames.clear();
        for (const auto& [key, receiver] : scene->rxCells) {
            int row = 0;
            int column = 0;
            if (!SplitToNumbers(key, row, column, "_"))
                continue;
            // Half a cell back from the far edge: at 100 pixels a cell, column 1 ends at 200 and
            // has its centre at 150.
            const POINT centre{static_cast<int>(CellEdge(column + 1LL, CellWidth) - CellWidth / 2),
                               static_cast<int>(CellEdge(row + 1LL, CellHeight) - CellHeight / 2)};
            if (Contains(cell, centre)) {
                ScreenNames.push_back(receiver);
                LayoutNames.push_back(Model().GetAliasName(receiver.c_str()));
            }
        }
    } else if (WallKind == e_DevKind_VScene && screen > 0) {
        CriticalSectionLock lock(Model().VSceneLock);
        const VScenePtr vscene = VSceneRecord();
        if (vscene == nullptr || static_cast<size_t>(screen) > vscene->screens.size())
            return;
        const CComScreen& chosen = *vscene->screens[screen - 1];
        if (IsRxScreen(chosen)) {
            CompositeScreenFlag = 0;
            CurrentScreenName = chosen.name;
            return;
        }
        CompositeScreenFlag = 1;
        // The edges are compared with a tolerance of 2 pixels. If no entry fits, the current
        // window and screen names stay as they were.
        for (const WindowRectEntry& entry : WindowRectMap)
            if (EdgesWithin(entry.Rect, cell, 2)) {
                CurrentWindowName = entry.Names.WindowName;
                CurrentScreenName = entry.Names.ScreenName;
                break;
            }
    }
}

// ---- vscene geometry ---------------------------------------------------------------

CComScreen* CTVWallLMDlg::FindScreenForRect(CVSceneInfo& record, const CRect& rect, CRect& screenRect,
                                            CRect& shifted)
{
    // The screen is found by its full rectangle, but shifted is set by the inset one. A centre in
    // the narrow strip between the two therefore still names the screen and leaves shifted as the
    // caller passed it.
    if (!HasGeometry(record))
        return nullptr;
    const CPoint centre = rect.CenterPoint();
    for (const auto& screen : record.screens) {
        const CRect full = ScreenFullRect(*screen);
        if (!Contains(full, centre))
            continue;
        screenRect = full;
        if (IsRxScreen(*screen)) {
            if (Contains(Inset(full), centre))
                shifted = Inset(full);
        } else {
            CRect bounds;
            if (ValidateWindowRect(rect, bounds) != 0)
                shifted = ShiftInto(rect, bounds);
        }
        return screen.get();
    }
    return nullptr;
}

CComScreen* CTVWallLMDlg::LocateStoredWindow(CVSceneInfo& record, const std::string& windowName, const CRect& rect,
                                             CRect& shifted)
{
    // This call can change the record: a window whose centre has left its screen is erased from
    // it. The screen is returned all the same, and a shifted that stayed empty marks that case.
    shifted = CRect();
    if (!HasGeometry(record))
        return nullptr;
    for (const auto& screen : record.screens) {
        auto& windows = screen->windows;
        const auto stored =
            std::find_if(windows.begin(), windows.end(), [&](const auto& w) { return w->name == windowName; });
        if (stored == windows.end())
            continue;
        const CRect screenRect = Inset(ScreenFullRect(*screen));
        if (Contains(screenRect, rect.CenterPoint()))
            shifted = ShiftInto(rect, screenRect);
        else
            windows.erase(stored);
        return screen.get();
    }
    return nullptr;
}

// Chooses a larger place for a window. One that fills its screen gets an empty fit, one whose
// edges lie on cell edges gets the whole screen, and another is widened to the cells it touches.
// The screen is returned in all three cases.
CComScreen* CTVWallLMDlg::GetFitRect(CVSceneInfo& record, const std::string& screenName,
                                     const std::string& windowName, CRect& fit)
{
    fit = CRect();
    if (!HasGeometry(record))
        return nullptr;
    const int w = CellWidth;
    const int h = CellHeight;
    for (const auto& screen : record.screens) {
        if (screen->name != screenName)
            continue;
        for (const auto& window : screen->windows) {
            if (window->name != windowName)
                continue;
            const CRect full = ScreenFullRect(*screen);
            const CRect placed = WindowFullRect(record, *screen, *window);
            // Measured from the screen's corner, so row and column below count from the screen's
            // first cell until colpos and rowpos are added.
            const int top = placed.top - full.top;
            const int left = placed.left - full.left;
            const int bottom = placed.bottom - full.top;
            const int right = placed.right - full.left;
            if (right - left == full.Width() && bottom - top == full.Height())
                return screen.get();
            if (top % h != 0 || bottom % h != 0 || left % w != 0 || right % w != 0) {
                // Counts the cells touched between two offsets. With cells of 100, 150 to 320
                // starts in cell 1 and ends inside cell 3, so 3 + 1 - 1 gives 3; 100 to 200 ends
                // on an edge, so 2 + 0 - 1 gives 1; 120 to 180 stays within cell 1 and gives 1.
                const auto span = [](int from, int to, int size) {
                    const int first = from / size;
                    return first == to / size ? 1 : to / size + (to % size != 0 ? 1 : 0) - first;
                };
                const int row = top / h;
                const int column = left / w;
                const int rows = std::min(screen->rownum, span(top, bottom, h));
                const int columns = std::min(screen->colnum, span(left, right, w));
                const long long wallColumn = static_cast<long long>(column) + screen->colpos;
                const long long wallRow = static_cast<long long>(row) + screen->rowpos;
                fit = PaneRect(CellEdge(wallColumn, w), CellEdge(wallRow, h), CellEdge(wallColumn + columns, w),
                               CellEdge(wallRow + rows, h));
            } else {
                fit = full;
            }
            return screen.get();
        }
    }
    return nullptr;
}

// The windows are searched from the last stored one, so that one wins where they overlap. byCentre
// asks for the window under the centre of rect; otherwise the edges must match with a tolerance of
// 2 pixels. If no window fits, stored stays empty while the screen is still returned.
CComScreen* CTVWallLMDlg::FindStoredWindowAt(CVSceneInfo& record, bool byCentre, const CRect& rect, CRect& stored)
{
    stored = CRect();
    if (!HasGeometry(record))
        return nullptr;
    const CPoint centre = rect.CenterPoint();
    for (const auto& screen : record.screens) {
        const CRect full = ScreenFullRect(*screen);
        if (!Contains(full, centre))
            continue;
        if (IsRxScreen(*screen)) {
            if (Contains(Inset(full), centre))
                stored = Inset(full);
            return screen.get();
        }
        for (auto window = screen->windows.rbegin(); window != screen->windows.rend(); ++window) {
            const CRect windowRect = Inset(WindowFullRect(record, *screen, **window));
            if (byCentre ? Contains(windowRect, centre) : EdgesWithin(windowRect, rect, 2)) {
                stored = windowRect;
                break;
            }
        }
        return screen.get();
    }
    return nullptr;
}

// False covers two cases: the centre lies inside the window, or the name is unknown. stored tells
// them apart, as it is filled only for a known name.
bool CTVWallLMDlg::IsOutsideStoredWindow(CVSceneInfo& record, const std::string& windowName, const CRect& rect,
                                         CRect& stored)
{
    stored = CRect();
    if (!HasGeometry(record))
        return false;
    for (const auto& screen : record.screens)
        for (const auto& window : screen->windows)
            if (window->name == windowName) {
                stored = Inset(WindowFullRect(record, *screen, *window));
                return !Contains(stored, rect.CenterPoint());
            }
    return false;
}

// Gives the full rectangle, not the inset one of the hit tests, and leaves rect untouched when it
// returns false.
bool CTVWallLMDlg::GetStoredWindowRect(CVSceneInfo& record, const std::string& screenName,
                                       const std::string& windowName, CRect& rect)
{
    if (!HasGeometry(record))
        return false;
    for (const auto& screen : record.screens) {
        if (screen->name != screenName)
            continue;
        for (const auto& window : screen->windows)
            if (window->name == windowName) {
                rect = WindowFullRect(record, *screen, *window);
                return true;
            }
    }
    return false;
}

// Converts edges, not sizes: width is the difference of two converted edges, so start plus width
// lands on the converted right edge. With hsize 1920 and cells 200 pixels wide, an edge 50 pixels
// from the screen's corner becomes 480. The four results stay as passed when the screen is null or
// not in the record.
void CTVWallLMDlg::PaneRectToWall(const CVSceneInfo& record, const CComScreen* screen, const CRect& rect, int& x,
                                  int& y, int& width, int& height)
{
    if (screen == nullptr || ScreenNumber(record, screen) == 0 || !UpdateCellSize(record.n, record.m))
        return;
    const long long x0 = CellEdge(screen->colpos, CellWidth);
    const long long y0 = CellEdge(screen->rowpos, CellHeight);
    const long long top = ScaleToWall(rect.top - y0, record.vsize, CellHeight);
    const long long left = ScaleToWall(rect.left - x0, record.hsize, CellWidth);
    y = WallNumber(top);
    x = WallNumber(left);
    height = WallNumber(ScaleToWall(rect.bottom - y0, record.vsize, CellHeight) - top);
    width = WallNumber(ScaleToWall(rect.right - x0, record.hsize, CellWidth) - left);
}

// Starts from the window's stored numbers, because pixels are coarser than wall units: with 1920
// units on 200 pixels, one pixel is 9.6 units, and a way through the pane would round the numbers.
// Returns false, with numbers converted from drawn, when there is no start rectangle or the window
// is not stored on this screen. True implies that screen is not null, which both callers rely on.
bool CTVWallLMDlg::TakeGestureStart(const CVSceneInfo& record, const CComScreen* screen, const CVideoDlg& window,
                                    const CRect& drawn, int& x, int& y, int& width, int& height)
{
    const WindowEntry* stored = nullptr;
    if (screen != nullptr && !window.GestureStartRect.IsRectEmpty() && HasGeometry(record)) {
        const auto& windows = screen->windows;
        const auto found = std::find_if(windows.begin(), windows.end(),
                                        [&](const auto& entry) { return entry->name == window.WindowName; });
        if (found != windows.end())
            stored = found->get();
    }
    if (stored == nullptr) {
        PaneRectToWall(record, screen, drawn, x, y, width, height);
        return false;
    }
    x = stored->hstart;
    y = stored->vstart;
    width = stored->hsize;
    height = stored->vsize;
    return true;
}

// Holds the units of a cell, the pixels of a cell and the screen's length in units: 2 columns of
// 1920 give 3840. The cast comes first, so the product is 64 bits wide.
WallScale CTVWallLMDlg::HorizontalScale(const CVSceneInfo& record, const CComScreen& screen) const
{
    return {record.hsize, CellWidth, static_cast<long long>(screen.colnum) * record.hsize};
}

WallScale CTVWallLMDlg::VerticalScale(const CVSceneInfo& record, const CComScreen& screen) const
{
    return {record.vsize, CellHeight, static_cast<long long>(screen.rownum) * record.vsize};
}

void CTVWallLMDlg::MoveToWall(const CVSceneInfo& record, const CComScreen* screen, const CVideoDlg& window,
                              const CRect& released, const CRect& drawn, int& x, int& y, int& width, int& height)
{
    if (!TakeGestureStart(record, screen, window, drawn, x, y, width, height))
        return;
    // The distance runs from the start rectangle to released, and it is applied to the stored
    // numbers; drawn serves just as the fallback above.
    const CRect& from = window.GestureStartRect;
    MoveSpan(static_cast<long long>(released.left) - from.left, HorizontalScale(record, *screen), x, width);
    MoveSpan(static_cast<long long>(released.top) - from.top, VerticalScale(record, *screen), y, height);
}

// Passes both edges as they were at the start and as they are now, so an edge that stayed in place
// shows no distance.
void CTVWallLMDlg::ResizeToWall(const CVSceneInfo& record, const CComScreen* screen, const CVideoDlg& window,
                                const CRect& sized, int& x, int& y, int& width, int& height)
{
    if (!TakeGestureStart(record, screen, window, sized, x, y, width, height))
        return;
    const CRect& from = window.GestureStartRect;
    ResizeSpan(from.left, from.right, sized.left, sized.right, HorizontalScale(record, *screen), x, width);
    ResizeSpan(from.top, from.bottom, sized.top, sized.bottom, VerticalScale(record, *screen), y, height);
}

std::string CTVWallLMDlg::FindScreenForRect(const CRect& rect, CRect& screenRect, CRect& shifted)
{
    // The lock is held from the lookup until the name is copied. A screen pointer leads into the
    // record, so it is not handed out; callers get the name instead.
    CriticalSectionLock lock(Model().VSceneLock);
    const VScenePtr vscene = VSceneRecord();
    const CComScreen* screen = vscene != nullptr ? FindScreenForRect(*vscene, rect, screenRect, shifted) : nullptr;
    return screen != nullptr ? screen->name : std::string();
}

std::string CTVWallLMDlg::LocateStoredWindow(const std::string& windowName, const CRect& rect, CRect& shifted)
{
    CriticalSectionLock lock(Model().VSceneLock);
    const VScenePtr vscene = VSceneRecord();
    const CComScreen* screen = vscene != nullptr ? LocateStoredWindow(*vscene, windowName, rect, shifted) : nullptr;
    return screen != nullptr ? screen->name : std::string();
}

std::string CTVWallLMDlg::GetFitRect(const std::string& screenName, const std::string& windowName, CRect& fit)
{
    CriticalSectionLock lock(Model().VSceneLock);
    const VScenePtr vscene = VSceneRecord();
    const CComScreen* screen = vscene != nullptr ? GetFitRect(*vscene, screenName, windowName, fit) : nullptr;
    return screen != nullptr ? screen->name : std::string();
}

std::string CTVWallLMDlg::FindStoredWindowAt(bool byCentre, const CRect& rect, CRect& stored)
{
    CriticalSectionLock lock(Model().VSceneLock);
    const VScenePtr vscene = VSceneRecord();
    const CComScreen* screen = vscene != nullptr ? FindStoredWindowAt(*vscene, byCentre, rect, stored) : nullptr;
    return screen != nullptr ? screen->name : std::string();
}

bool CTVWallLMDlg::IsOutsideStoredWindow(const std::string& windowName, const CRect& rect, CRect& stored)
{
    CriticalSectionLock lock(Model().VSceneLock);
    const VScenePtr vscene = VSceneRecord();
    return vscene != nullptr && IsOutsideStoredWindow(*vscene, windowName, rect, stored);
}

// Works on RxScreenRectMap alone, so it depends on an earlier GetScreenCells call. The first entry
// whose name contains screenName decides; without one, screenRect is empty and the result is
// false.
bool CTVWallLMDlg::IsOutsideRxScreen(const std::string& screenName, const CRect& rect, CRect& screenRect)
{
    screenRect = CRect();
    for (const RxScreenRectEntry& entry : RxScreenRectMap)
        if (entry.Name.find(screenName) != std::string::npos) {
            screenRect = entry.Rect;
            return !Contains(screenRect, rect.CenterPoint());
        }
    return false;
}

bool CTVWallLMDlg::GetStoredWindowRect(const std::string& screenName, const std::string& windowName, CRect& rect)
{
    CriticalSectionLock lock(Model().VSceneLock);
    const VScenePtr vscene = VSceneRecord();
    return vscene != nullptr && GetStoredWindowRect(*vscene, screenName, windowName, rect);
}

void CTVWallLMDlg::PaneRectToWall(const std::string& screenName, const CRect& rect, int& x, int& y, int& width,
                                  int& height)
{
    // Without usable geometry or a screen of that name, the four results keep the values the
    // caller gave them.
    CriticalSectionLock lock(Model().VSceneLock);
    const VScenePtr vscene = VSceneRecord();
    if (vscene == nullptr || !HasGeometry(*vscene))
        return;
    for (const auto& screen : vscene->screens)
        if (screen->name == screenName) {
            PaneRectToWall(*vscene, screen.get(), rect, x, y, width, height);
            return;
        }
}

// ---- wscene2 geometry ----------------------------------------------------------------

void CTVWallLMDlg::ComputeSnapRect(const CFSceneInfo& record, const CRect& rect, CRect& snap, int& column, int& row,
                                   int& columns, int& rows)
{
    snap = CRect();
    if (!UpdateCellSize(record.n, record.m))
        return;
    // The start values lie outside the grid, so the first hit replaces all four, and a lastRow
    // still at -1 after the loops means that no cell was hit.
    int firstRow = record.n;
    int lastRow = -1;
    int firstColumn = record.m;
    int lastColumn = -1;
    for (int r = 0; r < record.n; ++r)
        for (int c = 0; c < record.m; ++c) {
            if (!Overlaps(Inset(FullCell(r, c)), rect))
                continue;
            TraceText(FormatText("rect overlap in %d_%d\r\n", r, c).c_str());
            firstRow = std::min(firstRow, r);
            lastRow = std::max(lastRow, r);
            firstColumn = std::min(firstColumn, c);
            lastColumn = std::max(lastColumn, c);
        }
    if (lastRow < 0)
        return;
    // One pixel inside the outer cell edges. Cells of 100 by 100 with hits in row 0, columns 1 and
    // 2, give (101, 1, 299, 99), with column 1, row 0, columns 2 and rows 1.
    snap = CRect(firstColumn * CellWidth + 1, firstRow * CellHeight + 1, (lastColumn + 1) * CellWidth - 1,
                 (lastRow + 1) * CellHeight - 1);
    column = firstColumn;
    row = firstRow;
    columns = lastColumn - firstColumn + 1;
    rows = lastRow - firstRow + 1;
    TraceText(FormatText("TV Wall leftTop CPoint(%d %d) ,rightBottom CPoint(%d %d)\r\n", firstRow, firstColumn,
                         lastRow, lastColumn)
                  .c_str());
}

// Uses the cell size as it stands, so it must be current; the overload that takes just a cell
// refreshes it first.
int CTVWallLMDlg::CountWindowsOverCell(const CFSceneInfo& record, const CRect& cell) const
{
    return static_cast<int>(std::count_if(record.windows.begin(), record.windows.end(), [&](const auto& window) {
        return Overlaps(Inset(CellWindowFullRect(*window)), cell);
    }));
}

bool CTVWallLMDlg::ComputeSnapRect(const CRect& rect, CRect& snap, int& column, int& row, int& columns, int& rows)
{
    // Emptied before the lookup, so a missing record gives an empty snap and leaves the four
    // numbers as the caller passed them.
    snap = CRect();
    CriticalSectionLock lock(Model().FSceneLock);
    if (const FScenePtr fscene = FSceneRecord())
        ComputeSnapRect(*fscene, rect, snap, column, row, columns, rows);
    return false;
}

int CTVWallLMDlg::CountWindowsOverCell(const CRect& cell)
{
    CriticalSectionLock lock(Model().FSceneLock);
    const FScenePtr fscene = FSceneRecord();
    if (fscene == nullptr || !UpdateCellSize(fscene->n, fscene->m))
        return 0;
    return CountWindowsOverCell(*fscene, cell);
}
