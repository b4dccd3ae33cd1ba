// The multiview pane: the record, coordinates, cells, drawing and the layout line.
#include "lumora/walls/TVWallLMMSceneDlg.h"

#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/walls/WallGeometry.h"
#include "platform/base/Sync.h"
#include "platform/gdi/GdiScoped.h"

#include <algorithm>

namespace {

// Translates between the device units stored in a layout and the pane's pixels, and turns the
// layout into the text line sent to the device. A query looks the record up under MSceneLock and
// refreshes the cached CellWidth and CellHeight, on which the scaling depends. FullRect scales a
// window to the pane and Inset shrinks it to a cell; the private RectToDevice reverses both. Cells
// leaves a cell-to-name map behind, which OnCellChosen later reads to set the current window.
// SendLayout sorts, formats, stores and sends, and is the closing step of a layout edit.
CJsonDataManager& Model() { return *CJsonDataManager::GetInstance(); }

// Two rectangles match within this many pixels on every edge.
constexpr int kMatchTolerance = 2;
const COLORREF kOutline = RGB(20, 87, 162);

bool IsCustom(const CMSceneInfo& record) { return record.IsCustom != 0; }

} // namespace

CTVWallLMMSceneDlg::MScenePtr CTVWallLMMSceneDlg::Record() const
{
    return Model().FindMScene(DeviceTrueName, DeviceLayoutName);
}

// Run this before scaling: the const helpers read CellWidth and CellHeight as they stand, so a
// resized pane would otherwise be measured with its old size.
void CTVWallLMMSceneDlg::UpdateClientSize()
{
    CRect client;
    GetClientRect(&client);
    CellWidth = client.Width();
    CellHeight = client.Height();
}

// ---- Coordinates ------------------------------------------------------------------

CRect CTVWallLMMSceneDlg::FullRect(const CMSceneInfo& record, const WindowEntry& window) const
{
    if (record.hsize <= 0 || record.vsize <= 0)
        return CRect();
    // The size is scaled apart from the start and then added, so with rounding the far edge can
    // differ slightly from the scaled sum of the two.
    const long long left = ScaleToPane(window.hstart, CellWidth, record.hsize);
    const long long top = ScaleToPane(window.vstart, CellHeight, record.vsize);
    return PaneRect(left, top, left + ScaleToPane(window.hsize, CellWidth, record.hsize),
                    top + ScaleToPane(window.vsize, CellHeight, record.vsize));
}

CTVWallLMMSceneDlg::DeviceRect CTVWallLMMSceneDlg::RectToDevice(const CMSceneInfo& record, const CRect& rect) const
{
    DeviceRect device;
    if (CellWidth <= 0 || CellHeight <= 0)
        return device;
    // One pixel is given back on each side to undo the cell's inset: in a pane 100 pixels wide, a
    // cell from 1 to 99 becomes 0 to 100 and so spans the full record.hsize. The 1LL widens the
    // subtraction beyond int.
    const long long x = ScaleToWall(rect.left - 1LL, record.hsize, CellWidth);
    const long long y = ScaleToWall(rect.top - 1LL, record.vsize, CellHeight);
    device.x = WallNumber(x);
    device.y = WallNumber(y);
    // The size is the scaled far edge less the scaled start, so start plus size lands on the far
    // edge.
    device.w = WallNumber(ScaleToWall(rect.right + 1LL, record.hsize, CellWidth) - x);
    device.h = WallNumber(ScaleToWall(rect.bottom + 1LL, record.vsize, CellHeight) - y);
    return device;
}

// Guards the span edits, which need a usable ratio in both directions. When it is false,
// ResizeInLayout and MoveInLayout convert the rectangle whole instead.
bool CTVWallLMMSceneDlg::HasScale(const CMSceneInfo& record) const
{
    return record.hsize > 0 && record.vsize > 0 && CellWidth > 0 && CellHeight > 0;
}

WallScale CTVWallLMMSceneDlg::HorizontalScale(const CMSceneInfo& record) const
{
    // The first two numbers give the ratio of units to pixels, the third the limit the span is
    // kept within.
    return {record.hsize, CellWidth, record.hsize};
}

WallScale CTVWallLMMSceneDlg::VerticalScale(const CMSceneInfo& record) const
{
    return {record.vsize, CellHeight, record.vsize};
}

void CTVWallLMMSceneDlg::SetUnits(WindowEntry& window, const DeviceRect& device)
{
    window.hstart = device.x;
    window.vstart = device.y;
    window.hsize = device.w;
    window.vsize = device.h;
}

CTVWallLMMSceneDlg::DeviceRect CTVWallLMMSceneDlg::RectToDevice(const CRect& rect)
{
    UpdateClientSize();
    CriticalSectionLock lock(Model().MSceneLock);
    const MScenePtr record = Record();
    return record != nullptr ? RectToDevice(*record, rect) : DeviceRect{};
}

