// The side panel against the test control server: the lines each layout choice sends,
// the lock of a layout, the list's rows and presses, and retirement during a modal loop.
#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/CustomMessageBox.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/TVWallInfoDlg.h"
#include "lumora/walls/CustomizeLayoutDlg.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/TVWallLMMSceneDlg.h"
#include "lumora/walls/VideoDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/base/Sync.h"
#include "platform/base/Time.h"
#include "platform/ui/UiClock.h"
#include "tests/peer/PeerZone.h"
#include "tests/peer/TextPeer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

const std::string kZoneFolder = CORVANE_TEST_DATA "/zone_sample";
const wchar_t kMainClass[] = L"PanelTestMainWindow";

int g_layoutsApplied = 0;

// Stands as the application's main window and counts UM_LAYOUT_APPLIED.
LRESULT MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_LAYOUT_APPLIED)
        ++g_layoutsApplied;
    return DefWindowProcW(window, message, wParam, lParam);
}

class MainWindow : public CWnd {
public:
    MainWindow()
    {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = MainProc;
        windowClass.lpszClassName = kMainClass;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        RegisterClassExW(&windowClass);
        CreateEx(0, kMainClass, L"main", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 800, nullptr, nullptr);
    }
    ~MainWindow() override { DestroyWindow(); }
};

