// The side panel against the test control server: the lines each layout choice sends,
// the lock of a layout, the list's rows and presses, and retirement during a modal loop.
#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/CustomMessageBox.h"
#include "lumora/foundation/DarkLook.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/TVWallInfoDlg.h"
#include "lumora/walls/CustomizeLayoutDlg.h"
#include "lumora/walls/SingleScreenLMDlg.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/TVWallLMMSceneDlg.h"
#include "lumora/walls/VideoDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/base/Sync.h"
#include "platform/base/Time.h"
#include "platform/ui/UiClock.h"
#include "tests/peer/PeerZone.h"
#include "tests/peer/ClientToPeer.h"
#include "tests/peer/TextPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <memory>
#include <sstream>

namespace {

// CORVANE_TEST_DATA has to be a string literal, since it is joined to the folder name by literal
// concatenation. The folder feeds both sides of a test: the model's JSON in SetUp and the peer's
// rules, so names such as Hall or Rx1 mean the same to the client and to the server.
const std::string kZoneFolder = CORVANE_TEST_DATA "/zone_sample";
const wchar_t kMainClass[] = L"PanelTestMainWindow";

// Lives outside the fixture because MainProc is a plain window procedure with no object to reach.
// SetUp zeroes it for each test, and the table test zeroes it again for each case.
int g_layoutsApplied = 0;

// What the main window was sent with UM_MSCENE_LAYOUT_CHOSEN.
struct ChosenLayout {
    // The first four fields are copied out of the CMSceneInfo that arrives in wParam, since that
    // object is gone once MainProc returns. `group` is the first key of its groups, or empty when
    // it has none.
    std::string layout;
    std::string mode;
    int custom = 0;
    std::string group;
    CustomLayoutItem item;
};
// One entry is appended per message, so the size tells how many layouts were handed over. SetUp
// clears it, because it outlives the fixture.
std::vector<ChosenLayout> g_chosen;

// Stands as the application's main window: counts UM_LAYOUT_APPLIED, records and
// frees the copies of new custom layouts.
LRESULT MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Counted and then passed on to DefWindowProcW, unlike the message below, which ends here with
    // 0.
    if (message == UM_LAYOUT_APPLIED)
        ++g_layoutsApplied;
    if (message == UM_MSCENE_LAYOUT_CHOSEN) {
        // Receiving the message means owning the copy: the unique_ptr frees it on return, so the
        // sender must not use or free it afterwards. The item behind lParam is copied but not
        // freed here, and so needs to stay valid only while the message is handled.
        std::unique_ptr<CMSceneInfo> copy(reinterpret_cast<CMSceneInfo*>(wParam));
        const auto& groups = copy->groups.Items;
        g_chosen.push_back({copy->layoutName, copy->mode, copy->IsCustom, groups.empty() ? "" : groups.begin()->first,
                            *reinterpret_cast<CustomLayoutItem*>(lParam)});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class MainWindow : public CWnd {
public:
    // The class must be registered before CreateEx names it. The window is 1200 wide, which holds
    // the panel the helpers put at 0 to 330 and the pane beside it at 400 to 1000.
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

// Reads in binary so that the bytes reach the model as they are stored. A file that cannot be
// opened gives an empty string and no failure at this point; the trouble would show later as
// records the tests cannot find.
std::string ReadZoneFile(const char* name)
{
    std::ifstream file(kZoneFolder + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Both helpers dereference a pointer without a check, so they need the singleton and a current
// headless backend to exist. They return references to shared state, and what a test changes
// through them lasts until SetUp or TearDown resets it.
CJsonDataManager& Model() { return *CJsonDataManager::GetInstance(); }
HeadlessBackend& Headless() { return *HeadlessBackend::Current(); }

// Each test gets a fresh main window, model, settings folder and connected peer, while the
// application object, the clock and the language table are shared by the whole process. A test
// builds its panel with one of the Make helpers, acts through Apply or PressRow, and then compares
// TakeLines, `boxes` and the model with what it expects.
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The press gate compares tick counts, so the clock is driven by hand here: a test moves
        // it with Advance instead of sleeping.
        UiClock::Instance().SetManual(true, true);
        // theApp outlives each test, and some tests leave their scale or AutoSwitch value behind,
        // so the starting values are set here and not only once.
        theApp.ScaleX = 1.0f;
        theApp.ScaleY = 1.0f;
        theApp.DpiZoom = 1.0f;
        theApp.AutoSwitch = 0;
        theApp.LayoutActionReady = 0;
        // The gate lets a press through when more than this many ticks have passed since the last
        // one: 500 is refused and 501 acts. PressRow advances the clock by 1000, which clears it.
        theApp.OperateLayoutIntervalTime = 500;
        theApp.SkinFolder = std::wstring(L"" CORVANE_SOURCE_DIR) + L"/resources/Skin/";
        CLanguageTable::GetInstance()->Load(std::wstring(L"" CORVANE_SOURCE_DIR) + L"/resources/Language/", 1);
        // The process id keeps test processes that run at the same time out of each other's
        // settings. Tests within one process reuse the path, which TearDown empties between them.
        m_root = std::filesystem::temp_directory_path() / ("panel-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_root);
        // The stream is a temporary, so it closes and flushes at the end of this statement, before
        // Load reads the folder on the next line. A named stream would still be open at that
        // point.
        std::ofstream(m_root / "Corvane.xml", std::ios::binary) << "<Local><IP>127.0.0.150</IP></Local>";
        CSettingsDocument::GetInstance()->Load(m_root.wstring() + L"/");
        g_chosen.clear();
        main = std::make_unique<MainWindow>();
        // The panel's code posts to the application's main window, so this has to point at the
        // test's window before a panel exists. TearDown clears it before the window is destroyed.
        theApp.m_pMainWnd = main.get();
        g_layoutsApplied = 0;
        CJsonDataManager& model = Model();
        // The model is a singleton, so records left by an earlier test are dropped before the zone
        // is loaded.
        model.ClearAll();
        model.SetDeviceJson(ReadZoneFile("devices.json").c_str());
        model.SetSceneJson(ReadZoneFile("scenes.json").c_str());
        model.SetVSceneJson(ReadZoneFile("vscenes.json").c_str());
        model.SetFSceneJson(ReadZoneFile("wscene2.json").c_str());
        model.SetMSceneJson(ReadZoneFile("mscenes.json").c_str());

        // The rules are in place before the client connects, so the peer can answer from the first
        // line on.
        peer.SetRules(PeerZone::Load(kZoneFolder).rules);
        // A failed ASSERT in SetUp skips the test body but still runs TearDown, which is why
        // TearDown has to cope with a null `panel`.
        ASSERT_TRUE(peer.Start());
        ASSERT_EQ(ConnectClientToPeer(L"127.0.0.150"), 1);
        // Waits up to 3000 ms for the peer to see the link, so that a test's first lines are not
        // sent before there is somebody to record them.
        ASSERT_TRUE(peer.WaitForOpenLinks(1, 3000));
    }

    void TearDown() override
    {
        // The order matters. The modal script goes first, because its callbacks hold references to
        // the test's state. The panel is retired and the queue pumped while the main window still
        // exists, since retirement finishes through the message loop. The client is released
        // before the peer stops, and the main window goes last.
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
        CSettingsDocument::ReleaseInstance();
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(m_root, ignored);
    }

    std::string SettingsFile() const
    {
        // Reads the settings from disk and not from the document object. Comparing two results
        // therefore shows that nothing was written in between, down to the byte.
        std::ifstream file(m_root / "Corvane.xml", std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Presses the middle of a list row as a click past the press gate.
    void PressRow(size_t row, POINT offset = {0, 0})
    {
        CTVInfoStatic& list = panel->LayoutList;
        // Twice the 500 ms interval set in SetUp, so two presses in a row both pass the gate.
        UiClock::Instance().Advance(1000);
        CPoint point = list.Items.at(row).RowRect.CenterPoint();
        // A nonzero offset replaces the point and is not added to it. It is a position in the
        // list's client area, such as the centre of a LockRect or DeleteRect; {0, 0} stands for
        // the middle of the row.
        if (offset.x != 0 || offset.y != 0)
            point = CPoint(offset);
        // SendMessage runs the handler to its end. When the press opens a dialog, the call for the
        // button's release returns only after the modal loop is over, so the modal script has to
        // be set before PressRow is called. The pump then delivers what the handler posted.
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        PumpUntilIdle();
    }

    // Answers the custom layout dialog with `name` and OK, then, after a notice,
    // with Cancel; notices are recorded and closed with OK; `during` runs once, when
    // the dialog or the question opens.
    void AnswerDialogs(const std::string& name, std::function<void()> during = {})
    {
        // The flags are shared pointers because the callbacks outlive this function and are
        // copied, and the two callbacks must see the same `noticed`. Plain captured values would
        // leave each callback with its own copy.
        auto noticed = std::make_shared<bool>(false);
        auto cancelled = std::make_shared<bool>(false);
        auto ran = std::make_shared<bool>(false);
        // The click is posted, not sent, so the callback returns before the dialog reacts to it. A
        // window without such a button is left alone.
        auto click = [](HWND window, int id) {
            if (HWND button = GetDlgItem(window, id))
                ::PostMessage(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        };
        Headless().SetModalScript(
            {[=, this](HWND window) {
                 // The permanent map gives the C++ object behind the handle, and its type tells
                 // the layout dialog from a message box.
                 CWnd* shown = CWnd::FromHandlePermanent(window);
                 // A notice opens as a second modal window above the dialog and enters this
                 // callback again. The flag keeps `during` from running twice, which would retire
                 // the same panel a second time.
                 if (during && !*ran) {
                     *ran = true;
                     during();
                 }
                 if (dynamic_cast<CCustomizeLayoutDlg*>(shown) != nullptr) {
                     ::SetDlgItemTextW(window, 1078, Utf8ToWide(name).c_str());
                     click(window, 1030);
                 } else if (auto* box = dynamic_cast<CCustomMessageBox*>(shown)) {
                     // Recorded before the click that closes the box. `answerBoxesWith` is read
                     // here through `this`, so its value counts at the time the box opens and not
                     // when the script was set.
                     boxes.push_back(box->MessageText);
                     *noticed = true;
                     click(window, answerBoxesWith);
                 }
             },
             [=](HWND window) {
                 // A refused name leaves the dialog open, and DoModal would not return without a
                 // further answer. Once a notice has been seen, the dialog gets one Cancel;
                 // `cancelled` keeps later calls from posting more of them.
                 if (*noticed && !*cancelled &&
                     dynamic_cast<CCustomizeLayoutDlg*>(CWnd::FromHandlePermanent(window)) != nullptr) {
                     *cancelled = true;
                     click(window, 1038);
                 }
                 return true;
             }});
    }

    // The button that answers a message box under AnswerDialogs: 1030 for OK, 1038 for Cancel. It
    // holds for the rest of the test once changed.
    int answerBoxesWith = 1030;
    std::filesystem::path m_root;

    // A wall panel at (0, 0) of the main window beside its pane, which shows `shown`.
    CTVWallInfoDlg* MakeWallPanel(int shownKind, const std::string& shown, const std::vector<WallLayoutItem>& layouts)
    {
        // The pane is created with a plain new and not freed by the tests: retiring the panel
        // takes the pane's window with it.
        auto* pane = new CTVWallLMDlg(main.get());
        EXPECT_TRUE(pane->Create(main.get()));
        // The shown layout is written straight into the pane, so this sends nothing. The name
        // joins wall and layout with a hyphen, as in "Hall-Day", and it decides whether a later
        // choice counts as the layout already shown.
        pane->WallKind = shownKind;
        pane->WallName = shown;
        pane->MoveWindow(400, 0, 600, 400, TRUE);
        pane->ShowWindow(SW_SHOW);
        panel = new CTVWallInfoDlg(pane, main.get());
        // The panel's own kind is e_DevKind_Scene even for vscene and wscene2 walls. Each layout
        // item carries its own kind, which is what lets one list mix them.
        panel->Kind = e_DevKind_Scene;
        panel->Layouts = layouts;
        // Widens the name byte by byte, which is right for ASCII names only.
        for (const WallLayoutItem& item : layouts)
            panel->SetTitle(std::wstring(item.WallName.begin(), item.WallName.end()));
        // Kind, layouts and title are set before the window is created, so creation finds them
        // complete.
        EXPECT_TRUE(panel->Create(CTVWallInfoDlg::kTemplateId, main.get()));
        panel->MoveWindow(0, 0, 330, 700, TRUE);
        panel->ShowWindow(SW_SHOW);
        PumpUntilIdle();
        return panel;
    }

    // The panel of multiview device MV1 showing Quad, with a custom layout "Mine"
    // (no windows) added to the model and the panel.
    CTVWallInfoDlg* MakeMScenePanel(bool withMine = true)
    {
        {
            // The model is shared with the network side, so its records are touched under the
            // lock. The inner block releases it before the windows are built and messages are
            // pumped.
            CriticalSectionLock lock(Model().MSceneLock);
            // Copies the PiP record, so renaming the copy leaves PiP itself as it was. The zone
            // must hold PiP, because the result is dereferenced unchecked. "Mine" thereby inherits
            // the mode and the groups that later tests expect, such as "overlay" and "Multiview".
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
        // No wall pane is passed: a multiview panel works on MScenePane instead, so
        // `panel->WallPane` is not to be used in tests built on this helper.
        panel = new CTVWallInfoDlg(nullptr, main.get());
        panel->MScenePane = pane;
        panel->Kind = e_DevKind_MSceneOverlay;
        panel->SetTitle(L"MV1");
        // `withMine` decides only about the row in the panel; the model gets the record either
        // way. "MV1" is the name that shows up in "param set" lines and settings keys, while
        // "Lobby Multiview" is the one in "mscene active" and "mview set".
        for (const char* name : {"Quad", "PiP", "Mine"})
            if (withMine || std::string(name) != "Mine")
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
        // An lParam of 1 stands for a choice by the user and 0 for one reported by the server, and
        // the two send different lines. The pump afterwards delivers posted messages, so
        // g_layoutsApplied can be read at once.
        panel->SendMessage(UM_APPLY_LAYOUT_ITEM, index, lParam);
        PumpUntilIdle();
    }

    // Every line the peer received since the last call, in order; a marker line sent
    // behind them shows that nothing else came first.
    std::vector<std::string> TakeLines()
    {
        // The number makes each marker unique, so waiting for it cannot be satisfied by an earlier
        // one. The marker takes the same client as the panel's commands and so arrives behind
        // them; an empty result means that nothing was sent, not that it was still under way.
        const std::string marker = "marker " + std::to_string(++m_markers);
        CLWNetClient::GetInstance()->SendCommand(marker.c_str());
        EXPECT_TRUE(peer.WaitForLine(marker, 3000));
        // `m_linesTaken` carries the reading position from one call to the next, so lines that
        // were already returned do not come back.
        return peer.LinesBeforeMarker(marker, m_linesTaken, 0);
    }

    // Answers every custom message box with OK after recording its text; `during`
    // runs while the box is open.
    void AnswerBoxes(std::function<void()> during = {})
    {
        // Unlike in AnswerDialogs, `during` runs for each modal window that opens. A callback that
        // must act once has to guard itself, as the retirement test does.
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
    // Not owned. Retire ends the panel's life through the message loop, so a test that retires it
    // must also set this to null, or TearDown would retire it again.
    CTVWallInfoDlg* panel = nullptr;
    // Texts pile up over the whole test, in the order the boxes opened. A test that checks several
    // cases clears the list before each one.
    std::vector<std::wstring> boxes;
    // The address has to match both the settings file and the ConnectClientToPeer call in SetUp.
    TextPeer peer{"127.0.0.150"};

private:
    size_t m_linesTaken = 0;
    int m_markers = 0;
};

// These sets live at namespace scope because ChoiceCase keeps pointers to them. Index 0 is the
// layout shown at the start in the tests that use them, so index 1 is a real change.
const std::vector<WallLayoutItem> kHall = {{e_DevKind_Scene, "Hall", "Day"}, {e_DevKind_Scene, "Hall", "Night"}};
const std::vector<WallLayoutItem> kStage = {{e_DevKind_VScene, "Stage", "Show"}, {e_DevKind_VScene, "Stage", "Split"}};
const std::vector<WallLayoutItem> kGallery = {{e_DevKind_WScene2, "Gallery", "Main"},
                                              {e_DevKind_WScene2, "Gallery", "Pair"}};

// `lines` is the exact list expected, in order, with nothing before or between. `posts` counts
// UM_LAYOUT_APPLIED, and `nowShown` is the pane's name after the choice.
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
    // A user's choice activates the layout, stores it with "param set" and posts once; scenes and
    // wscene2 also ask for the matrix, vscenes do not. A choice from the server sends just the
    // matrix query, and posts for vscene and wscene2 but not for a scene. Index 1 of kHall, for
    // example, is Night, so the user's case connects Hall-Night and asks for Rx1 to Rx4.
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
        // Throws away whatever building the panel sent, so the comparison below sees the choice
        // alone.
        TakeLines();
        g_layoutsApplied = 0;
        Apply(c.index, c.lParam);
        EXPECT_EQ(TakeLines(), c.lines);
        EXPECT_EQ(g_layoutsApplied, c.posts);
        EXPECT_EQ(panel->WallPane->WallName, c.nowShown);
        // Each case needs a panel and pane of its own. Retiring and pumping here removes the old
        // windows before the next case creates its pair at the same place.
        panel->Retire();
        panel = nullptr;
        PumpUntilIdle();
    }
}

TEST_F(PanelTest, MultiviewChoicesSendTheLayoutAndACustomLayoutItsOwnWindows)
{
    MakeMScenePanel();
    TakeLines();
    // PiP is not custom, so the server already knows its windows and no "mview set" comes first.
    Apply(1, 1);
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"mscene active Lobby Multiview PiP", "param set MV1 PiP"}));
    EXPECT_EQ(panel->MScenePane->DeviceLayoutName, "PiP");
    // A custom layout's windows are sent before it is activated. "Mine" has none, so one NULL
    // window over the full 1920 x 1080 stands in for them.
    Apply(2, 1);
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"mview set Lobby Multiview overlay NULL:0_0_1920_1080:fit",
                                                     "mscene active Lobby Multiview Mine", "param set MV1 Mine"}));
    EXPECT_EQ(g_layoutsApplied, 2);
    // Choosing the layout that is already shown sends and posts nothing, so the count stays at 2.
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
    // Three layouts and the entry that creates a new one. Type 2 marks a custom row, with lock and
    // delete pictures; type 1 marks the create entry. PiP is an ordinary row and has an empty
    // LockRect.
    ASSERT_EQ(list.Items.size(), 4u);
    EXPECT_EQ(list.Items[2].Type, 2);
    EXPECT_FALSE(list.Items[2].LockRect.IsRectEmpty());
    EXPECT_FALSE(list.Items[2].DeleteRect.IsRectEmpty());
    EXPECT_EQ(list.Items[3].Type, 1);
    EXPECT_EQ(list.Items[3].Name, "New Layout");
    EXPECT_TRUE(list.Items[1].LockRect.IsRectEmpty());
}

TEST_F(PanelTest, ACustomRowsPicturesSitWholeInsideTheRowOnEveryDesktop)
{
    MakeMScenePanel();
    CTVInfoStatic& list = panel->LayoutList;
    const struct {
        const char* desktop;
        // Despite its name, ScaleX is the desktop's height over 1080: 768 / 1080 gives about 0.71.
        // It therefore governs the vertical fit checked here.
        float scaleX;
    } cases[] = {{"1920 x 1080", 1.0f}, {"1280 x 800", 800.0f / 1080}, {"1366 x 768", 768.0f / 1080}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        theApp.ScaleX = c.scaleX;
        // The scale changed after the rows were last drawn, so the list is redrawn at once before
        // the rectangles are read.
        list.Invalidate();
        list.UpdateWindow();
        ASSERT_EQ(list.Items.size(), 4u);
        const LayoutListItem& mine = list.Items[2];
        ASSERT_EQ(mine.Type, 2);
        for (const CRect& icon : {mine.LockRect, mine.DeleteRect}) {
            ASSERT_FALSE(icon.IsRectEmpty());
            EXPECT_GE(icon.top, mine.RowRect.top);
            EXPECT_LE(icon.bottom, mine.RowRect.bottom) << "nothing of it in the next row";
        }
        EXPECT_EQ(mine.DeleteRect.top, mine.LockRect.top) << "both on the row's centre line";
        // The row below keeps its own ground where the delete picture would reach.
        const CRect below = list.Items[3].RowRect;
        // Looks at the top five pixel lines of the next row, across the width of the delete
        // picture. A single pixel that is not the dark ground 0x050E1D means the picture spilled
        // over the row's lower edge.
        int foreign = 0;
        for (int y = below.top; y < below.top + 5; ++y)
            for (int x = mine.DeleteRect.left; x < mine.DeleteRect.right; ++x)
                foreign += Headless().PixelAt(list.GetSafeHwnd(), x, y) != 0x050E1D ? 1 : 0;
        EXPECT_EQ(foreign, 0);
    }
    // Put back for the rest of the test. If an ASSERT above returns early, SetUp still resets it
    // for the next one.
    theApp.ScaleX = 1.0f;
}

TEST_F(PanelTest, HostileCustomLayoutNamesAreRefusedWithTheirNotice)
{
    const std::vector<std::string> taken = {"Quad", "PiP", "Mine"};
    const std::wstring invalid = L"NOTIFY_LAYOUT_NAME_INVALID";
    const std::wstring exists = L"NOTIFY_LAYOUT_NAME_EXISTS";
    // An empty `refusal` means the name is accepted, for which the function returns a null
    // pointer. The longest name that fits has 238 bytes, 16 + 238 = 254, while 239 is refused. A
    // single bar is refused as well as the double one that separates the key's parts, and an empty
    // name has a notice of its own, unlike one made of spaces.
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
        // Called directly, without a dialog, so this table can hold accepted names too.
        // HostileNamesKeepTheDialogOpenAndChangeNothing runs some of the same names through the
        // window.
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
    // A choice also resets what was last dropped on the pane.
    EXPECT_EQ(panel->WallPane->DroppedTxName, "NO TX");
    EXPECT_EQ(panel->WallPane->DroppedTxDisplayName, "NO TX");
}

TEST_F(PanelTest, AMissingRecordChangesAndSendsNothing)
{
    // "Gone" has a row in the list but no record in the zone, so the choice finds nothing to
    // apply. The pane must keep its name, because no line went out that would make the wall
    // change.
    MakeWallPanel(e_DevKind_Scene, "Hall-Day", {{e_DevKind_Scene, "Hall", "Day"}, {e_DevKind_Scene, "Hall", "Gone"}});
    TakeLines();
    Apply(1, 1);
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(g_layoutsApplied, 0);
    EXPECT_EQ(panel->WallPane->WallName, "Hall-Day");
}

TEST_F(PanelTest, ChoicesOfHostileGridsAndPositionsSendOnlyWhatTheConsoleKept)
{
    // A scene grid far beyond any wall is refused as the list arrives; a vscene layout
    // whose screens and windows sit at the ends of the 32-bit range is kept.
    Model().ClearScenes();
    Model().SetSceneJson(R"([{"name": "Hall-Day", "n": 2, "m": 2, "rxArray": [[{"devName": "Rx1"}]]},
        {"name": "Hall-Huge", "n": 100000, "m": 100000, "rxArray": [[{"devName": "Rx1", "txName": "Enc1"}]]}])");
    Model().SetVSceneJson(R"([{"name": "Stage", "n": 2, "m": 2, "hsize": 1, "vsize": 2147483647,
        "rxArray": [[{"devName": "Rx5"}]], "layouts": [{"name": "Show"}, {"name": "Edge", "compositescreens": [
          {"name": "Far", "rownum": 2147483647, "colnum": -2147483648, "rowpos": -2147483648,
           "colpos": 2147483647, "windows": [{"name": "W", "tx": "Enc1", "hstart": 2147483647,
           "vstart": -2147483648, "hsize": 2147483647, "vsize": 2147483647}]}]}]}])");
    // The grid would have 100000 x 100000 = 10,000,000,000 cells, more than 32 bits can count. The
    // refusal has to happen on loading, before something tries to build the cells.
    ASSERT_EQ(Model().FindScene("Hall-Huge"), nullptr);
    const std::vector<WallLayoutItem> layouts = {
        {e_DevKind_Scene, "Hall", "Day"}, {e_DevKind_Scene, "Hall", "Huge"}, {e_DevKind_VScene, "Stage", "Edge"}};
    // The refused scene behaves like a record that does not exist and leaves Hall-Day shown. The
    // vscene layout with extreme positions is still a valid choice and is activated by name.
    const struct {
        const char* name;
        size_t index;
        std::vector<std::string> lines;
        const char* nowShown;
    } cases[] = {
        {"the refused grid", 1, {}, "Hall-Day"},
        {"the layout at the limits", 2, {"vscene active Stage Edge", "param set Stage Edge"}, "Stage-Edge"},
    };
    // Both cases run on one panel. The second starts from Hall-Day because the first changes
    // nothing.
    MakeWallPanel(e_DevKind_Scene, "Hall-Day", layouts);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TakeLines();
        Apply(c.index, 1);
        EXPECT_EQ(TakeLines(), c.lines);
        EXPECT_EQ(panel->WallPane->WallName, c.nowShown);
        // Positions near the ends of the 32-bit range must be brought into bounds before they
        // become rectangles. The limit is 32767, the largest signed 16-bit value, with 8 pixels of
        // tolerance for edges.
        for (const CRect& cell : panel->WallPane->GetScreenCells()) {
            SCOPED_TRACE(testing::PrintToString(std::vector<long>{cell.left, cell.top, cell.right, cell.bottom}));
            for (long edge : {cell.left, cell.top, cell.right, cell.bottom})
                EXPECT_LE(std::abs(edge), 32767 + 8);
        }
        // Paints within this call, so trouble in drawing the extreme cells shows under this case's
        // trace and not in a later one.
        panel->WallPane->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        PumpUntilIdle();
    }
}

