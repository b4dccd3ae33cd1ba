// The video-wall pane: drawing of the grid, areas, screens, the highlight and the
// snap preview, and the activation of a scene with the encoder of its largest area.
#include "lumora/walls/TVWallLMDlg.h"

#include "lumora/dataop/JsonReaders.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/AlphaRect.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/walls/VideoDlg.h"
#include "lumora/walls/WallGeometry.h"
#include "platform/base/Sync.h"
#include "platform/gdi/GdiScoped.h"

#include <functional>

namespace {

// Paints the pane in layers and builds the command that connects a scene. DrawScreens refreshes
// the cell size first, then draws grid lines, outlines, the highlight and the snap shade, so later
// layers lie over earlier ones. Records are read under the lock for their kind of wall. For
// activation, HitTestScreen finds an encoder and BuildScreenNames the cells to fill, and
// ActivateScene takes values of those two forms and sends one line.
constexpr COLORREF kGridColour = RGB(130, 130, 130);
constexpr COLORREF kHighlightColour = RGB(20, 87, 162);

CJsonDataManager& Model() { return *CJsonDataManager::GetInstance(); }

// Polyline does not close a shape, so the first corner is repeated as the fifth point. It also
// fills nothing, which leaves the content inside the outline untouched.
void DrawOutline(CDC* dc, const CRect& rect)
{
    const POINT corners[] = {{rect.left, rect.top},
                             {rect.right, rect.top},
                             {rect.right, rect.bottom},
                             {rect.left, rect.bottom},
                             {rect.left, rect.top}};
    Polyline(dc->GetSafeHdc(), corners, 5);
}

// The largest rectangle of the list by `area`; ties keep the earlier one.
CRect Largest(const std::vector<CRect>& rects, const std::function<long long(const CRect&)>& area)
{
    // Starts with zero area, so a rectangle whose measure is zero or less is never chosen and an
    // empty list gives an empty rectangle.
    CRect choice;
    for (const CRect& rect : rects)
        if (area(rect) > static_cast<long long>(choice.Height()) * choice.Width())
            choice = rect;
    return choice;
}

} // namespace

// ---- Drawing -----------------------------------------------------------------------

void CTVWallLMDlg::DrawScreens(CDC* dc)
{
    if (dc == nullptr)
        return;
    OwnedPen pen(CreatePen(PS_ALTERNATE, 1, kGridColour));
    // Declared after the pen and therefore destroyed before it, so the selection ends before the
    // pen is released. The two other drawing methods with pens rely on the same order.
    ScopedSelectObject selected(dc->GetSafeHdc(), pen.Get());
    UpdateCellSizeForRecord();
    DrawGridLines(dc);
    DrawScreenOutlines(dc);
    DrawScreenBorders(dc);
    if (WallKind == e_DevKind_WScene2 && SnapShown != 0) {
        // The shade uses only the Snap fields; the record is looked up merely to skip the shade
        // when the scene no longer exists.
        CriticalSectionLock lock(Model().FSceneLock);
        if (FSceneRecord() != nullptr)
            FillAlphaRect(dc->GetSafeHdc(), SnapRect, SnapColor, SnapAlpha);
    }
}

void CTVWallLMDlg::DrawOverlays(CDC*) {}

void CTVWallLMDlg::DrawGridLines(CDC* dc)
{
    // Both stay 0 when the record is missing or the wall is of another kind. They are copied under
    // the lock and the lines are drawn after it is released.
    int rows = 0;
    int columns = 0;
    if (WallKind == e_DevKind_Scene) {
        CriticalSectionLock lock(Model().SceneLock);
        if (const ScenePtr scene = SceneRecord()) {
            rows = scene->n;
            columns = scene->m;
        }
    } else if (WallKind == e_DevKind_VScene) {
        CriticalSectionLock lock(Model().VSceneLock);
        if (const VScenePtr vscene = VSceneRecord()) {
            rows = vscene->n;
            columns = vscene->m;
        }
    } else if (WallKind == e_DevKind_WScene2) {
        CriticalSectionLock lock(Model().FSceneLock);
        if (const FScenePtr fscene = FSceneRecord()) {
            rows = fscene->n;
            columns = fscene->m;
        }
    }
    if (!UpdateCellSize(rows, columns))
        return;
    CRect client;
    GetClientRect(&client);
    // Only inner lines are drawn: three columns of 100 pixels give lines at 100 and 200, none at
    // the pane's edges.
    for (int column = 1; column < columns; ++column) {
        dc->MoveTo(column * CellWidth, 0);
        dc->LineTo(column * CellWidth, client.bottom);
    }
    for (int row = 1; row < rows; ++row) {
        dc->MoveTo(0, row * CellHeight);
        dc->LineTo(client.right, row * CellHeight);
    }
}

