// The pane builders on a headless wall-pane host: where panes and panels stand for
// video walls, multiview devices and single screens, which records share a pane, and
// the single-screen pane's picture and key filter.
#include "lumora/dataop/FSceneInfo.h"
#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LMDeviceRX.h"
#include "lumora/dataop/MSceneInfo.h"
#include "lumora/dataop/SceneInfo.h"
#include "lumora/dataop/VSceneInfo.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/DisplayWndListLWDlg.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/walls/SingleScreenLMDlg.h"
#include "lumora/walls/TVWallInfoDlg.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/TVWallLMMSceneDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/gdi/Image.h"
#include "platform/mfc/Afx.h"
#include "platform/ui/UiClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <memory>
#include <ostream>

// Lets a failed comparison print the four edges. It stands in the global namespace beside CRect,
// because googletest finds it by argument-dependent lookup, which would not look into the unnamed
// namespace below.
inline void PrintTo(const CRect& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

namespace {

const wchar_t kMainClass[] = L"BuildersTestMain";

// Stands for the main window: the host's parent, holding the wall-right button.
class MainStandIn : public CWnd {
public:
    MainStandIn()
    {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = kMainClass;
        RegisterClassExW(&windowClass);
        // The window must be visible itself, since IsWindowVisible on the button is true only if
        // its parents are visible too.
        CreateEx(0, kMainClass, L"main", WS_POPUP | WS_VISIBLE, 0, 0, 4000, 2000, nullptr, nullptr);
        // Created without WS_VISIBLE, so a visible button later means that the builders showed it.
        WallRight.Create(L"TvWallRight", WS_CHILD, CRect(0, 0, 10, 10), this, IDC_LUMORA_TVWALL_RIGHT);
    }
    ~MainStandIn() override { DestroyWindow(); }
    CButton WallRight;
};

// A file that cannot be opened gives an empty string; the counts asserted by the callers then
// fail.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The name is made of wall and layout, as in "Lobby-Day": the part before the dash becomes the
// panel's title. n counts rows and m columns.
std::shared_ptr<CSceneInfo> Scene(const std::string& name, int n, int m)
{
    auto record = std::make_shared<CSceneInfo>();
    record->name = name;
    record->n = n;
    record->m = m;
    return record;
}

std::shared_ptr<CVSceneInfo> VScene(const std::string& name, int n, int m)
{
    auto record = std::make_shared<CVSceneInfo>();
    record->name = name;
    record->n = n;
    record->m = m;
    return record;
}

std::shared_ptr<CFSceneInfo> FScene(const std::string& id, int n, int m)
{
    auto record = std::make_shared<CFSceneInfo>();
    record->sceneId = id;
    record->n = n;
    record->m = m;
    return record;
}

// Unlike the wall records, device and layout are separate fields here, and kind says whether the
// layout is a tiled or an overlay one.
std::shared_ptr<CMSceneInfo> MScene(const std::string& device, const std::string& alias, const std::string& layout,
                                    int kind)
{
    auto record = std::make_shared<CMSceneInfo>();
    record->kind = kind;
    record->deviceName = device;
    record->aliasName = alias;
    record->layoutName = layout;
    return record;
}

std::shared_ptr<CLMDeviceRX> Receiver(const std::string& name, bool online = true)
{
    auto record = std::make_shared<CLMDeviceRX>();
    record->kind = e_DevKind_SingleScreen;
    record->trueName = name;
    record->online = online;
    return record;
}

class BuildersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiClock::Instance().SetManual(true, true);
        SetScale(1.0f);
        // The empty wide literal in front makes the whole joined literal wide, so the narrow path
        // macro can be used as it is.
        theApp.SkinFolder = std::wstring(L"" CORVANE_SOURCE_DIR) + L"/resources/Skin/";
        CLanguageTable::GetInstance()->Load(std::wstring(L"" CORVANE_SOURCE_DIR) + L"/resources/Language/", 1);
        main = std::make_unique<MainStandIn>();
    }
    void TearDown() override
    {
        // The host's window takes the panes and panels it holds with it.
        if (host) {
            host->DestroyWindow();
            host.reset();
        }
        main.reset();
        PumpUntilIdle();
    }

    // The scales are globals of the application object and outlive a test, so SetUp sets them back
    // to 1 for the next one.
    static void SetScale(float scale)
    {
        theApp.ScaleX = scale;
        theApp.ScaleY = scale;
        theApp.DpiZoom = 1.0f;
    }

    // The size given is that of one page. Pages lie side by side in the host's coordinates, so
    // page 2 of a host 1565 wide starts at x 1565.
    CDisplayWndListLWDlg& Host(int width, int height)
    {
        host = std::make_unique<CDisplayWndListLWDlg>();
        EXPECT_TRUE(host->Create(CDisplayWndListLWDlg::kTemplateId, main.get()));
        host->MoveWindow(0, 0, width, height, TRUE);
        host->ShowWindow(SW_SHOW);
        return *host;
    }

    // Gives the rectangle in the host's client coordinates, which makes the expected places
    // independent of where the host stands on the desktop.
    CRect PlaceOf(CWnd* window) const
    {
        CRect rect;
        window->GetWindowRect(&rect);
        host->ScreenToClient(&rect);
        return rect;
    }

    static HeadlessBackend& Headless() { return *HeadlessBackend::Current(); }

    std::unique_ptr<MainStandIn> main;
    std::unique_ptr<CDisplayWndListLWDlg> host;
};

} // namespace

