// The video-wall pane: drops of encoders, window registration and the stored layout
// updates that follow the pane's own commands and other consoles' notifications.
#include "lumora/walls/TVWallLMDlg.h"

#include "lumora/dataop/JsonReaders.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/CustomMessageBox.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/Trace.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VsceneWindowReply.h"
#include "lumora/foundation/WindowNameMaker.h"
#include "lumora/foundation/WsceneWindowReply.h"
#include "lumora/walls/VideoDlg.h"
#include "lumora/walls/WallGeometry.h"
#include "lumora/walls/WndStatic.h"
#include "platform/base/Sync.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

CJsonDataManager& Model() { return *CJsonDataManager::GetInstance(); }
CLWNetClient& Client() { return *CLWNetClient::GetInstance(); }

// Takes pointers so the strings are not copied into the list. The drops call it after an open
// command returned 0, to tell a field that holds a line break from other reasons for the 0.
bool AnyLineBreak(std::initializer_list<const std::string*> fields)
{
    return std::any_of(fields.begin(), fields.end(), [](const std::string* field) { return HasLineBreak(*field); });
}

// Empty for a window with no owner tile; a window stored from such a drop then gets an empty
// source.
std::string TileTrueName(const CVideoDlg* window)
{
    return window->OwnerTile != nullptr ? window->OwnerTile->TrueName : std::string();
}

std::string TileDisplayName(const CVideoDlg* window)
{
    return window->OwnerTile != nullptr ? window->OwnerTile->DisplayName : std::string();
}

using StoredWindows = std::vector<std::unique_ptr<WindowEntry>>;

// Returns the iterator rather than the entry because EraseNamed needs a position to erase. The
// first match wins, and end() stands for none.
StoredWindows::iterator FindNamed(StoredWindows& windows, const std::string& name)
{
    return std::find_if(windows.begin(), windows.end(), [&](const auto& window) { return window->name == name; });
}

// The entry lives on the heap, so the pointer stays good while the vector grows, but not once the
// entry is erased. Use it only under the lock of the record's family.
WindowEntry* FindWindow(StoredWindows& windows, const std::string& name)
{
    const auto window = FindNamed(windows, name);
    return window != windows.end() ? window->get() : nullptr;
}

// The record keeps ownership of the screen returned, so the pointer must not outlive the caller's
// hold on the record and its lock.
CComScreen* FindScreen(CVSceneInfo& record, const std::string& name)
{
    for (const auto& screen : record.screens)
        if (screen->name == name)
            return screen.get();
    return nullptr;
}

// The window of that name on the first composite screen of that name, or null.
WindowEntry* FindStoredWindow(CVSceneInfo& record, const std::string& screenName, const std::string& windowName)
{
    CComScreen* screen = FindScreen(record, screenName);
    return screen != nullptr ? FindWindow(screen->windows, windowName) : nullptr;
}

// The four numbers are wall units for a vscene window and cells for a wscene2 window: there x and
// y are the column and row, width and height the columns and rows covered.
void Place(WindowEntry& window, int x, int y, int width, int height)
{
    window.hstart = x;
    window.vstart = y;
    window.hsize = width;
    window.vsize = height;
}

// A window of `source` on top of the `count` already stored.
WindowEntry StoredEntry(const std::string& name, const std::string& source, int x, int y, int width, int height,
                        size_t count)
{
    WindowEntry entry;
    entry.name = name;
    entry.tx = source;
    Place(entry, x, y, width, height);
    // Layers count from 1: with 3 windows stored, the new one gets 4. The caller must therefore
    // pass the size from before the new entry is added.
    entry.layerseq = static_cast<int>(count) + 1;
    return entry;
}

// Stores a window another console opened; false, storing nothing, when the list
// holds one of its name already.
bool StoreOpened(StoredWindows& windows, const WallWindowReply& reply)
{
    if (FindNamed(windows, reply.Window) != windows.end())
        return false;
    // The argument is built before push_back runs, so size() still counts only the older windows
    // and the first window of a list gets layer 1.
    windows.push_back(std::make_unique<WindowEntry>(
        StoredEntry(reply.Window, reply.Source, reply.X, reply.Y, reply.Width, reply.Height, windows.size())));
    return true;
}

