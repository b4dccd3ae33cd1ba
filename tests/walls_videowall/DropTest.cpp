// Drops of an encoder's ghost on the three wall kinds, one row per way a drop can
// go: kept or closed, the exact line on the wire or none, the stored window, what
// the pane reports in LastDropKind, and the window's names, kind and resizability.
// Then which drops the pane accepts and which windows replace others.
#include "VideoWallSupport.h"

#include "platform/base/Sync.h"

#include <functional>
#include <regex>

namespace {

// One drop and its outcome. The fields down to `reuse` set the drop up; the rest are compared
// afterwards. A row with `kept` 0 stops after the checks on the line, the boxes and the list, so
// its later fields are fillers such as CRect() and "".
struct DropRow {
    const char* name;
    int kind;
    const char* wall;
    // Read for vscene rows alone; the other kinds leave it false.
    bool locked;
    // Names of a window the pane already lists (a mirror), or none.
    const char* screenName;
    // Must be non-null whenever `screenName` is: the loop tests just `screenName` before it copies
    // both names. An empty `screenName` still counts as a listed window, as in the G1 row.
    const char* windowName;
    // In pane pixels, and free to reach past the pane: the shifted row ends at x = 430 in a pane
    // 400 wide.
    CRect rect;
    int user;
    int reuse;
    // Compared with the return value of Drop: 1 for a window that lives on, 0 for one the pane
    // closed.
    int kept;
    // A regular expression for the one line sent, or null for none.
    const char* line;
    WallDropKind dropKind;
    // In pane pixels for a window that became the pane's child, otherwise the plain window
    // rectangle.
    CRect placed;
    const char* placedScreen;
    // A regular expression matched against the whole name, because new windows end in digits not
    // known beforehand. "" therefore accepts nothing but an empty name.
    const char* placedWindow;
    int resizable;
    int windowKind;
    // Number of message boxes during the drop, checked for closed windows too, since a refusal is
    // where they appear.
    int boxes;
};

// Returns a pointer into the model's own records, or null when no screen of that name holds such a
// window. The caller must hold VSceneLock for as long as it uses the result, and the wall must
// exist, as the lookup is dereferenced unchecked.
const WindowEntry* StoredVsceneWindow(const std::string& key, const std::string& screen, const std::string& window)
{
    for (const auto& s : CJsonDataManager::GetInstance()->FindVSceneByName(key.c_str())->screens)
        if (s->name == screen)
            for (const auto& w : s->windows)
                if (w->name == window)
                    return w.get();
    return nullptr;
}

} // namespace