TEST_F(BuildersTest, VideoWallsStandOnePerPageCentredWithTheirPanelAtThePagesRightEdge)
{
    // The wall host of a 1920 x 1080 desktop: 1565 x 712.
    CDisplayWndListLWDlg& h = Host(1565, 712);
    EXPECT_EQ(h.BuildWallPane(Scene("Lobby-Day", 2, 2).get()), 0);
    ASSERT_EQ(h.Panes.size(), 1u);
    // The page is shared out as 1265 for the pane, a gap of 25 and 275 for the panel, together
    // 1565. The bottom edge is one less than the host's height of 712.
    EXPECT_EQ(PlaceOf(h.Panes[0]), CRect(0, 0, 1265, 711));
    EXPECT_EQ(PlaceOf(h.Panels[0]), CRect(1290, 25, 1565, 711));
    EXPECT_EQ(h.PaneState, 4);
    EXPECT_EQ(h.CanPageForward, 0);
    EXPECT_FALSE(main->WallRight.IsWindowVisible());

    // A 3 x 2 wall (n 3 rows, m 2 columns) is narrowed only, then centred with its panel.
    EXPECT_EQ(h.BuildWallPane(VScene("Stage-Show", 3, 2).get()), 0);
    ASSERT_EQ(h.Panes.size(), 2u);
    // Two columns against three rows make the width 1265 * 2 / 3 = 843. Half of the 422 left over
    // is 211, so the pane runs from 211 to 1054 on the second page, at full height.
    EXPECT_EQ(PlaceOf(h.Panes[1]), CRect(1565 + 211, 0, 1565 + 1054, 711));
    EXPECT_EQ(PlaceOf(h.Panels[1]), CRect(1565 + 1290, 25, 3130, 711));
    // With a second page there is something to page to, so the flag is set and the wall-right
    // button appears.
    EXPECT_EQ(h.CanPageForward, 1);
    EXPECT_TRUE(main->WallRight.IsWindowVisible());
    EXPECT_EQ(h.FirstWindow, h.Panes[0]);
    // For walls the last window is the panel of the last pane, not the pane.
    EXPECT_EQ(h.LastWindow, h.Panels[1]);

    // A 2 x 3 wall is lowered only.
    EXPECT_EQ(h.BuildWScene2WallPane(FScene("Gallery-Grid", 2, 3).get()), 1);
    ASSERT_EQ(h.Panes.size(), 3u);
    // Two rows against three columns make the height 711 * 2 / 3 = 474. The 237 left over is
    // halved to 118.5, which becomes a top of 119. The third page starts at 2 * 1565 = 3130.
    EXPECT_EQ(PlaceOf(h.Panes[2]), CRect(3130, 119, 3130 + 1265, 119 + 474));
    for (CTVWallDlg* pane : h.Panes)
        EXPECT_GE(PlaceOf(pane).left, 0);
}