// Places a stored window where another console's adjustment put it and gives its
// source; 0 when there is no such window.
int AdjustStored(WindowEntry* window, const WallWindowReply& reply, std::string& source)
{
    if (window == nullptr)
        return 0;
    // Only the place changes; the source and the layer keep their stored values. When the window
    // is not found, the caller's source string is left untouched.
    Place(*window, reply.X, reply.Y, reply.Width, reply.Height);
    source = window->tx;
    return 1;
}

// False when the list holds no window of that name.
bool EraseNamed(StoredWindows& windows, const std::string& name)
{
    const auto window = FindNamed(windows, name);
    if (window == windows.end())
        return false;
    // Erasing destroys the entry itself, so a pointer got earlier from FindWindow dangles from
    // here on.
    windows.erase(window);
    return true;
}

} // namespace

// ---- Accepting a drop --------------------------------------------------------------

int CTVWallLMDlg::CanAcceptDrop(int left, int top, int right, int bottom)
{
    // On a vscene wall the position is not tested: having any cells is enough. DropOnVScene looks
    // for the screen later and closes a new window that lands on none.
    if (WallKind == e_DevKind_VScene) {
        CriticalSectionLock lock(Model().VSceneLock);
        const VScenePtr vscene = VSceneRecord();
        return vscene != nullptr && !vscene->rxCells.empty() ? 1 : 0;
    }
    if (WallKind == e_DevKind_WScene2) {
        CriticalSectionLock lock(Model().FSceneLock);
        const FScenePtr fscene = FSceneRecord();
        return fscene != nullptr && !fscene->rxCells.empty() ? 1 : 0;
    }
    if (WallKind != e_DevKind_Scene)
        return 0;
    // Only a scene wall judges the position. The arguments are screen coordinates and the cells
    // are in the pane's, hence the conversion before the centre is taken.
    CRect rect(left, top, right, bottom);
    ScreenToClient(&rect);
    const CPoint centre = rect.CenterPoint();
    CriticalSectionLock lock(Model().SceneLock);
    const ScenePtr scene = SceneRecord();
    // The cell size must be current before AreaFullRect uses CellWidth and CellHeight and before
    // FullCell is asked below. n is the number of rows and m the number of columns.
    if (scene == nullptr || !UpdateCellSize(scene->n, scene->m))
        return 0;
    // A cell can name a receiver the model does not know; the drop is then turned down although
    // the cell exists.
    const auto knownReceiver = [](const std::string& receiver) {
        return Model().FindReceiver(receiver.c_str()) != nullptr ? 1 : 0;
    };
    // Merged areas are tried before single cells, since an area covers several cells and one
    // receiver has to answer for all of them.
    for (const VideoWallConfig& area : scene->wallConfigs) {
        if (!Contains(Inset(AreaFullRect(area, CellWidth, CellHeight)), centre))
            continue;
        // The first cell of the area with an entry in rxCells decides, row by row. An area at row
        // 1, column 2 of 2 by 2 cells tries (1,2), (1,3), (2,2), then (2,3). With no entry the
        // search goes on to the next area and then to the single cells.
        for (int row = area.posRow; row < area.posRow + area.rowCount; ++row)
            for (int column = area.posCol; column < area.posCol + area.colCount; ++column) {
                const auto cell = scene->rxCells.find(MakeCellKey(row, column));
                if (cell != scene->rxCells.end())
                    return knownReceiver(cell->second);
            }
    }
    // The key holds the cell's place: "1_2" is row 1, column 2. A key that does not split into two
    // numbers is passed over.
    for (const auto& [key, receiver] : scene->rxCells) {
        int row = 0;
        int column = 0;
        if (SplitToNumbers(key, row, column, "_") && Contains(FullCell(row, column), centre))
            return knownReceiver(receiver);
    }
    return 0;
}

// ---- Drops -------------------------------------------------------------------------

int CTVWallLMDlg::DropWindow(CVideoDlg* window, int left, int top, int right, int bottom, int user, int reuse)
{
    // Reset first so that a refused drop, or a path that sets no kind, does not leave the kind of
    // the previous drop behind.
    LastDropKind = WallDropKind::Nothing;
    if (window == nullptr)
        return 0;
    CRect rect(left, top, right, bottom);
    ScreenToClient(&rect);
    // Needed for a vscene too, although its cells are not passed on: the call rebuilds
    // WindowRectMap and RxScreenRectMap, which DropOnVScene searches for the names of a stored
    // place.
    const std::vector<CRect> cells = GetScreenCells();
    switch (WallKind) {
    case e_DevKind_VScene:
        return DropOnVScene(window, rect, user, reuse);
    case e_DevKind_WScene2:
        return DropOnWScene2(window, rect, cells, user, reuse);
    case e_DevKind_Scene:
        return DropOnScene(window, rect, cells);
    default:
        return Refuse(window, reuse);
    }
}