std::string ReadZoneFile(const char* name)
{
    std::ifstream file(kZoneFolder + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

CJsonDataManager& Model() { return *CJsonDataManager::GetInstance(); }
HeadlessBackend& Headless() { return *HeadlessBackend::Current(); }

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiClock::Instance().SetManual(true, true);
        theApp.ScaleX = 1.0f;
        theApp.ScaleY = 1.0f;
        theApp.DpiZoom = 1.0f;
        theApp.AutoSwitch = 0;
        theApp.LayoutActionReady = 0;
        theApp.OperateLayoutIntervalTime = 500;
        theApp.SkinFolder = std::wstring(L"" CORVANE_SOURCE_DIR) + L"/resources/Skin/";
        CLanguageTable::GetInstance()->Load(std::wstring(L"" CORVANE_SOURCE_DIR) + L"/resources/Language/", 1);
        main = std::make_unique<MainWindow>();
        theApp.m_pMainWnd = main.get();
        g_layoutsApplied = 0;
        CJsonDataManager& model = Model();
        model.ClearAll();
        model.SetDeviceJson(ReadZoneFile("devices.json").c_str());
        model.SetSceneJson(ReadZoneFile("scenes.json").c_str());
        model.SetVSceneJson(ReadZoneFile("vscenes.json").c_str());
        model.SetFSceneJson(ReadZoneFile("wscene2.json").c_str());
        model.SetMSceneJson(ReadZoneFile("mscenes.json").c_str());

        peer.SetRules(PeerZone::Load(kZoneFolder).rules);
        ASSERT_TRUE(peer.Start());
        CLWNetClient* client = CLWNetClient::GetInstance();
        client->ServerAddress = L"127.0.0.150";
        client->ServerPort = TextPeer::kPort;
        NetTimings timings;
        timings.ConnectSettle = 0;
        timings.ServerSettle = 0;
        client->SetTimings(timings);
        ASSERT_EQ(client->ConnectServer(), 1);
        ASSERT_TRUE(peer.WaitForOpenLinks(1, 3000));
    }

    void TearDown() override
    {
        Headless().SetModalScript({});
        if (panel != nullptr)
            panel->Retire();
        panel = nullptr;
        PumpUntilIdle();
        CLWNetClient::ReleaseInstance();
        peer.Stop();
        theApp.m_pMainWnd = nullptr;
        main.reset();
        PumpUntilIdle();
        Model().ClearAll();
    }

    // A wall panel at (0, 0) of the main window beside its pane, which shows `shown`.
    CTVWallInfoDlg* MakeWallPanel(int shownKind, const std::string& shown, const std::vector<WallLayoutItem>& layouts)
    {
        auto* pane = new CTVWallLMDlg(main.get());
        EXPECT_TRUE(pane->Create(main.get()));
        pane->WallKind = shownKind;
        pane->WallName = shown;
        pane->MoveWindow(400, 0, 600, 400, TRUE);
        pane->ShowWindow(SW_SHOW);
        panel = new CTVWallInfoDlg(pane, main.get());
        panel->Kind = e_DevKind_Scene;
        panel->Layouts = layouts;
        for (const WallLayoutItem& item : layouts)
            panel->SetTitle(std::wstring(item.WallName.begin(), item.WallName.end()));
        EXPECT_TRUE(panel->Create(CTVWallInfoDlg::kTemplateId, main.get()));
        panel->MoveWindow(0, 0, 330, 700, TRUE);
        panel->ShowWindow(SW_SHOW);
        PumpUntilIdle();
        return panel;
    }

    // The panel of multiview device MV1 showing Quad, with a custom layout "Mine"
    // (no windows) added to the model and the panel.
    CTVWallInfoDlg* MakeMScenePanel()
    {
        {
            CriticalSectionLock lock(Model().MSceneLock);
            auto mine = std::make_shared<CMSceneInfo>(*Model().FindMScene("MV1", "PiP"));
            mine->SetLayoutName("Mine");
            mine->IsCustom = 1;
            mine->CustomLayout = 1;
            Model().AddMScene(mine);
        }
        auto* pane = new CTVWallLMMSceneDlg(main.get());
        EXPECT_TRUE(pane->Create(main.get()));
        pane->DeviceTrueName = "MV1";
        pane->DeviceLayoutName = "Quad";
        pane->MoveWindow(400, 0, 600, 400, TRUE);
        pane->ShowWindow(SW_SHOW);
        panel = new CTVWallInfoDlg(nullptr, main.get());
        panel->MScenePane = pane;
        panel->Kind = e_DevKind_MSceneOverlay;
        panel->SetTitle(L"MV1");
        for (const char* name : {"Quad", "PiP", "Mine"})
            panel->MSceneLayouts.push_back({e_DevKind_MSceneOverlay, "MV1", "Lobby Multiview", name,
                                            std::string(name) == "Mine", false, "Multiview"});
        EXPECT_TRUE(panel->Create(CTVWallInfoDlg::kTemplateId, main.get()));
        panel->MoveWindow(0, 0, 330, 700, TRUE);
        panel->ShowWindow(SW_SHOW);
        PumpUntilIdle();
        return panel;
    }

    void Apply(size_t index, LPARAM lParam)
    {
        panel->SendMessage(UM_APPLY_LAYOUT_ITEM, index, lParam);
        PumpUntilIdle();
    }

    // Every line the peer received since the last call, in order; a marker line sent
    // behind them shows that nothing else came first.
    std::vector<std::string> TakeLines()
    {
        const std::string marker = "marker " + std::to_string(++m_markers);
        CLWNetClient::GetInstance()->SendCommand(marker.c_str());
        EXPECT_TRUE(peer.WaitForLine(marker, 3000));
        std::vector<std::string> lines;
        const std::vector<ReceivedLine> received = peer.Lines();
        for (size_t i = m_linesTaken; i < received.size(); ++i) {
            if (received[i].text == marker) {
                m_linesTaken = i + 1;
                break;
            }
            lines.push_back(received[i].text);
        }
        return lines;
    }

    // Answers every custom message box with OK after recording its text; `during`
    // runs while the box is open.
    void AnswerBoxes(std::function<void()> during = {})
    {
        Headless().SetModalScript({[this, during](HWND box) {
                                       if (auto* shown =
                                               dynamic_cast<CCustomMessageBox*>(CWnd::FromHandlePermanent(box)))
                                           boxes.push_back(shown->MessageText);
                                       if (during)
                                           during();
                                   },
                                   [](HWND box) {
                                       if (HWND ok = GetDlgItem(box, 1030))
                                           ::PostMessage(box, WM_COMMAND, MAKEWPARAM(1030, BN_CLICKED),
                                                         reinterpret_cast<LPARAM>(ok));
                                       return true;
                                   }});
    }

    std::unique_ptr<MainWindow> main;
    CTVWallInfoDlg* panel = nullptr;
    std::vector<std::wstring> boxes;
    TextPeer peer{"127.0.0.150"};

private:
    size_t m_linesTaken = 0;
    int m_markers = 0;
};