TEST_F(BuildersTest, OnASmallerDesktopTheScaledMarginsAndPanelWidthHold)
{
    // This is the scale of a desktop 1280 wide, two thirds of the design width.
    SetScale(1280.0f / 1920.0f);
    CDisplayWndListLWDlg& h = Host(1043, 475);
    h.BuildSceneWallPane(Scene("Hall-A", 1, 1).get());
    ASSERT_EQ(h.Panes.size(), 1u);
    EXPECT_EQ(PlaceOf(h.Panes[0]), CRect(0, 0, 843, 474));
    // The gap of 25 shrinks to 16.7 and is cut to 16. The panel starts there, at 843 + 16 = 859,
    // and reaches the page's edge at 1043, which makes it 184 wide against 275 * 2 / 3 = 183.3.
    EXPECT_EQ(PlaceOf(h.Panels[0]), CRect(859, 16, 1043, 474));

    h.BuildSingleScreenPane(Receiver("RX-1").get());
    ASSERT_EQ(h.Panes.size(), 2u);
    // A new page for it: its box fills the host's height.
    EXPECT_EQ(PlaceOf(h.Panes[1]), CRect(1043 + 16, 8, 1043 + 16 + 844, 8 + 475));
}

TEST_F(BuildersTest, LayoutsOfOneWallShareOnePaneAndPanelInFilingOrder)
{
    CDisplayWndListLWDlg& h = Host(1565, 712);
    // The three Stage records differ in kind, and a Lobby record comes between them. They must
    // still end in one pane, so the wall's name decides and neither the kind nor the neighbour in
    // the list does.
    h.BuildWallPane(VScene("Stage-Show", 2, 2).get());
    h.BuildWallPane(FScene("Stage-Gallery", 2, 2).get());
    h.BuildWallPane(Scene("Lobby-Day", 2, 2).get());
    h.BuildWallPane(Scene("Lobby-Night", 2, 2).get());
    h.BuildWallPane(VScene("Stage-Layers", 2, 2).get());
    ASSERT_EQ(h.Panes.size(), 2u);
    ASSERT_EQ(h.Panels.size(), 2u);
    CTVWallInfoDlg& stage = *h.Panels[0];
    // The panel of a wall has the kind e_DevKind_Scene even though its first layout here is a
    // VScene; the sort of each layout is kept in Layouts.
    EXPECT_EQ(stage.Kind, e_DevKind_Scene);
    EXPECT_EQ(stage.WallPane, h.Panes[0]);
    EXPECT_EQ(stage.Title, L"Stage");
    ASSERT_EQ(stage.Layouts.size(), 3u);
    EXPECT_EQ(stage.Layouts[0].Kind, e_DevKind_VScene);
    EXPECT_EQ(stage.Layouts[1].Kind, e_DevKind_WScene2);
    EXPECT_EQ(stage.Layouts[1].LayoutName, "Gallery");
    EXPECT_EQ(stage.Layouts[2].LayoutName, "Layers");
    // Each layout is filed twice, in Layouts and in the list of its own kind, so 2 and 1 here add
    // up to the 3 above.
    EXPECT_EQ(stage.VSceneLayouts.size(), 2u);
    EXPECT_EQ(stage.WScene2Layouts.size(), 1u);
    // The pane shows the wall's first layout.
    EXPECT_EQ(stage.WallPane->WallKind, e_DevKind_VScene);
    EXPECT_EQ(stage.WallPane->WallName, "Stage-Show");
    CTVWallInfoDlg& lobby = *h.Panels[1];
    EXPECT_EQ(lobby.SceneLayouts.size(), 2u);
    EXPECT_EQ(lobby.Layouts.size(), 2u);
    EXPECT_EQ(lobby.Title, L"Lobby");
}