// A new window placed nowhere is closed: the pane owns it from the drop on, and a
// ghost left standing would go on playing over the console. A window the pane
// shows already stays.
int CTVWallLMDlg::Refuse(CVideoDlg* window, int reuse)
{
    if (reuse == 0)
        CloseWindow(window);
    return 0;
}

void CTVWallLMDlg::Attach(CVideoDlg* window, int resizable)
{
    // ModifyStyle removes before it adds, so WS_POPUP goes and WS_CHILD ends up set. Windows wants
    // this style change before SetParent. From then on MoveWindow takes pane client coordinates,
    // the ones the drop handlers compute.
    window->ModifyStyle(WS_POPUP | WS_CHILD, WS_CHILD);
    window->SetParent(this);
    window->Resizable = resizable;
}

int CTVWallLMDlg::Keep(CVideoDlg* window, const CRect& rect)
{
    // A window without a live handle is neither moved nor shown, but still counts as kept.
    if (::IsWindow(window->m_hWnd)) {
        window->MoveWindow(&rect, TRUE);
        window->ShowWindow(SW_SHOW);
    }
    return 1;
}

// Looks at the windows on the pane rather than the record. The two can differ, for instance when a
// window's record has been taken out while the window still stands.
bool CTVWallLMDlg::IsNameTaken(const std::string& windowName) const
{
    return std::any_of(Windows.begin(), Windows.end(),
                       [&](const CVideoDlg* window) { return window->WindowName == windowName; });
}