CRect CTVWallLMMSceneDlg::DeviceToRect(const DeviceRect& device)
{
    UpdateClientSize();
    CriticalSectionLock lock(Model().MSceneLock);
    const MScenePtr record = Record();
    if (record == nullptr)
        return CRect();
    // A temporary entry carries the units so that FullRect can be reused; it does not join the
    // record.
    WindowEntry window;
    SetUnits(window, device);
    return Inset(FullRect(*record, window));
}

// ---- Cells and rectangles ---------------------------------------------------------

std::vector<CRect> CTVWallLMMSceneDlg::Cells(const CMSceneInfo& record)
{
    UpdateClientSize();
    // The map is rebuilt in step with the returned cells. DropWindow pairs cells[i] with
    // record.windows[i], which holds only until SendLayout sorts the windows. The caller holds
    // MSceneLock.
    WindowRectMap.clear();
    std::vector<CRect> cells;
    for (const auto& window : record.windows) {
        const CRect cell = Inset(FullRect(record, *window));
        cells.push_back(cell);
        WindowRectMap.push_back({cell, window->name});
    }
    return cells;
}

std::vector<CRect> CTVWallLMMSceneDlg::GetScreenCells()
{
    CriticalSectionLock lock(Model().MSceneLock);
    const MScenePtr record = Record();
    if (record == nullptr) {
        // Old names must not outlive the layout, or OnCellChosen would still match them.
        WindowRectMap.clear();
        return {};
    }
    return Cells(*record);
}

// Gives the full rectangle, not the inset cell, of the first window of that name, and an empty one
// when none matches.
CRect CTVWallLMMSceneDlg::GetScreenRectByName(const std::string& name)
{
    UpdateClientSize();
    CriticalSectionLock lock(Model().MSceneLock);
    const MScenePtr record = Record();
    if (record == nullptr)
        return CRect();
    for (const auto& window : record->windows)
        if (window->name == name)
            return FullRect(*record, *window);
    return CRect();
}

std::vector<CRect> CTVWallLMMSceneDlg::GetScreenRects()
{
    UpdateClientSize();
    CriticalSectionLock lock(Model().MSceneLock);
    const MScenePtr record = Record();
    std::vector<CRect> rects;
    if (record != nullptr)
        for (const auto& window : record->windows)
            rects.push_back(FullRect(*record, *window));
    return rects;
}

void CTVWallLMMSceneDlg::OnCellChosen(CRect cell, int)
{
    // Without a match CurrentWindowName keeps its previous value.
    for (const WindowRectEntry& entry : WindowRectMap)
        if (EdgesWithin(entry.Rect, cell, kMatchTolerance)) {
            CurrentWindowName = entry.Name;
            return;
        }
}

int CTVWallLMMSceneDlg::ValidateWindowRect(const CRect& rect, CRect& bounds)
{
    // The bounds are written only on success, and are then the whole client area; the rectangle
    // itself may stick out of it.
    if (!IsCentreInPane(rect))
        return 0;
    GetClientRect(&bounds);
    return 1;
}

bool CTVWallLMMSceneDlg::IsCentreInPane(const CRect& rect)
{
    CRect client;
    GetClientRect(&client);
    return Contains(client, rect.CenterPoint());
}

bool CTVWallLMMSceneDlg::FindWindowAtRect(const CMSceneInfo& record, bool byCentre, const CRect& rect, CRect& cell,
                                          std::string& name)
{
    // Walked backwards because SendLayout leaves the highest layer last, so where cells overlap
    // the upper window wins. On failure cell and name stay as they were.
    for (auto window = record.windows.rbegin(); window != record.windows.rend(); ++window) {
        const CRect candidate = Inset(FullRect(record, **window));
        if (byCentre ? Contains(candidate, rect.CenterPoint()) : EdgesWithin(candidate, rect, kMatchTolerance)) {
            cell = candidate;
            name = (*window)->name;
            return true;
        }
    }
    return false;
}

bool CTVWallLMMSceneDlg::FindWindowAtRect(bool byCentre, const CRect& rect, CRect& cell, std::string& name)
{
    UpdateClientSize();
    CriticalSectionLock lock(Model().MSceneLock);
    const MScenePtr record = Record();
    return record != nullptr && FindWindowAtRect(*record, byCentre, rect, cell, name);
}

bool CTVWallLMMSceneDlg::FindWindowRectByName(const std::string& name, const CRect& rect, CRect& cell)
{
    UpdateClientSize();
    CriticalSectionLock lock(Model().MSceneLock);
    const MScenePtr record = Record();
    if (record == nullptr)
        return false;
    // The first window of the name decides: if its cell misses the centre the search ends there,
    // even if a later window shares the name.
    for (const auto& window : record->windows)
        if (window->name == name) {
            const CRect candidate = Inset(FullRect(*record, *window));
            if (!Contains(candidate, rect.CenterPoint()))
                return false;
            cell = candidate;
            return true;
        }
    return false;
}