// Each row gets a reloaded zone, a new pane and a new ghost. The numbers on the wire follow from
// the cell size: 1920 x 1080 units in 200 x 150 pixels is 9.6 by 7.2 units a pixel, so (250, 20)
// with 100 x 100 pixels is sent as 2400 144 960 720. The shifted row ends at (299, 49), which is
// 2870.4 by 352.8 units, and sends 2870 352: fractions are cut off, not rounded.
TEST_F(VideoWallTest, EveryWayOfADropKeepsOrClosesTheWindowAndSendsItsLine)
{
    // Stage-Show in 400 x 300: Main over row 0 holds WinA in cell (0, 0); RX_Low is
    // cell (1, 0); Aux, cell (1, 1), holds two windows and takes two.
    const DropRow rows[] = {
        {"vscene mirror of a stored window", e_DevKind_VScene, "Stage-Show", false, "Main", "WinA",
         CRect(10, 10, 50, 50), 0, 1, 1, nullptr, WallDropKind::Nothing, CRect(0, 0, 200, 150), "Main", "WinA", 1,
         0, 0},
        {"vscene mirror of a window the layout lost", e_DevKind_VScene, "Stage-Show", false, "Main", "Gone",
         CRect(10, 10, 50, 50), 0, 1, 0, nullptr, WallDropKind::Nothing, CRect(), "", "", 0, 0, 0},
        {"locked: a user takes over a stored window", e_DevKind_VScene, "Stage-Show", true, nullptr, nullptr,
         CRect(60, 50, 140, 100), 1, 0, 1, nullptr, WallDropKind::StoredWindow, CRect(1, 1, 199, 149), "Main",
         "WinA", 0, 0, 0},
        {"locked: a user takes over an RX screen", e_DevKind_VScene, "Stage-Show", true, nullptr, nullptr,
         CRect(60, 200, 140, 250), 1, 0, 1, nullptr, WallDropKind::RxScreen, CRect(1, 151, 199, 299), "RX_Low", "",
         0, 0, 0},
        {"locked: no stored window under the centre", e_DevKind_VScene, "Stage-Show", true, nullptr, nullptr,
         CRect(260, 50, 340, 100), 1, 0, 0, nullptr, WallDropKind::Nothing, CRect(), "", "", 0, 0, 0},
        {"locked: a mirror stays where it is put", e_DevKind_VScene, "Stage-Show", true, nullptr, nullptr,
         CRect(260, 50, 340, 100), 0, 0, 1, nullptr, WallDropKind::Nothing, CRect(260, 50, 340, 100), "", "", 0, 0,
         0},
        {"unlocked: an RX screen", e_DevKind_VScene, "Stage-Show", false, nullptr, nullptr, CRect(60, 200, 140, 250),
         1, 0, 1, nullptr, WallDropKind::RxScreen, CRect(1, 151, 199, 299), "RX_Low", "", 0, 0, 0},
        {"unlocked: a new window", e_DevKind_VScene, "Stage-Show", false, nullptr, nullptr, CRect(250, 20, 350, 120),
         1, 0, 1, "vscene window open Stage Show Main winscreen[0-9]{8} 2400 144 960 720 Camera A",
         WallDropKind::NewWindow, CRect(250, 20, 350, 120), "Main", "winscreen.*", 1, 0, 0},
        {"unlocked: a new window shifted into its screen", e_DevKind_VScene, "Stage-Show", false, nullptr, nullptr,
         CRect(330, 90, 430, 190), 1, 0, 1, "vscene window open Stage Show Main winscreen[0-9]{8} 2870 352 960 720 Camera A",
         WallDropKind::NewWindow, CRect(299, 49, 399, 149), "Main", "winscreen.*", 1, 0, 0},
        {"unlocked: a full screen refuses", e_DevKind_VScene, "Stage-Show", false, nullptr, nullptr,
         CRect(260, 200, 340, 250), 1, 0, 0, nullptr, WallDropKind::Nothing, CRect(), "", "", 0, 0, 1},
        {"unlocked: a mirror on a stored place", e_DevKind_VScene, "Stage-Show", false, nullptr, nullptr,
         CRect(2, 2, 200, 150), 0, 0, 1, nullptr, WallDropKind::Nothing, CRect(1, 1, 199, 149), "", "", 1, 0, 0},
        {"unlocked: a mirror on no stored place", e_DevKind_VScene, "Stage-Show", false, nullptr, nullptr,
         CRect(250, 20, 350, 120), 0, 0, 0, nullptr, WallDropKind::Nothing, CRect(), "", "", 0, 0, 0},
        {"wscene2: a user opens a window", e_DevKind_WScene2, "Gallery-Grid", false, nullptr, nullptr,
         CRect(250, 20, 350, 120), 1, 0, 1, "wscene2 window open Gallery-Grid winfullscreen[0-9]{8} 1 0 1 1 EncA",
         WallDropKind::Wscene2Window, CRect(201, 1, 399, 149), "", "winfullscreen.*", 1, 7, 0},
        {"wscene2: a full cell refuses", e_DevKind_WScene2, "Gallery-Grid", false, nullptr, nullptr,
         CRect(50, 20, 150, 120), 1, 0, 0, nullptr, WallDropKind::Nothing, CRect(), "", "", 0, 0, 1},
        {"wscene2: a mirror loads", e_DevKind_WScene2, "Gallery-Grid", false, nullptr, nullptr,
         CRect(50, 20, 150, 120), 0, 0, 1, nullptr, WallDropKind::Nothing, CRect(50, 20, 150, 120), "", "", 1, 7, 0},
        {"wscene2: a mirror of a listed window", e_DevKind_WScene2, "Gallery-Grid", false, "", "G1",
         CRect(0, 0, 200, 150), 0, 1, 1, nullptr, WallDropKind::Nothing, CRect(0, 0, 200, 150), "", "G1", 1, 7, 0},
        {"scene: a merged area", e_DevKind_Scene, "Lobby-Grid", false, nullptr, nullptr, CRect(250, 20, 350, 120), 1,
         0, 1, nullptr, WallDropKind::SceneCell, CRect(1, 1, 399, 149), "", "", 0, 0, 0},
        {"scene: a single cell", e_DevKind_Scene, "Lobby-Grid", false, nullptr, nullptr, CRect(250, 200, 350, 250),
         1, 0, 1, nullptr, WallDropKind::SceneCell, CRect(201, 151, 399, 299), "", "", 0, 0, 0},
        {"scene: the gap between cells", e_DevKind_Scene, "Lobby-Grid", false, nullptr, nullptr,
         CRect(150, 200, 250, 250), 1, 0, 0, nullptr, WallDropKind::Nothing, CRect(), "", "", 0, 0, 0},
    };
    AnswerBoxes();
    for (const DropRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A kept drop adds a record to the model. Without the reload the second new-window row
        // would find the first one's window on Main and no longer get layer 2.
        LoadWallZone();
        MakePane(row.kind, row.wall);
        if (row.kind == e_DevKind_VScene)
            SetLocked(row.wall, row.locked);
        pane->GetScreenCells();
        // Boxes and lines left by the setup or the previous row are dropped here, so the counts
        // below belong to this drop alone.
        boxes.clear();
        TakeLines();
        CVideoDlg* window = Ghost();
        // The names go in before AddWindow, so the pane already lists the window under them when
        // the drop with `reuse` 1 arrives.
        if (row.screenName != nullptr) {
            window->ScreenName = row.screenName;
            window->WindowName = row.windowName;
            pane->AddWindow(window);
        }
        // A value that differs from what most rows expect, so a row expecting Nothing passes only
        // if the drop itself writes the field.
        pane->LastDropKind = WallDropKind::SceneCell;
        EXPECT_EQ(Drop(window, row.rect, row.user, row.reuse), row.kept);
        EXPECT_EQ(pane->LastDropKind, row.dropKind);
        const std::vector<std::string> lines = TakeLines();
        if (row.line == nullptr) {
            // The message is built only when the check fails, and then there is a line, so front()
            // is not called on an empty vector.
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            // Must stop the test on failure, because lines[0] is read next. This also ends the
            // rows that follow.
            ASSERT_EQ(lines.size(), 1u);
            // regex_match needs the whole line to fit, so extra words before or after the pattern
            // fail as well.
            EXPECT_TRUE(std::regex_match(lines[0], std::regex(row.line))) << lines[0];
        }
        EXPECT_EQ(boxes.size(), static_cast<size_t>(row.boxes));
        // Compares addresses and reads nothing through `window`, which may be gone after a refused
        // drop.
        const bool listed = std::find(pane->Windows.begin(), pane->Windows.end(), window) != pane->Windows.end();
        if (row.kept == 0) {
            // Nothing past this point may touch `window` for a closed row.
            EXPECT_FALSE(listed) << "closed";
            continue;
        }
        ASSERT_TRUE(::IsWindow(window->m_hWnd));
        EXPECT_TRUE(window->IsWindowVisible());
        // A kept window need not have become the pane's child. If it did not, its rectangle is
        // compared without conversion to pane pixels.
        const bool attached = ::GetParent(window->m_hWnd) == pane->m_hWnd;
        CRect placed;
        window->GetWindowRect(&placed);
        if (attached)
            pane->ScreenToClient(&placed);
        EXPECT_EQ(placed, row.placed);
        EXPECT_EQ(window->ScreenName, row.placedScreen);
        EXPECT_TRUE(std::regex_match(window->WindowName, std::regex(row.placedWindow))) << window->WindowName;
        EXPECT_EQ(window->Resizable, row.resizable);
        EXPECT_EQ(window->Kind, row.windowKind);
        // A window outside the pane's list has no owner to close it, so the test does. The window
        // handle goes first, while the object that handles its messages still exists.
        if (!attached) {
            EXPECT_FALSE(listed);
            window->DestroyWindow();
            delete window;
            continue;
        }
        EXPECT_TRUE(listed);
        if (row.dropKind == WallDropKind::NewWindow) {
            // Held to the end of the block, since `stored` points into the model.
            CriticalSectionLock lock(Model().VSceneLock);
            const WindowEntry* stored = StoredVsceneWindow(row.wall, "Main", window->WindowName);
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(stored->tx, "EncA") << "the record keeps the trueName, the line the alias";
            // Main starts with WinA alone, so the new window takes the next layer.
            EXPECT_EQ(stored->layerseq, 2);
            // The ratio is that of the pixels, 100 to 100, and not that of the units sent, 960 to
            // 720.
            EXPECT_FLOAT_EQ(window->AspectRatio, 1.0f);
        }
        if (row.dropKind == WallDropKind::Wscene2Window) {
            // The wscene2 layout has its own lock, separate from the one for vscene walls.
            CriticalSectionLock lock(Model().FSceneLock);
            const auto& windows = Model().FindFScene(row.wall)->windows;
            // G1 from the zone plus the new window; checked first because index 1 is read below.
            ASSERT_EQ(windows.size(), 2u);
            EXPECT_EQ(windows[1]->name, window->WindowName);
            // Stored in whole cells, not in units: the drop around x = 300, y = 70 lies in column
            // 1, row 0 and covers one cell each way. The layer, 2, comes last. Comparing vectors
            // shows all five numbers when one is wrong.
            EXPECT_EQ((std::vector<int>{windows[1]->hstart, windows[1]->vstart, windows[1]->hsize,
                                        windows[1]->vsize, windows[1]->layerseq}),
                      (std::vector<int>{1, 0, 1, 1, 2}));
            EXPECT_EQ(windows[1]->tx, "EncA");
        }
        if (row.kind == e_DevKind_Scene) {
            // For the merged area the pane collects several receivers, and the window is named
            // after the first. The drop at x = 250 to 350 lies over the second cell alone, yet
            // takes the area's first receiver.
            EXPECT_EQ(window->CellName, pane->ScreenNames.front()) << "the cell's first receiver";
        }
    }
}

