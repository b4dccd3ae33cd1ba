// The multiview pane: drops, moves, resizes, raises and removals of its windows.
#include "lumora/walls/TVWallLMMSceneDlg.h"

#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/foundation/WindowNameMaker.h"
#include "lumora/walls/VideoDlg.h"
#include "lumora/walls/WallGeometry.h"
#include "platform/base/Sync.h"
#include "platform/base/Time.h"

#include <algorithm>
#include <climits>

namespace {

// Carries out the user's gestures on the pane: it decides whether a dropped, moved or resized
// window stays, edits the layout to match and places the child window. The decision depends on the
// kind of layout: an unlocked custom one gains, moves and loses windows, a locked custom one only
// changes their sources, and a server one keeps its geometry. Edits find the record under
// MSceneLock, change it and end in SendLayout. The lock is taken again by nested calls, as when
// DropWindow calls SetWindowSource, so it must let the same thread re-enter. Windows to be refused
// or removed are closed or discarded here too.
CJsonDataManager& Model() { return *CJsonDataManager::GetInstance(); }

bool IsCustom(const CMSceneInfo& record) { return record.IsCustom != 0; }
bool IsOverlay(const CMSceneInfo& record) { return record.mode == "overlay"; }

// Returns the first match or null. The record owns the entry, so use the pointer only under
// MSceneLock; it survives the sort in SendLayout, but not the removal of the window.
WindowEntry* FindNamed(CMSceneInfo& record, const std::string& name)
{
    const auto found = std::find_if(record.windows.begin(), record.windows.end(),
                                    [&](const auto& window) { return window->name == name; });
    return found != record.windows.end() ? found->get() : nullptr;
}

} // namespace

// ---- Helpers ------------------------------------------------------------------------

void CTVWallLMMSceneDlg::Dock(CVideoDlg* window, const CRect& cell, int resizable)
{
    window->Resizable = resizable;
    // The popup style must give way to the child style before SetParent, which does not change
    // these styles itself.
    window->ModifyStyle(WS_POPUP | WS_CHILD, WS_CHILD);
    window->SetParent(this);
    // Makes this window the current one by looking its cell up in WindowRectMap, so Cells must
    // have run for the present layout.
    OnCellChosen(cell, 0);
    RegisterWindow(cell, window, 0);
}

void CTVWallLMMSceneDlg::Show(CVideoDlg* window, const CRect& rect)
{
    if (!::IsWindow(window->m_hWnd))
        return;
    // A null insert-after window means the top of the z-order, so showing a window also raises it
    // over its siblings. That is why DropWindow calls RestackWindows afterwards where windows may
    // overlap.
    window->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_SHOWWINDOW);
}

// Checks the layout and the open windows, since a name can be present in one and not in the other.
bool CTVWallLMMSceneDlg::IsNameTaken(const CMSceneInfo& record, const std::string& name) const
{
    return std::any_of(record.windows.begin(), record.windows.end(),
                       [&](const auto& window) { return window->name == name; }) ||
           std::any_of(Windows.begin(), Windows.end(), [&](const CVideoDlg* window) { return window->WindowName == name; });
}

// Edits the record and the cell map but sends nothing; the caller holds MSceneLock and calls
// SendLayout.
bool CTVWallLMMSceneDlg::RemoveFromLayout(CMSceneInfo& record, const std::string& windowName)
{
    const auto found = std::find_if(record.windows.begin(), record.windows.end(),
                                    [&](const auto& window) { return window->name == windowName; });
    if (found == record.windows.end())
        return false;
    // Read before the erase, which invalidates the iterator. Windows above the gap then move down
    // one: taking layer 2 out of 1, 2, 3, 4 leaves 1, 2, 3.
    const int layer = (*found)->layerseq;
    record.windows.erase(found);
    for (const auto& window : record.windows)
        if (window->layerseq > layer)
            --window->layerseq;
    WindowRectMap.erase(std::remove_if(WindowRectMap.begin(), WindowRectMap.end(),
                                       [&](const WindowRectEntry& entry) { return entry.Name == windowName; }),
                        WindowRectMap.end());
    return true;
}

// ---- Layout edits ---------------------------------------------------------------------