// ---- Drawing ----------------------------------------------------------------------

void CTVWallLMMSceneDlg::DrawScreens(CDC* dc)
{
    if (dc == nullptr)
        return;
    LOGBRUSH brush{BS_SOLID, RGB(30, 30, 30), 0};
    OwnedPen pen(ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &brush, 0, nullptr));
    ScopedSelectObject selectPen(*dc, pen.Get());
    DrawGridLines(dc);
}

void CTVWallLMMSceneDlg::DrawGridLines(CDC* dc)
{
    // The rectangles are copied under the lock and drawn after its release, so painting does not
    // hold up the receive thread.
    std::vector<CRect> outlines;
    {
        UpdateClientSize();
        CriticalSectionLock lock(Model().MSceneLock);
        const MScenePtr record = Record();
        // An unlocked custom layout is shown by its windows alone.
        if (record == nullptr || (IsCustom(*record) && record->Locked == 0))
            return;
        for (const auto& window : record->windows)
            outlines.push_back(FullRect(*record, *window));
    }
    // Declared before the selection and so destroyed after it: GDI cannot properly delete a pen
    // that is still selected into a device context.
    OwnedPen pen(CreatePen(PS_SOLID, 2, kOutline));
    ScopedSelectObject selectPen(*dc, pen.Get());
    // The hollow brush keeps Rectangle from filling the window areas.
    ScopedSelectObject selectBrush(*dc, ::GetStockObject(NULL_BRUSH));
    for (const CRect& rect : outlines)
        ::Rectangle(*dc, rect.left, rect.top, rect.right, rect.bottom);
}

void CTVWallLMMSceneDlg::DrawScreenBorders(CDC* dc)
{
    CRect frame = Highlight;
    // Undoes the inset of a cell: a highlight from 1 to 99 is framed from 0 to 100.
    frame.InflateRect(1, 1);
    OwnedPen pen(CreatePen(PS_SOLID, 2, kOutline));
    ScopedSelectObject selectPen(*dc, pen.Get());
    ScopedSelectObject selectBrush(*dc, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(*dc, frame.left, frame.top, frame.right, frame.bottom);
}

void CTVWallLMMSceneDlg::DrawScreenOutlines(CDC*) {}

void CTVWallLMMSceneDlg::DrawOverlays(CDC*) {}

// ---- The layout line ----------------------------------------------------------------

bool CTVWallLMMSceneDlg::CompareWindowLayer(const std::unique_ptr<WindowEntry>& a,
                                            const std::unique_ptr<WindowEntry>& b)
{
    // Must stay a strict less-than, as std::sort has undefined behaviour when two equal layers
    // each compare as lower.
    return a->layerseq < b->layerseq;
}

// The caller holds MSceneLock. The record itself is reordered, so indexes and iterators taken
// earlier go stale, while WindowEntry pointers stay good because only the unique_ptrs move.
int CTVWallLMMSceneDlg::SendLayout(CMSceneInfo& record)
{
    // Not a stable sort: windows of one layer may swap, as the device never sees two.
    std::sort(record.windows.begin(), record.windows.end(), CompareWindowLayer);
    std::string command;
    std::string stored;
    for (const auto& window : record.windows) {
        // A window without a source still holds its place. Source "cam1" at 0, 0 sized 960 by 540
        // gives "cam1:0_0_960_540:fit"; an empty source gives "NULL:0_0_960_540:fit".
        const std::string source = window->tx.empty() ? "NULL" : window->tx;
        const std::string place = std::to_string(window->hstart) + "_" + std::to_string(window->vstart) + "_" +
                                  std::to_string(window->hsize) + "_" + std::to_string(window->vsize) + ":fit";
        // Both lines grow together, so testing one is enough to place the separators in both.
        if (!command.empty()) {
            command += " ";
            stored += " ";
        }
        command += source + ":" + place;
        stored += window->name + ":" + source + ":" + place;
    }
    if (IsCustom(record)) {
        // The settings key is the first group, the device and the layout joined by "||"; the group
        // part is empty when the record has none.
        const std::string group = record.groups.Items.empty() ? std::string() : record.groups.Items.begin()->first;
        CSettingsDocument::GetInstance()->SaveCustomLayout(group + "||" + record.deviceName + "||" + record.layoutName,
                                                           stored, record.Locked != 0);
    }
    // The sent line leaves out the window names, which only the stored one keeps. A layout without
    // windows goes out as an empty command, and the 1 returned does not reflect the outcome of
    // this call.
    CLWNetClient::GetInstance()->MviewSet(record.aliasName.c_str(), nullptr, command.c_str());
    return 1;
}

int CTVWallLMMSceneDlg::BuildMviewCommand()
{
    CriticalSectionLock lock(Model().MSceneLock);
    const MScenePtr record = Record();
    return record != nullptr ? SendLayout(*record) : 0;
}
