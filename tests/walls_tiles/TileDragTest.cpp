// The tile as the drag source: when a drag starts, the ghost that follows the
// pointer, and where a release or the ghost's focus loss puts it.
#include "tests/walls_tiles/ConsoleTiles.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/walls/SingleScreenLMDlg.h"
#include "lumora/walls/TVWallDlg.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/TVWallLMMSceneDlg.h"
#include "lumora/walls/VideoDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/UiClock.h"
#include "tests/platform_support/ManualTickCount.h"

#include <algorithm>
#include <functional>
#include <fstream>
#include <sstream>

namespace tiles_test {
namespace {

// A pane of one cell that takes every drop.
class OneCellPane : public CTVWallDlg {
public:
    using CTVWallDlg::CTVWallDlg;
    // This and DrawOverlays are empty, so the pane paints no layout of its own. Nothing else is
    // overridden: accepting and keeping a drop is the base class at work.
    void DrawScreens(CDC*) override {}
    void DrawOverlays(CDC*) override {}
};

// A video-wall pane whose layout can change between its accepting a drop and the
// drop itself, as when the receive thread replaces the records meanwhile.
class RacedWall : public CTVWallLMDlg {
public:
    using CTVWallLMDlg::CTVWallLMDlg;
    // The base class decides first, and its answer is returned unchanged even if the hook has just
    // altered the layout. The caller so goes on to complete a drop whose ground has gone. The hook
    // does not run for a refused drop.
    int CanAcceptDrop(int left, int top, int right, int bottom) override
    {
        const int accepted = CTVWallLMDlg::CanAcceptDrop(left, top, right, bottom);
        if (accepted != 0 && afterAccepting)
            afterAccepting();
        return accepted;
    }
    // Empty by default, and then the pane behaves like its base class.
    std::function<void()> afterAccepting;
};

// The fixture for drags from Enc1's tile. DragTo presses and moves, Release lets go and moves the
// clock on, and SentLines tells what reached the server. A case can put another tile into `tile`,
// and the helpers then act on that one.
class TileDrag : public ConsoleTiles {
protected:
    // The order matters: the timer can be stopped only once the console has its window, and the
    // tick count changes over before a first drop takes its time. The wait for Enc1's picture
    // comes last, because a tile without one cannot be dragged.
    void SetUp() override
    {
        ConsoleTiles::SetUp();
        StartConsole();
        // These tests place their own panes: the monitor chooser must not choose a
        // display unit and replace them when the clock moves.
        Lumora()->KillTimer(CLumoraDlg::kStartupTimer);
        // The drop interval reads the tick count: it follows the test's clock from here on.
        ServeTickCountFromManualClock();
        // The shortest time in milliseconds between two drops that both count. The cases stay on
        // either side of it with 499 and 1000.
        theApp.OperateTxIntervalTime = 500;
        tile = StripTile("Enc1");
        ASSERT_TRUE(PumpUntil([&] { return tile->Preview.IsReceiving(); }, 10000));
    }
    // The pane leaves the host's list before it is destroyed, so the list never holds a deleted
    // pointer. All this comes before the base class's TearDown, while the host, its parent window,
    // still stands.
    void TearDown() override
    {
        if (pane != nullptr) {
            Lumora()->WallHost.Panes.clear();
            pane->DestroyWindow();
            delete pane;
        }
        ConsoleTiles::TearDown();
    }
    // A pane of 640 x 360 at (100, 100) of the wall host.
    void AddPane()
    {
        // The host's list holds plain pointers and does not own the pane; `pane` keeps it for
        // TearDown to delete.
        auto* oneCell = new OneCellPane(&Lumora()->WallHost);
        pane = oneCell;
        ASSERT_TRUE(oneCell->Create(&Lumora()->WallHost));
        pane->MoveWindow(100, 100, 640, 360, TRUE);
        pane->ShowWindow(SW_SHOW);
        Lumora()->WallHost.Panes.push_back(pane);
        PumpUntilIdle();
    }
    POINT TileCentre() const { return WindowRect(tile->GetSafeHwnd()).CenterPoint(); }
    // Plays the events on the backend and then pumps until idle, so their effects, posted messages
    // included, can be checked when the call returns.
    static void Input(const std::function<void(HeadlessBackend&)>& events)
    {
        events(*HeadlessBackend::Current());
        PumpUntilIdle();
    }
    // Presses the tile, moves 20 px right and then to `to`; the button stays down.
    void DragTo(POINT to)
    {
        const POINT start = TileCentre();
        Input([&](HeadlessBackend& input) {
            input.MouseDown(start);
            // The first step of 20 px is past the drag threshold and brings up the ghost; the
            // second then moves a ghost that exists.
            input.MouseMove({start.x + 20, start.y});
            input.MouseMove(to);
        });
    }
    // Moves the clock on by 1000 ms after the release. That outlasts the 500 ms between drops and
    // keeps the next press from counting as a double click. A case about the interval itself has
    // to send MouseUp directly.
    void Release(POINT at)
    {
        Input([&](HeadlessBackend& input) { input.MouseUp(at); });
        UiClock::Instance().Advance(1000);
    }
    // Reads the record as it stands and does not wait for lines still on their way; SentLines is
    // the one to use where a missing line has to be proven.
    std::vector<std::string> MatrixSets() { return LinesStartingWith("matrix set"); }
    // The lines sent since the record was cleared that start with `prefix`: a marker
    // sent behind them shows that nothing else came first.
    std::vector<std::string> SentLines(const std::string& prefix = "")
    {
        // The number is new for each call, so a marker left in the record by an earlier call
        // cannot end this wait.
        const std::string marker = "marker " + std::to_string(++m_markers);
        CLWNetClient::GetInstance()->SendCommand(marker.c_str());
        EXPECT_TRUE(peer->Text().WaitForLine(marker, 10000));
        std::vector<std::string> sent;
        // An empty prefix matches all lines, markers too, so they are taken out below.
        for (const std::string& line : LinesStartingWith(prefix))
            if (line.rfind("marker ", 0) != 0)
                sent.push_back(line);
        return sent;
    }