int CTVWallLMMSceneDlg::SetWindowSource(const std::string& windowName, const std::string& source)
{
    CriticalSectionLock lock(Model().MSceneLock);
    const MScenePtr record = Record();
    WindowEntry* window = record != nullptr ? FindNamed(*record, windowName) : nullptr;
    if (window == nullptr)
        return 0;
    window->tx = source;
    SendLayout(*record);
    return 1;
}

int CTVWallLMMSceneDlg::SetWindowRect(const std::string& windowName, const CRect& rect, const CRect& from)
{
    UpdateClientSize();
    CriticalSectionLock lock(Model().MSceneLock);
    const MScenePtr record = Record();
    WindowEntry* window = record != nullptr ? FindNamed(*record, windowName) : nullptr;
    if (window == nullptr)
        return 0;
    // The client size was refreshed above because this conversion uses the cached pane size.
    ResizeInLayout(*record, *window, rect, from);
    SendLayout(*record);
    return 1;
}

void CTVWallLMMSceneDlg::ResizeInLayout(const CMSceneInfo& record, WindowEntry& window, const CRect& rect,
                                        const CRect& from) const
{
    // Without a starting rectangle or a usable scale there is no movement to measure, so the
    // pixels are converted whole.
    if (from.IsRectEmpty() || !HasScale(record)) {
        SetUnits(window, RectToDevice(record, rect));
        return;
    }
    // Comparing start and end lets an edge that did not move keep its exact units. With 1920 units
    // on 640 pixels a pixel is 3 units, so an edge at unit 100 could not survive a round trip
    // through pixels.
    ResizeSpan(from.left, from.right, rect.left, rect.right, HorizontalScale(record), window.hstart, window.hsize);
    ResizeSpan(from.top, from.bottom, rect.top, rect.bottom, VerticalScale(record), window.vstart, window.vsize);
}

void CTVWallLMMSceneDlg::MoveInLayout(const CMSceneInfo& record, WindowEntry& window, const CRect& released,
                                      const CRect& drawn, const CRect& from) const
{
    if (from.IsRectEmpty() || !HasScale(record)) {
        SetUnits(window, RectToDevice(record, drawn));
        return;
    }
    // The travel is measured to the release point, not to the drawn rectangle, which may have been
    // shifted back into the pane. From left 10 to left 40 is 30 pixels of travel, whatever was
    // drawn.
    MoveSpan(static_cast<long long>(released.left) - from.left, HorizontalScale(record), window.hstart, window.hsize);
    MoveSpan(static_cast<long long>(released.top) - from.top, VerticalScale(record), window.vstart, window.vsize);
}

// Stores a copy of the entry and takes its name and layer as given, so the caller picks a free
// name and the next layer first. The rectangle goes into the cell map unchanged.
int CTVWallLMMSceneDlg::AddWindowToLayout(const CRect& rect, const WindowEntry& entry)
{
    CriticalSectionLock lock(Model().MSceneLock);
    const MScenePtr record = Record();
    if (record == nullptr)
        return 0;
    record->windows.push_back(std::make_unique<WindowEntry>(entry));
    WindowRectMap.push_back({rect, entry.name});
    return SendLayout(*record);
}

int CTVWallLMMSceneDlg::RaiseWindow(const std::string&, const std::string& windowName, int keep)
{
    CriticalSectionLock lock(Model().MSceneLock);
    const MScenePtr record = Record();
    WindowEntry* raised = record != nullptr ? FindNamed(*record, windowName) : nullptr;
    if (raised == nullptr)
        return 0;
    // Closes the gap the raised window leaves, then puts it on top: raising layer 1 of 1, 2, 3
    // turns the others into 1 and 2 and gives it 3. This counts on layers running from 1 without
    // gaps, which RemoveFromLayout preserves.
    const int layer = raised->layerseq;
    for (const auto& window : record->windows)
        if (window->layerseq > layer)
            --window->layerseq;
    if (keep == 0)
        raised->layerseq = static_cast<int>(record->windows.size());
    SendLayout(*record);
    return 1;
}

int CTVWallLMMSceneDlg::ClearSources(CVideoDlg* closing)
{
    // Copied before the lookup; with neither a window nor a current name there is nothing to
    // clear.
    const std::string name = closing != nullptr ? closing->WindowName : CurrentWindowName;
    if (name.empty())
        return 0;
    CriticalSectionLock lock(Model().MSceneLock);
    const MScenePtr record = Record();
    if (record == nullptr)
        return 0;
    // A custom layout is unknown to the control server: it is sent whole again.
    if (IsCustom(*record)) {
        WindowEntry* window = FindNamed(*record, name);
        if (window == nullptr)
            return 0;
        window->tx.clear();
        return SendLayout(*record);
    }
    // The fields are separated by spaces and the text ends in one, as in "wall quad win2 NULL ".
    // The record is not edited in this branch.
    const std::string text = record->deviceName + " " + record->layoutName + " " + name + " NULL ";
    return CLWNetClient::GetInstance()->MsceneChange(text.c_str());
}