// Whether a row of the list shows the light selected ground beside its centred name.
bool RowLit(const CTVInfoStatic& list, size_t row)
{
    const CRect rect = list.Items.at(row).RowRect;
    // Sampled 40 pixels in from the right edge at half height, to the side of the centred name, so
    // a letter is not taken for the ground.
    const long pixel = Headless().PixelAt(list.m_hWnd, rect.right - 40, rect.CenterPoint().y);
    // All three channels have to be above 128. The dark ground 0x050E1D has 5, 14 and 29 and fails
    // at the first.
    return ((pixel >> 16) & 0xFF) > 128 && ((pixel >> 8) & 0xFF) > 128 && (pixel & 0xFF) > 128;
}

// A choice that changes nothing on the pane (its record is gone, or its layout is the
// one shown) leaves the list to the selection itself: the row it leaves goes dark.
TEST_F(PanelTest, TheRowThatLosesTheSelectionIsRepaintedWhateverTheChoiceApplies)
{
    MakeWallPanel(e_DevKind_Scene, "Hall-Day",
                  {{e_DevKind_Scene, "Hall", "Day"}, {e_DevKind_Scene, "Hall", "Gone"}, {e_DevKind_Scene, "Hall", "Lost"}});
    CTVInfoStatic& list = panel->LayoutList;
    // Row 0 is the layout shown, rows 1 and 2 have no record, and the last step returns to row 0.
    // None of the four presses alters the pane, so no repaint caused by a new layout can hide a
    // row that stayed lit.
    for (size_t row : {0u, 1u, 2u, 0u}) {
        SCOPED_TRACE(row);
        PressRow(row);
        EXPECT_EQ(list.Selected, static_cast<int>(row));
        // Checks all three rows after each press, so the new row must be lit and the one just left
        // must be dark.
        for (size_t other = 0; other < 3; ++other)
            EXPECT_EQ(RowLit(list, other), other == row) << "row " << other;
    }
    EXPECT_EQ(panel->WallPane->WallName, "Hall-Day");
}