const std::vector<WallLayoutItem> kHall = {{e_DevKind_Scene, "Hall", "Day"}, {e_DevKind_Scene, "Hall", "Night"}};
const std::vector<WallLayoutItem> kStage = {{e_DevKind_VScene, "Stage", "Show"}, {e_DevKind_VScene, "Stage", "Split"}};
const std::vector<WallLayoutItem> kGallery = {{e_DevKind_WScene2, "Gallery", "Main"},
                                              {e_DevKind_WScene2, "Gallery", "Pair"}};

struct ChoiceCase {
    const char* name;
    int shownKind;
    const char* shown;
    const std::vector<WallLayoutItem>* layouts;
    size_t index;
    LPARAM lParam;
    std::vector<std::string> lines;
    int posts;
    const char* nowShown;
};

TEST_F(PanelTest, EachWallLayoutChoiceSendsExactlyItsKindsLines)
{
    const std::vector<ChoiceCase> cases = {
        {"scene by the user", e_DevKind_Scene, "Hall-Day", &kHall, 1, 1,
         {"scene connect Hall-Night Enc2 Enc2 Enc2 Enc2", "param set Hall Night", "matrix get Rx1 Rx2 Rx3 Rx4"}, 1,
         "Hall-Night"},
        {"scene from the server", e_DevKind_Scene, "Hall-Day", &kHall, 1, 0, {"matrix get Rx1 Rx2 Rx3 Rx4"}, 0,
         "Hall-Night"},
        {"vscene by the user", e_DevKind_VScene, "Stage-Show", &kStage, 1, 1,
         {"vscene active Stage Split", "param set Stage Split"}, 1, "Stage-Split"},
        {"vscene from the server", e_DevKind_VScene, "Stage-Show", &kStage, 1, 0, {"matrix get Rx5 Rx6 Rx7 Rx8"}, 1,
         "Stage-Split"},
        {"wscene2 by the user", e_DevKind_WScene2, "Gallery-Main", &kGallery, 1, 1,
         {"wscene2 active Gallery-Pair", "param set Gallery Pair", "matrix get Rx9 Rx10"}, 1, "Gallery-Pair"},
        {"wscene2 from the server", e_DevKind_WScene2, "Gallery-Main", &kGallery, 1, 0, {"matrix get Rx9 Rx10"}, 1,
         "Gallery-Pair"},
        {"the layout shown", e_DevKind_Scene, "Hall-Day", &kHall, 0, 1, {}, 0, "Hall-Day"},
        {"an index out of range", e_DevKind_Scene, "Hall-Day", &kHall, 7, 1, {}, 0, "Hall-Day"},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWallPanel(c.shownKind, c.shown, *c.layouts);
        TakeLines();
        g_layoutsApplied = 0;
        Apply(c.index, c.lParam);
        EXPECT_EQ(TakeLines(), c.lines);
        EXPECT_EQ(g_layoutsApplied, c.posts);
        EXPECT_EQ(panel->WallPane->WallName, c.nowShown);
        panel->Retire();
        panel = nullptr;
        PumpUntilIdle();
    }
}

TEST_F(PanelTest, MultiviewChoicesSendTheLayoutAndACustomLayoutItsOwnWindows)
{
    MakeMScenePanel();
    TakeLines();
    Apply(1, 1);
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"mscene active Lobby Multiview PiP", "param set MV1 PiP"}));
    EXPECT_EQ(panel->MScenePane->DeviceLayoutName, "PiP");
    Apply(2, 1);
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"mview set Lobby Multiview overlay NULL:0_0_1920_1080:fit",
                                                     "mscene active Lobby Multiview Mine", "param set MV1 Mine"}));
    EXPECT_EQ(g_layoutsApplied, 2);
    Apply(2, 1);
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(g_layoutsApplied, 2);
}