void CTVWallLMMSceneDlg::RestackWindows(const CRect& rect)
{
    // Holds the cells of the higher layers in record order. After the sort in SendLayout that is
    // lowest first, so raising them one by one leaves the highest on top.
    std::vector<CRect> above;
    {
        UpdateClientSize();
        CriticalSectionLock lock(Model().MSceneLock);
        const MScenePtr record = Record();
        if (record == nullptr)
            return;
        // Stays -1 when no cell matches the rectangle; the z-order is then left alone.
        int layer = -1;
        for (auto window = record->windows.rbegin(); window != record->windows.rend(); ++window)
            if (EdgesWithin(Inset(FullRect(*record, **window)), rect, 2)) {
                layer = (*window)->layerseq;
                break;
            }
        if (layer == -1)
            return;
        for (const auto& window : record->windows)
            if (window->layerseq > layer)
                above.push_back(Inset(FullRect(*record, *window)));
    }
    for (const CRect& cell : above)
        for (CVideoDlg* window : Windows)
            if (EdgesWithin(ClientRectOf(window), cell, 2)) {
                // Only the z-order changes: the null insert-after window means the top, and the
                // flags keep position and size.
                window->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
                break;
            }
}

// ---- Drops ------------------------------------------------------------------------------

int CTVWallLMMSceneDlg::DropWindow(CVideoDlg* window, int left, int top, int right, int bottom, int user, int)
{
    if (window == nullptr)
        return 0;
    CRect rect(left, top, right, bottom);
    ScreenToClient(&rect);
    // Stays -1 unless the window limit refuses the drop. It carries the limit out of the locked
    // block, so that the message box opens with MSceneLock released.
    int refusedLimit = -1;
    bool restack = false;
    {
        CriticalSectionLock lock(Model().MSceneLock);
        const MScenePtr record = Record();
        if (record == nullptr) {
            CloseWindow(window);
            return 0;
        }
        // Also refreshes the pane size and WindowRectMap, which the searches, RectToDevice and
        // Dock below depend on.
        const std::vector<CRect> cells = Cells(*record);
        CRect cell;
        std::string name;
        if (IsCustom(*record) && record->Locked != 0) {
            if (user != 0) {
                // In a locked layout the drop takes over an existing window: the uppermost one
                // whose cell holds the centre gets the new source and keeps its place.
                if (!FindWindowAtRect(*record, true, rect, cell, name)) {
                    CloseWindow(window);
                    return 0;
                }
                CurrentWindowName = name;
                window->SetWindowName(name);
                Dock(window, cell, 0);
                Show(window, cell);
                SetWindowSource(name, window->GetOwnerTrueName());
            } else {
                // Without the user flag the rectangle is used as it comes, and neither the name
                // nor the layout is changed here.
                cell = rect;
                Dock(window, cell, 0);
                Show(window, cell);
            }
            restack = true;
        } else if (IsCustom(*record)) {
            if (user != 0) {
                if (!IsCentreInPane(rect)) {
                    CloseWindow(window);
                    return 0;
                }
                // The device shows at most maxwinsnum overlay windows.
                if (record->windows.size() >= static_cast<unsigned>(record->overlayMaxWins)) {
                    // With a limit of 4 the fifth window is refused, as four are already in the
                    // layout.
                    CloseWindow(window);
                    refusedLimit = record->overlayMaxWins;
                } else {
                    if (FitRectToBounds(rect) == 0) {
                        CloseWindow(window);
                        return 0;
                    }
                    // Must come before the window joins the layout and the pane, as the check
                    // looks at both lists.
                    const std::string newName = MakeWindowName(
                        "winscreen", [&](const std::string& candidate) { return IsNameTaken(*record, candidate); });
                    window->SetWindowName(newName);
                    // Dock is not used here, since the new window has no cell in the map yet for
                    // it to look up.
                    window->Resizable = 1;
                    window->ModifyStyle(WS_POPUP | WS_CHILD, WS_CHILD);
                    window->SetParent(this);
                    // The rectangle counts as a cell, so the units come out one pixel wider on
                    // each side.
                    const DeviceRect device = RectToDevice(*record, rect);
                    WindowEntry entry;
                    entry.name = newName;
                    entry.tx = window->GetOwnerTrueName();
                    SetUnits(entry, device);
                    // The new window goes on top: with three windows in the layout it gets layer
                    // 4. The count is taken before AddWindowToLayout adds the entry.
                    entry.layerseq = static_cast<int>(record->windows.size()) + 1;
                    AddWindowToLayout(rect, entry);
                    AddWindow(window);
                    // The height check avoids a division by zero.
                    if (rect.Height() > 0)
                        window->AspectRatio = static_cast<float>(rect.Width()) / static_cast<float>(rect.Height());
                    Show(window, rect);
                    return 1;
                }
            } else {
                // Here the edges must match, not just the centre. The window joins an entry the
                // layout already has, so nothing is added or sent.
                if (!FindWindowAtRect(*record, false, rect, cell, name)) {
                    CloseWindow(window);
                    return 0;
                }
                window->SetWindowName(name);
                Dock(window, cell, 1);
                Show(window, cell);
                return 1;
            }
        } else {
            bool found = false;
            // Overlay windows can overlap, so the search runs from the last one and the z-order is
            // put right afterwards.
            if (IsOverlay(*record)) {
                found = FindWindowAtRect(*record, true, rect, cell, name);
                restack = true;
            } else {
                // The index is good for both lists because nothing has sorted the record since
                // Cells ran.
                for (size_t i = 0; i < cells.size() && !found; ++i)
                    if (Contains(cells[i], rect.CenterPoint())) {
                        cell = cells[i];
                        name = record->windows[i]->name;
                        found = true;
                    }
            }
            if (!found) {
                CloseWindow(window);
                return 0;
            }
            // The window carries its layout window's name, which a later removal names.
            window->SetWindowName(name);
            Dock(window, cell, 0);
            Show(window, cell);
        }
        if (refusedLimit < 0) {
            if (restack)
                RestackWindows(cell);
            return 1;
        }
    }
    // Reached only after a refusal by the limit; the window has already been closed.
    CLanguageTable* texts = CLanguageTable::GetInstance();
    ::MessageBox(m_hWnd, PutNumberInText(texts->Translate(L"NOTIFY_MULTI_SCREEN_DEVICE_DISPLAY_MORE"), refusedLimit).c_str(),
               texts->Translate(L"NOTIFY").c_str(), MB_OK);
    return 0;
}