// The cases are tried in order: a reused window returns to its stored place; a user's drop on a
// locked layout takes over a stored place; other drops on a locked layout stay where they are; a
// drop not made by the user goes to the stored window it matches; what remains is a user's drop on
// an unlocked layout, which fills an RX screen or opens a new window.
int CTVWallLMDlg::DropOnVScene(CVideoDlg* window, CRect rect, int user, int reuse)
{
    // Carries the limit out of the locked block, because the message box runs a message loop and
    // the receive thread must not wait for the lock meanwhile.
    int refusedLimit = -1;
    {
        CriticalSectionLock lock(Model().VSceneLock);
        const VScenePtr vscene = VSceneRecord();
        // The record may have been replaced since the pane accepted the drop.
        if (vscene == nullptr)
            return Refuse(window, reuse);
        if (reuse != 0) {
            // A locked layout lets its windows be shown but not resized.
            Attach(window, vscene->Locked == 0 ? 1 : 0);
            CRect stored;
            // The window's names are the key to its place. If the record no longer holds them,
            // there is nowhere to put the window and it is closed.
            if (!GetStoredWindowRect(*vscene, window->ScreenName, window->WindowName, stored)) {
                CloseWindow(window);
                return 0;
            }
            OnCellChosen(stored, 0);
            // The window is in Windows already, so listed is 1 and it is not added a second time.
            RegisterWindow(stored, window, 1);
            return Keep(window, stored);
        }
        // A locked layout gets no new windows. The drop must hit a stored window or an RX screen,
        // whose rectangle and names it then takes; otherwise it is closed.
        if (vscene->Locked != 0 && user != 0) {
            CRect stored;
            const CComScreen* screen = FindStoredWindowAt(*vscene, true, rect, stored);
            if (screen == nullptr || stored.IsRectEmpty()) {
                CloseWindow(window);
                return 0;
            }
            const bool rxScreen = IsRxScreen(*screen);
            // The stored place names the window; its old window there gives way below.
            if (rxScreen) {
                // The place is recognised by an equal centre, and the first match wins. An RX
                // screen is addressed by its screen name alone, so the window name is emptied.
                for (const RxScreenRectEntry& entry : RxScreenRectMap)
                    if (entry.Rect.CenterPoint() == stored.CenterPoint()) {
                        window->SetScreenName(entry.Name);
                        window->SetWindowName(std::string());
                        break;
                    }
            } else {
                for (const WindowRectEntry& entry : WindowRectMap)
                    if (entry.Rect.CenterPoint() == stored.CenterPoint()) {
                        window->SetScreenName(entry.Names.ScreenName);
                        window->SetWindowName(entry.Names.WindowName);
                        break;
                    }
            }
            Attach(window, 0);
            OnCellChosen(stored, ScreenNumber(*vscene, screen));
            // Registering the newcomer finds the window that stood at the same place, by its
            // edges, and posts its close.
            RegisterWindow(stored, window, 0);
            LastDropKind = rxScreen ? WallDropKind::RxScreen : WallDropKind::StoredWindow;
            return Keep(window, stored);
        }
        // Here the drop was not made by the user: the window keeps the rectangle it came with,
        // nothing is stored and LastDropKind stays Nothing.
        if (vscene->Locked != 0) {
            Attach(window, 0);
            OnCellChosen(rect, 0);
            RegisterWindow(rect, window, 0);
            return Keep(window, rect);
        }
        // This path puts a window back onto a layout that is already stored, so it sends no open
        // command and adds no record. With no match the window stays as it is, neither attached
        // nor registered.
        if (user == 0) {
            CRect stored;
            const CComScreen* screen = FindStoredWindowAt(*vscene, false, rect, stored);
            if (screen == nullptr)
                return Keep(window, rect);
            if (stored.IsRectEmpty()) {
                CloseWindow(window);
                return 0;
            }
            // An RX screen is filled as a whole, so only a window on a composite screen can be
            // resized.
            Attach(window, IsRxScreen(*screen) ? 0 : 1);
            OnCellChosen(stored, 0);
            RegisterWindow(stored, window, 0);
            return Keep(window, stored);
        }
        CRect screenRect;
        CRect shifted;
        CComScreen* screen = FindScreenForRect(*vscene, rect, screenRect, shifted);
        // On a screen's one-pixel margin nothing fits the window: it goes as off the wall.
        if (screen == nullptr || shifted.IsRectEmpty()) {
            CloseWindow(window);
            return 0;
        }
        // An RX screen has no windows of its own to open: the drop gets the screen's name but no
        // window name, and no record is added.
        if (IsRxScreen(*screen)) {
            window->SetScreenName(screen->name);
            Attach(window, 0);
            OnCellChosen(shifted, ScreenNumber(*vscene, screen));
            RegisterWindow(shifted, window, 0);
            LastDropKind = WallDropKind::RxScreen;
            return Keep(window, shifted);
        }
        // A screen holds at most maxwinsnum windows.
        if (screen->windows.size() >= static_cast<unsigned>(screen->maxwinsnum)) {
            // With a limit of 4, a screen holding 4 windows refuses the fifth. The unsigned cast
            // above turns a negative limit into a huge number, so such a limit refuses nothing.
            CloseWindow(window);
            refusedLimit = screen->maxwinsnum;
        } else {
            rect = shifted;
            // The name must be new on the whole wall, not just on this screen, because
            // ApplyVsceneWindowClose searches WindowRectMap by window name alone. Windows on the
            // pane are checked as well, since one may have no record.
            const std::string name = MakeWindowName("winscreen", [&](const std::string& candidate) {
                for (const auto& s : vscene->screens)
                    if (FindWindow(s->windows, candidate) != nullptr)
                        return true;
                return IsNameTaken(candidate);
            });
            window->SetScreenName(screen->name);
            window->SetWindowName(name);
            Attach(window, 1);
            int x = 0;
            int y = 0;
            int width = 0;
            int height = 0;
            // The command and the record need wall units, while rect, already shifted into the
            // screen, is in pane pixels.
            PaneRectToWall(*vscene, screen, rect, x, y, width, height);
            const std::string displayName = TileDisplayName(window);
            // A 0 ends the drop only when one of the fields holds a line break; otherwise the
            // window is kept and stored. The command carries the tile's display name, whereas the
            // record below keeps its true name.
            if (Client().VsceneWindowOpen(vscene->wallName.c_str(), vscene->layoutName.c_str(), screen->name.c_str(),
                                          name.c_str(), x, y, width, height, displayName.c_str()) == 0 &&
                AnyLineBreak({&vscene->wallName, &vscene->layoutName, &screen->name, &displayName})) {
                CloseWindow(window);
                return 0;
            }
            AddStoredWindow(rect, screen->name,
                            StoredEntry(name, TileTrueName(window), x, y, width, height, screen->windows.size()));
            // RegisterWindow is passed by on purpose: it would ask to close a window with nearly
            // the same edges, but free windows may lie exactly over one another.
            AddWindow(window);
            // Guards the division. A window of 320 by 180 pixels gets a ratio of about 1.78.
            if (rect.Height() > 0)
                window->AspectRatio = static_cast<float>(rect.Width()) / static_cast<float>(rect.Height());
            LastDropKind = WallDropKind::NewWindow;
            return Keep(window, rect);
        }
    }
    // Reached only after the limit refusal, with the lock released; the other paths return inside
    // the block.
    ShowLimitRefusal(L"NOTIFY_MULTI_SCREEN_DEVICE_DISPLAY_MORE", refusedLimit);
    return 0;
}