TEST_F(PanelTest, WithAutoSwitchASceneChoiceSendsThePanesSceneLineAndPostsNothing)
{
    // Set before the panel is built. Compared with the same choice in the table test, the "param
    // set" line and the post to the main window are absent.
    theApp.AutoSwitch = 1;
    MakeWallPanel(e_DevKind_Scene, "Hall-Day", kHall);
    TakeLines();
    Apply(1, 1);
    const std::vector<std::string> lines = TakeLines();
    ASSERT_EQ(lines.size(), 2u);
    // The search starts and ends at position 0, so this tests for a prefix. The encoders that
    // follow the name are left out of the comparison.
    EXPECT_EQ(lines[0].rfind("scene connect Hall-Night ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "matrix get Rx1 Rx2 Rx3 Rx4");
    EXPECT_EQ(g_layoutsApplied, 0);
}

TEST_F(PanelTest, LockingAVsceneLayoutFixesItsNamedWindowsAndShowsTheNotice)
{
    MakeWallPanel(e_DevKind_VScene, "Stage-Show", kStage);
    // Made with new and parented to the pane, whose Windows list holds them from here on. Only the
    // first gets a WindowName, and the test hangs on that difference.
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
    // An lParam of 1 locks and 0 unlocks. The handler shows its notice in a modal box, so
    // AnswerBoxes has to be set before this call or it would not return.
    panel->SendMessage(UM_LAYOUT_LOCK_TOGGLE, 0, 1);
    PumpUntilIdle();

    {
        CriticalSectionLock lock(Model().VSceneLock);
        EXPECT_EQ(Model().FindVSceneByName("Stage-Show")->Locked, 1);
    }
    // Locking a vscene layout activates it again, so the same two lines go out as for a user's
    // choice.
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"vscene active Stage Show", "param set Stage Show"}));
    EXPECT_EQ(named->Resizable, 0);
    // Pinning a window changes its frame style. The child bit has to survive that, or the window
    // would no longer belong to the pane.
    EXPECT_NE(::GetWindowLong(named->GetSafeHwnd(), GWL_STYLE) & WS_CHILD, 0);
    EXPECT_EQ(unnamed->Resizable, 1);
    EXPECT_EQ(boxes, std::vector<std::wstring>{CLanguageTable::GetInstance()->Translate(L"NOTIFY_WINDOW_LOCK")});
}

