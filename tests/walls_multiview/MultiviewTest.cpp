// The multiview pane on a headless host against the test control server on
// loopback: drops, moves, resizes, raises and removals on server tile, server overlay
// and custom locked and unlocked layouts, the lines they send and the custom layouts
// they store in the settings file.
#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/walls/TVWallLMMSceneDlg.h"
#include "lumora/walls/VideoDlg.h"
#include "lumora/walls/WndStatic.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/base/Sync.h"
#include "platform/base/Time.h"
#include "platform/mfc/Afx.h"
#include "platform/ui/UiClock.h"
#include "tests/peer/ClientToPeer.h"
#include "tests/peer/TextPeer.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <regex>
#include <sstream>

inline void PrintTo(const CRect& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

namespace {

const wchar_t kHostClass[] = L"MultiviewTestHost";
const char kAddress[] = "127.0.0.140";
constexpr POINT kOrigin{100, 50};

struct Window {
    const char* name;
    const char* tx;
    int x, y, w, h, layer;
};

// Device MV-1 ("Multi One", 1920 x 1080) with four layouts.
void AddLayout(const std::string& layout, const std::string& mode, int custom, int locked,
               std::initializer_list<Window> windows, int maxWindows = 4)
{
    auto record = std::make_shared<CMSceneInfo>();
    record->kind = mode == "overlay" ? e_DevKind_MSceneOverlay : e_DevKind_MSceneTile;
    record->deviceName = "MV-1";
    record->aliasName = "Multi One";
    record->SetLayoutName(layout);
    record->mode = mode;
    record->hsize = 1920;
    record->vsize = 1080;
    record->overlayMaxWins = maxWindows;
    record->IsCustom = static_cast<uint8_t>(custom);
    record->CustomLayout = custom;
    record->Locked = static_cast<uint8_t>(locked);
    if (custom != 0)
        record->groups.Insert("G1", 1);
    for (const Window& w : windows) {
        auto entry = std::make_unique<WindowEntry>();
        entry->name = w.name;
        entry->tx = w.tx;
        entry->hstart = w.x;
        entry->vstart = w.y;
        entry->hsize = w.w;
        entry->vsize = w.h;
        entry->layerseq = w.layer;
        record->windows.push_back(std::move(entry));
    }
    CJsonDataManager::GetInstance()->AddMScene(record);
}

// The device's server layouts come from the zone's multiview list; its custom layouts
// are added as the console makes them from stored items.
void LoadLayouts()
{
    CJsonDataManager& model = *CJsonDataManager::GetInstance();
    model.ClearAll();
    std::ifstream file(CORVANE_TEST_DATA "/zone_multiview/mscenes.json", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    model.SetMSceneJson(text.str().c_str());
    AddLayout("Locked", "overlay", 1, 1, {{"a", "EncB", 0, 0, 960, 540, 1}, {"b", "", 960, 540, 960, 540, 2}});
    AddLayout("Free", "overlay", 1, 0, {{"a", "EncB", 0, 0, 960, 540, 1}}, 2);
}

class Host : public CWnd {
public:
    Host()
    {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = kHostClass;
        RegisterClassExW(&windowClass);
        CreateEx(0, kHostClass, L"host", WS_POPUP | WS_VISIBLE, kOrigin.x, kOrigin.y, 800, 600, nullptr, nullptr);
    }
    ~Host() override { DestroyWindow(); }
};

class MultiviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiClock::Instance().SetManual(true, true);
        theApp.ScaleX = 1.0f;
        theApp.ScaleY = 1.0f;
        theApp.OperateTxIntervalTime = 500;
        theApp.SkinFolder = std::wstring(L"" CORVANE_SOURCE_DIR) + L"/resources/Skin/";
        CLanguageTable::GetInstance()->Load(std::wstring(L"" CORVANE_SOURCE_DIR) + L"/resources/Language/", 1);
        m_root = std::filesystem::temp_directory_path() / ("multiview-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_root);
        std::ofstream(m_root / "Corvane.xml", std::ios::binary)
            << "<Local><IP>" << kAddress << "</IP><AdvCfg DevIp=\"" << kAddress << "\"></AdvCfg></Local>";
        CSettingsDocument::GetInstance()->Load(m_root.wstring() + L"/");
        host = std::make_unique<Host>();
        theApp.m_pMainWnd = host.get();
        LoadLayouts();
        tile.TrueName = "EncA";
        tile.DisplayName = "Camera A";

        ASSERT_TRUE(peer.Start());
        ASSERT_EQ(ConnectClientToPeer(L"127.0.0.140"), 1);
        ASSERT_TRUE(peer.WaitForOpenLinks(1, 3000));
    }
    void TearDown() override
    {
        pane.reset();
        PumpUntilIdle();
        CLWNetClient::ReleaseInstance();
        peer.Stop();
        theApp.m_pMainWnd = nullptr;
        host.reset();
        PumpUntilIdle();
        CJsonDataManager::GetInstance()->ClearAll();
        CSettingsDocument::ReleaseInstance();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    static HeadlessBackend& Headless() { return *HeadlessBackend::Current(); }

    CTVWallLMMSceneDlg& Pane(const std::string& layout, int width = 400, int height = 300)
    {
        pane = std::make_unique<CTVWallLMMSceneDlg>(host.get());
        EXPECT_TRUE(pane->Create(host.get()));
        pane->DeviceTrueName = "MV-1";
        pane->DeviceLayoutName = layout;
        pane->MoveWindow(0, 0, width, height, TRUE);
        pane->ShowWindow(SW_SHOW);
        PumpUntilIdle();
        return *pane;
    }
    CVideoDlg* Ghost()
    {
        auto* window = new CVideoDlg("", "", "", 0);
        EXPECT_TRUE(window->Create(host.get()));
        window->OwnerTile = &tile;
        return window;
    }
    int Drop(CVideoDlg* window, CRect client, int user)
    {
        client.OffsetRect(kOrigin.x, kOrigin.y);
        const int kept = pane->DropWindow(window, client.left, client.top, client.right, client.bottom, user, 0);
        PumpUntilIdle();
        return kept;
    }
    // Where the window stands now, in pane coordinates.
    CRect Placed(CVideoDlg* window) const
    {
        CRect rect;
        window->GetWindowRect(&rect);
        pane->ScreenToClient(&rect);
        return rect;
    }
    bool Listed(CVideoDlg* window) const
    {
        return std::find(pane->Windows.begin(), pane->Windows.end(), window) != pane->Windows.end();
    }
    // The window moved to `to` after a press at `press` (pane coordinates), as a drag ends.
    void Move(CVideoDlg* window, POINT press, const CRect& to)
    {
        window->MoveWindow(&to, TRUE);
        pane->CommitWindowMove(window, press.x + kOrigin.x, press.y + kOrigin.y);
        PumpUntilIdle();
    }
    std::vector<std::string> TakeLines()
    {
        const std::string marker = "marker " + std::to_string(++m_markers);
        CLWNetClient::GetInstance()->SendCommand(marker.c_str());
        EXPECT_TRUE(peer.WaitForLine(marker, 3000));
        return peer.LinesBeforeMarker(marker, m_taken, 0);
    }
    // The layout's windows as "name:tx:x_y_w_h:layer", in the record's order.
    static std::vector<std::string> Layout(const std::string& layout)
    {
        CJsonDataManager& model = *CJsonDataManager::GetInstance();
        CriticalSectionLock lock(model.MSceneLock);
        std::vector<std::string> windows;
        for (const auto& w : model.FindMScene("MV-1", layout)->windows)
            windows.push_back(w->name + ":" + w->tx + ":" + std::to_string(w->hstart) + "_" + std::to_string(w->vstart) +
                              "_" + std::to_string(w->hsize) + "_" + std::to_string(w->vsize) + ":" +
                              std::to_string(w->layerseq));
        return windows;
    }
    // The custom layout as the settings file holds it, read anew.
    CustomLayoutItem Stored(const std::string& layout) const
    {
        CSettingsDocument document;
        document.Load(m_root.wstring() + L"/");
        CustomLayoutItem item;
        document.GetCustomLayout("G1||MV-1||" + layout, item);
        return item;
    }

    std::unique_ptr<Host> host;
    std::unique_ptr<CTVWallLMMSceneDlg> pane;
    CWndStatic tile;
    TextPeer peer{kAddress};

private:
    std::filesystem::path m_root;
    size_t m_taken = 0;
    int m_markers = 0;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(MultiviewTest, PaneAndDeviceRectanglesConvertBothWays)
{
    CTVWallLMMSceneDlg& p = Pane("Quad");
    struct Case {
        CRect cell;
        CTVWallLMMSceneDlg::DeviceRect device;
        bool roundTrip;
    };
    const Case cases[] = {
        {{1, 1, 199, 149}, {0, 0, 960, 540}, true},
        {{201, 151, 399, 299}, {960, 540, 960, 540}, true},
        {{1, 1, 399, 299}, {0, 0, 1920, 1080}, true},
        // Pixels are coarser than device units: back from (100, 100, 500, 300) lands beside it.
        {{21, 28, 123, 109}, {96, 97, 499, 299}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.cell));
        const CTVWallLMMSceneDlg::DeviceRect device = p.RectToDevice(c.cell);
        EXPECT_EQ(device.x, c.device.x);
        EXPECT_EQ(device.y, c.device.y);
        EXPECT_EQ(device.w, c.device.w);
        EXPECT_EQ(device.h, c.device.h);
        if (c.roundTrip) {
            EXPECT_EQ(p.DeviceToRect(device), c.cell);
        }
    }
    EXPECT_EQ(p.DeviceToRect({100, 100, 500, 300}), CRect(21, 28, 123, 109));
    EXPECT_EQ(p.GetScreenCells(), (std::vector<CRect>{{1, 1, 199, 149}, {201, 1, 399, 149}, {1, 151, 199, 299},
                                                      {201, 151, 399, 299}}));
    EXPECT_EQ(p.GetScreenRectByName("w4"), CRect(200, 150, 400, 300));
}

TEST_F(MultiviewTest, UserAndMirroredDropsOnEachKindOfLayout)
{
    struct Case {
        const char* layout;
        int user;
        CRect drop;
        int kept;
        CRect placed;
        Lines lines;
        std::vector<std::string> layoutAfter;
    };
    const std::vector<std::string> quad = Layout("Quad");
    const std::vector<std::string> pip = Layout("PiP");
    const std::vector<std::string> lockedAfter{"a:EncB:0_0_960_540:1", "b:EncA:960_540_960_540:2"};
    const Case cases[] = {
        {"Quad", 1, {220, 20, 300, 100}, 1, {201, 1, 399, 149}, {}, quad},
        {"Quad", 0, {205, 5, 395, 145}, 1, {201, 1, 399, 149}, {}, quad},
        {"Quad", 1, {-50, -50, -10, -10}, 0, {}, {}, quad},
        {"PiP", 1, {220, 170, 300, 230}, 1, {201, 151, 399, 299}, {}, pip},
        {"PiP", 0, {20, 20, 100, 100}, 1, {1, 1, 399, 299}, {}, pip},
        {"Locked", 1, {220, 170, 300, 230}, 1, {201, 151, 399, 299},
         {"mview set Multi One overlay EncB:0_0_960_540:fit EncA:960_540_960_540:fit"}, lockedAfter},
        // A mirrored window stays where the notice put it; nothing is sent.
        {"Locked", 0, {1, 1, 199, 149}, 1, {1, 1, 199, 149}, {}, lockedAfter},
        // Nothing of the locked layout lies under the drop.
        {"Locked", 1, {250, 20, 350, 80}, 0, {}, {}, lockedAfter},
        // Outside the pane.
        {"Free", 1, {350, 250, 500, 400}, 0, {}, {}, {"a:EncB:0_0_960_540:1"}},
        // A mirrored window matching no window of the layout.
        {"Free", 0, {250, 20, 350, 80}, 0, {}, {}, {"a:EncB:0_0_960_540:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layout << " user " << c.user << " " << testing::PrintToString(c.drop));
        Pane(c.layout);
        CVideoDlg* window = Ghost();
        EXPECT_EQ(Drop(window, c.drop, c.user), c.kept);
        if (c.kept != 0) {
            EXPECT_EQ(Placed(window), c.placed);
            EXPECT_TRUE(Listed(window));
            EXPECT_EQ(window->Resizable, 0);
        } else {
            EXPECT_TRUE(pane->Windows.empty());
        }
        EXPECT_EQ(TakeLines(), c.lines);
        EXPECT_EQ(Layout(c.layout), c.layoutAfter);
    }
    const CustomLayoutItem locked = Stored("Locked");
    EXPECT_EQ(locked.Value, "a:EncB:0_0_960_540:fit b:EncA:960_540_960_540:fit");
    EXPECT_TRUE(locked.Lock);
}

TEST_F(MultiviewTest, AnUnlockedCustomLayoutTakesNewWindowsOnTopUpToItsLimit)
{
    Pane("Free");
    CVideoDlg* window = Ghost();
    ASSERT_EQ(Drop(window, CRect(50, 150, 150, 250), 1), 1);
    EXPECT_TRUE(std::regex_match(window->WindowName, std::regex("winscreen[0-9]{8}"))) << window->WindowName;
    EXPECT_EQ(window->Resizable, 1);
    EXPECT_EQ(Placed(window), CRect(50, 150, 150, 250));
    const std::string item = window->WindowName + ":EncA:235_536_489_367";
    EXPECT_EQ(Layout("Free"), (std::vector<std::string>{"a:EncB:0_0_960_540:1", item + ":2"}));
    EXPECT_EQ(TakeLines(), Lines{"mview set Multi One overlay EncB:0_0_960_540:fit EncA:235_536_489_367:fit"});
    CustomLayoutItem stored = Stored("Free");
    EXPECT_EQ(stored.Value, "a:EncB:0_0_960_540:fit " + item + ":fit");
    EXPECT_FALSE(stored.Lock);

    // At the limit of two windows the box shows the limit; nothing is sent or stored.
    Headless().SetMessageBoxScript(nullptr);
    const size_t boxes = Headless().MessageBoxes().size();
    CVideoDlg* second = Ghost();
    EXPECT_EQ(Drop(second, CRect(200, 20, 300, 80), 1), 0);
    ASSERT_EQ(Headless().MessageBoxes().size(), boxes + 1);
    const HeadlessBackend::MessageBoxRecord box = Headless().MessageBoxes().back();
    EXPECT_NE(box.text.find(L"2"), std::wstring::npos) << box.text;
    EXPECT_EQ(box.caption, CLanguageTable::GetInstance()->Translate(L"NOTIFY"));
    EXPECT_EQ(box.owner, pane->m_hWnd);
    EXPECT_EQ(TakeLines(), Lines{});
    EXPECT_EQ(Layout("Free").size(), 2u);
    EXPECT_EQ(Stored("Free").Value, stored.Value);
}

TEST_F(MultiviewTest, MovesSnapBackOrRemoveTheWindowByKindOfLayout)
{
    // Server tile: out of its cell twice within the interval, removed then kept.
    Pane("Quad");
    pane->LastTxOperationTick = GetTickCount();
    Headless().AdvanceTime(500);
    CVideoDlg* first = Ghost();
    ASSERT_EQ(Drop(first, CRect(20, 20, 100, 100), 1), 1);
    Move(first, POINT{50, 50}, CRect(250, 50, 330, 130));
    EXPECT_EQ(TakeLines(), Lines{"mscene change MV-1 Quad w1 NULL "});
    EXPECT_FALSE(Listed(first));
    CVideoDlg* second = Ghost();
    ASSERT_EQ(Drop(second, CRect(220, 20, 300, 100), 1), 1);
    Move(second, POINT{250, 50}, CRect(20, 20, 100, 100));
    EXPECT_EQ(Placed(second), CRect(201, 1, 399, 149)) << "within the interval: back to its cell";
    EXPECT_EQ(TakeLines(), Lines{});
    // Inside its own cell it snaps back at any time.
    Headless().AdvanceTime(500);
    Move(second, POINT{250, 50}, CRect(230, 30, 330, 130));
    EXPECT_EQ(Placed(second), CRect(201, 1, 399, 149));
    EXPECT_EQ(TakeLines(), Lines{});

    // Server overlay: off its window removed.
    Pane("PiP");
    CVideoDlg* small = Ghost();
    ASSERT_EQ(Drop(small, CRect(220, 170, 300, 230), 1), 1);
    Move(small, POINT{250, 200}, CRect(210, 160, 290, 220));
    EXPECT_EQ(Placed(small), CRect(201, 151, 399, 299));
    Move(small, POINT{250, 200}, CRect(20, 20, 100, 100));
    EXPECT_EQ(TakeLines(), Lines{"mscene change MV-1 PiP w2 NULL "});
    EXPECT_FALSE(Listed(small));

    // Custom locked: off its window the source is emptied and the layout sent whole.
    Pane("Locked");
    CVideoDlg* locked = Ghost();
    ASSERT_EQ(Drop(locked, CRect(220, 170, 300, 230), 1), 1);
    TakeLines();
    Move(locked, POINT{250, 200}, CRect(20, 20, 100, 100));
    EXPECT_EQ(TakeLines(), Lines{"mview set Multi One overlay EncB:0_0_960_540:fit NULL:960_540_960_540:fit"});
    EXPECT_FALSE(Listed(locked));
    EXPECT_EQ(Stored("Locked").Value, "a:EncB:0_0_960_540:fit b:NULL:960_540_960_540:fit");
    for (const auto& line : TakeLines())
        EXPECT_EQ(line.rfind("mscene change", 0), std::string::npos) << line;
}

TEST_F(MultiviewTest, OnAnUnlockedCustomLayoutWindowsMoveResizeRaiseAndLeave)
{
    AddLayout("Three", "overlay", 1, 0,
              {{"a", "EncB", 0, 0, 960, 540, 1}, {"b", "EncC", 960, 0, 960, 540, 2}, {"c", "", 0, 540, 960, 540, 3}});
    Pane("Three");
    // Windows reported by the server for the layout (not user drops) dock on their cells.
    CVideoDlg* a = Ghost();
    ASSERT_EQ(Drop(a, CRect(1, 1, 199, 149), 0), 1);
    EXPECT_EQ(a->WindowName, "a");
    EXPECT_EQ(a->Resizable, 1);
    CVideoDlg* b = Ghost();
    ASSERT_EQ(Drop(b, CRect(201, 1, 399, 149), 0), 1);
    TakeLines();

    // Raising the lowest of three: the others go down one layer.
    EXPECT_EQ(pane->RaiseWindow("", "a", 0), 1);
    EXPECT_EQ(Layout("Three"),
              (std::vector<std::string>{"b:EncC:960_0_960_540:1", "c::0_540_960_540:2", "a:EncB:0_0_960_540:3"}));
    EXPECT_EQ(TakeLines(),
              Lines{"mview set Multi One overlay EncC:960_0_960_540:fit NULL:0_540_960_540:fit EncB:0_0_960_540:fit"});

    // A move inside the pane changes the window's place.
    Move(a, POINT{100, 75}, CRect(101, 101, 299, 249));
    EXPECT_EQ(Placed(a), CRect(101, 101, 299, 249));
    EXPECT_EQ(Layout("Three").back(), "a:EncB:480_360_960_540:3");
    TakeLines();

    // A resize whose centre leaves the pane closes the window and takes it out of the layout.
    EXPECT_EQ(pane->CommitWindowResize(b, CRect(350, 250, 500, 400)), 0);
    EXPECT_FALSE(Listed(b));
    EXPECT_EQ(Layout("Three"), (std::vector<std::string>{"c::0_540_960_540:1", "a:EncB:480_360_960_540:2"}));
    EXPECT_EQ(TakeLines(), Lines{"mview set Multi One overlay NULL:0_540_960_540:fit EncB:480_360_960_540:fit"});
    EXPECT_EQ(Stored("Three").Value, "c:NULL:0_540_960_540:fit a:EncB:480_360_960_540:fit");

    // Clearing a window's source empties it in the layout; no "mscene change" names a custom layout.
    EXPECT_EQ(pane->ClearSources(a), 1);
    EXPECT_EQ(TakeLines(), Lines{"mview set Multi One overlay NULL:0_540_960_540:fit NULL:480_360_960_540:fit"});

    // A move whose centre leaves the pane removes the window from the layout.
    Move(a, POINT{200, 175}, CRect(350, 250, 450, 350));
    EXPECT_FALSE(Listed(a));
    EXPECT_EQ(Layout("Three"), std::vector<std::string>{"c::0_540_960_540:1"});
    EXPECT_EQ(TakeLines(), Lines{"mview set Multi One overlay NULL:0_540_960_540:fit"});

    // The last window gone: an empty item list.
    {
        CJsonDataManager& model = *CJsonDataManager::GetInstance();
        CriticalSectionLock lock(model.MSceneLock);
        model.FindMScene("MV-1", "Three")->windows.clear();
    }
    EXPECT_EQ(pane->BuildMviewCommand(), 1);
    EXPECT_EQ(TakeLines(), Lines{"mview set Multi One overlay "});
}

TEST_F(MultiviewTest, TheServerOverlayLayoutIsOutlinedUnderADroppedWindow)
{
    Pane("PiP");
    CVideoDlg* window = Ghost();
    ASSERT_EQ(Drop(window, CRect(220, 170, 300, 230), 1), 1);
    pane->Invalidate();
    PumpUntilIdle();
    {
        // A frame of the encoder, as its preview would draw it.
        CClientDC frame(window);
        CRect inside;
        window->GetClientRect(&inside);
        frame.FillSolidRect(&inside, RGB(70, 110, 150));
    }
    ASSERT_TRUE(Headless().SaveWindowPng(pane->m_hWnd, CORVANE_SCREENSHOT_DIR "/multiview-pane.png"));
    EXPECT_EQ(Headless().PixelAt(pane->m_hWnd, 300, 225), 0x466E96);
    constexpr long kBlue = 0x1457A2;
    EXPECT_EQ(Headless().PixelAt(pane->m_hWnd, 100, 0), kBlue);
    EXPECT_EQ(Headless().PixelAt(pane->m_hWnd, 0, 100), kBlue);
    EXPECT_EQ(Headless().PixelAt(pane->m_hWnd, 100, 150), 0);
    // An unlocked custom layout draws no outlines.
    Pane("Free");
    pane->Invalidate();
    PumpUntilIdle();
    EXPECT_EQ(Headless().PixelAt(pane->m_hWnd, 100, 0), 0);
}

TEST_F(MultiviewTest, WithoutItsLayoutThePaneClosesDropsAndDoesNothingElse)
{
    Pane("Gone");
    CVideoDlg* window = Ghost();
    EXPECT_EQ(Drop(window, CRect(20, 20, 100, 100), 1), 0);
    EXPECT_TRUE(pane->Windows.empty());
    EXPECT_TRUE(pane->GetScreenCells().empty());
    EXPECT_EQ(pane->RaiseWindow("", "w1", 0), 0);
    EXPECT_EQ(pane->BuildMviewCommand(), 0);
    EXPECT_EQ(pane->ClearSources(nullptr), 0);
    EXPECT_EQ(TakeLines(), Lines{});
}

TEST_F(MultiviewTest, WindowsAtTheIntLimitsGiveClippedCellsAndDeviceNumbersThatFit)
{
    for (const char* size : {"1", "1920", "2147483647"}) {
        SCOPED_TRACE(std::string("device of ") + size + " units");
        CJsonDataManager& model = *CJsonDataManager::GetInstance();
        model.ClearAll();
        model.SetMSceneJson((std::string(R"([{"trueName": "MV-1", "hsize": )") + size + R"(, "vsize": )" + size +
                             R"(, "layouts": [{"name": "Edge", "windows": [
            {"name": "a", "hstart": 2147483647, "vstart": -2147483648, "hsize": 2147483647, "vsize": 2147483647},
            {"name": "b", "hstart": -2147483648, "vstart": 2147483647, "hsize": -2147483648, "vsize": -1},
            {"name": "c", "hstart": -1, "vstart": 0, "hsize": 2147483647, "vsize": -2147483648}]}]}])")
                                .c_str());
        CTVWallLMMSceneDlg& p = Pane("Edge");
        std::vector<CRect> rects = p.GetScreenCells();
        for (const char* window : {"a", "b", "c"})
            rects.push_back(p.GetScreenRectByName(window));
        for (const CRect& rect : rects) {
            SCOPED_TRACE(testing::PrintToString(std::vector<long>{rect.left, rect.top, rect.right, rect.bottom}));
            for (long edge : {rect.left, rect.top, rect.right, rect.bottom})
                EXPECT_LE(std::abs(edge), 32767 + 8);
            const CRect back = p.DeviceToRect(p.RectToDevice(rect));
            for (long edge : {back.left, back.top, back.right, back.bottom})
                EXPECT_LE(std::abs(edge), 32767 + 8) << "the device numbers come back clipped";
        }
        p.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        PumpUntilIdle();
    }
}