// `boxes` survives the change of pane, so index 0 belongs to the vscene wall and index 1 to the
// wscene2 wall. The two messages differ in wording as well as in the number, which is the limit of
// the place dropped on.
TEST_F(VideoWallTest, ARefusalShowsTheLimitOfTheScreenOrCell)
{
    AnswerBoxes();
    MakePane(e_DevKind_VScene, "Stage-Show");
    // The centre, (300, 225), lies in Aux, which already holds the two windows it takes.
    EXPECT_EQ(Drop(Ghost(), CRect(260, 200, 340, 250), 1), 0);
    MakePane(e_DevKind_WScene2, "Gallery-Grid");
    // The centre, (100, 70), lies in the cell that G1 occupies.
    EXPECT_EQ(Drop(Ghost(), CRect(50, 20, 150, 120), 1), 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"This wall can show at most 2 windows.");
    EXPECT_EQ(boxes[1].text, L"A screen can show at most 1 windows.");
    EXPECT_EQ(boxes[0].caption, L"Notice");
}

// On a scene wall the answer depends on the cell under the rectangle and its receiver. The vscene
// and wscene2 cases are accepted with a mere corner of 10 x 10 pixels. A kind the pane does not
// take drops for is refused even with the name of an existing wall.
TEST_F(VideoWallTest, WhichDropsThePaneAccepts)
{
    const struct {
        int kind;
        const char* wall;
        CRect rect;
        int accepted;
    } cases[] = {
        {e_DevKind_Scene, "Lobby-Grid", CRect(250, 20, 350, 120), 1},   // the area's first receiver is known
        {e_DevKind_Scene, "Lobby-Grid", CRect(250, 200, 350, 250), 1},  // cell (1, 1)
        {e_DevKind_Scene, "Lobby-Plain", CRect(250, 200, 350, 250), 0}, // a cell without a receiver
        {e_DevKind_Scene, "Lobby-Columns", CRect(300, 50, 360, 100), 0}, // an unknown receiver
        {e_DevKind_Scene, "No-Such", CRect(0, 0, 10, 10), 0},
        {e_DevKind_VScene, "Stage-Show", CRect(0, 0, 10, 10), 1},
        {e_DevKind_WScene2, "Gallery-Grid", CRect(0, 0, 10, 10), 1},
        {e_DevKind_SingleScreen, "Lobby-Grid", CRect(0, 0, 10, 10), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wall);
        MakePane(c.kind, c.wall);
        // Converted after MakePane, since the offset is that of the pane just made; CanAcceptDrop
        // takes screen coordinates.
        const CRect screen = ToScreen(c.rect);
        EXPECT_EQ(pane->CanAcceptDrop(screen.left, screen.top, screen.right, screen.bottom), c.accepted);
    }
}