TEST_F(PanelTest, ALockOnASceneWallOnlyShowsTheNotice)
{
    MakeWallPanel(e_DevKind_Scene, "Hall-Day", kHall);
    TakeLines();
    AnswerBoxes();
    // A scene has no lock to store, so the unlock ends in the notice alone and no line is sent.
    panel->SendMessage(UM_LAYOUT_LOCK_TOGGLE, 0, 0);
    PumpUntilIdle();
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(boxes, std::vector<std::wstring>{CLanguageTable::GetInstance()->Translate(L"NOTIFY_WINDOW_UNLOCK")});
}

TEST_F(PanelTest, APanelRetiredDuringTheLockNoticeGoesOnceTheHandlerReturns)
{
    MakeWallPanel(e_DevKind_Scene, "Hall-Day", kHall);
    // The handles are saved because the objects behind them will be gone when the checks at the
    // end run.
    HWND panelWindow = panel->GetSafeHwnd();
    HWND paneWindow = panel->WallPane->GetSafeHwnd();
    CTVWallInfoDlg* retiring = panel;
    AnswerBoxes([&] {
        if (retiring != nullptr) {
            retiring->Retire();
            // The lock handler is still on the stack below the box, so Retire may only hide the
            // panel at this point. Destroying it here would leave the handler running on a deleted
            // object.
            EXPECT_TRUE(::IsWindow(panelWindow));
            EXPECT_FALSE(::IsWindowVisible(panelWindow));
            retiring = nullptr;
        }
    });
    // From here on the panel deletes itself, so TearDown must not find the pointer. The message is
    // then posted by handle and handled inside the pump.
    panel = nullptr;
    ::PostMessage(panelWindow, UM_LAYOUT_LOCK_TOGGLE, 0, 1);
    PumpUntilIdle();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(::IsWindow(panelWindow));
    EXPECT_FALSE(::IsWindow(paneWindow));
}