TEST_F(PanelTest, TheMultiviewListShowsCustomRowsAndTheCreateEntry)
{
    MakeMScenePanel();
    CTVInfoStatic& list = panel->LayoutList;
    list.SelectItem(0);
    PumpUntilIdle();
    ASSERT_EQ(list.Items.size(), 4u);
    EXPECT_EQ(list.Items[2].Type, 2);
    EXPECT_FALSE(list.Items[2].LockRect.IsRectEmpty());
    EXPECT_FALSE(list.Items[2].DeleteRect.IsRectEmpty());
    EXPECT_EQ(list.Items[3].Type, 1);
    EXPECT_EQ(list.Items[3].Name, "New Layout");
    EXPECT_TRUE(list.Items[1].LockRect.IsRectEmpty());
}

TEST_F(PanelTest, HostileCustomLayoutNamesAreRefusedWithTheirNotice)
{
    const std::vector<std::string> taken = {"Quad", "PiP", "Mine"};
    const std::wstring invalid = L"NOTIFY_LAYOUT_NAME_INVALID";
    const std::wstring exists = L"NOTIFY_LAYOUT_NAME_EXISTS";
    struct NameCase {
        std::string name;
        std::wstring refusal;
    };
    // "Multiview||MV1||" takes 16 of the key's 254 bytes.
    const std::vector<NameCase> cases = {
        {"a||b", invalid},
        {"a|b", invalid},
        {"a;b", invalid},
        {"a b", invalid},
        {"   ", invalid},
        {"a\tb", invalid},
        {"a\r\nb", invalid},
        {"a\x7f", invalid},
        {"", L"NOTIFY_PRESET_NAME_NULL"},
        {std::string(239, 'x'), invalid},
        {std::string(238, 'x'), L""},
        {"PiP", exists},
        {"Mine", exists},
        {"\xE5\xA4\xA7\xE5\x8E\x85", L""},
        {"Night-2", L""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const wchar_t* refusal = CustomLayoutNameRefusal("Multiview", "MV1", c.name, taken);
        EXPECT_EQ(refusal == nullptr ? std::wstring() : std::wstring(refusal), c.refusal);
    }
}

TEST_F(PanelTest, AUserSceneChoiceRoutesTheModelBeforeItsLines)
{
    MakeWallPanel(e_DevKind_Scene, "Hall-Day", kHall);
    // The server's matrix reply would route the model again.
    peer.SetMuted(true);
    Apply(1, 1);
    for (const char* receiver : {"Rx1", "Rx2", "Rx3", "Rx4"}) {
        SCOPED_TRACE(receiver);
        EXPECT_EQ(Model().GetRoutedTx(receiver), "Enc2");
    }
    EXPECT_EQ(panel->WallPane->WallKind, e_DevKind_Scene);
    EXPECT_EQ(panel->WallPane->DroppedTxName, "NO TX");
    EXPECT_EQ(panel->WallPane->DroppedTxDisplayName, "NO TX");
}

TEST_F(PanelTest, AMissingRecordChangesAndSendsNothing)
{
    MakeWallPanel(e_DevKind_Scene, "Hall-Day", {{e_DevKind_Scene, "Hall", "Day"}, {e_DevKind_Scene, "Hall", "Gone"}});
    TakeLines();
    Apply(1, 1);
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(g_layoutsApplied, 0);
    EXPECT_EQ(panel->WallPane->WallName, "Hall-Day");
}

TEST_F(PanelTest, WithAutoSwitchASceneChoiceSendsThePanesSceneLineAndPostsNothing)
{
    theApp.AutoSwitch = 1;
    MakeWallPanel(e_DevKind_Scene, "Hall-Day", kHall);
    TakeLines();
    Apply(1, 1);
    const std::vector<std::string> lines = TakeLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("scene connect Hall-Night ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "matrix get Rx1 Rx2 Rx3 Rx4");
    EXPECT_EQ(g_layoutsApplied, 0);
}

TEST_F(PanelTest, LockingAVsceneLayoutFixesItsNamedWindowsAndShowsTheNotice)
{
    MakeWallPanel(e_DevKind_VScene, "Stage-Show", kStage);
    auto* named = new CVideoDlg("", "", "", 0);
    ASSERT_TRUE(named->Create(panel->WallPane));
    named->WindowName = "Win1";
    named->Resizable = 1;
    auto* unnamed = new CVideoDlg("", "", "", 0);
    ASSERT_TRUE(unnamed->Create(panel->WallPane));
    unnamed->Resizable = 1;
    panel->WallPane->Windows = {named, unnamed};
    TakeLines();
    AnswerBoxes();
    panel->SendMessage(UM_LAYOUT_LOCK_TOGGLE, 0, 1);
    PumpUntilIdle();

    {
        CriticalSectionLock lock(Model().VSceneLock);
        EXPECT_EQ(Model().FindVSceneByName("Stage-Show")->Locked, 1);
    }
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"vscene active Stage Show", "param set Stage Show"}));
    EXPECT_EQ(named->Resizable, 0);
    EXPECT_NE(::GetWindowLong(named->GetSafeHwnd(), GWL_STYLE) & WS_CHILD, 0);
    EXPECT_EQ(unnamed->Resizable, 1);
    EXPECT_EQ(boxes, std::vector<std::wstring>{CLanguageTable::GetInstance()->Translate(L"NOTIFY_WINDOW_LOCK")});
}