// ---- Moves and resizes ----------------------------------------------------------------

int CTVWallLMMSceneDlg::MoveWindowInLayout(const std::string& windowName, CRect& placed, const CRect& from)
{
    UpdateClientSize();
    CriticalSectionLock lock(Model().MSceneLock);
    const MScenePtr record = Record();
    if (record == nullptr)
        return 0;
    CRect client;
    GetClientRect(&client);
    const CRect area = Inset(client);
    int result = 0;
    if (Contains(area, placed.CenterPoint())) {
        // Kept because the next step overwrites placed, while MoveInLayout needs the true release
        // point. A window let go at left -29 may be drawn at 1, yet its travel is measured to -29.
        const CRect released = placed;
        placed = ShiftInto(placed, area);
        // Keeps the map in line with what is drawn until Cells next rebuilds it from the units.
        for (WindowRectEntry& entry : WindowRectMap)
            if (entry.Name == windowName)
                entry.Rect = placed;
        if (WindowEntry* window = FindNamed(*record, windowName))
            MoveInLayout(*record, *window, released, placed, from);
        result = 1;
    } else {
        // The layout is sent after a removal as well, so that the device drops the window too.
        RemoveFromLayout(*record, windowName);
    }
    SendLayout(*record);
    return result;
}

int CTVWallLMMSceneDlg::SnapToWindow(const std::string& windowName, CRect& placed)
{
    UpdateClientSize();
    CriticalSectionLock lock(Model().MSceneLock);
    const MScenePtr record = Record();
    if (record == nullptr)
        return 0;
    WindowEntry* window = FindNamed(*record, windowName);
    if (window != nullptr) {
        // A window let go with its centre in its own cell snaps back, and nothing is sent.
        const CRect cell = Inset(FullRect(*record, *window));
        if (Contains(cell, placed.CenterPoint())) {
            placed = cell;
            return 1;
        }
        // Only the source goes. The entry keeps its place and layer, so a later drop can fill it
        // again.
        window->tx.clear();
    }
    SendLayout(*record);
    return 0;
}