// Handles wscene2 drops much as DropOnVScene does, but a user's drop always starts on one grid
// cell and the record counts in cells. Without a record the window is kept where it is instead of
// being refused.
int CTVWallLMDlg::DropOnWScene2(CVideoDlg* window, CRect rect, const std::vector<CRect>& cells, int user,
                                int reuse)
{
    int refusedLimit = -1;
    {
        CriticalSectionLock lock(Model().FSceneLock);
        const FScenePtr fscene = FSceneRecord();
        if (fscene == nullptr)
            return Keep(window, rect);
        // The window is registered already, so it only needs its parent and kind set again.
        if (reuse != 0) {
            Attach(window, 1);
            window->Kind = e_DevKind_WScene2;
            return Keep(window, rect);
        }
        if (user == 0) {
            TraceText("load source operate\r\n");
            Attach(window, 1);
            window->Kind = e_DevKind_WScene2;
            OnCellChosen(rect, 0);
            // The record exists here, so registering compares names: another window of this name
            // is asked to close, while windows that merely cover each other stay.
            RegisterWindow(rect, window, 0);
            return Keep(window, rect);
        }
        TraceText("add source operate\r\n");
        // The window's centre picks the cell, so a window hanging over several cells still goes to
        // one. A centre outside them closes it.
        const auto cell = std::find_if(cells.begin(), cells.end(),
                                       [&](const CRect& c) { return Contains(c, rect.CenterPoint()); });
        if (cell == cells.end()) {
            CloseWindow(window);
            return 0;
        }
        // From here on the window takes the whole cell, whatever size it was dropped with.
        rect = *cell;
        // A cell shows at most maxlayerinrx windows.
        if (CountWindowsOverCell(*fscene, rect) >= fscene->maxlayerinrx) {
            CloseWindow(window);
            refusedLimit = fscene->maxlayerinrx;
        } else {
            // The name has to be free both in the record and on the pane, because RegisterWindow
            // treats two windows of one name on such a wall as duplicates.
            const std::string name = MakeWindowName("winfullscreen", [&](const std::string& candidate) {
                return FindWindow(fscene->windows, candidate) != nullptr || IsNameTaken(candidate);
            });
            window->SetWindowName(name);
            Attach(window, 1);
            window->Kind = e_DevKind_WScene2;
            CRect snap;
            int column = 0;
            int row = 0;
            int columns = 0;
            int rows = 0;
            // Only the column, row and spans are used; the window itself stays on the cell's
            // rectangle, not on snap.
            ComputeSnapRect(*fscene, rect, snap, column, row, columns, rows);
            const std::string trueName = TileTrueName(window);
            // As on a vscene wall, a 0 closes the window only when a field holds a line break.
            // Here the true name is both sent and stored.
            if (Client().Wscene2WindowOpen(fscene->sceneId.c_str(), name.c_str(), column, row, columns, rows,
                                           trueName.c_str()) == 0 &&
                AnyLineBreak({&fscene->sceneId, &trueName})) {
                CloseWindow(window);
                return 0;
            }
            // The layer is worked out from the size before the new entry goes in, so the window
            // lands on top.
            fscene->windows.push_back(std::make_unique<WindowEntry>(
                StoredEntry(name, trueName, column, row, columns, rows, fscene->windows.size())));
            AddWindow(window);
            LastDropKind = WallDropKind::Wscene2Window;
            return Keep(window, rect);
        }
    }
    ShowLimitRefusal(L"NOTIFY_FULL_SCREEN_DEVICE_DISPLAY_MORE", refusedLimit);
    return 0;
}