// Scene walls tell duplicates by place, wscene2 walls by name. In both cases the window registered
// last stays and the earlier one leaves the list.
TEST_F(VideoWallTest, ARegisteredWindowReplacesItsDuplicate)
{
    {
        SCOPED_TRACE("within 2 pixels on a scene wall");
        MakePane(e_DevKind_Scene, "Lobby-Plain");
        CVideoDlg* first = Ghost();
        ASSERT_EQ(Drop(first, CRect(0, 0, 200, 150), 1), 1);
        CVideoDlg* near = Ghost();
        ASSERT_EQ(Drop(near, CRect(200, 150, 400, 300), 1), 1);
        // `first` sits at (1, 1, 199, 149). This puts `near` at (3, 3, 201, 151), so every edge is
        // exactly 2 pixels off, the widest distance that still counts as the same place.
        near->MoveWindow(3, 3, 198, 148, TRUE);
        EXPECT_EQ(pane->RegisterWindow(CRect(3, 3, 201, 151), near, 1), 1);
        PumpUntilIdle();
        // `near` was listed by its own drop already; registering it again must not list it twice.
        EXPECT_EQ(pane->Windows, std::vector<CVideoDlg*>{near});
    }
    {
        SCOPED_TRACE("3 pixels keep both");
        MakePane(e_DevKind_Scene, "Lobby-Plain");
        CVideoDlg* first = Ghost();
        ASSERT_EQ(Drop(first, CRect(0, 0, 200, 150), 1), 1);
        CVideoDlg* other = Ghost();
        ASSERT_EQ(Drop(other, CRect(200, 150, 400, 300), 1), 1);
        // Against (1, 1, 199, 149) just the left edge is 3 pixels off, and one such edge is enough
        // to keep both windows.
        EXPECT_EQ(pane->RegisterWindow(CRect(4, 1, 199, 149), other, 1), 1);
        PumpUntilIdle();
        EXPECT_EQ(pane->Windows.size(), 2u);
    }
    {
        SCOPED_TRACE("wscene2 by name, wherever it lies");
        MakePane(e_DevKind_WScene2, "Gallery-Grid");
        CVideoDlg* older = Ghost();
        // Both drops are mirrors (`user` 0), so the window limit of the cell does not stop them,
        // and they lie in different cells to rule out a match by place.
        older->WindowName = "G1";
        ASSERT_EQ(Drop(older, CRect(0, 0, 200, 150), 0), 1);
        CVideoDlg* newer = Ghost();
        newer->WindowName = "G1";
        ASSERT_EQ(Drop(newer, CRect(200, 150, 400, 300), 0), 1);
        EXPECT_EQ(pane->Windows, std::vector<CVideoDlg*>{newer});
        // An empty rectangle and a null window are both turned down with 0.
        EXPECT_EQ(pane->RegisterWindow(CRect(), newer, 1), 0);
        EXPECT_EQ(pane->RegisterWindow(CRect(0, 0, 10, 10), nullptr, 1), 0);
    }
}