TEST_F(BuildersTest, MultiviewDevicesStandOnePerPageWithTheirPanelBesideAndGatherTheirLayouts)
{
    CDisplayWndListLWDlg& h = Host(1565, 712);
    // The first two records are one device in two kinds, tiled and overlay. They share a pane
    // because the device name is compared; the panel keeps the kind of the first record.
    EXPECT_EQ(h.BuildWallPane(MScene("MV-1", "Multi One", "Quad", e_DevKind_MSceneTile).get()), 0);
    EXPECT_EQ(h.BuildMScenePane(MScene("MV-1", "Multi One", "PiP", e_DevKind_MSceneOverlay).get()), 1);
    EXPECT_EQ(h.BuildMScenePane(MScene("MV-2", "Multi Two", "Quad", e_DevKind_MSceneOverlay).get()), 1);
    ASSERT_EQ(h.Panes.size(), 2u);
    EXPECT_EQ(PlaceOf(h.Panes[0]), CRect(0, 0, 1265, 711));
    EXPECT_EQ(PlaceOf(h.Panels[0]), CRect(1290, 25, 1565, 711));
    EXPECT_EQ(PlaceOf(h.Panes[1]), CRect(1565, 0, 2830, 711));
    EXPECT_EQ(PlaceOf(h.Panels[1]), CRect(2855, 25, 3130, 711));
    CTVWallInfoDlg& first = *h.Panels[0];
    EXPECT_EQ(first.Kind, e_DevKind_MSceneTile);
    // The title is the device's name and not its alias "Multi One".
    EXPECT_EQ(first.Title, L"MV-1");
    ASSERT_EQ(first.MSceneLayouts.size(), 2u);
    EXPECT_EQ(first.MSceneLayouts[1].LayoutName, "PiP");
    EXPECT_EQ(h.Panels[1]->Kind, e_DevKind_MSceneOverlay);
    // The host keeps its panes under their common base type, so the multiview members can be
    // reached only after a cast, which gives null if the wrong class was built.
    auto* pane = dynamic_cast<CTVWallLMMSceneDlg*>(h.Panes[1]);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(h.Panels[1]->MScenePane, pane);
    EXPECT_EQ(pane->DeviceTrueName, "MV-2");
    EXPECT_EQ(pane->DeviceLayoutName, "Quad");
    // Multiview panes take drops.
    EXPECT_EQ(pane->AcceptDrop, 1);
    EXPECT_EQ(h.CanPageForward, 1);
}