TEST_F(PanelTest, ALockOnASceneWallOnlyShowsTheNotice)
{
    MakeWallPanel(e_DevKind_Scene, "Hall-Day", kHall);
    TakeLines();
    AnswerBoxes();
    panel->SendMessage(UM_LAYOUT_LOCK_TOGGLE, 0, 0);
    PumpUntilIdle();
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(boxes, std::vector<std::wstring>{CLanguageTable::GetInstance()->Translate(L"NOTIFY_WINDOW_UNLOCK")});
}

TEST_F(PanelTest, APanelRetiredDuringTheLockNoticeGoesOnceTheHandlerReturns)
{
    MakeWallPanel(e_DevKind_Scene, "Hall-Day", kHall);
    HWND panelWindow = panel->GetSafeHwnd();
    HWND paneWindow = panel->WallPane->GetSafeHwnd();
    CTVWallInfoDlg* retiring = panel;
    AnswerBoxes([&] {
        if (retiring != nullptr) {
            retiring->Retire();
            EXPECT_TRUE(::IsWindow(panelWindow));
            EXPECT_FALSE(::IsWindowVisible(panelWindow));
            retiring = nullptr;
        }
    });
    panel = nullptr;
    ::PostMessage(panelWindow, UM_LAYOUT_LOCK_TOGGLE, 0, 1);
    PumpUntilIdle();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(::IsWindow(panelWindow));
    EXPECT_FALSE(::IsWindow(paneWindow));
}

TEST_F(PanelTest, TheListShowsTheWallsLayoutsAndAPressAppliesOne)
{
    MakeWallPanel(e_DevKind_VScene, "Stage-Show", {{e_DevKind_VScene, "Stage", "Show"},
                                                   {e_DevKind_VScene, "Stage", "Split"},
                                                   {e_DevKind_WScene2, "Gallery", "Pair"}});
    CTVInfoStatic& list = panel->LayoutList;
    list.SelectItem(0);
    PumpUntilIdle();
    ASSERT_EQ(list.Items.size(), 3u);
    EXPECT_EQ(list.Items[1].Name, "Split");
    EXPECT_FALSE(list.Items[0].LockRect.IsRectEmpty());
    EXPECT_TRUE(list.Items[2].LockRect.IsRectEmpty());
    EXPECT_NE(list.Items[0].Ref, nullptr);
    ASSERT_TRUE(Headless().SaveWindowPng(main->m_hWnd, std::string(CORVANE_SOURCE_DIR "/docs/side-panel.png")));

    TakeLines();
    UiClock::Instance().Advance(1000);
    const CPoint press = list.Items[1].RowRect.CenterPoint();
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + 2, press.y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(press.x + 2, press.y));
    PumpUntilIdle();
    EXPECT_EQ(list.Selected, 1);
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"vscene active Stage Split", "param set Stage Split"}));
}