TEST_F(PanelTest, TheListShowsTheWallsLayoutsAndAPressAppliesOne)
{
    // The list mixes two kinds on purpose: vscene rows carry a lock picture, while the wscene2 row
    // has an empty LockRect.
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
    ASSERT_TRUE(Headless().SaveWindowPng(main->m_hWnd, std::string(CORVANE_SCREENSHOT_DIR "/side-panel.png")));

    TakeLines();
    UiClock::Instance().Advance(1000);
    const CPoint press = list.Items[1].RowRect.CenterPoint();
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    // A move of two pixels between press and release still counts as a press;
    // ADragOfThreePixelsIsNoPress has the other side of that limit.
    list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + 2, press.y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(press.x + 2, press.y));
    PumpUntilIdle();
    EXPECT_EQ(list.Selected, 1);
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"vscene active Stage Split", "param set Stage Split"}));
}

namespace {

// WCAG relative luminance of 0xRRGGBB.
double Luminance(long colour)
{
    // Only the low byte counts, so the caller shifts the wanted channel down and need not mask it.
    // Values up to 10 take the linear part, since 10 / 255 is just below 0.03928.
    auto channel = [](long value) {
        const double c = static_cast<double>(value & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour >> 16) + 0.7152 * channel(colour >> 8) + 0.0722 * channel(colour);
}

// Pixels of the rectangle that stand out from the ground by at least the 3 : 1 that
// graphical objects need.
int InkAgainst(HWND window, const CRect& rect, long ground)
{
    // The ground's luminance is worked out once, outside the loops. On the dark ground 0x050E1D it
    // is about 0.004, so a pixel needs about 0.11 to reach 3 : 1.
    const double back = Luminance(ground);
    int ink = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            const double front = Luminance(Headless().PixelAt(window, x, y));
            // Taking the larger value over the smaller makes the ratio the same for light on dark
            // and dark on light, so one function serves both grounds.
            if ((std::max(front, back) + 0.05) / (std::min(front, back) + 0.05) >= 3.0)
                ++ink;
        }
    return ink;
}

} // namespace

// The pictures of a row (the open lock of a vscene layout, the wscene2 layout's)
// show on the selected row's light ground as much as on the dark one.
TEST_F(PanelTest, TheRowPicturesShowOnTheSelectedGroundAsOnTheDarkOne)
{
    MakeWallPanel(e_DevKind_VScene, "Stage-Show",
                  {{e_DevKind_VScene, "Stage", "Show"}, {e_DevKind_WScene2, "Gallery", "Pair"}});
    CTVInfoStatic& list = panel->LayoutList;
    const struct {
        const char* picture;
        size_t row;
    } cases[] = {{"unlock.png", 0}, {"wscene2.png", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        const CRect row = list.Items.at(c.row).RowRect;
        // Where DrawLayoutItem puts a 40 x 40 picture on a row 60 high.
        const CRect picture(row.left + 20, row.top + 10, row.left + 60, row.top + 50);
        // Fifteen pixels to the right of the picture and at half the row's height. The colour is
        // read anew for each state, because the ground itself changes with the selection.
        const CPoint ground(row.left + 75, row.top + 30);
        int ink[2] = {0, 0};
        for (const bool selected : {false, true}) {
            // Written directly and not through a press, so no layout is applied and only the
            // painting differs. With two rows, 1 - c.row is the other one, which leaves the tested
            // row dark.
            list.Selected = selected ? static_cast<int>(c.row) : static_cast<int>(1 - c.row);
            list.Invalidate();
            list.UpdateWindow();
            PumpUntilIdle();
            ink[selected] = InkAgainst(list.m_hWnd, picture, Headless().PixelAt(list.m_hWnd, ground.x, ground.y));
        }
        EXPECT_GT(ink[0], 100) << "the picture shows on the dark ground";
        // Multiplies before dividing, as 9 / 10 alone would be 0 in integers. With 200 pixels on
        // the dark ground, at least 180 must show on the light one.
        EXPECT_GE(ink[1], ink[0] * 9 / 10) << "and as much of it on the selected one";
    }
    list.Selected = 1;
    list.Invalidate();
    ASSERT_TRUE(Headless().SaveWindowPng(main->m_hWnd, std::string(CORVANE_SCREENSHOT_DIR "/side-panel-wscene2.png")));
}

TEST_F(PanelTest, ADragOfThreePixelsIsNoPress)
{
    MakeWallPanel(e_DevKind_Scene, "Hall-Day", kHall);
    CTVInfoStatic& list = panel->LayoutList;
    UiClock::Instance().Advance(1000);
    const CPoint press = list.Items[1].RowRect.CenterPoint();
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
    // Three pixels are enough to turn the press into a drag, so the release selects nothing and
    // Selected keeps its initial -1.
    list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(press.x + 3, press.y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(press.x + 3, press.y));
    PumpUntilIdle();
    EXPECT_EQ(list.Selected, -1);
    EXPECT_EQ(panel->WallPane->WallName, "Hall-Day");
}

TEST_F(PanelTest, PressesAreGatedByTheIntervalUnlessTheMainWindowIsReady)
{
    // `last` and `now` are tick counts, `ready` is the main window's flag, and `acted` tells
    // whether the release should select the row.
    struct GateCase {
        const char* name;
        DWORD last;
        DWORD now;
        int ready;
        bool acted;
    };
    // Exactly 500 ms is still refused. The wrap cases hold if the difference is taken unsigned:
    // from 0xFFFFFF00 to 0xE0 is 256 + 224 = 480 ms and refused, to 0x200 it is 256 + 512 = 768 ms
    // and acts. A signed or direct comparison would get them wrong.
    const std::vector<GateCase> cases = {
        {"within the interval", 1000, 1500, 0, false},
        {"past the interval", 1000, 1501, 0, true},
        {"ready within the interval", 1000, 1001, 1, true},
        {"across the tick wrap", 0xFFFFFF00u, 0xE0u, 0, false},
        {"across the tick wrap, past", 0xFFFFFF00u, 0x200u, 0, true},
    };
    MakeWallPanel(e_DevKind_Scene, "Hall-Day", kHall);
    CTVInfoStatic& list = panel->LayoutList;
    // The tick count moves by up to 2^32 ms below: a live link would take that for
    // silence, drop itself and reconnect meanwhile. The gate needs none.
    CLWNetClient::ReleaseInstance();
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DWORD now = GetTickCount();
        // The clock only moves by steps, so the step is the unsigned difference. When the target
        // lies behind the present tick, the sum wraps round and still lands on it.
        UiClock::Instance().Advance(static_cast<DWORD>(c.now - now));
        list.LastClickTick = c.last;
        list.Selected = -1;
        theApp.LayoutActionReady = c.ready;
        const CPoint press = list.Items[1].RowRect.CenterPoint();
        // Only the release is sent, because the gate sits there.
        list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(press.x, press.y));
        EXPECT_EQ(list.Selected == 1, c.acted);
        // A refused press must not move the last tick. Otherwise repeated quick presses would push
        // the end of the interval ahead of them and none would get through.
        EXPECT_EQ(list.LastClickTick, c.acted ? GetTickCount() : c.last);
        if (c.acted) {
            // Readiness lets one press through and is used up by it.
            EXPECT_EQ(theApp.LayoutActionReady, 0);
        }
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
    // "NULL" and an empty name both fall back to row 0, while a name that is not in the list
    // leaves the selection alone. Resetting Selected to -1 before each call makes the difference
    // visible.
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
    // Each row takes 61 pixels, so twenty make 1220, well beyond a panel 700 high. That is what
    // makes the paging buttons appear.
    ASSERT_EQ(list.ContentHeight, 20 * 61);
    EXPECT_TRUE(panel->UpButton.IsWindowVisible());
    // On the panel, 1038 pages down and 1030 pages up, although the same numbers are Cancel and OK
    // in the dialogs. One page is the list's client height, and offsets run from 0 into the
    // negative.
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(1038, BN_CLICKED), 0);
    EXPECT_EQ(list.ScrollOffset, -client.Height());
    EXPECT_EQ(list.CanScrollUp, 1);
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(1030, BN_CLICKED), 0);
    EXPECT_EQ(list.ScrollOffset, 0);
    // Another page up at the top must stop at 0 and not go positive. Only this press, which finds
    // nothing left above, is followed by a check that CanScrollUp is 0.
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(1030, BN_CLICKED), 0);
    EXPECT_EQ(list.ScrollOffset, 0);
    EXPECT_EQ(list.CanScrollUp, 0);
    EXPECT_EQ(list.CanScrollDown, 1);
}