TEST_F(BuildersTest, SingleScreensFillARowThenANewRowThenANewPage)
{
    // panes holds the expected places of the three panes in building order, and lastPanel that of
    // the third one's panel.
    struct Case {
        int width;
        int height;
        std::vector<CRect> panes;
        CRect lastPanel;
        int canPageForward;
    };
    const Case cases[] = {
        // Wide and low: two in a row, the third on the next page.
        {2000, 360, {{530, 0, 1170, 360}, {1195, 0, 1835, 360}, {2025, 12, 2665, 372}}, {2690, 25, 2965, 359}, 1},
        // Tall: the offset and the new row's left would be negative and start at the host's left.
        {800, 1400, {{0, 475, 800, 925}, {0, 955, 800, 1405}, {825, 12, 1625, 462}}, {1650, 25, 1925, 1399}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        CDisplayWndListLWDlg& h = Host(c.width, c.height);
        // The button starts hidden for each case, so its state at the end comes from this case's
        // three panes alone.
        main->WallRight.ShowWindow(SW_HIDE);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(h.BuildWallPane(Receiver("RX-" + std::to_string(i)).get()), 0);
        ASSERT_EQ(h.Panes.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(PlaceOf(h.Panes[i]), c.panes[i]) << i;
        EXPECT_EQ(PlaceOf(h.Panels[2]), c.lastPanel);
        EXPECT_EQ(h.CanPageForward, c.canPageForward);
        EXPECT_EQ(main->WallRight.IsWindowVisible() != FALSE, c.canPageForward == 1);
        // For single screens the last window is the pane itself, where walls have their panel.
        EXPECT_EQ(h.LastWindow, h.Panes[2]);
        TearDown();
        main = std::make_unique<MainStandIn>();
    }
}

TEST_F(BuildersTest, ReceiversOfPartModelsGetNoPaneAndOtherRecordKindsNothing)
{
    CDisplayWndListLWDlg& h = Host(1565, 712);
    // The model may stand anywhere in the name: here it is in the middle, below at the start. Such
    // receivers, null records and a transmitter leave the host without a pane.
    EXPECT_EQ(h.BuildSingleScreenPane(Receiver("Hall-KDW1700-1").get()), 0);
    EXPECT_EQ(h.BuildSingleScreenPane(Receiver("KDM1700H").get()), 0);
    EXPECT_EQ(h.BuildSingleScreenPane(nullptr), 0);
    EXPECT_EQ(h.BuildMScenePane(nullptr), 0);
    EXPECT_EQ(h.BuildSceneWallPane(nullptr), 0);
    CLMDevice encoder;
    encoder.kind = e_DevKind_Transmitter;
    EXPECT_EQ(h.BuildWallPane(&encoder), 0);
    EXPECT_EQ(h.BuildWallPane(nullptr), 0);
    EXPECT_TRUE(h.Panes.empty());
    // The state is 1 while the host holds no pane and 4 once one has been built, as the end of
    // this test shows.
    EXPECT_EQ(h.PaneState, 1);

    // Being offline does not cost a receiver its pane; it only makes the pane refuse drops.
    EXPECT_EQ(h.BuildSingleScreenPane(Receiver("RX-Offline", false).get()), 1);
    auto* pane = dynamic_cast<CSingleScreenLMDlg*>(h.Panes.at(0));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->RxName, "RX-Offline");
    EXPECT_EQ(pane->ScreenNames, std::vector<std::string>{"RX-Offline"});
    // A single screen has no stored layouts, so the pane lists one named "Default", and its only
    // screen is the receiver itself.
    EXPECT_EQ(pane->LayoutNames, std::vector<std::string>{"Default"});
    EXPECT_EQ(pane->CanAcceptDrop(0, 0, 10, 10), 0);
    EXPECT_EQ(h.Panels[0]->Kind, e_DevKind_SingleScreen);
    EXPECT_EQ(h.Panels[0]->SingleScreenPane, pane);
    EXPECT_EQ(h.Panels[0]->Title, L"RX-Offline");
    EXPECT_EQ(h.PaneState, 4);
}

TEST_F(BuildersTest, TheSingleScreenPaneShowsTheWallPictureGrownBeyondItsEdgesAndSwallowsEnterAndEscape)
{
    CDisplayWndListLWDlg& h = Host(800, 450);
    h.BuildSingleScreenPane(Receiver("RX-1").get());
    CTVWallDlg* pane = h.Panes.at(0);
    // Pixels are read below, so the pane has to be painted first; the pump handles the paint
    // request.
    pane->Invalidate();
    PumpUntilIdle();
    ASSERT_TRUE(Headless().SaveWindowPng(pane->m_hWnd, CORVANE_SCREENSHOT_DIR "/single-screen-pane.png"));

    CImage picture;
    ASSERT_EQ(picture.Load((theApp.SkinFolder + L"tvwall.png").c_str()), S_OK);
    CRect client;
    pane->GetClientRect(&client);
    // The picture is stretched over the client area grown by 50 on each side, so its border falls
    // outside the pane.
    const int grow = 50;
    // Maps a client pixel back to the picture pixel drawn there. In a client 800 wide, x 1 takes
    // column 51 * width / 900 of the picture, whereas without the growth it would be nearly the
    // first column.
    const auto expected = [&](int x, int y) {
        const int sx = (x + grow) * picture.GetWidth() / (client.Width() + 2 * grow);
        const int sy = (y + grow) * picture.GetHeight() / (client.Height() + 2 * grow);
        const auto* pixel = static_cast<const BYTE*>(picture.GetPixelAddress(sx, sy));
        // The picture's bytes are stored as blue, green, red, so they are turned round for RGB.
        return RGB(pixel[2], pixel[1], pixel[0]);
    };
    // The centre, one point just inside each edge and a corner: a missing or wrong growth shows
    // most at the edges.
    const POINT points[] = {{client.Width() / 2, client.Height() / 2}, {1, client.Height() / 2},
                            {client.Width() - 2, client.Height() / 2}, {client.Width() / 2, 1},
                            {client.Width() / 2, client.Height() - 2}, {1, 1}};
    for (const POINT& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        const long actual = Headless().PixelAt(pane->m_hWnd, p.x, p.y);
        const COLORREF want = expected(p.x, p.y);
        // PixelAt gives red in the high byte, while a COLORREF has it in the low one, so the
        // channels are compared one by one. A difference of 2 is allowed for the smoothing of the
        // stretched picture.
        EXPECT_LE(std::abs(static_cast<int>(actual >> 16 & 0xFF) - GetRValue(want)), 2);
        EXPECT_LE(std::abs(static_cast<int>(actual >> 8 & 0xFF) - GetGValue(want)), 2);
        EXPECT_LE(std::abs(static_cast<int>(actual & 0xFF) - GetBValue(want)), 2);
        // Black would mean that nothing was painted, which a dark picture could hide from the
        // comparisons above.
        EXPECT_NE(actual, 0);
    }

    // A true result means the message is used up and goes no further, so neither key can reach the
    // dialog's default handling, which would close it. Other keys pass.
    for (WPARAM key : {WPARAM(VK_RETURN), WPARAM(VK_ESCAPE)}) {
        MSG message{pane->m_hWnd, WM_KEYDOWN, key, 0, 0, {}};
        EXPECT_TRUE(pane->PreTranslateMessage(&message));
    }
    MSG other{pane->m_hWnd, WM_KEYDOWN, 'A', 0, 0, {}};
    EXPECT_FALSE(pane->PreTranslateMessage(&other));
}

TEST_F(BuildersTest, TheZonesParsedWallsAndMultiviewLayoutsGatherInOnePanePerWallAndDevice)
{
    CJsonDataManager& model = *CJsonDataManager::GetInstance();
    // The model is a singleton shared by the whole process, so it is emptied before and after;
    // records of another test would change the counts.
    model.ClearAll();
    const std::string walls = CORVANE_TEST_DATA "/zone_walls/";
    model.SetSceneJson(ReadFile(walls + "scenes.json").c_str());
    model.SetVSceneJson(ReadFile(walls + "vscenes.json").c_str());
    model.SetFSceneJson(ReadFile(walls + "wscene2.json").c_str());
    model.SetMSceneJson(ReadFile(CORVANE_TEST_DATA "/zone_multiview/mscenes.json").c_str());
    std::vector<CJsonDataManager::ScenePtr> scenes;
    // No name is given, and the scenes of several walls come back: Lobby, Wall10 and Wall1.
    model.GetScenesByName(nullptr, scenes);
    std::vector<CJsonDataManager::VScenePtr> vscenes;
    model.GetVScenesOfWall("Stage", vscenes);
    std::vector<CJsonDataManager::FScenePtr> fscenes;
    model.GetFScenesOfWall("Gallery", fscenes);
    std::vector<CJsonDataManager::MScenePtr> mscenes;
    model.GetMScenesOfDevice("MV-1", e_DevKind_MSceneOverlay, mscenes);
    ASSERT_EQ(scenes.size(), 7u);
    ASSERT_EQ(vscenes.size(), 2u);
    ASSERT_EQ(fscenes.size(), 1u);
    ASSERT_EQ(mscenes.size(), 2u);

    CDisplayWndListLWDlg& h = Host(1565, 712);
    // The vectors hold shared pointers, so the records passed as raw pointers stay alive
    // throughout the building.
    for (const auto& record : scenes)
        h.BuildWallPane(record.get());
    for (const auto& record : vscenes)
        h.BuildWallPane(record.get());
    for (const auto& record : fscenes)
        h.BuildWallPane(record.get());
    for (const auto& record : mscenes)
        h.BuildWallPane(record.get());
    ASSERT_EQ(h.Panels.size(), 6u);
    // Twelve records become six panels, in the order in which each wall or device first appears.
    // Wall10 and Wall1 stay apart, so names are compared whole and not by their beginning.
    const std::wstring titles[] = {L"Lobby", L"Wall10", L"Wall1", L"Stage", L"Gallery", L"MV-1"};
    // The seven scenes are split 4, 1 and 2. The last entry is 0 because multiview layouts are
    // kept in MSceneLayouts, where the two of MV-1 are counted below.
    const size_t layouts[] = {4, 1, 2, 2, 1, 0};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.Panels[i]->Title, titles[i]);
        EXPECT_EQ(h.Panels[i]->Layouts.size(), layouts[i]);
        // One pane per page, each panel at its page's right edge.
        EXPECT_EQ(PlaceOf(h.Panels[i]).right, static_cast<int>(1565 * (i + 1)));
    }
    EXPECT_EQ(h.Panels[5]->MSceneLayouts.size(), 2u);
    EXPECT_EQ(h.Panels[5]->Kind, e_DevKind_MSceneOverlay);
    model.ClearAll();
}

