// The tile as the drag source: when a drag starts, the ghost that follows the
// pointer, and where a release or the ghost's focus loss puts it.
#include "tests/walls_tiles/ConsoleTiles.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/walls/TVWallDlg.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/VideoDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/UiClock.h"

#include <fstream>
#include <sstream>

namespace tiles_test {
namespace {

// A pane of one cell that takes every drop.
class OneCellPane : public CTVWallDlg {
public:
    using CTVWallDlg::CTVWallDlg;
    void DrawScreens(CDC*) override {}
    void DrawOverlays(CDC*) override {}
};

class TileDrag : public ConsoleTiles {
protected:
    void SetUp() override
    {
        ConsoleTiles::SetUp();
        StartConsole();
        // The drop interval reads the tick count: it follows the test's clock.
        UiClock::Instance().SetManual(true, true);
        theApp.OperateTxIntervalTime = 500;
        tile = StripTile("Enc1");
        ASSERT_TRUE(PumpUntil([&] { return tile->Preview.IsReceiving(); }, 10000));
    }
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
        auto* oneCell = new OneCellPane(&Lumora()->WallHost);
        pane = oneCell;
        ASSERT_TRUE(oneCell->Create(&Lumora()->WallHost));
        pane->MoveWindow(100, 100, 640, 360, TRUE);
        pane->ShowWindow(SW_SHOW);
        Lumora()->WallHost.Panes.push_back(pane);
        PumpUntilIdle();
    }
    POINT TileCentre() const { return WindowRect(tile->GetSafeHwnd()).CenterPoint(); }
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
            input.MouseMove({start.x + 20, start.y});
            input.MouseMove(to);
        });
    }
    void Release(POINT at)
    {
        Input([&](HeadlessBackend& input) { input.MouseUp(at); });
        UiClock::Instance().Advance(1000);
    }
    std::vector<std::string> MatrixSets() { return LinesStartingWith("matrix set"); }

    CWndStatic* tile = nullptr;
    CTVWallDlg* pane = nullptr;
};

TEST_F(TileDrag, ElevenPixelsStartADragWhoseGhostFollowsThePointer)
{
    const POINT start = TileCentre();
    Input([&](HeadlessBackend& input) {
        input.MouseDown(start);
        input.MouseMove({start.x + 6, start.y + 8});
    });
    EXPECT_EQ(tile->Dragging, 0) << "10 pixels start nothing";
    EXPECT_EQ(tile->Ghost, nullptr);
    Input([&](HeadlessBackend& input) { input.MouseMove({start.x + 11, start.y}); });
    EXPECT_EQ(tile->Dragging, 1);
    ASSERT_NE(tile->Ghost, nullptr);
    EXPECT_EQ(WindowRect(tile->Ghost->GetSafeHwnd()), CRect(start.x + 11 - 113, start.y - 63, start.x + 11 + 113,
                                                             start.y + 64));
    EXPECT_EQ(tile->Preview.GetRendererCount(), 2) << "the live picture plays in the ghost";
    Input([&](HeadlessBackend& input) { input.MouseMove({900, 400}); });
    EXPECT_EQ(WindowRect(tile->Ghost->GetSafeHwnd()), CRect(787, 337, 1013, 464));
    Release({900, 400});
    EXPECT_EQ(tile->Ghost, nullptr) << "no pane: the ghost is closed";
    EXPECT_EQ(tile->Preview.GetRendererCount(), 1);
    EXPECT_TRUE(MatrixSets().empty());
}