TEST_F(PanelTest, CreatingACustomLayoutStoresItAndHandsTheMainWindowACopy)
{
    MakeMScenePanel();
    // Set before the press, since the press opens the dialog and does not return until it is
    // closed.
    AnswerDialogs("Fresh");
    PressRow(3);
    CustomLayoutItem stored;
    // The key is group, device and layout name joined by double bars. The Value is empty because
    // the new layout has no windows yet.
    ASSERT_NE(CSettingsDocument::GetInstance()->GetCustomLayout("Multiview||MV1||Fresh", stored), 0);
    EXPECT_EQ(stored.Value, "");
    EXPECT_FALSE(stored.Lock);
    ASSERT_EQ(g_chosen.size(), 1u);
    EXPECT_EQ(g_chosen[0].layout, "Fresh");
    EXPECT_EQ(g_chosen[0].mode, "overlay");
    EXPECT_EQ(g_chosen[0].custom, 1);
    EXPECT_EQ(g_chosen[0].group, "Multiview");
    // The main window gets the same item that went into the settings, so the two cannot disagree
    // about the new layout.
    EXPECT_EQ(g_chosen[0].item, stored);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PanelTest, HostileNamesKeepTheDialogOpenAndChangeNothing)
{
    MakeMScenePanel();
    TakeLines();
    // Taken after the panel is built, so that it covers whatever building the panel may have
    // written.
    const std::string before = SettingsFile();
    CLanguageTable& texts = *CLanguageTable::GetInstance();
    struct HostileCase {
        std::string name;
        const wchar_t* notice;
    };
    const std::vector<HostileCase> cases = {
        {"a||b", L"NOTIFY_LAYOUT_NAME_INVALID"}, {"a b", L"NOTIFY_LAYOUT_NAME_INVALID"},
        {"a\r\nb", L"NOTIFY_LAYOUT_NAME_INVALID"}, {"", L"NOTIFY_PRESET_NAME_NULL"},
        {std::string(239, 'x'), L"NOTIFY_LAYOUT_NAME_INVALID"}, {"PiP", L"NOTIFY_LAYOUT_NAME_EXISTS"},
        {"Mine", L"NOTIFY_LAYOUT_NAME_EXISTS"},
    };
    // All cases run on one panel, which also shows that a refused name leaves nothing behind that
    // would disturb the next attempt. Each press ends through the Cancel that AnswerDialogs posts
    // after the notice.
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        AnswerDialogs(c.name);
        PressRow(3);
        EXPECT_EQ(boxes, std::vector<std::wstring>{texts.Translate(c.notice)});
        EXPECT_EQ(SettingsFile(), before);
        EXPECT_TRUE(TakeLines().empty());
        EXPECT_TRUE(g_chosen.empty());
        EXPECT_EQ(panel->MSceneLayouts.size(), 3u);
    }
}

TEST_F(PanelTest, CancelAndDeleteWithOk)
{
    MakeMScenePanel();
    const std::string before = SettingsFile();
    answerBoxesWith = 1038;
    AnswerDialogs("Fresh");
    // Answers whatever opens with Cancel and records no text. `boxes` is therefore still empty
    // later, and the single entry expected there belongs to the second delete.
    Headless().SetModalScript({[](HWND window) {
                                   if (HWND cancel = GetDlgItem(window, 1038))
                                       ::PostMessage(window, WM_COMMAND, MAKEWPARAM(1038, BN_CLICKED),
                                                     reinterpret_cast<LPARAM>(cancel));
                               },
                               [](HWND) { return true; }});
    PressRow(3);
    // Same press point as the delete further down, but the question is answered with Cancel, so
    // record, row and settings have to stay.
    PressRow(2, panel->LayoutList.Items[2].DeleteRect.CenterPoint());
    EXPECT_EQ(SettingsFile(), before);
    EXPECT_EQ(panel->MSceneLayouts.size(), 3u);
    EXPECT_EQ(g_chosen.size(), 0u);

    answerBoxesWith = 1030;
    // The name does not matter here: the delete question is a message box and is answered with
    // `answerBoxesWith`.
    AnswerDialogs("");
    PressRow(2, panel->LayoutList.Items[2].DeleteRect.CenterPoint());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(L"Mine"), std::wstring::npos);
    EXPECT_EQ(panel->MSceneLayouts.size(), 2u);
    {
        CriticalSectionLock lock(Model().MSceneLock);
        EXPECT_EQ(Model().FindMScene("MV1", "Mine"), nullptr);
    }
    // After the deletion the selection returns to the first row and does not point past the two
    // that remain.
    EXPECT_EQ(panel->LayoutList.Selected, 0);
}

TEST_F(PanelTest, APanelRetiredInsideTheDialogOrTheQuestionWritesAndSendsNothing)
{
    for (bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "the delete question" : "the custom layout dialog");
        MakeMScenePanel();
        TakeLines();
        const std::string before = SettingsFile();
        HWND panelWindow = panel->GetSafeHwnd();
        HWND paneWindow = panel->MScenePane->GetSafeHwnd();
        CTVWallInfoDlg* retiring = panel;
        // The panel will delete itself during the press, so the fixture's pointer is cleared
        // beforehand. PressRow works through that pointer, which is why the press is written out
        // below.
        panel = nullptr;
        AnswerDialogs("Fresh", [&] { retiring->Retire(); });
        CTVInfoStatic& list = retiring->LayoutList;
        UiClock::Instance().Advance(1000);
        const CPoint point = deleting ? list.Items[2].DeleteRect.CenterPoint() : list.Items[3].RowRect.CenterPoint();
        // Returns once the modal loop has ended and the handler is done with the panel. `list` is
        // part of that panel and must not be used after the pump that follows.
        list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
        PumpUntilIdle();
        EXPECT_EQ(SettingsFile(), before);
        EXPECT_TRUE(TakeLines().empty());
        EXPECT_TRUE(g_chosen.empty());
        EXPECT_FALSE(::IsWindow(panelWindow));
        EXPECT_FALSE(::IsWindow(paneWindow));
        {
            CriticalSectionLock lock(Model().MSceneLock);
            EXPECT_NE(Model().FindMScene("MV1", "Mine"), nullptr);
        }
        // The callbacks refer to locals of this pass of the loop, so they are dropped before those
        // go out of scope.
        Headless().SetModalScript({});
    }
}

} // namespace

