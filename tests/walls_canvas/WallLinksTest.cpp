// The wall window's branches that reach the video-wall pane and the encoder tile: a
// wscene2 window's press and snap preview on a pane showing a wscene2 wall of the
// sample zone, a ghost losing the focus, and a ghost released outside every pane.
#include "CanvasTestSupport.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/WndStatic.h"
#include "tests/peer/TextPeer.h"
#include "tests/platform_support/TraceCapture.h"

#include <fstream>
#include <sstream>

namespace {

// SetUp repeats this address as a wide literal for the client; the two must stay equal, or the
// client dials a place where this peer does not listen.
constexpr const char* kPeerAddress = "127.0.0.121";

// Reads in binary, so line ends arrive unchanged. A file that cannot be opened gives an empty
// string and no failure here; it would show only later, as scenes the model does not know.
std::string SampleZoneFile(const char* name)
{
    std::ifstream file(std::string(CORVANE_TEST_DATA "/zone_sample/") + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Counts the redraw requests its windows post to it.
class CountingWallPane : public CTVWallLMDlg {
public:
    explicit CountingWallPane(CWnd* host) : CTVWallLMDlg(host) {}
    int redraws = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The count rises when the message is handled, not when it is posted, so a test pumps the
        // queue before it reads redraws. The base class still gets the message.
        if (message == UM_WALL_REDRAW)
            ++redraws;
        return CTVWallLMDlg::WindowProc(message, wParam, lParam);
    }
};

// Runs each test with the sample scenes loaded and one client link open to a local peer, so that
// commands sent by a window can be compared as text. The model and the client are singletons that
// outlive a test, which is why both ends of the fixture reset them.
class WallLinksTest : public CanvasTest {
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        CJsonDataManager::GetInstance()->ClearAll();
        CJsonDataManager::GetInstance()->SetFSceneJson(SampleZoneFile("wscene2.json").c_str());
        // The peer has to listen before the client connects. A failed assertion here skips the
        // test body, but TearDown still runs.
        ASSERT_TRUE(peer.Start());
        CLWNetClient* client = CLWNetClient::GetInstance();
        client->ServerAddress = L"127.0.0.121";
        client->ServerPort = TextPeer::kPort;
        ASSERT_EQ(client->ConnectServer(), 1);
        ASSERT_TRUE(peer.WaitForOpenLinks(1, 3000));
    }
    void TearDown() override
    {
        // The pane goes first, while the client, the peer and the host window still exist, and the
        // pump handles the messages its end leaves in the queue.
        wall.reset();
        PumpUntilIdle();
        CLWNetClient::ReleaseInstance();
        peer.Stop();
        CJsonDataManager::GetInstance()->ClearAll();
        CanvasTest::TearDown();
    }

    // A 400 x 300 pane showing the wscene2 wall with a window W1 on its left half.
    CVideoDlg* WallWindow(const std::string& sceneId)
    {
        // On a second call the new pane is built before the assignment destroys the old one. Don't
        // use a window pointer from an earlier call after this.
        wall = std::make_unique<CountingWallPane>(host.get());
        EXPECT_TRUE(wall->Create(host.get()));
        wall->WallKind = e_DevKind_WScene2;
        wall->WallName = sceneId;
        wall->MoveWindow(0, 0, 400, 300, TRUE);
        wall->ShowWindow(SW_SHOW);
        auto* window = new CVideoDlg("", "", "W1", e_DevKind_WScene2);
        EXPECT_TRUE(window->Create(wall.get()));
        // A popup must become a child before SetParent. From then on MoveWindow counts from the
        // pane's client corner, so the window covers (0, 0, 200, 150) of the pane.
        window->ModifyStyle(WS_POPUP, WS_CHILD);
        window->SetParent(wall.get());
        window->MoveWindow(0, 0, 200, 150, TRUE);
        window->ShowWindow(SW_SHOW);
        wall->AddWindow(window);
        PumpUntilIdle();
        return window;
    }
    // The lines since the last call; a marker sent behind them shows nothing else came.
    std::vector<std::string> TakeLines()
    {
        // The number makes each marker unique, so the wait cannot be satisfied by the marker of an
        // earlier call.
        const std::string marker = "marker " + std::to_string(++m_markers);
        CLWNetClient::GetInstance()->SendCommand(marker.c_str());
        EXPECT_TRUE(peer.WaitForLine(marker, 3000));
        std::vector<std::string> lines;
        const std::vector<ReceivedLine> all = peer.Lines();
        // Starts behind what earlier calls returned. With one command and "marker 1" received, the
        // first call returns the command and sets m_taken to 2; the next looks from index 2, finds
        // just "marker 2" and returns nothing.
        for (size_t i = m_taken; i < all.size(); ++i)
            if (all[i].text.rfind("marker ", 0) != 0)
                lines.push_back(all[i].text);
        m_taken = all.size();
        return lines;
    }

    TextPeer peer{kPeerAddress};
    std::unique_ptr<CountingWallPane> wall;

private:
    size_t m_taken = 0;
    int m_markers = 0;
};

} // namespace