void CTVWallLMMSceneDlg::CommitWindowMove(CVideoDlg* window, int x, int y)
{
    // INT_MAX as x marks a call without a press point, which changes nothing.
    if (x == INT_MAX || window == nullptr)
        return;
    bool custom = false;
    bool locked = false;
    bool overlay = false;
    std::vector<CRect> cells;
    {
        // The flags and cells are copied here so that the lock is free while windows are moved or
        // closed; the helpers below look the record up again.
        CriticalSectionLock lock(Model().MSceneLock);
        const MScenePtr record = Record();
        if (record == nullptr)
            return;
        custom = IsCustom(*record);
        locked = record->Locked != 0;
        overlay = IsOverlay(*record);
        cells = Cells(*record);
    }
    CRect placed = ClientRectOf(window);
    POINT press{x, y};
    ScreenToClient(&press);
    const std::string name = window->WindowName;
    bool keep = false;
    if (custom && !locked) {
        if (MoveWindowInLayout(name, placed, window->GestureStartRect) == 0) {
            ClearSources(window);
            // Posted, not sent, so the close runs from the message queue after this call has
            // returned.
            PostMessage(UM_WALL_CLOSE_WINDOW, reinterpret_cast<WPARAM>(window), 0);
            return;
        }
        keep = true;
    } else if (custom) {
        if (SnapToWindow(name, placed) == 0) {
            PostMessage(UM_WALL_CLOSE_WINDOW, reinterpret_cast<WPARAM>(window), 0);
            return;
        }
        keep = true;
    } else if (overlay) {
        CRect cell;
        // An overlay window stays only while its centre is in the cell of its own name; cells of
        // other windows do not count.
        keep = FindWindowRectByName(name, placed, cell);
        if (keep)
            placed = cell;
    } else {
        // The cell is found from where the press began, not from the window's name. If the press
        // hit no cell, the window is discarded.
        const auto pressed =
            std::find_if(cells.begin(), cells.end(), [&](const CRect& cell) { return Contains(cell, press); });
        if (pressed != cells.end()) {
            keep = true;
            if (!Contains(*pressed, placed.CenterPoint())) {
                // A second removal within the interval snaps back.
                const DWORD now = GetTickCount();
                // Unsigned subtraction stays right when the tick counter wraps: from 4294967290 to
                // 4 is 10 milliseconds.
                if (now - LastTxOperationTick >= static_cast<DWORD>(theApp.OperateTxIntervalTime)) {
                    LastTxOperationTick = now;
                    keep = false;
                }
            }
            placed = *pressed;
        }
    }
    if (!keep) {
        // Set before the discard, because ClearSources falls back to this name when it gets no
        // window.
        CurrentWindowName = name;
        DiscardWindow(window);
        return;
    }
    if (::IsWindow(window->m_hWnd)) {
        window->MoveWindow(&placed, TRUE);
        window->ShowWindow(SW_SHOW);
    }
    // Called for its side effect: WindowRectMap is rebuilt from the record, whose units and order
    // the move may have changed.
    GetScreenCells();
}

int CTVWallLMMSceneDlg::CommitWindowResize(CVideoDlg* window, const CRect& rect)
{
    if (window == nullptr || rect.IsRectEmpty())
        return 0;
    {
        CriticalSectionLock lock(Model().MSceneLock);
        const MScenePtr record = Record();
        if (record == nullptr)
            return 1;
        // The centre alone decides, so a window resized partly beyond the border stays.
        if (!IsCentreInPane(rect)) {
            // Gone from the pane, so gone from the layout: the next "mview set" would
            // bring it back otherwise.
            if (RemoveFromLayout(*record, window->WindowName))
                SendLayout(*record);
        } else {
            // The lock is entered a second time here. The start of the gesture lets the edges that
            // were not dragged keep their units.
            SetWindowRect(window->WindowName, rect, window->GestureStartRect);
            return 1;
        }
    }
    // Closed only after the entry has left the layout and the lock has been released.
    CloseWindow(window);
    return 0;
}