namespace {

TEST_F(PanelTest, TheCustomLayoutDialogMovesByItsClientArea)
{
    // The expected offsets of a button's caption for two zoom factors. At 1.25 the x offset turns
    // negative, so the sign matters and not just the size.
    struct OffsetCase {
        float zoom;
        POINT offset;
    };
    for (const OffsetCase& c : std::vector<OffsetCase>{{1.0f, {0, 28}}, {1.25f, {-27, 22}}}) {
        SCOPED_TRACE(c.zoom);
        theApp.DpiZoom = c.zoom;
        const POINT offset = DarkLook::ButtonCaptionOffset();
        EXPECT_EQ(offset.x, c.offset.x);
        EXPECT_EQ(offset.y, c.offset.y);
    }
    // Back to 1 before the dialog opens, so the position tested and the picture saved below are
    // those of the plain size.
    theApp.DpiZoom = 1.0f;

    bool checked = false;
    Headless().SetModalScript(
        {[&](HWND window) { ::SetDlgItemTextW(window, 1078, L"Fresh"); },
         [&](HWND window) {
             // Set before the work that pumps messages, so that another call, even one made from
             // inside that pump, does not repeat the checks.
             if (checked)
                 return true;
             checked = true;
             EXPECT_TRUE(::IsWindowVisible(window));
             CRect box;
             ::GetWindowRect(window, &box);
             // The hit test takes screen coordinates, hence the window's own corner plus 20.
             // Answering HTCAPTION for a point in the client area is what lets the system drag a
             // dialog that has no title bar.
             const LRESULT hit =
                 ::SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(box.left + 20, box.top + 20));
             EXPECT_EQ(hit, HTCAPTION);
             ::InvalidateRect(window, nullptr, TRUE);
             PumpUntilIdle();
             EXPECT_TRUE(Headless().SaveWindowPng(window, CORVANE_SCREENSHOT_DIR "/custom-layout-dialog.png"));
             ::PostMessage(window, WM_COMMAND, MAKEWPARAM(1038, BN_CLICKED),
                           reinterpret_cast<LPARAM>(GetDlgItem(window, 1038)));
             return true;
         }});
    CCustomizeLayoutDlg dialog;
    // The button's id is 1038, yet the dialog has to end with IDCANCEL, which is what callers
    // compare with.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(checked);
}

// Keys from the keyboard, typed into the name box: Enter is the OK button (with its
// check of the name), Esc the Cancel button.
TEST_F(PanelTest, EnterAndEscInTheCustomLayoutDialogActAsItsOkAndCancel)
{
    // In the third case Enter meets an empty name, so the dialog shows one notice and stays. It
    // ends only with the Esc from the second callback, hence IDCANCEL.
    const struct {
        const char* what;
        const wchar_t* name;
        UINT key;
        INT_PTR result;
        size_t notices;
    } cases[] = {
        {"Enter with a name", L"Fresh", VK_RETURN, IDOK, 0},
        {"Esc with a name", L"Fresh", VK_ESCAPE, IDCANCEL, 0},
        {"Enter without a name: the notice, the dialog stays, then Esc", L"", VK_RETURN, IDCANCEL, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        bool escaped = false;
        Headless().SetModalScript(
            {[&](HWND window) {
                 CWnd* shown = CWnd::FromHandlePermanent(window);
                 if (auto* box = dynamic_cast<CCustomMessageBox*>(shown)) {
                     boxes.push_back(box->MessageText);
                     ::PostMessage(window, WM_COMMAND, MAKEWPARAM(1030, BN_CLICKED),
                                   reinterpret_cast<LPARAM>(GetDlgItem(window, 1030)));
                     // A notice has no name box, so typing is left to the call made for the dialog
                     // itself.
                     return;
                 }
                 ::SetDlgItemTextW(window, 1078, c.name);
                 ::SetFocus(GetDlgItem(window, 1078));
                 // The key goes in as keyboard input and reaches the window with the focus, which
                 // is why the name box is focused first.
                 Headless().KeyDown(c.key);
                 Headless().KeyUp(c.key);
             },
             [&](HWND window) {
                 // Still open: only after the notice, when Esc ends it.
                 const bool dialog = dynamic_cast<CCustomizeLayoutDlg*>(CWnd::FromHandlePermanent(window)) != nullptr;
                 // Acts only on the dialog, only after a notice, and only once. In the first two
                 // cases `boxes` stays empty, so the typed key alone must end the dialog.
                 if (!dialog || boxes.empty() || escaped)
                     return false;
                 escaped = true;
                 Headless().KeyDown(VK_ESCAPE);
                 return true;
             }});
        CCustomizeLayoutDlg dialog;
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(boxes.size(), c.notices);
        if (c.result == IDOK) {
            EXPECT_EQ(dialog.EnteredName, L"Fresh");
        }
    }
    // The callbacks capture locals by reference, so the script is cleared before they are gone.
    Headless().SetModalScript({});
}

} // namespace

namespace {

TEST_F(PanelTest, ACustomLayoutWithWindowsSendsItsOwnAndAMultiviewLockFixesEveryWindow)
{
    MakeMScenePanel();
    {
        // The second entry keeps its default values on purpose. It is sent as NULL:0_0_0_0:fit,
        // while a layout with no entries at all sends a single full-size NULL window.
        CriticalSectionLock lock(Model().MSceneLock);
        auto window = std::make_unique<WindowEntry>();
        window->tx = "Enc3";
        window->hstart = 10;
        window->vstart = 20;
        window->hsize = 640;
        window->vsize = 360;
        Model().FindMScene("MV1", "Mine")->windows.push_back(std::move(window));
        Model().FindMScene("MV1", "Mine")->windows.push_back(std::make_unique<WindowEntry>());
    }
    TakeLines();
    Apply(2, 1);
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"mview set Lobby Multiview overlay Enc3:10_20_640_360:fit NULL:0_0_0_0:fit",
                                                     "mscene active Lobby Multiview Mine", "param set MV1 Mine"}));

    auto* window = new CVideoDlg("", "", "", 0);
    ASSERT_TRUE(window->Create(panel->MScenePane));
    window->Resizable = 1;
    panel->MScenePane->Windows = {window};
    AnswerBoxes();
    // The lock applies to the layout the pane shows: wParam is 0 here, yet the record locked is
    // Mine, the third row. The window has no name and is pinned all the same, unlike on a vscene
    // wall.
    panel->SendMessage(UM_LAYOUT_LOCK_TOGGLE, 0, 1);
    PumpUntilIdle();
    EXPECT_EQ(window->Resizable, 0);
    // Taken after the pump, because handlers use the same lock. It is released at the end of the
    // body, before TearDown clears the model.
    CriticalSectionLock lock(Model().MSceneLock);
    EXPECT_EQ(Model().FindMScene("MV1", "Mine")->Locked, 1);
}

TEST_F(PanelTest, TheLockIconOfACustomLayoutStoresItsLock)
{
    MakeMScenePanel();
    // A stored item has to exist first, as the lock is kept in it. The model's record alone would
    // leave nothing to read back below.
    ASSERT_NE(CSettingsDocument::GetInstance()->SaveCustomLayout("Multiview||MV1||Mine", "", false), 0);
    panel->LayoutList.SelectItem(0);
    PumpUntilIdle();
    AnswerBoxes();
    PressRow(2, panel->LayoutList.Items[2].LockRect.CenterPoint());
    CustomLayoutItem stored;
    ASSERT_NE(CSettingsDocument::GetInstance()->GetCustomLayout("Multiview||MV1||Mine", stored), 0);
    EXPECT_TRUE(stored.Lock);
    EXPECT_TRUE(panel->LayoutList.Items[2].Locked);
    // The press falls inside row 2, so it must be taken as the picture's and not as a choice of
    // the row.
    EXPECT_EQ(panel->LayoutList.Selected, 0) << "the layout the device shows stays selected";
    EXPECT_EQ(boxes, std::vector<std::wstring>{CLanguageTable::GetInstance()->Translate(L"NOTIFY_WINDOW_LOCK")});
}