TEST_F(BuildersTest, TheReceiversOfAGroupBecomeSingleScreensOverTwoPagesWithoutThePartModels)
{
    CJsonDataManager& model = *CJsonDataManager::GetInstance();
    model.ClearAll();
    model.SetDeviceJson(ReadFile(CORVANE_TEST_DATA "/zone_builders/devices.json").c_str());
    std::vector<CLMDeviceRX> receivers;
    // Six receivers are found, but only four get panes, since the group includes part models that
    // the builder leaves out.
    ASSERT_EQ(model.GetFreeReceiversInGroup("Hall", receivers), 6);

    CDisplayWndListLWDlg& h = Host(2000, 360);
    for (const CLMDeviceRX& receiver : receivers)
        h.BuildWallPane(&receiver);
    ASSERT_EQ(h.Panes.size(), 4u);
    // The first three places are those of the wide host in the row test. The fourth follows 25
    // after the third, from 2690 to 3330, and still fits on page 2, which ends at 4000.
    const CRect places[] = {{530, 0, 1170, 360}, {1195, 0, 1835, 360}, {2025, 12, 2665, 372}, {2690, 12, 3330, 372}};
    const std::wstring titles[] = {L"Hall-1", L"Hall-2", L"Hall-3", L"Hall-4"};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PlaceOf(h.Panes[i]), places[i]);
        EXPECT_EQ(h.Panels[i]->Title, titles[i]);
    }
    // Hall-2 was offline when its pane was built.
    EXPECT_EQ(h.Panes[1]->AcceptDrop, 0);
    EXPECT_EQ(h.Panes[2]->AcceptDrop, 1);
    EXPECT_EQ(h.LastWindow, h.Panes[3]);
    EXPECT_EQ(h.CanPageForward, 1);
    model.ClearAll();
}