int CTVWallLMDlg::DropOnScene(CVideoDlg* window, CRect rect, const std::vector<CRect>& cells)
{
    CriticalSectionLock lock(Model().SceneLock);
    if (SceneRecord() == nullptr)
        return Keep(window, rect);
    // The centre alone decides the cell; the window then takes that cell's rectangle, or is closed
    // if its centre is in none.
    const auto cell =
        std::find_if(cells.begin(), cells.end(), [&](const CRect& c) { return Contains(c, rect.CenterPoint()); });
    if (cell == cells.end()) {
        CloseWindow(window);
        return 0;
    }
    rect = *cell;
    Attach(window, 0);
    OnCellChosen(rect, 0);
    // The wall rebuild closes a receiver's windows by this name.
    if (window->CellName.empty() && !ScreenNames.empty())
        window->CellName = ScreenNames.front();
    // A window already filling this cell has nearly the same edges, so registering the new one
    // posts the old one's close: a drop on an occupied cell replaces its window.
    RegisterWindow(rect, window, 0);
    LastDropKind = WallDropKind::SceneCell;
    return Keep(window, rect);
}

// Callers must have released their record lock, since the message box waits for the user.
void CTVWallLMDlg::ShowLimitRefusal(const wchar_t* key, int limit)
{
    CLanguageTable* texts = CLanguageTable::GetInstance();
    ShowCustomMessageBox(PutNumberInText(texts->Translate(key), limit), texts->Translate(L"NOTIFY"), 1, this);
}

// Adds the window to Windows unless listed says it is there, then posts a close for a window it
// duplicates. An empty rectangle registers nothing.
int CTVWallLMDlg::RegisterWindow(const CRect& rect, CVideoDlg* window, int listed)
{
    if (rect.IsRectEmpty() || window == nullptr)
        return 0;
    if (listed == 0)
        Windows.push_back(window);
    bool byName = false;
    // Windows of a wscene2 wall may share cells, so their names tell duplicates apart. On other
    // walls, or without a record, the place does. The lock covers only the check for a record.
    if (WallKind == e_DevKind_WScene2) {
        CriticalSectionLock lock(Model().FSceneLock);
        byName = FSceneRecord() != nullptr;
    }
    // The loop runs to the end, so with several matches the last one is closed and the others
    // stay.
    CVideoDlg* duplicate = nullptr;
    for (CVideoDlg* other : Windows) {
        if (other == window)
            continue;
        if (byName ? other->WindowName == window->WindowName : EdgesWithin(ClientRectOf(other), rect, 2))
            duplicate = other;
    }
    // The duplicate stays in Windows until its close message comes: the canvas closes
    // only windows it still owns.
    if (duplicate != nullptr)
        PostMessage(UM_WALL_CLOSE_WINDOW, reinterpret_cast<WPARAM>(duplicate), 0);
    return 1;
}

// ---- Stored layout -----------------------------------------------------------------

int CTVWallLMDlg::AddStoredWindow(const CRect& rect, const std::string& screenName, const WindowEntry& entry)
{
    // DropOnVScene already holds this lock when it calls, so the lock must let the same thread
    // enter again.
    CriticalSectionLock lock(Model().VSceneLock);
    const VScenePtr vscene = VSceneRecord();
    CComScreen* screen = vscene != nullptr ? FindScreen(*vscene, screenName) : nullptr;
    if (screen == nullptr)
        return 0;
    screen->windows.push_back(std::make_unique<WindowEntry>(entry));
    WindowRectMap.push_back({rect, {screenName, entry.name}});
    return 1;
}

// Updates the record only; WindowRectMap keeps the old rectangle until it is next rebuilt.
int CTVWallLMDlg::ApplyVsceneWindowAdjust(const VsceneWindowReply* reply, std::string& source)
{
    if (reply == nullptr)
        return 0;
    CriticalSectionLock lock(Model().VSceneLock);
    const VScenePtr vscene = VSceneRecord();
    return AdjustStored(vscene != nullptr ? FindStoredWindow(*vscene, reply->Screen, reply->Window) : nullptr, *reply,
                        source);
}

int CTVWallLMDlg::ApplyVsceneWindowChangeTx(const VsceneWindowReply* reply)
{
    return reply != nullptr ? ApplyVsceneWindowChangeTx(reply->Screen, reply->Window, reply->Source) : 0;
}

// Changes the stored source and sends nothing. The screen is looked up first, then the window on
// that screen.
int CTVWallLMDlg::ApplyVsceneWindowChangeTx(const std::string& screenName, const std::string& windowName,
                                            const std::string& source)
{
    CriticalSectionLock lock(Model().VSceneLock);
    const VScenePtr vscene = VSceneRecord();
    WindowEntry* window = vscene != nullptr ? FindStoredWindow(*vscene, screenName, windowName) : nullptr;
    if (window == nullptr)
        return 0;
    window->tx = source;
    return 1;
}