TEST_F(PanelTest, ADragOfThreePixelsIsNoPress)
{
    MakeWallPanel(e_DevKind_Scene, "Hall-Day", kHall);
    CTVInfoStatic& list = panel->LayoutList;
    UiClock::Instance().Advance(1000);
    const CPoint press = list.Items[1].RowRect.CenterPoint();
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + 3, press.y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(press.x + 3, press.y));
    PumpUntilIdle();
    EXPECT_EQ(list.Selected, -1);
    EXPECT_EQ(panel->WallPane->WallName, "Hall-Day");
}

TEST_F(PanelTest, PressesAreGatedByTheIntervalUnlessTheMainWindowIsReady)
{
    struct GateCase {
        const char* name;
        DWORD last;
        DWORD now;
        int ready;
        bool acted;
    };
    const std::vector<GateCase> cases = {
        {"within the interval", 1000, 1500, 0, false},
        {"past the interval", 1000, 1501, 0, true},
        {"ready within the interval", 1000, 1001, 1, true},
        {"across the tick wrap", 0xFFFFFF00u, 0xE0u, 0, false},
        {"across the tick wrap, past", 0xFFFFFF00u, 0x200u, 0, true},
    };
    MakeWallPanel(e_DevKind_Scene, "Hall-Day", kHall);
    CTVInfoStatic& list = panel->LayoutList;
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DWORD now = GetTickCount();
        UiClock::Instance().Advance(static_cast<DWORD>(c.now - now));
        list.LastClickTick = c.last;
        list.Selected = -1;
        theApp.LayoutActionReady = c.ready;
        const CPoint press = list.Items[1].RowRect.CenterPoint();
        list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(press.x, press.y));
        EXPECT_EQ(list.Selected == 1, c.acted);
        EXPECT_EQ(list.LastClickTick, c.acted ? GetTickCount() : c.last);
        if (c.acted)
            EXPECT_EQ(theApp.LayoutActionReady, 0);
        PumpUntilIdle();
    }
}

TEST_F(PanelTest, ApplyingByNameFindsTheRowOrRowZero)
{
    MakeWallPanel(e_DevKind_Scene, "Hall-Day", kHall);
    CTVInfoStatic& list = panel->LayoutList;
    struct NameCase {
        const char* name;
        int selected;
    };
    for (const NameCase& c : std::vector<NameCase>{{"Night", 1}, {"NULL", 0}, {"", 0}, {"Unknown", -1}}) {
        SCOPED_TRACE(c.name);
        list.Selected = -1;
        list.ApplyLayoutByName(c.name, 0);
        EXPECT_EQ(list.Selected, c.selected);
        PumpUntilIdle();
    }
}

TEST_F(PanelTest, PagingFollowsTheOffsetAndContentHeight)
{
    std::vector<WallLayoutItem> many;
    for (int i = 0; i < 20; ++i)
        many.push_back({e_DevKind_Scene, "Hall", "L" + std::to_string(i)});
    MakeWallPanel(e_DevKind_Scene, "Hall-Day", many);
    CTVInfoStatic& list = panel->LayoutList;
    CRect client;
    list.GetClientRect(&client);
    ASSERT_EQ(list.ContentHeight, 20 * 61);
    EXPECT_TRUE(panel->UpButton.IsWindowVisible());
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(1038, BN_CLICKED), 0);
    EXPECT_EQ(list.ScrollOffset, -client.Height());
    EXPECT_EQ(list.CanScrollUp, 1);
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(1030, BN_CLICKED), 0);
    EXPECT_EQ(list.ScrollOffset, 0);
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(1030, BN_CLICKED), 0);
    EXPECT_EQ(list.ScrollOffset, 0);
    EXPECT_EQ(list.CanScrollUp, 0);
    EXPECT_EQ(list.CanScrollDown, 1);
}

} // namespace