    // The drag source. It points into the strip and is not owned, so a case that rebuilds the
    // strip must stop using it.
    CWndStatic* tile = nullptr;
    // Deleted in TearDown. A derived fixture that stores its wall here hands over its deletion as
    // well.
    CTVWallDlg* pane = nullptr;

private:
    int m_markers = 0;
};

TEST_F(TileDrag, ElevenPixelsStartADragWhoseGhostFollowsThePointer)
{
    const POINT start = TileCentre();
    Input([&](HeadlessBackend& input) {
        input.MouseDown(start);
        // 6 across and 8 down make a distance of exactly 10, which is not enough; the next move,
        // 11 straight across, is.
        input.MouseMove({start.x + 6, start.y + 8});
    });
    EXPECT_EQ(tile->Dragging, 0) << "10 pixels start nothing";
    EXPECT_EQ(tile->Ghost, nullptr);
    Input([&](HeadlessBackend& input) { input.MouseMove({start.x + 11, start.y}); });
    EXPECT_EQ(tile->Dragging, 1);
    ASSERT_NE(tile->Ghost, nullptr);
    // The ghost is as large as the tile's picture, 226 x 127, with the pointer at its centre: 113
    // on either side, 63 above and 64 below.
    EXPECT_EQ(WindowRect(tile->Ghost->GetSafeHwnd()), CRect(start.x + 11 - 113, start.y - 63, start.x + 11 + 113,
                                                             start.y + 64));
    EXPECT_EQ(tile->Preview.GetRendererCount(), 2) << "the live picture plays in the ghost";
    Input([&](HeadlessBackend& input) { input.MouseMove({900, 400}); });
    // The same offsets around the new pointer: 900 - 113 = 787, 400 - 63 = 337, 900 + 113 = 1013
    // and 400 + 64 = 464.
    EXPECT_EQ(WindowRect(tile->Ghost->GetSafeHwnd()), CRect(787, 337, 1013, 464));
    Release({900, 400});
    EXPECT_EQ(tile->Ghost, nullptr) << "no pane: the ghost is closed";
    // The count falls from 2 back to 1, so closing the ghost also took its renderer off the tile's
    // stream.
    EXPECT_EQ(tile->Preview.GetRendererCount(), 1);
    EXPECT_TRUE(MatrixSets().empty());
}

TEST_F(TileDrag, AnOfflineOrFramelessTileCannotBeDragged)
{
    TxTileEntry silent;
    silent.TrueName = "Enc2";
    // The tile claims to be online but its address delivers no picture, so it tests the second
    // condition apart from the offline one.
    silent.Address = kSilentAddress;
    silent.Online = 1;
    Lumora()->TxStrip.AddRowTile(StreamUrl(kSilentAddress), silent);
    // The strip already has a tile named Enc2, so the new one is taken from the end of the list
    // and not looked up by name.
    for (CWndStatic* candidate : {StripTile("Enc3"), Lumora()->TxStrip.Tiles.back().get()}) {
        SCOPED_TRACE(candidate->TrueName);
        // DragTo starts from the centre of `tile`, so the member itself has to change.
        tile = candidate;
        DragTo({900, 400});
        EXPECT_EQ(tile->Dragging, 0);
        EXPECT_EQ(tile->Ghost, nullptr);
        Release({900, 400});
    }
}

TEST_F(TileDrag, APaneUnderTheGhostsCentreKeepsItAndASecondDropTooSoonIsCancelled)
{
    AddPane();
    const CRect paneRect = WindowRect(pane->GetSafeHwnd());
    DragTo(paneRect.CenterPoint());
    // Kept from before the release, which clears the tile's pointer. The same object must turn up
    // in the pane: the ghost becomes the wall window and is not copied.
    CVideoDlg* ghost = tile->Ghost;
    ASSERT_NE(ghost, nullptr);
    // MouseUp is sent directly, because Release would move the clock on by 1000 ms and the
    // interval below could not be measured.
    Input([&](HeadlessBackend& input) { input.MouseUp(paneRect.CenterPoint()); });
    EXPECT_EQ(tile->Ghost, nullptr);
    EXPECT_EQ(tile->Dragging, 0);
    ASSERT_EQ(pane->Windows.size(), 1u);
    EXPECT_EQ(pane->Windows[0], ghost);
    EXPECT_EQ(::GetParent(ghost->GetSafeHwnd()), pane->GetSafeHwnd());
    // One renderer draws in the tile and the other in the window that now belongs to the pane.
    EXPECT_EQ(tile->Preview.GetRendererCount(), 2) << "the wall window keeps playing";

    // 499 ms later: cancelled.
    UiClock::Instance().Advance(499);
    DragTo(paneRect.CenterPoint());
    ASSERT_NE(tile->Ghost, nullptr);
    Input([&](HeadlessBackend& input) { input.MouseUp(paneRect.CenterPoint()); });
    EXPECT_EQ(tile->Ghost, nullptr);
    EXPECT_EQ(pane->Windows.size(), 1u);

    // A ghost reaching across the host's edge is closed even over a pane.
    UiClock::Instance().Advance(1000);
    const CRect host = WindowRect(Lumora()->WallHost.GetSafeHwnd());
    // The pane now starts at the host's left edge. A ghost centred 50 px inside that edge reaches
    // 113 px to the left, so 63 px of it lie outside the host although its centre is over the
    // pane. The clock has moved on, so the interval is not what cancels this drop.
    pane->MoveWindow(0, 100, 640, 360, TRUE);
    DragTo({host.left + 50, host.top + 200});
    Release({host.left + 50, host.top + 200});
    EXPECT_EQ(pane->Windows.size(), 1u);
    EXPECT_TRUE(MatrixSets().empty());
}

TEST_F(TileDrag, TheAllTargetSwitchesTheEncoderToEveryScreenOnlyWhileShownAndWithPanes)
{
    CWnd& all = Lumora()->AllButton;
    ASSERT_TRUE(all.IsWindowVisible());
    const POINT target = WindowRect(all.GetSafeHwnd()).CenterPoint();
    DragTo(target);
    // The host has no pane yet, so the target has no screens to switch and the drop sends nothing.
    Release(target);
    EXPECT_TRUE(MatrixSets().empty()) << "no pane in the row";

    AddPane();
    DragTo(target);
    Release(target);
    ASSERT_TRUE(peer->Text().WaitForLine("matrix set Enc1", 3000));
    // The line names the encoder and no receiver, which is how it addresses all the screens.
    EXPECT_EQ(MatrixSets(), std::vector<std::string>{"matrix set Enc1"});
    EXPECT_EQ(tile->Ghost, nullptr);

    all.ShowWindow(SW_HIDE);
    DragTo(target);
    Release(target);
    // The record has not been cleared since the drop that counted, so the one line is that drop's
    // and the hidden button added none.
    EXPECT_EQ(SentLines("matrix set").size(), 1u) << "a hidden target takes nothing";
}

TEST_F(TileDrag, TheGhostLosingTheFocusDropsWhereItStands)
{
    AddPane();
    const CRect paneRect = WindowRect(pane->GetSafeHwnd());
    DragTo(paneRect.CenterPoint());
    CVideoDlg* ghost = tile->Ghost;
    ASSERT_NE(ghost, nullptr);
    // The message names the ghost in its first parameter. It is sent while the button is still
    // down, so the drop is completed by the focus loss alone.
    tile->SendMessage(UM_TILE_GHOST_LOST_FOCUS, reinterpret_cast<WPARAM>(ghost), 0);
    EXPECT_EQ(tile->Ghost, nullptr);
    EXPECT_EQ(tile->Dragging, 0);
    ASSERT_EQ(pane->Windows.size(), 1u);
    // With no ghost left the handler still answers 1, and the pane keeps the one window it got.
    EXPECT_EQ(tile->SendMessage(UM_TILE_GHOST_LOST_FOCUS, 0, 0), 1) << "no ghost";
    // Lets go of the button that DragTo left pressed, after the drag has already ended.
    Release(paneRect.CenterPoint());
}

// The wall test zone's layouts on a video-wall pane of 800 x 450 in the host; beside
// it, a single screen of RX9 and a multiview pane of the multiview zone's MV-1.
class TileCompletion : public TileDrag {
protected:
    // Takes the side panes out of the host's list one by one and deletes them first. The base
    // class then clears the list and deletes only `pane`, which is the wall here, so each pane is
    // deleted once.
    void TearDown() override
    {
        for (CTVWallDlg* side : {static_cast<CTVWallDlg*>(single), static_cast<CTVWallDlg*>(multiview)}) {
            // A case that never called AddSidePanes leaves both pointers null.
            if (side == nullptr)
                continue;
            auto& panes = Lumora()->WallHost.Panes;
            panes.erase(std::remove(panes.begin(), panes.end(), side), panes.end());
            side->DestroyWindow();
            delete side;
        }
        TileDrag::TearDown();
    }
    template <typename Pane>
    Pane* AddSidePane(int left, int width, int height)
    {
        auto* side = new Pane(&Lumora()->WallHost);
        EXPECT_TRUE(side->Create(&Lumora()->WallHost));
        // The wall spans x 50 to 850, the single screen 870 to 1170 and the multiview pane 1190 to
        // 1510. They do not overlap, so the centre of a ghost lies over one pane at most.
        side->MoveWindow(left, 50, width, height, TRUE);
        side->ShowWindow(SW_SHOW);
        Lumora()->WallHost.Panes.push_back(side);
        return side;
    }
    // The server layouts Quad and PiP, and the locked custom layout Mine of one window.
    void AddSidePanes()
    {
        CJsonDataManager& model = *CJsonDataManager::GetInstance();
        std::ifstream file(std::string(CORVANE_TEST_DATA) + "/zone_multiview/mscenes.json");
        std::stringstream text;
        text << file.rdbuf();
        model.SetMSceneJson(text.str().c_str());
        auto custom = std::make_shared<CMSceneInfo>();
        custom->kind = e_DevKind_MSceneOverlay;
        custom->deviceName = "MV-1";
        // The alias, the mode and the window's rectangle come back in the line that a drop on this
        // layout sends: "mview set Multi One overlay Enc1:0_0_1920_1080:fit".
        custom->aliasName = "Multi One";
        custom->SetLayoutName("Mine");
        custom->mode = "overlay";
        custom->hsize = 1920;
        custom->vsize = 1080;
        custom->overlayMaxWins = 4;
        custom->IsCustom = 1;
        custom->CustomLayout = 1;
        custom->Locked = 1;
        auto window = std::make_unique<WindowEntry>();
        window->name = "a";
        // The window is as large as the layout's 1920 x 1080, so a drop anywhere in the pane meets
        // it.
        window->hsize = 1920;
        window->vsize = 1080;
        window->layerseq = 1;
        custom->windows.push_back(std::move(window));
        model.AddMScene(custom);
        single = AddSidePane<CSingleScreenLMDlg>(870, 300, 200);
        single->RxName = "RX9";
        multiview = AddSidePane<CTVWallLMMSceneDlg>(1190, 320, 180);
        multiview->DeviceTrueName = "MV-1";
        multiview->DeviceLayoutName = "Quad";
        PumpUntilIdle();
    }
    // The first call loads the three layout files and creates the wall; later calls reuse both.
    // Windows of the layout before are closed, so a case starts with an empty wall. The files are
    // not read again, so a record changed or cleared by a case stays that way until the test ends.
    void ShowLayout(int kind, const std::string& name)
    {
        if (wall == nullptr) {
            CJsonDataManager& model = *CJsonDataManager::GetInstance();
            model.SetSceneJson(ZoneWallsFile("scenes.json").c_str());
            model.SetVSceneJson(ZoneWallsFile("vscenes.json").c_str());
            model.SetFSceneJson(ZoneWallsFile("wscene2.json").c_str());
            // Both members point at the same pane; `raced` just gives access to the hook.
            wall = raced = new RacedWall(&Lumora()->WallHost);
            ASSERT_TRUE(wall->Create(&Lumora()->WallHost));
            wall->MoveWindow(50, 50, 800, 450, TRUE);
            wall->ShowWindow(SW_SHOW);
            Lumora()->WallHost.Panes.push_back(wall);
            // The base class's TearDown deletes the wall through this pointer, which is why `wall`
            // and `raced` are not deleted anywhere else.
            pane = wall;
        }
        wall->CloseAllWindows();
        wall->WallKind = kind;
        wall->WallName = name;
        wall->Invalidate();
        PumpUntilIdle();
    }
    static std::string ZoneWallsFile(const char* name)
    {
        std::ifstream file(std::string(CORVANE_TEST_DATA) + "/zone_walls/" + name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Drags the tile to the pane point and releases it there; the lines the drop sent.
    std::vector<std::string> DropAt(POINT inPane) { return DropOn(*wall, inPane); }
    // Clears the record first, so the lines returned belong to this drop alone. The point is in
    // the pane's client coordinates and becomes the centre of the ghost, which decides the cell or
    // window that is hit.
    std::vector<std::string> DropOn(CTVWallDlg& target, POINT inPane)
    {
        peer->Text().ClearRecord();
        CPoint at(inPane);
        target.ClientToScreen(&at);
        DragTo(at);
        Release(at);
        // A line from the server restarts the link's idle time on the test's clock, so
        // that no keep-alive joins the lines of a later drop.
        peer->Text().SendReply("marker");
        return SentLines();
    }

    // The wall of ShowLayout, null until its first call.
    CTVWallLMDlg* wall = nullptr;
    RacedWall* raced = nullptr;
    // Null until AddSidePanes runs, like `multiview`; this class's TearDown deletes both.
    CSingleScreenLMDlg* single = nullptr;
    CTVWallLMMSceneDlg* multiview = nullptr;
};

TEST_F(TileCompletion, EachDropSendsTheOneLineItsPaneNeeds)
{
    enum class On { Wall, Single, Multiview };
    // The expected lines are compared exactly, down to the space that ends "matrix set Enc1 R1 ".
    // The layout named Stage-Show leaves as the two words "Stage Show".
    const struct {
        const char* name;
        On on;
        int kind;
        const char* layout;
        // The meaning depends on the pane: it locks the vscene on the wall and takes the single
        // screen offline, and the multiview cases do not read it.
        bool locked;
        // In client coordinates of the target pane. The multiview pane is 320 x 180, so (240, 45)
        // is the centre of its upper right quarter, where Quad has w2.
        POINT at;
        std::vector<std::string> lines;
        // How many windows the drop adds to the pane, not how many it holds in the end.
        size_t kept;
    } cases[] = {
        {"scene cell", On::Wall, 0, "Lobby-Plain", false, {200, 110}, {"matrix set Enc1 R1 "}, 1},
        {"RX screen of a vscene", On::Wall, 4, "Stage-Show", false, {200, 340},
         {"vscene screen changetx Stage Show RX_Low Enc1"}, 1},
        {"locked stored window", On::Wall, 4, "Stage-Show", true, {200, 110},
         {"vscene window changetx Stage Show Main WinA Enc1"}, 1},
        {"single screen", On::Single, 0, "", false, {150, 100}, {"matrix set Enc1 RX9"}, 1},
        {"offline single screen", On::Single, 0, "", true, {150, 100}, {}, 0},
        {"server multiview layout", On::Multiview, 0, "Quad", false, {240, 45}, {"mscene change MV-1 Quad w2 Enc1"}, 1},
        {"custom multiview layout", On::Multiview, 0, "Mine", true, {160, 90},
         {"mview set Multi One overlay Enc1:0_0_1920_1080:fit"}, 1},
    };
    ShowLayout(0, "Lobby-Plain");
    AddSidePanes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTVWallDlg* target = wall;
        if (c.on == On::Wall) {
            ShowLayout(c.kind, c.layout);
            if (c.kind == 4) {
                // The record is shared with the receive thread, so it is changed under its lock.
                // The block ends before the drop, which therefore runs without the test holding
                // the lock.
                CriticalSectionLock lock(CJsonDataManager::GetInstance()->VSceneLock);
                CJsonDataManager::GetInstance()->FindVSceneByName(c.layout)->Locked = c.locked ? 1 : 0;
            }
        } else if (c.on == On::Single) {
            target = single;
            // An offline receiver's screen takes nothing.
            single->AcceptDrop = c.locked ? 0 : 1;
        } else {
            target = multiview;
            // ShowLayout handles the wall only, so this pane changes its layout in place and keeps
            // the windows of earlier cases.
            multiview->DeviceLayoutName = c.layout;
            multiview->Invalidate();
            PumpUntilIdle();
        }
        // Counted after the layout is set up: the wall is empty by then, but the multiview pane
        // still holds Quad's window when Mine's turn comes, and the count goes from 1 to 2.
        const size_t before = target->Windows.size();
        EXPECT_EQ(DropOn(*target, c.at), c.lines);
        EXPECT_EQ(target->Windows.size(), before + c.kept) << "the pane keeps the window";
    }
    CJsonDataManager& model = *CJsonDataManager::GetInstance();
    EXPECT_EQ(model.GetRoutedTx("RX9"), "Enc1") << "the single screen's route";
    CriticalSectionLock lock(model.SceneLock);
    // The drop on the wall's cell, two layouts ago, was also written to the model: the cell at 0_0
    // is the one that R1 shows. The lock is held while the record is read.
    EXPECT_EQ(model.FindScene("Lobby-Plain")->txCells["0_0"], "Enc1");
}

TEST_F(TileCompletion, ADropThatPlacesNothingClosesItsGhost)
{
    // The order of the cases counts: ShowLayout puts the wall's kind back for the next round but
    // does not load the vscenes again, so the case that clears them has to be the last.
    const struct {
        const char* name;
        std::function<void()> afterAccepting;
    } cases[] = {
        {"a wall kind the pane does not know", [this] { wall->WallKind = 99; }},
        {"the vscene record replaced after the pane accepted", [] { CJsonDataManager::GetInstance()->ClearVScenes(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowLayout(e_DevKind_VScene, "Stage-Show");
        // Set after ShowLayout, so the layout is whole when the drag begins and changes only once
        // the pane has accepted the drop.
        raced->afterAccepting = c.afterAccepting;
        peer->Text().ClearRecord();
        CPoint at(200, 110);
        wall->ClientToScreen(&at);
        DragTo(at);
        ASSERT_NE(tile->Ghost, nullptr);
        // Once the ghost is closed its object can no longer be asked, so the handle is taken now
        // and checked with IsWindow afterwards.
        const HWND ghost = tile->Ghost->GetSafeHwnd();
        // Shows that the point really is covered by the ghost, without which the check after the
        // release would prove nothing.
        EXPECT_EQ(::WindowFromPoint(at), ghost) << "the ghost stands over the wall";
        Release(at);
        // Taken off again so that a later acceptance does not repeat the change.
        raced->afterAccepting = nullptr;
        EXPECT_EQ(tile->Ghost, nullptr);
        EXPECT_FALSE(::IsWindow(ghost)) << "the ghost is closed";
        EXPECT_NE(::WindowFromPoint(at), ghost) << "nothing of it is left on the screen";
        EXPECT_TRUE(wall->Windows.empty());
        EXPECT_EQ(tile->Preview.GetRendererCount(), 1) << "only the tile plays";
        EXPECT_EQ(SentLines("vscene"), std::vector<std::string>{});
    }
}

TEST_F(TileCompletion, NoticesOfOtherConsolesPlaceOrReuseTheEncodersWindows)
{
    ShowLayout(0, "Lobby-Plain");
    // The arguments are a receiver, a window name and a flag. With the flag at 0 a window is
    // placed where the layout has that receiver or window; with 1 a window already shown is reused
    // and none is created.
    tile->MirrorWindowEvent("R1", "", 0);
    ASSERT_EQ(wall->Windows.size(), 1u);
    EXPECT_EQ(wall->Windows[0]->CellName, "R1");
    EXPECT_EQ(wall->Windows[0]->OwnerTile, tile);
    EXPECT_EQ(tile->Ghost, nullptr);

    ShowLayout(4, "Stage-Show");
    peer->Text().ClearRecord();
    tile->MirrorWindowEvent("", "WinA", 0);
    ASSERT_EQ(wall->Windows.size(), 1u);
    CVideoDlg* shown = wall->Windows[0];
    EXPECT_EQ(shown->WindowName, "WinA");
    // The notice named only the window; the screen was found in the vscene's record.
    EXPECT_EQ(shown->ScreenName, "Main");
    tile->MirrorWindowEvent("", "WinA", 1);
    ASSERT_EQ(wall->Windows.size(), 1u);
    EXPECT_EQ(wall->Windows[0], shown) << "the shown window is reused";
    tile->MirrorWindowEvent("", "AuxB", 1);
    EXPECT_EQ(wall->Windows.size(), 1u) << "nothing to reuse: the notice is skipped";
    // A receiver without a window name picks a cell of the vscene, so a second window joins WinA.
    tile->MirrorWindowEvent("V3", "", 0);
    ASSERT_EQ(wall->Windows.size(), 2u);
    EXPECT_EQ(wall->Windows[1]->ScreenName, "1_0") << "the receiver's cell";
    EXPECT_EQ(SentLines("vscene"), std::vector<std::string>{}) << "a mirrored window sends nothing";

    // A wscene2 window is found by its name alone.
    ShowLayout(7, "Gallery-Grid");
    tile->MirrorWindowEvent("", "G1", 0);
    ASSERT_EQ(wall->Windows.size(), 1u);
    CVideoDlg* listed = wall->Windows[0];
    EXPECT_EQ(listed->WindowName, "G1");
    EXPECT_EQ(listed->OwnerTile, tile);
    // The rectangle is in the wall's client coordinates, while WindowRect gives screen
    // coordinates, hence the conversion below.
    CRect place = wall->GetScreenRectByName("G1");
    wall->ClientToScreen(&place);
    EXPECT_EQ(WindowRect(listed->GetSafeHwnd()), place);
    tile->MirrorWindowEvent("", "G1", 1);
    ASSERT_EQ(wall->Windows.size(), 1u);
    EXPECT_EQ(wall->Windows[0], listed) << "the shown window is reused";
    tile->MirrorWindowEvent("", "G9", 0);
    // On this layout a window is found by name, so a receiver alone leads nowhere.
    tile->MirrorWindowEvent("F1", "", 0);
    EXPECT_EQ(wall->Windows.size(), 1u) << "an unknown window or no window name";
    // The pane now names a layout that the model does not have, so even G1, known a moment ago,
    // cannot be placed; the window already shown stays.
    wall->WallName = "Gallery-Gone";
    tile->MirrorWindowEvent("", "G1", 0);
    EXPECT_EQ(wall->Windows.size(), 1u) << "a layout the model no longer holds";
    EXPECT_EQ(SentLines("wscene2"), std::vector<std::string>{}) << "a mirrored window sends nothing";

    AddSidePanes();
    // The check at the end takes lines of any kind, so the record has to start empty here.
    peer->Text().ClearRecord();
    tile->MirrorWindowEvent("RX9", "", 0);
    ASSERT_EQ(single->Windows.size(), 1u);
    EXPECT_EQ(single->Windows[0]->CellName, "RX9");
    EXPECT_EQ(WindowRect(single->Windows[0]->GetSafeHwnd()), WindowRect(single->GetSafeHwnd()))
        << "the single screen's whole pane";
    // The multiview pane needs both values: the device picks the pane and the window name the
    // place in it. The two notices further down each get one of them wrong.
    tile->MirrorWindowEvent("MV-1", "w3", 0);
    ASSERT_EQ(multiview->Windows.size(), 1u);
    EXPECT_EQ(multiview->Windows[0]->CellName, "MV-1");
    EXPECT_EQ(multiview->Windows[0]->WindowName, "w3");
    tile->MirrorWindowEvent("MV-2", "w3", 0);
    tile->MirrorWindowEvent("MV-1", "w9", 0);
    EXPECT_EQ(multiview->Windows.size(), 1u) << "another device or an unknown window";
    EXPECT_EQ(single->Windows.size(), 1u);
    EXPECT_EQ(tile->Ghost, nullptr);
    EXPECT_EQ(SentLines(), std::vector<std::string>{}) << "a mirrored window sends nothing";
}

TEST_F(TileCompletion, AGhostThatLosesTheFocusCompletesAsAReleaseDoes)
{
    ShowLayout(0, "Lobby-Plain");
    peer->Text().ClearRecord();
    CPoint at(200, 110);
    wall->ClientToScreen(&at);
    DragTo(at);
    ASSERT_NE(tile->Ghost, nullptr);
    // Sent while the button is still down, so the line awaited below comes from the focus loss and
    // not from the release at the end.
    tile->SendMessage(UM_TILE_GHOST_LOST_FOCUS, reinterpret_cast<WPARAM>(tile->Ghost), 0);
    ASSERT_TRUE(peer->Text().WaitForLine("matrix set Enc1 R1 ", 3000));
    EXPECT_EQ(LinesStartingWith("matrix set"), std::vector<std::string>{"matrix set Enc1 R1 "});
    EXPECT_EQ(wall->Windows.size(), 1u);
    Release(at);
}

TEST_F(TileCompletion, AStripRebuiltUnderTheWallsLeavesTheirWindowsStandingWithoutTheirTile)
{
    ShowLayout(4, "Stage-Show");
    tile->MirrorWindowEvent("", "WinA", 0);
    ASSERT_EQ(wall->Windows.size(), 1u);
    CVideoDlg* window = wall->Windows[0];
    ASSERT_EQ(window->OwnerTile, tile);
    // Taken before the rebuild, to show afterwards that the window has not moved.
    const CRect place = WindowRect(window->GetSafeHwnd());

    // The grouped strip deletes every tile while the wall still shows Enc1's window.
    Lumora()->SendMessage(UM_SELECT_TX_GROUP, reinterpret_cast<WPARAM>("ungrouped"), 0);
    // The old tile is deleted, so the fixture's pointer is cleared before anything can use it;
    // Enc1's new tile has to be looked up again.
    tile = nullptr;
    ASSERT_NE(StripTile("Enc1"), nullptr) << "the rebuilt strip";
    ASSERT_EQ(wall->Windows.size(), 1u);
    EXPECT_EQ(wall->Windows[0], window) << "the window stays on its wall";
    // The window refers to its tile by a plain pointer, so the tile's end must clear it; otherwise
    // the gestures and repaints below would reach a deleted object.
    EXPECT_EQ(window->OwnerTile, nullptr);
    EXPECT_EQ(window->GetOwnerTrueName(), "");
    EXPECT_EQ(WindowRect(window->GetSafeHwnd()), place);

    // Its later gestures and repaints reach no tile: a drag and release, a focus
    // loss, the wall's repaint and its close.
    const POINT centre = place.CenterPoint();
    Input([&](HeadlessBackend& input) {
        input.MouseDown(centre);
        input.MouseMove({centre.x + 20, centre.y});
        input.MouseMove({centre.x + 40, centre.y});
        // The same kind of gesture that moves a window on the wall, now with no tile to report to.
        input.MouseUp({centre.x + 40, centre.y});
    });
    // Focus loss is the other way a drag can end, so it too has to cope with the missing tile.
    window->SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(wall->HitTestScreen(), "");
    // RDW_UPDATENOW paints within the call, so a use of the deleted tile would show here and not
    // at some later paint.
    wall->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PumpUntilIdle();
    // Closing comes last, because it ends the window that the steps before needed.
    wall->CloseAllWindows();
    PumpUntilIdle();
    EXPECT_TRUE(wall->Windows.empty());
}

} // namespace
} // namespace tiles_test