TEST_F(WallLinksTest, PressingAWscene2WindowRaisesItOnTheWallOfAKnownSceneOnly)
{
    WallWindow("Gallery-Main");
    Headless().MouseDown(ToScreen(POINT{50, 50}));
    Headless().MouseUp(ToScreen(POINT{50, 50}));
    PumpUntilIdle();
    EXPECT_EQ(TakeLines(), std::vector<std::string>{"wscene2 window move Gallery-Main W1 top"});

    // The next press is at the same point; without the two seconds it could count as a double
    // click.
    Headless().AdvanceTime(2000);
    WallWindow("Gallery-Unknown");
    Headless().MouseDown(ToScreen(POINT{50, 50}));
    Headless().MouseUp(ToScreen(POINT{50, 50}));
    PumpUntilIdle();
    EXPECT_EQ(TakeLines(), std::vector<std::string>{});
}

TEST_F(WallLinksTest, DraggingAWscene2WindowShowsWhereItWouldSnapUntilTheRelease)
{
    CVideoDlg* window = WallWindow("Gallery-Main");
    Headless().MouseDown(ToScreen(POINT{50, 50}));
    // Three pixels are enough to begin the drag, but the preview waits for the following step, so
    // the counter is still 0 here.
    Headless().MouseMove(ToScreen(POINT{53, 50}));
    PumpUntilIdle();
    EXPECT_EQ(wall->redraws, 0) << "the first step only starts the drag";

    Headless().MouseMove(ToScreen(POINT{63, 50}));
    PumpUntilIdle();
    EXPECT_EQ(wall->redraws, 1);
    EXPECT_EQ(wall->SnapShown, 1);
    EXPECT_FALSE(wall->SnapRect.IsRectEmpty());
    EXPECT_EQ(wall->SnapColor, RGB(125, 125, 125));
    EXPECT_EQ(wall->SnapAlpha, 50);
    EXPECT_GE(wall->SnapColumns, 1);

    // Dragged off the wall: no cell under it, the preview goes.
    StartTraceCapture();
    // 663 lies beyond the pane's 400 pixels. The dragged window still gets the move because it
    // holds the mouse capture.
    Headless().MouseMove(ToScreen(POINT{663, 50}));
    PumpUntilIdle();
    EXPECT_NE(TakeTraces().find("new rect empty!\r\n"), std::string::npos);
    EXPECT_EQ(wall->redraws, 2);
    EXPECT_EQ(wall->SnapShown, 0);

    Headless().MouseMove(ToScreen(POINT{73, 50}));
    PumpUntilIdle();
    EXPECT_EQ(wall->SnapShown, 1);
    Headless().MouseUp(ToScreen(POINT{73, 50}));
    PumpUntilIdle();
    EXPECT_EQ(wall->SnapShown, 0);
    (void)window;
}

TEST_F(WallLinksTest, AGhostLosingTheFocusToNoWindowEndsItsTilesDrag)
{
    CWndStatic tile;
    ASSERT_TRUE(tile.Create(host.get()));
    auto* ghost = new CVideoDlg("", "", "", 0);
    ASSERT_TRUE(ghost->Create(host.get()));
    // Sets the state of a running drag by hand, without a mouse gesture: tile and ghost point at
    // each other and the tile is marked as dragging.
    ghost->OwnerTile = &tile;
    tile.Ghost = ghost;
    tile.Dragging = 1;
    // Kept because the ghost is gone at the end: IsWindow can be asked about a saved handle
    // without touching the object.
    const HWND ghostHandle = Handle(ghost);

    // Focus moving to another window of the program ends nothing.
    SetFocus(ghostHandle);
    SetFocus(host->m_hWnd);
    PumpUntilIdle();
    EXPECT_EQ(tile.Ghost, ghost);

    // The ghost needs the focus again before it can lose it. With nullptr no window receives the
    // focus, and that is what tells this case from the one above.
    SetFocus(ghostHandle);
    SetFocus(nullptr);
    PumpUntilIdle();
    EXPECT_EQ(tile.Ghost, nullptr) << "the tile ended the drag as a drop where the ghost is";
    EXPECT_EQ(tile.Dragging, 0);
    EXPECT_FALSE(IsWindow(ghostHandle));
}

TEST_F(WallLinksTest, AGhostReleasedOutsideEveryPaneHandsItsTileBackAndFreesItself)
{
    CWndStatic tile;
    ASSERT_TRUE(tile.Create(host.get()));
    auto* ghost = new CVideoDlg("", "", "", 0);
    ASSERT_TRUE(ghost->Create(host.get()));
    ghost->OwnerTile = &tile;
    tile.Ghost = ghost;
    tile.Dragging = 1;
    tile.Preview.AttachWindow(Handle(ghost));
    // Taken after the attachment, so it includes the ghost's renderer; the release must bring the
    // count down by exactly one.
    const int renderers = tile.Preview.GetRendererCount();
    const HWND ghostHandle = Handle(ghost);

    // SendMessage returns after the handler has run, so the results can be checked without
    // pumping. The ghost is destroyed inside this call and must not be used afterwards.
    ghost->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_FALSE(IsWindow(ghostHandle));
    EXPECT_EQ(tile.Ghost, nullptr);
    EXPECT_EQ(tile.Dragging, 0);
    EXPECT_EQ(tile.Preview.GetRendererCount(), renderers - 1);
    // The tile is a local object, so messages still queued are handled while it exists.
    PumpUntilIdle();
}