// Whether or not the custom layout is the one shown, its lock and delete pictures
// change its settings and records and send nothing to the device.
TEST_F(PanelTest, TheLockAndDeletePicturesOfACustomLayoutSendNothing)
{
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "the custom layout is shown" : "another layout is shown");
        MakeMScenePanel();
        ASSERT_NE(CSettingsDocument::GetInstance()->SaveCustomLayout("Multiview||MV1||Mine", "", false), 0);
        // Selecting row 2 applies the custom layout and sends its lines; the TakeLines further
        // down discards them.
        panel->LayoutList.SelectItem(shown ? 2 : 0);
        PumpUntilIdle();
        // Added after the selection, because applying a layout may replace the pane's windows.
        // From then on the same pointer must stay in the list.
        auto* window = new CVideoDlg("", "", "", 0);
        ASSERT_TRUE(window->Create(panel->MScenePane));
        window->Resizable = 1;
        panel->MScenePane->Windows = {window};
        TakeLines();
        const int selected = panel->LayoutList.Selected;
        AnswerBoxes();
        // Locks for the length of one look and returns a plain bool, so no lock is held while the
        // next press runs its handlers.
        const auto mineLocked = [this] {
            CriticalSectionLock lock(Model().MSceneLock);
            const auto record = Model().FindMScene("MV1", "Mine");
            return record != nullptr && record->Locked != 0;
        };
        // The same picture is pressed twice: the first press locks and the second unlocks. Each
        // time the settings and the model's record have to agree.
        for (const bool locked : {true, false}) {
            SCOPED_TRACE(locked ? "lock" : "unlock");
            PressRow(2, panel->LayoutList.Items[2].LockRect.CenterPoint());
            EXPECT_TRUE(TakeLines().empty());
            CustomLayoutItem stored;
            ASSERT_NE(CSettingsDocument::GetInstance()->GetCustomLayout("Multiview||MV1||Mine", stored), 0);
            EXPECT_EQ(stored.Lock, locked);
            EXPECT_EQ(mineLocked(), locked);
            // An ASSERT and not an EXPECT, because the next line reads through `window`. If the
            // pane had rebuilt its windows, the pointer would no longer be valid.
            ASSERT_EQ(panel->MScenePane->Windows, std::vector<CVideoDlg*>{window}) << "the pane kept its window";
            // Reads as (shown && locked) ? 0 : 1. The window is pinned only in the one case of
            // four where the custom layout is shown and locked.
            EXPECT_EQ(window->Resizable, shown && locked ? 0 : 1) << "only the shown layout's windows are fixed";
            EXPECT_EQ(panel->LayoutList.Selected, selected);
            EXPECT_EQ(panel->MScenePane->GetCurrentLayout(), shown ? "Mine" : "Quad");
            if (locked && !shown) {
                panel->LayoutList.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                PumpUntilIdle();
                ASSERT_TRUE(Headless().SaveWindowPng(main->m_hWnd,
                                                     std::string(CORVANE_SCREENSHOT_DIR "/layout-list-custom-locked.png")));
            }
        }
        {
            SCOPED_TRACE("delete");
            answerBoxesWith = 1030;
            AnswerDialogs("");
            PressRow(2, panel->LayoutList.Items[2].DeleteRect.CenterPoint());
            EXPECT_TRUE(TakeLines().empty());
            CustomLayoutItem stored;
            // A result of 0 means there is no such key, so the deletion has reached the settings
            // and not just the list.
            EXPECT_EQ(CSettingsDocument::GetInstance()->GetCustomLayout("Multiview||MV1||Mine", stored), 0);
            EXPECT_EQ(panel->MSceneLayouts.size(), 2u);
            EXPECT_EQ(panel->LayoutList.Selected, 0);
        }
        Headless().SetModalScript({});
        panel->Retire();
        panel = nullptr;
        PumpUntilIdle();
    }
}

TEST_F(PanelTest, ASingleScreenPressOnlySelects)
{
    auto* pane = new CSingleScreenLMDlg(main.get());
    ASSERT_TRUE(pane->Create(main.get()));
    // The row of a single screen comes from this pane and not from the panel's own layout vectors,
    // so one name makes one row.
    pane->LayoutNames = {"Default"};
    panel = new CTVWallInfoDlg(nullptr, main.get());
    panel->SingleScreenPane = pane;
    panel->Kind = e_DevKind_SingleScreen;
    ASSERT_TRUE(panel->Create(CTVWallInfoDlg::kTemplateId, main.get()));
    panel->MoveWindow(0, 0, 330, 700, TRUE);
    panel->ShowWindow(SW_SHOW);
    PumpUntilIdle();
    ASSERT_EQ(panel->LayoutList.Items.size(), 1u);
    TakeLines();
    PressRow(0);
    // The selection moves as for other kinds, but no line goes out and the main window is not
    // told.
    EXPECT_EQ(panel->LayoutList.Selected, 0);
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(g_layoutsApplied, 0);
}

} // namespace

namespace {

TEST_F(PanelTest, DraggingDownAtTheTopDisablesUpAndDraggingUpScrolls)
{
    std::vector<WallLayoutItem> many;
    for (int i = 0; i < 20; ++i)
        many.push_back({e_DevKind_Scene, "Hall", "L" + std::to_string(i)});
    MakeWallPanel(e_DevKind_Scene, "Hall-Day", many);
    CTVInfoStatic& list = panel->LayoutList;
    ASSERT_EQ(list.ContentHeight, 20 * 61);
    const int x = 100;
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 100));
    list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 110));
    // The first ten pixels turn the press into a drag. The list is already at the top, so the
    // further move to 150 must leave the offset at 0 and disable the up button.
    ASSERT_EQ(list.Dragging, 1);
    list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 150));
    EXPECT_EQ(list.ScrollOffset, 0);
    EXPECT_EQ(list.CanScrollUp, 0);
    EXPECT_FALSE(panel->UpButton.IsWindowEnabled());
    list.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 50));
    // The offset follows the last mouse position and not the press: from 150 to 50 gives -100.
    // Measured from the press at 100 it would be just -50.
    EXPECT_EQ(list.ScrollOffset, -100);
    EXPECT_EQ(list.CanScrollUp, 1);
    EXPECT_TRUE(panel->UpButton.IsWindowEnabled());
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 50));
    EXPECT_EQ(list.Dragging, 0);
    // The release resets the press position to INT_MAX, so a later release is not measured against
    // this one. It also selects nothing, since the mouse was dragging.
    EXPECT_EQ(list.PressX, INT_MAX);
    EXPECT_EQ(list.Selected, -1);
}

} // namespace

namespace {

// The quick-preset buttons take their pictures' widths at the panel's fixed places,
// so the pictures must leave the three side by side inside the wall host's column.
TEST_F(PanelTest, TheThreePresetButtonsSitSideBySideInsideThePanel)
{
    MakeWallPanel(e_DevKind_Scene, "Hall-Day", kHall);
    const struct {
        const char* desktop;
        // ScaleX is the height ratio and ScaleY the width ratio, the reverse of what the names
        // suggest: 1280 x 1024 gives 1024 / 1080 and 1280 / 1920.
        float scaleX;
        float scaleY;
    } cases[] = {{"1920 x 1080", 1.0f, 1.0f}, {"1280 x 1024", 1024.0f / 1080, 1280.0f / 1920}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        theApp.ScaleX = c.scaleX;
        theApp.ScaleY = c.scaleY;
        // 275 is the column's width at full size. At 1280 across it becomes 275 x 2/3, cut to 183
        // pixels, which is the tight case for three buttons. The scales are set first, since the
        // resize lays the buttons out with them.
        const int width = static_cast<int>(275 * c.scaleY);
        panel->MoveWindow(0, 0, width, static_cast<int>(700 * c.scaleX), TRUE);
        PumpUntilIdle();
        CRect client;
        panel->GetClientRect(&client);
        ASSERT_EQ(client.Width(), width);
        CRect buttons[3];
        for (int i = 0; i < 3; ++i) {
            // Gives screen coordinates, so the rectangle is converted to the panel's client area
            // before it is compared with `client`.
            panel->PresetButtons[i].GetWindowRect(&buttons[i]);
            panel->ScreenToClient(&buttons[i]);
            SCOPED_TRACE(i);
            EXPECT_FALSE(buttons[i].IsRectEmpty());
            EXPECT_TRUE(panel->PresetButtons[i].IsWindowVisible());
            EXPECT_GE(buttons[i].left, client.left);
            EXPECT_LE(buttons[i].right, client.right);
            EXPECT_LE(buttons[i].bottom, client.bottom);
        }
        // A rectangle's right edge is exclusive, so the strict comparison asks for at least one
        // free pixel between neighbours, not just that they do not overlap.
        EXPECT_LT(buttons[0].right, buttons[1].left);
        EXPECT_LT(buttons[1].right, buttons[2].left);
    }
}

} // namespace