TEST_F(TileDrag, AnOfflineOrFramelessTileCannotBeDragged)
{
    TxTileEntry silent;
    silent.TrueName = "Enc2";
    silent.Address = kSilentAddress;
    silent.Online = 1;
    Lumora()->TxStrip.AddRowTile(StreamUrl(kSilentAddress), silent);
    for (CWndStatic* candidate : {StripTile("Enc3"), Lumora()->TxStrip.Tiles.back().get()}) {
        SCOPED_TRACE(candidate->TrueName);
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
    CVideoDlg* ghost = tile->Ghost;
    ASSERT_NE(ghost, nullptr);
    Input([&](HeadlessBackend& input) { input.MouseUp(paneRect.CenterPoint()); });
    EXPECT_EQ(tile->Ghost, nullptr);
    EXPECT_EQ(tile->Dragging, 0);
    ASSERT_EQ(pane->Windows.size(), 1u);
    EXPECT_EQ(pane->Windows[0], ghost);
    EXPECT_EQ(::GetParent(ghost->GetSafeHwnd()), pane->GetSafeHwnd());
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
    Release(target);
    EXPECT_TRUE(MatrixSets().empty()) << "no pane in the row";

    AddPane();
    DragTo(target);
    Release(target);
    ASSERT_TRUE(peer->Text().WaitForLine("matrix set Enc1", 3000));
    EXPECT_EQ(MatrixSets(), std::vector<std::string>{"matrix set Enc1"});
    EXPECT_EQ(tile->Ghost, nullptr);

    all.ShowWindow(SW_HIDE);
    DragTo(target);
    Release(target);
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(MatrixSets().size(), 1u) << "a hidden target takes nothing";
}

TEST_F(TileDrag, TheGhostLosingTheFocusDropsWhereItStands)
{
    AddPane();
    const CRect paneRect = WindowRect(pane->GetSafeHwnd());
    DragTo(paneRect.CenterPoint());
    CVideoDlg* ghost = tile->Ghost;
    ASSERT_NE(ghost, nullptr);
    tile->SendMessage(UM_TILE_GHOST_LOST_FOCUS, reinterpret_cast<WPARAM>(ghost), 0);
    EXPECT_EQ(tile->Ghost, nullptr);
    EXPECT_EQ(tile->Dragging, 0);
    ASSERT_EQ(pane->Windows.size(), 1u);
    EXPECT_EQ(tile->SendMessage(UM_TILE_GHOST_LOST_FOCUS, 0, 0), 1) << "no ghost";
    Release(paneRect.CenterPoint());
}

// The wall test zone's layouts on a video-wall pane of 800 x 450 in the host.
class TileCompletion : public TileDrag {
protected:
    void ShowLayout(int kind, const std::string& name)
    {
        if (wall == nullptr) {
            CJsonDataManager& model = *CJsonDataManager::GetInstance();
            model.SetSceneJson(ZoneWallsFile("scenes.json").c_str());
            model.SetVSceneJson(ZoneWallsFile("vscenes.json").c_str());
            wall = new CTVWallLMDlg(&Lumora()->WallHost);
            ASSERT_TRUE(wall->Create(&Lumora()->WallHost));
            wall->MoveWindow(50, 50, 800, 450, TRUE);
            wall->ShowWindow(SW_SHOW);
            Lumora()->WallHost.Panes.push_back(wall);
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
    std::vector<std::string> DropAt(POINT inPane)
    {
        peer->Text().ClearRecord();
        CPoint at(inPane);
        wall->ClientToScreen(&at);
        DragTo(at);
        Release(at);
        peer->Text().SendReply("marker");
        PumpUntil([] { return false; }, 150);
        std::vector<std::string> lines;
        for (const std::string& line : ReceivedLines())
            lines.push_back(line);
        return lines;
    }

    CTVWallLMDlg* wall = nullptr;
};

TEST_F(TileCompletion, EachDropSendsTheOneLineItsPaneNeeds)
{
    const struct {
        const char* name;
        int kind;
        const char* layout;
        bool locked;
        POINT at;
        std::vector<std::string> lines;
    } cases[] = {
        {"scene cell", 0, "Lobby-Plain", false, {200, 110}, {"matrix set Enc1 R1 "}},
        {"RX screen of a vscene", 4, "Stage-Show", false, {200, 340}, {"vscene screen changetx Stage Show RX_Low Enc1"}},
        {"locked stored window", 4, "Stage-Show", true, {200, 110}, {"vscene window changetx Stage Show Main WinA Enc1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowLayout(c.kind, c.layout);
        if (c.kind == 4) {
            CriticalSectionLock lock(CJsonDataManager::GetInstance()->VSceneLock);
            CJsonDataManager::GetInstance()->FindVSceneByName(c.layout)->Locked = c.locked ? 1 : 0;
        }
        EXPECT_EQ(DropAt(c.at), c.lines);
        EXPECT_EQ(wall->Windows.size(), 1u) << "the pane keeps the window";
    }
    CriticalSectionLock lock(CJsonDataManager::GetInstance()->SceneLock);
    EXPECT_EQ(CJsonDataManager::GetInstance()->FindScene("Lobby-Plain")->txCells["0_0"], "Enc1");
}

TEST_F(TileCompletion, NoticesOfOtherConsolesPlaceOrReuseTheEncodersWindows)
{
    ShowLayout(0, "Lobby-Plain");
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
    EXPECT_EQ(shown->ScreenName, "Main");
    tile->MirrorWindowEvent("", "WinA", 1);
    ASSERT_EQ(wall->Windows.size(), 1u);
    EXPECT_EQ(wall->Windows[0], shown) << "the shown window is reused";
    tile->MirrorWindowEvent("", "AuxB", 1);
    EXPECT_EQ(wall->Windows.size(), 1u) << "nothing to reuse: the notice is skipped";
    tile->MirrorWindowEvent("V3", "", 0);
    ASSERT_EQ(wall->Windows.size(), 2u);
    EXPECT_EQ(wall->Windows[1]->ScreenName, "1_0") << "the receiver's cell";
    PumpUntil([] { return false; }, 150);
    EXPECT_EQ(LinesStartingWith("vscene"), std::vector<std::string>{}) << "a mirrored window sends nothing";
}

TEST_F(TileCompletion, AGhostThatLosesTheFocusCompletesAsAReleaseDoes)
{
    ShowLayout(0, "Lobby-Plain");
    peer->Text().ClearRecord();
    CPoint at(200, 110);
    wall->ClientToScreen(&at);
    DragTo(at);
    ASSERT_NE(tile->Ghost, nullptr);
    tile->SendMessage(UM_TILE_GHOST_LOST_FOCUS, reinterpret_cast<WPARAM>(tile->Ghost), 0);
    ASSERT_TRUE(peer->Text().WaitForLine("matrix set Enc1 R1 ", 3000));
    EXPECT_EQ(LinesStartingWith("matrix set"), std::vector<std::string>{"matrix set Enc1 R1 "});
    EXPECT_EQ(wall->Windows.size(), 1u);
    Release(at);
}

} // namespace
} // namespace tiles_test