void CTVWallLMDlg::DrawScreenOutlines(CDC* dc)
{
    OwnedPen pen(CreatePen(PS_SOLID, 2, kGridColour));
    ScopedSelectObject selected(dc->GetSafeHdc(), pen.Get());
    if (WallKind == e_DevKind_Scene) {
        CriticalSectionLock lock(Model().SceneLock);
        const ScenePtr scene = SceneRecord();
        // The cell size is refreshed under the same lock as the areas are read, because
        // AreaFullRect scales each area by it.
        if (scene == nullptr || !UpdateCellSize(scene->n, scene->m))
            return;
        for (const VideoWallConfig& area : scene->wallConfigs)
            DrawOutline(dc, AreaFullRect(area, CellWidth, CellHeight));
    } else if (WallKind == e_DevKind_VScene) {
        CriticalSectionLock lock(Model().VSceneLock);
        const VScenePtr vscene = VSceneRecord();
        if (vscene == nullptr || !HasGeometry(*vscene))
            return;
        for (const auto& screen : vscene->screens) {
            // Receiver screens get no outline, and neither do their windows.
            if (IsRxScreen(*screen))
                continue;
            DrawOutline(dc, ScreenFullRect(*screen));
            // Stored windows are outlined only while the layout is locked.
            if (vscene->Locked != 0)
                for (const auto& window : screen->windows)
                    DrawOutline(dc, WindowFullRect(*vscene, *screen, *window));
        }
    }
}

void CTVWallLMDlg::DrawScreenBorders(CDC* dc)
{
    // On a wscene2 wall the highlight is not drawn; the snap shade marks the target there.
    if (Highlight.IsRectEmpty() || WallKind == e_DevKind_WScene2)
        return;
    OwnedPen pen(CreatePen(PS_SOLID, 2, kHighlightColour));
    ScopedSelectObject selected(dc->GetSafeHdc(), pen.Get());
    CRect around = Highlight;
    // Grown by one pixel on each side so that the two-pixel line runs around the area: 10..50
    // becomes 9..51.
    around.InflateRect(1, 1);
    DrawOutline(dc, around);
}

// ---- Scene activation --------------------------------------------------------------

std::string CTVWallLMDlg::HitTestScreen()
{
    // The candidate is measured one pixel short each way but compared with the full area of the
    // choice, so nearly equal sizes keep the earlier one: after 100 x 100, a 101 x 100 rectangle
    // counts 100 * 99 = 9900 against 10000 and loses.
    const CRect largest = Largest(GetScreenRects(), [](const CRect& rect) {
        return static_cast<long long>(rect.Height() - 1) * (rect.Width() - 1);
    });
    // The first window in list order whose centre lies in the rectangle decides. With no such
    // window the result is empty, which ActivateScene writes as "null".
    for (CVideoDlg* window : Windows)
        if (Contains(largest, ClientRectOf(window).CenterPoint()))
            return window->GetOwnerTrueName();
    return std::string();
}

std::map<std::string, std::string> CTVWallLMDlg::BuildScreenNames()
{
    const std::vector<CRect> rects = GetScreenRects();
    CriticalSectionLock lock(Model().SceneLock);
    const ScenePtr scene = SceneRecord();
    if (scene == nullptr)
        return {};
    const auto& areas = scene->wallConfigs;
    // True when the areas are all one column wide and equally tall. No area then stands out as the
    // largest, so the full receiver map is returned, as it is when there are no areas.
    const bool uniformColumns = !areas.empty() && areas.front().colCount == 1 &&
                                std::all_of(areas.begin(), areas.end(), [&](const VideoWallConfig& area) {
                                    return area.rowCount == areas.front().rowCount &&
                                           area.colCount == areas.front().colCount;
                                });
    if (areas.empty() || uniformColumns)
        return scene->rxCells;
    std::map<std::string, std::string> names;
    if (!UpdateCellSize(scene->n, scene->m))
        return names;
    const CRect largest =
        Largest(rects, [](const CRect& rect) { return static_cast<long long>(rect.Height()) * rect.Width(); });
    for (int row = 0; row < scene->n; ++row)
        for (int column = 0; column < scene->m; ++column) {
            // The centre decides whether a cell belongs to the largest rectangle: with cells 100
            // wide, column 2 gives 100 * 5 / 2 = 250, the middle of 200..300.
            const POINT centre{CellWidth * (2 * column + 1) / 2, CellHeight * (2 * row + 1) / 2};
            if (!Contains(largest, centre))
                continue;
            const std::string key = MakeCellKey(row, column);
            const auto receiver = scene->rxCells.find(key);
            // A covered cell without a receiver still gets an entry, because ActivateScene checks
            // only whether the key is present and never reads the value.
            names[key] = receiver != scene->rxCells.end() ? receiver->second : "null";
        }
    return names;
}

void CTVWallLMDlg::ActivateScene(const std::map<std::string, std::string>& names, const std::string& encoder)
{
    // Filled under the lock but sent after it, so the lock is not held during the network call.
    std::string line;
    {
        CriticalSectionLock lock(Model().SceneLock);
        const ScenePtr scene = SceneRecord();
        if (scene == nullptr)
            return;
        line = "scene connect " + scene->name;
        // Sources are identified by position, row by row, so a cell without one must still write
        // "null" or the later ones would shift. For cells a, b, c with only a in names, encoder E
        // and an own source F for b, the line ends in " E F null;".
        for (int row = 0; row < GridSide(scene->n); ++row)
            for (int column = 0; column < GridSide(scene->m); ++column) {
                const std::string key = MakeCellKey(row, column);
                line += ' ';
                if (names.count(key) != 0) {
                    line += encoder.empty() ? std::string("null") : encoder;
                } else {
                    // A cell outside names keeps the source listed for it in txListCells, so
                    // activation replaces only the chosen cells.
                    const auto own = scene->txListCells.find(key);
                    line += own != scene->txListCells.end() ? own->second : std::string("null");
                }
            }
    }
    line += ";";
    CLWNetClient::GetInstance()->SendCommand(line.c_str());
}