int CTVWallLMDlg::ApplyVsceneWindowClose(const VsceneWindowReply* reply)
{
    if (reply == nullptr)
        return 0;
    CriticalSectionLock lock(Model().VSceneLock);
    const VScenePtr vscene = VSceneRecord();
    CComScreen* screen = vscene != nullptr ? FindScreen(*vscene, reply->Screen) : nullptr;
    if (screen == nullptr)
        return 0;
    // A move that left its screen has already taken the record out.
    int changed = EraseNamed(screen->windows, reply->Window) ? 1 : 0;
    // The rectangle entry is removed whether or not the record was still there, and either removal
    // makes the result 1. Only the window name is compared, which works because DropOnVScene picks
    // names that are new on the whole wall.
    const auto entry = std::find_if(WindowRectMap.begin(), WindowRectMap.end(),
                                    [&](const WindowRectEntry& e) { return e.Names.WindowName == reply->Window; });
    if (entry != WindowRectMap.end()) {
        WindowRectMap.erase(entry);
        changed = 1;
    }
    return changed;
}

int CTVWallLMDlg::ApplyVsceneScreenChangeTx(const std::string& screenName, const std::string& source)
{
    CriticalSectionLock lock(Model().VSceneLock);
    const VScenePtr vscene = VSceneRecord();
    CComScreen* screen = vscene != nullptr ? FindScreen(*vscene, screenName) : nullptr;
    if (screen == nullptr)
        return 0;
    // This is the source of the screen itself; the windows stored on it keep theirs.
    screen->tx = source;
    return 1;
}

int CTVWallLMDlg::ApplyWscene2WindowClose(const std::string& windowName)
{
    if (windowName.empty())
        return 0;
    CriticalSectionLock lock(Model().FSceneLock);
    const FScenePtr fscene = FSceneRecord();
    return fscene != nullptr && EraseNamed(fscene->windows, windowName) ? 1 : 0;
}

int CTVWallLMDlg::ApplyWscene2WindowAdjust(const WsceneWindowReply* reply, std::string& source)
{
    if (reply == nullptr)
        return 0;
    CriticalSectionLock lock(Model().FSceneLock);
    const FScenePtr fscene = FSceneRecord();
    // The reply's numbers go straight into the stored place, which on this wall is read as column,
    // row and spans.
    return AdjustStored(fscene != nullptr ? FindWindow(fscene->windows, reply->Window) : nullptr, *reply, source);
}

int CTVWallLMDlg::OnVsceneWindowOpened(const VsceneWindowReply* reply)
{
    if (reply == nullptr)
        return 0;
    CriticalSectionLock lock(Model().VSceneLock);
    const VScenePtr vscene = VSceneRecord();
    if (vscene == nullptr)
        return 0;
    int changed = 0;
    for (const auto& screen : vscene->screens) {
        if (screen->name != reply->Screen)
            continue;
        // A notification for a window already stored, such as one this pane opened itself, must
        // not create a second window. It still returns 1.
        if (!StoreOpened(screen->windows, *reply))
            return 1;
        AddHiddenWindow(reply->Screen, reply->Window, 0);
        changed = 1;
    }
    return changed;
}

int CTVWallLMDlg::OnWscene2WindowOpened(const WsceneWindowReply* reply)
{
    if (reply == nullptr)
        return 0;
    CriticalSectionLock lock(Model().FSceneLock);
    const FScenePtr fscene = FSceneRecord();
    if (fscene == nullptr)
        return 0;
    // The window is created only when the entry was new, so a repeated notification adds nothing.
    // The result is 1 whenever the record exists.
    if (StoreOpened(fscene->windows, *reply))
        AddHiddenWindow(std::string(), reply->Window, e_DevKind_WScene2);
    return 1;
}

// Callers store the entry first, so the window's names already lead to a record when it joins the
// pane.
void CTVWallLMDlg::AddHiddenWindow(const std::string& screenName, const std::string& windowName, int kind)
{
    // Placed and shown by the tile's mirror step.
    auto* window = new CVideoDlg(std::string(), screenName, windowName, kind);
    // The window needs its handle before ShowWindow can hide it.
    window->Create(this);
    window->ShowWindow(SW_HIDE);
    AddWindow(window);
}