// A window of an unlocked custom layout dragged with the mouse, again and again:
// it keeps its own device rectangle when it ends where it started, and one that
// fills a quarter of the device fills the quarter it ends on.
TEST_F(MultiviewTest, ACustomLayoutWindowKeepsItsDeviceRectangleThroughAnyNumberOfMoves)
{
    struct Gesture {
        POINT from;
        POINT by; // where it is released, from `from`, after passing (30, 20) from it
        // The release sends the layout as it stands, then the move sends it again.
        Lines lines;
    };
    struct MoveCase {
        const char* name;
        Window window;
        CRect cell; // where the pane docks it
        std::vector<Gesture> gestures;
    };
    const std::string layout = "mview set Multi One overlay EncB:";
    const std::vector<MoveCase> cases = {
        {"a quarter of the device",
         {"q", "EncB", 0, 0, 960, 540, 1},
         CRect(1, 1, 199, 149),
         {{{100, 75}, {250, 200}, {layout + "0_0_960_540:fit", layout + "960_540_960_540:fit"}},
          {{300, 225}, {-250, -200}, {layout + "960_540_960_540:fit", layout + "0_0_960_540:fit"}},
          {{100, 75}, {0, 0}, {layout + "0_0_960_540:fit", layout + "0_0_960_540:fit"}}}},
        {"a window off the pixel grid",
         {"g", "EncB", 10, 20, 640, 360, 1},
         CRect(3, 6, 134, 104),
         {{{60, 50}, {0, 0}, {layout + "10_20_640_360:fit", layout + "10_20_640_360:fit"}}}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        AddLayout(c.name, "overlay", 1, 0, {c.window});
        Pane(c.name);
        CVideoDlg* window = Ghost();
        ASSERT_EQ(Drop(window, c.cell, 0), 1);
        ASSERT_EQ(Placed(window), c.cell);
        TakeLines();
        const auto screen = [](POINT client, POINT by) { return POINT{client.x + by.x + kOrigin.x, client.y + by.y + kOrigin.y}; };
        for (int round = 0; round < 3; ++round)
            for (const Gesture& g : c.gestures) {
                SCOPED_TRACE(round);
                Headless().MouseDown(screen(g.from, {0, 0}));
                Headless().MouseMove(screen(g.from, {3, 0}));
                Headless().MouseMove(screen(g.from, {30, 20}));
                Headless().MouseMove(screen(g.from, g.by));
                Headless().MouseUp(screen(g.from, g.by));
                PumpUntilIdle();
                Headless().AdvanceTime(2000);
                ASSERT_TRUE(Listed(window));
                // The many gestures' time makes the link send its keep-alive between them.
                Lines lines = TakeLines();
                lines.erase(std::remove(lines.begin(), lines.end(), "config get version"), lines.end());
                EXPECT_EQ(lines, g.lines);
            }
        EXPECT_EQ(Placed(window), c.cell) << "back where it started";
    }
}

// Windows of a custom layout, dragged by distances that are no whole number of
// device units per pixel (a pane of 434 x 244) and back, round after round, on
// devices of 1920 x 1080 and 1280 x 1024: each move goes the distance converted once
// with the size kept, one pushed against the device's edge is shifted, never shrunk,
// and every way back ends exactly where the window was.
TEST_F(MultiviewTest, ACustomLayoutWindowIsExactlyItselfAgainAfterFreeMovesThereAndBack)
{
    struct Step {
        POINT by;
        const char* units; // the window's device rectangle in the line after the move
    };
    struct MoveCase {
        const char* name;
        int width; // of the device
        int height;
        Window window;
        std::vector<Step> steps;
    };
    const std::vector<MoveCase> cases = {
        {"a quarter of a 1920 x 1080 device",
         1920,
         1080,
         {"q", "EncB", 0, 0, 960, 540, 1},
         {{{150, 37}, "663_163_960_540"},
          {{-150, -37}, "0_0_960_540"},
          {{300, 150}, "960_540_960_540"},
          {{-300, -150}, "0_0_960_540"}}},
        {"a quarter of a 1280 x 1024 device",
         1280,
         1024,
         {"q", "EncB", 0, 0, 640, 512, 1},
         {{{150, 37}, "442_155_640_512"},
          {{-150, -37}, "0_0_640_512"},
          {{300, 150}, "640_512_640_512"},
          {{-300, -150}, "0_0_640_512"}}},
        {"a window off the pixel grid",
         1920,
         1080,
         {"g", "EncB", 10, 20, 640, 360, 1},
         {{{37, 100}, "173_462_640_360"}, {{-37, -100}, "10_20_640_360"}}},
    };
    const std::string layout = "mview set Multi One overlay EncB:";
    const auto screen = [](POINT client, POINT by) {
        return POINT{client.x + by.x + kOrigin.x, client.y + by.y + kOrigin.y};
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        AddLayout(c.name, "overlay", 1, 0, {c.window});
        {
            CriticalSectionLock lock(CJsonDataManager::GetInstance()->MSceneLock);
            const auto record = CJsonDataManager::GetInstance()->FindMScene("MV-1", c.name);
            record->hsize = c.width;
            record->vsize = c.height;
        }
        Pane(c.name, 434, 244);
        CVideoDlg* window = Ghost();
        ASSERT_EQ(Drop(window, pane->GetScreenRectByName(c.window.name), 0), 1);
        const CRect start = Placed(window);
        TakeLines();
        std::string before = std::to_string(c.window.x) + "_" + std::to_string(c.window.y) + "_" +
                             std::to_string(c.window.w) + "_" + std::to_string(c.window.h);
        for (int round = 0; round < 3; ++round)
            for (const Step& step : c.steps) {
                SCOPED_TRACE("round " + std::to_string(round) + ", by " + std::to_string(step.by.x) + ", " +
                             std::to_string(step.by.y));
                const POINT from = Placed(window).CenterPoint();
                Headless().MouseDown(screen(from, {0, 0}));
                Headless().MouseMove(screen(from, {3, 0}));
                Headless().MouseMove(screen(from, step.by));
                Headless().MouseUp(screen(from, step.by));
                PumpUntilIdle();
                // Presses far enough apart to make no double click, and no further: this
                // server answers nothing, so the link must not see the test clock run
                // past its silence limit.
                Headless().AdvanceTime(GetDoubleClickTime() + 1);
                ASSERT_TRUE(Listed(window));
                // The press sends the layout as it stands, the release as it moved.
                EXPECT_EQ(TakeLines(), (Lines{layout + before + ":fit", layout + step.units + ":fit"}));
                before = step.units;
            }
        EXPECT_EQ(Placed(window), start) << "back where it started";
    }
}
