// Wall notifications of the main window: window changes of other consoles on the
// one video-wall pane shown, the JSON replies a capture waits for, the parameter
// request, a chosen custom multiview layout and the full-screen encoder strip.
#include "SyncConsole.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/CustomLayoutItem.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VsceneWindowReply.h"
#include "lumora/foundation/WsceneWindowReply.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/walls/TVWallInfoDlg.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/TVWallLMMSceneDlg.h"
#include "lumora/walls/VideoDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "tests/platform_support/TraceCapture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace sync_test {
namespace {

// Feeds the main window the messages that server replies and its own controls produce, then
// compares the stored model, the windows of the shown panes and the trace text. The helpers build
// on one another: the console is started, the chooser rebuilt and a row chosen, and the resulting
// pane is then given a layout name that replies can match. Replies go in either as heap records
// passed through LPARAM, whose effect is there once the send returns and the queue is pumped, or
// as text from the peer, which comes in asynchronously and has to be waited for.
class Notifications : public SyncConsole {
protected:
    // With encoder groups the strip shows one of them; the environment button's page
    // is still keyed by the receiver group whose walls the host shows, as its
    // visibility is.
    void StartWithEncoderGroups()
    {
        StartConsole();
        CfgAddTXGroup(L"Cameras");
        CfgSetTXItem(L"Enc1", L"", L"Cameras");
        // The group and its item are added after the console started, so the window is told that
        // the settings changed. The assertion below stops the setup here if the strip did not pick
        // up the new group.
        Lumora()->SendMessage(UM_SETTINGS_CHANGED, 0, 1);
        PumpUntilIdle();
        ASSERT_FALSE(Lumora()->CurrentGroup.empty()) << "the strip shows an encoder group";
        // The pages of "Cameras" and "ungrouped" are decoys. If the button were keyed by the group
        // of the encoder strip, cameras.html would open and the address comparison in the tests
        // would fail.
        CfgSetEnviroItem(L"", L"http://127.0.0.170/enviro.html", L"");
        CfgSetEnviroItem(L"Walls", L"http://127.0.0.170/walls.html", L"");
        CfgSetEnviroItem(L"Cameras", L"http://127.0.0.170/cameras.html", L"");
        CfgSetEnviroItem(L"ungrouped", L"http://127.0.0.170/ungrouped.html", L"");
    }
    // The page the button opens, as the environment dialog shows it.
    std::wstring PressTheButton()
    {
        std::wstring shown;
        // The script has to be in place before the button is pressed, because the send below does
        // not return while the modal dialog is open. The step reads the address while the dialog
        // exists and posts the close, so that the dialog's own message loop handles it afterwards.
        HeadlessBackend::Current()->SetModalScript({[&](HWND window) {
                                                        if (CWnd::FromHandlePermanent(window) ==
                                                            &Lumora()->EnvironmentDialog) {
                                                            shown = Lumora()->EnvironmentDialog.Address;
                                                            ::PostMessage(window, WM_CLOSE, 0, 0);
                                                        }
                                                    },
                                                    [](HWND) { return true; }});
        Lumora()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LUMORA_ENVIRO_CALL, BN_CLICKED),
                              reinterpret_cast<LPARAM>(Lumora()->EnviroCallButton.GetSafeHwnd()));
        // The script's lambda holds a reference to the local `shown`, so the script is replaced
        // before this function returns. If the dialog never came up, `shown` is still empty and
        // the caller's comparison fails.
        HeadlessBackend::Current()->SetModalScript({});
        EXPECT_EQ(Lumora()->EnvironmentDialog.GetSafeHwnd(), nullptr) << "closed";
        return shown;
    }
    // The chooser's row of that display unit, chosen.
    void Choose(const std::string& trueName)
    {
        const auto& items = List().Items;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].TrueName == trueName) {
                // The message names the row by its index and carries the rebuild count of the list
                // that index was taken from. The loop ends right after the send, so `items` is not
                // read again once the handler has run.
                Lumora()->SendMessage(UM_MONITOR_ITEM_SELECTED, i, List().RebuildCount);
                PumpUntilIdle();
                return;
            }
        }
        // FAIL leaves only this helper, not the test that called it. Callers therefore check the
        // number of panes before they rely on the choice.
        FAIL() << "no row " << trueName;
    }
    // The Stage wall with its layout "Show" applied, as its side panel applies it.
    CTVWallLMDlg* ShowStage()
    {
        StartConsole();
        RebuildChooser();
        Choose("Stage");
        EXPECT_EQ(Lumora()->WallHost.Panes.size(), 1u);
        // Yields null when the pane is not a wall pane, so the tests assert on the result before
        // they use it.
        auto* pane = dynamic_cast<CTVWallLMDlg*>(Lumora()->WallHost.Panes.front());
        if (pane != nullptr) {
            // Kind and name are what tie the pane to a stored layout. The name joins wall and
            // layout with a hyphen, so a reply with Wall "Stage" and Layout "Show" belongs to
            // "Stage-Show".
            pane->WallKind = e_DevKind_VScene;
            pane->WallName = "Stage-Show";
        }
        return pane;
    }
    std::vector<std::string> MainWindows() const
    {
        std::vector<std::string> names;
        // The layout must be in the model, as the result is used without a null check. Names come
        // out in stored order, for example "Win1@Enc1", and the tests rely on that when they take
        // back() as the window opened last.
        const auto vscene = CJsonDataManager::GetInstance()->FindVSceneByName("Stage-Show");
        for (const auto& screen : vscene->screens)
            if (screen->name == "Main")
                for (const auto& window : screen->windows)
                    names.push_back(window->name + "@" + window->tx);
        return names;
    }
    // Builds a reply for screen "Main" of the Stage layout. A negative x leaves the rectangle at
    // the record's defaults, while 0 or more sets a 640 by 360 one at that x. No test deletes the
    // record: it goes over to the handler with the send, so each send needs a new one.
    static LPARAM VReply(const char* window, const char* source = "", int x = -1)
    {
        auto* reply = new VsceneWindowReply;
        reply->Wall = "Stage";
        reply->Layout = "Show";
        reply->Screen = "Main";
        reply->Window = window;
        reply->Source = source;
        if (x >= 0) {
            reply->X = x;
            reply->Y = 0;
            reply->Width = 640;
            reply->Height = 360;
        }
        return reinterpret_cast<LPARAM>(reply);
    }
    // Unlike the vscene reply this one has no layout or screen, and Wall already holds the joined
    // name "Gallery-Main". Ownership passes with the send in the same way, and a negative x again
    // means no rectangle.
    static LPARAM WReply(const char* window, const char* source = "", int x = -1)
    {
        auto* reply = new WsceneWindowReply;
        reply->Wall = "Gallery-Main";
        reply->Window = window;
        reply->Source = source;
        if (x >= 0) {
            reply->X = x;
            reply->Y = 0;
            reply->Width = 1;
            reply->Height = 1;
        }
        return reinterpret_cast<LPARAM>(reply);
    }
    // The stored windows of the wscene2 wall, and the pane's windows, by name.
    static std::vector<std::string> GalleryWindows()
    {
        std::vector<std::string> names;
        // Name, source and start go into one string, so a single comparison notices a change in
        // any of them: W5 opened from Enc1 at 0 reads "W5@Enc1:0", and after an adjust to 1
        // "W5@Enc1:1".
        for (const auto& window : CJsonDataManager::GetInstance()->FindFScene("Gallery-Main")->windows)
            names.push_back(window->name + "@" + window->tx + ":" + std::to_string(window->hstart));
        return names;
    }
    // Null covers three cases: no pane, several panes, or a single pane that is not a wall pane.
    CTVWallLMDlg* SingleWallPane() const
    {
        return Lumora()->WallHost.Panes.size() == 1 ? dynamic_cast<CTVWallLMDlg*>(Lumora()->WallHost.Panes.front())
                                                    : nullptr;
    }
    // Returns a count instead of a yes or no, so that comparing with 1 also catches a window that
    // was mirrored twice.
    static int PaneNamed(const CTVWallDlg& pane, const std::string& name)
    {
        const std::vector<std::string> names = PaneWindows(pane);
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    static std::vector<std::string> PaneWindows(const CTVWallDlg& pane)
    {
        std::vector<std::string> names;
        for (const CVideoDlg* window : pane.Windows)
            names.push_back(window->WindowName);
        return names;
    }
    // What the handler traces (the closed window traces its own end after it).
    template <typename Kind>
    std::string Handle(UINT message, Kind kind, LPARAM reply)
    {
        // Capturing starts directly before the send, which keeps traces of the setup out of the
        // result. The queue is pumped before the text is taken, because a closed window writes its
        // destructor line only while the pump runs.
        StartTraceCapture();
        Lumora()->SendMessage(message, static_cast<WPARAM>(kind), reply);
        PumpUntilIdle();
        return TakeTraces();
    }
};

TEST_F(Notifications, VsceneEventsReachTheShownPaneAndEachWritesItsTrace)
{
    ASSERT_NE(ShowStage(), nullptr);
    const std::vector<std::string> initial = {"Win1@Enc1", "Win2@Enc2"};
    ASSERT_EQ(MainWindows(), initial);

    // An open reply has to change two places: the model gets the window at the end of the screen's
    // list, and the shown pane gets one window of the same name.
    EXPECT_EQ(Handle(UM_VSCENE_EVENT, VsceneReplyKind::WindowOpen, VReply("Win3", "Enc3", 0)),
              "recv vscene window open event\n");
    EXPECT_EQ(MainWindows(), (std::vector<std::string>{"Win1@Enc1", "Win2@Enc2", "Win3@Enc3"}));
    CTVWallLMDlg* pane = SingleWallPane();
    EXPECT_EQ(PaneNamed(*pane, "Win3"), 1) << "mirrored";

    // Only the source differs in this reply, which has no rectangle. The window keeps its name and
    // its place at the end, and "Win3@Enc3" becomes "Win3@Enc4".
    EXPECT_EQ(Handle(UM_VSCENE_EVENT, VsceneReplyKind::WindowChangeTx, VReply("Win3", "Enc4")),
              "recv vscene window changetx event\n");
    EXPECT_EQ(MainWindows().back(), "Win3@Enc4");

    EXPECT_EQ(Handle(UM_VSCENE_EVENT, VsceneReplyKind::WindowAdjust, VReply("Win3", "", 100)),
              "recv vscene window adjust event\n");
    // The move and the screen change are accepted and traced, though neither reply holds a
    // rectangle or a source. The size check after them shows that no window was added or lost.
    EXPECT_EQ(Handle(UM_VSCENE_EVENT, VsceneReplyKind::WindowMove, VReply("Win3")), "recv vscene window move event\n");
    EXPECT_EQ(Handle(UM_VSCENE_EVENT, VsceneReplyKind::ScreenChangeTx, VReply("")),
              "recv vscene screen changetx event\n");
    EXPECT_EQ(MainWindows().size(), 3u);

    // The second trace line comes from the destructor of the pane's window, so it proves that the
    // window object is gone and not merely hidden.
    EXPECT_EQ(Handle(UM_VSCENE_EVENT, VsceneReplyKind::WindowClose, VReply("Win3")),
              "recv vscene window close event\n!!!CVideoDlg::~CVideoDlg()\n");
    EXPECT_EQ(MainWindows(), initial);
    EXPECT_EQ(PaneNamed(*pane, "Win3"), 0);
    // With a zero LPARAM there is nothing to read, and the handler has to answer 1 instead of
    // following the pointer.
    EXPECT_EQ(Lumora()->SendMessage(UM_VSCENE_EVENT, 2, 0), 1) << "no record";
}

TEST_F(Notifications, Wscene2EventsReachTheShownPaneAndEachWritesItsTrace)
{
    StartConsole();
    RebuildChooser();
    Choose("Gallery");
    ASSERT_EQ(Lumora()->WallHost.Panes.size(), 1u);
    auto* pane = dynamic_cast<CTVWallLMDlg*>(Lumora()->WallHost.Panes.front());
    ASSERT_NE(pane, nullptr);
    pane->WallKind = e_DevKind_WScene2;
    pane->WallName = "Gallery-Main";
    // Emptying the pane leaves the stored wall alone: W1 stays in the model but is no longer
    // shown. That is why, after the open, the model lists W1 and W5 while the pane lists W5 alone.
    pane->CloseAllWindows();
    PumpUntilIdle();
    ASSERT_EQ(GalleryWindows(), std::vector<std::string>{"W1@Enc2:0"});

    EXPECT_EQ(Handle(UM_WSCENE2_EVENT, WsceneReplyKind::WindowOpen, WReply("W5", "Enc1", 0)),
              "recv wscene2 window open event\n");
    EXPECT_EQ(GalleryWindows(), (std::vector<std::string>{"W1@Enc2:0", "W5@Enc1:0"}));
    EXPECT_EQ(PaneWindows(*pane), std::vector<std::string>{"W5"});

    // The adjust must act on the existing window. The new start 1 shows in the model, and the pane
    // still holds a single W5, so no second window was made for it.
    EXPECT_EQ(Handle(UM_WSCENE2_EVENT, WsceneReplyKind::WindowAdjust, WReply("W5", "", 1)),
              "recv wscene2 window adjust event\n");
    EXPECT_EQ(GalleryWindows().back(), "W5@Enc1:1");
    EXPECT_EQ(PaneWindows(*pane), std::vector<std::string>{"W5"});

    // A move is treated differently here than for a vscene: it writes no trace at all, and the
    // start set by the adjust before it stays at 1.
    EXPECT_EQ(Handle(UM_WSCENE2_EVENT, WsceneReplyKind::WindowMove, WReply("W5")), "") << "ignored";
    EXPECT_EQ(GalleryWindows().back(), "W5@Enc1:1");

    // Traces are compared letter by letter, so the spelling "wcene2" is part of the text that has
    // to match.
    EXPECT_EQ(Handle(UM_WSCENE2_EVENT, WsceneReplyKind::WindowClose, WReply("W5")),
              "recv wcene2 window close event\n!!!CVideoDlg::~CVideoDlg()\n");
    EXPECT_EQ(GalleryWindows(), std::vector<std::string>{"W1@Enc2:0"});
    EXPECT_TRUE(PaneWindows(*pane).empty());
    EXPECT_EQ(Lumora()->SendMessage(UM_WSCENE2_EVENT, 1, 0), 1) << "no record";
}

TEST_F(Notifications, ANewWallListFromTheServerClosesOnlyTheWallPanesWindows)
{
    StartConsole();
    RebuildChooser();
    Lumora()->WallHost.ReceiverGroupName = L"Walls";
    // WPARAM is the page to show, here the first. The group "Walls" fills it with three wall
    // panes.
    Lumora()->SendMessage(UM_REBUILD_WALLS, 0, 1);
    PumpUntilIdle();
    // This copy is taken before the multiview pane is added, so it goes on naming just the three
    // wall panes when the host holds four.
    const std::vector<CTVWallDlg*> walls = Lumora()->WallHost.Panes;
    ASSERT_EQ(walls.size(), 3u);
    // A multiview pane beside them, as a later page of a group would hold it.
    CJsonDataManager* model = CJsonDataManager::GetInstance();
    std::vector<CJsonDataManager::MScenePtr> overlays;
    model->GetMScenesOfDevice("MV1", e_DevKind_MSceneOverlay, overlays);
    ASSERT_FALSE(overlays.empty());
    Lumora()->WallHost.BuildWallPane(overlays.front().get());
    ASSERT_EQ(Lumora()->WallHost.Panes.size(), 4u);
    CTVWallDlg* multiview = Lumora()->WallHost.Panes.back();
    ASSERT_NE(dynamic_cast<CTVWallLMMSceneDlg*>(multiview), nullptr);
    for (CTVWallDlg* pane : Lumora()->WallHost.Panes) {
        // The name "Kept" tells the windows placed here apart from those that routing may mirror
        // into the same panes later.
        auto* window = new CVideoDlg(std::string(), std::string(), "Kept", e_DevKind_Scene);
        window->Create(pane);
        pane->AddWindow(window);
    }

    // Sent by the receive thread before it replaces the vscene records.
    std::ifstream file(std::string(CORVANE_TEST_DATA) + "/zone_sample/vscenes.json");
    std::ostringstream list;
    list << file.rdbuf();
    peer->Text().SendReply("vscene json string:\r\n" + list.str());
    // The routing that follows may mirror windows again; the ones placed here must be gone.
    auto kept = [](const CTVWallDlg* pane) {
        const std::vector<std::string> names = PaneWindows(*pane);
        return std::find(names.begin(), names.end(), "Kept") != names.end();
    };
    // The text passes through the receive thread before the main window acts on it, so the check
    // is repeated while pumping, for up to 5000 ms, until none of the three wall panes holds
    // "Kept".
    ASSERT_TRUE(PumpUntil([&] { return std::none_of(walls.begin(), walls.end(), kept); }, 5000));
    // The whole list is compared, so the multiview pane must neither have lost its window nor
    // gained another.
    EXPECT_EQ(PaneWindows(*multiview), std::vector<std::string>{"Kept"});
}

TEST_F(Notifications, TheEnvironmentButtonOpensThePageStoredForTheEmptyGroup)
{
    StartWithEncoderGroups();
    // The strip shows an encoder group at this point and the receiver group has not been touched
    // by the test. The page that opens has to follow the latter.
    Lumora()->RefreshOptionalButtons(SW_SHOW);
    EXPECT_TRUE(Lumora()->EnviroCallButton.IsWindowVisible());
    EXPECT_EQ(PressTheButton(), L"http://127.0.0.170/enviro.html");
}

TEST_F(Notifications, TheButtonOpensThePageOfTheReceiverGroupThatShowsIt)
{
    StartWithEncoderGroups();
    const struct {
        const wchar_t* group;
        const wchar_t* page;
    } cases[] = {{L"Walls", L"http://127.0.0.170/walls.html"}, {L"", L"http://127.0.0.170/enviro.html"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.group, c.group + std::wcslen(c.group)));
        // The button does not follow the group name by itself; the refresh after the assignment
        // brings its visibility in line with the new group.
        Lumora()->WallHost.ReceiverGroupName = c.group;
        Lumora()->RefreshOptionalButtons(SW_SHOW);
        EXPECT_TRUE(Lumora()->EnviroCallButton.IsWindowVisible());
        EXPECT_EQ(PressTheButton(), c.page);
    }
    // "Lobby" was given no page in the setup, so the refresh has to hide the button again after
    // the two cases that showed it.
    Lumora()->WallHost.ReceiverGroupName = L"Lobby";
    Lumora()->RefreshOptionalButtons(SW_SHOW);
    EXPECT_FALSE(Lumora()->EnviroCallButton.IsWindowVisible()) << "no page is stored for that group";
}

TEST_F(Notifications, WithAGroupOrAMultiviewPaneNothingChangesAndTheRecordIsFreed)
{
    ASSERT_NE(ShowStage(), nullptr);
    Lumora()->WallHost.ReceiverGroupName = L"Walls";
    Lumora()->SendMessage(UM_REBUILD_WALLS, 0, 1);
    ASSERT_EQ(Lumora()->WallHost.Panes.size(), 3u);
    // Looks for the handler's own line and not for an empty trace, since pumping may let other
    // code write lines of its own. With three panes, the reply has no single pane to apply to.
    EXPECT_EQ(Handle(UM_VSCENE_EVENT, VsceneReplyKind::WindowOpen, VReply("Win3", "Enc3", 0)).find("recv vscene"),
              std::string::npos);
    auto* wscene = new WsceneWindowReply;
    wscene->Window = "W9";
    EXPECT_EQ(Lumora()->SendMessage(UM_WSCENE2_EVENT, 1, reinterpret_cast<LPARAM>(wscene)), 1);

    // Now there is exactly one pane, but of the multiview kind, so the pane count alone cannot be
    // what lets a reply through.
    Choose("MV1");
    ASSERT_EQ(Lumora()->WallHost.Panes.size(), 1u);
    EXPECT_EQ(Handle(UM_VSCENE_EVENT, VsceneReplyKind::WindowOpen, VReply("Win3", "Enc3", 0)).find("recv vscene"),
              std::string::npos);
    // Counts the stored windows after both sends. Still two means that the model, too, was left
    // alone and not just the panes.
    EXPECT_EQ(MainWindows().size(), 2u);

    Lumora()->WallHost.ClearHost();
    EXPECT_EQ(Lumora()->SendMessage(UM_VSCENE_EVENT, static_cast<WPARAM>(VsceneReplyKind::WindowOpen),
                                    VReply("Win3", "Enc3", 0)),
              1)
        << "no pane";
    EXPECT_EQ(MainWindows().size(), 2u);
}

TEST_F(Notifications, AJsonReplyBeforeItsWaiterStillReleasesIt)
{
    StartConsole();
    for (UINT message : {UM_VSCENE_LAYOUT_JSON_REPLY, UM_WSCENE2_JSON_REPLY}) {
        SCOPED_TRACE(message);
        HANDLE event = message == UM_VSCENE_LAYOUT_JSON_REPLY ? Lumora()->VsceneLayoutEvent : Lumora()->Wscene2Event;
        StartTraceCapture();
        // Nobody waits on the event yet. It has to stay signaled until a wait takes it, or a
        // capture that begins to wait just after the reply came in would sit out its whole
        // timeout.
        Lumora()->SendMessage(message, 0, 0);
        const std::string trace = TakeTraces();
        EXPECT_EQ(trace, message == UM_VSCENE_LAYOUT_JSON_REPLY ? "@@@ !!!recv vscene layout json string response\r\n"
                                                                : "@@@ !!!recv wscene2 json string response\r\n");
        // A zero timeout only polls. The first poll takes the signal and the second finds none, so
        // one reply releases one wait and leaves nothing behind for the next capture.
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT) << "auto-reset";
    }
}

TEST_F(Notifications, RequestParamsSendsTheCurrentTitleOrNothing)
{
    StartConsole();
    Lumora()->WallHost.CurrentTitle.clear();
    // The result tells the cases apart: 1 when there is no title to ask for, 0 when a line was
    // sent. Had this first call sent something, the full list compared at the end would hold a
    // second "param get" line.
    EXPECT_EQ(Lumora()->SendMessage(UM_REQUEST_PARAMS, 0, 0), 1);
    Lumora()->WallHost.CurrentTitle = L"Stage";
    EXPECT_EQ(Lumora()->SendMessage(UM_REQUEST_PARAMS, 0, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return !LinesStartingWith("param get").empty(); }, 5000));
    PumpUntilIdle();
    EXPECT_EQ(LinesStartingWith("param get"), std::vector<std::string>{"param get Stage"});
}

TEST_F(Notifications, AChosenCustomLayoutAddsOnePanelEntryAndOneRecord)
{
    StartConsole();
    RebuildChooser();
    Choose("MV1");
    ASSERT_EQ(Lumora()->WallHost.Panels.size(), 1u);
    CTVWallInfoDlg* panel = Lumora()->WallHost.Panels.front();
    const size_t entries = panel->MSceneLayouts.size();
    CJsonDataManager* model = CJsonDataManager::GetInstance();
    std::vector<CJsonDataManager::MScenePtr> overlays;
    model->GetMScenesOfDevice("MV1", e_DevKind_MSceneOverlay, overlays);
    ASSERT_FALSE(overlays.empty());
    // The name has three parts joined by "||": group, device and layout. The second string holds
    // one token per window, separated by a blank, so these two tokens must give the two windows
    // checked below.
    CustomLayoutItem item{"Lobby||MV1||Mine", "A:Enc1:0_0_960_540:fit B:Enc2:960_0_960_540:fit", false};

    // The two parameters differ in ownership. The overlay copy is made on the heap and handed over
    // to the handler, while the item stays on this stack and is used again for the next send.
    EXPECT_EQ(Lumora()->SendMessage(UM_MSCENE_LAYOUT_CHOSEN, reinterpret_cast<WPARAM>(new CMSceneInfo(*overlays[0])),
                                    reinterpret_cast<LPARAM>(&item)),
              0);
    EXPECT_EQ(panel->MSceneLayouts.size(), entries + 1);
    const auto mine = model->FindMScene("MV1", "Mine");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->windows.size(), 2u);
    EXPECT_EQ(mine->IsCustom, 1);

    // Each of the two inputs is left out once. Both calls answer 1, and the panel's entry count
    // stays where the successful call left it.
    EXPECT_EQ(Lumora()->SendMessage(UM_MSCENE_LAYOUT_CHOSEN, 0, reinterpret_cast<LPARAM>(&item)), 1);
    EXPECT_EQ(Lumora()->SendMessage(UM_MSCENE_LAYOUT_CHOSEN, reinterpret_cast<WPARAM>(new CMSceneInfo(*overlays[0])), 0),
              1)
        << "the copy is freed all the same";
    EXPECT_EQ(panel->MSceneLayouts.size(), entries + 1);
}

TEST_F(Notifications, TheFullScreenButtonTwiceLeavesOneSecondStrip)
{
    StartConsole();
    Lumora()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LUMORA_TX_FULLSCREEN, BN_CLICKED),
                          reinterpret_cast<LPARAM>(Lumora()->TxFullScreenButton.GetSafeHwnd()));
    PumpUntilIdle();
    const HWND first = Lumora()->TxFullStrip.GetSafeHwnd();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Lumora()->ViewMode, 2);
    const int tiles = Lumora()->TxFullStrip.TileCount();
    EXPECT_GT(tiles, 0);
    Lumora()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LUMORA_TX_FULLSCREEN, BN_CLICKED),
                          reinterpret_cast<LPARAM>(Lumora()->TxFullScreenButton.GetSafeHwnd()));
    PumpUntilIdle();
    EXPECT_TRUE(IsWindow(Lumora()->TxFullStrip.GetSafeHwnd()));
    // Either outcome is accepted, keeping the first strip window or replacing it. What fails is a
    // second strip while the first one still exists.
    EXPECT_TRUE(first == Lumora()->TxFullStrip.GetSafeHwnd() || !IsWindow(first));
    // The same number of tiles after the second press shows that the strip was not filled on top
    // of its old content.
    EXPECT_EQ(Lumora()->TxFullStrip.TileCount(), tiles);
    EXPECT_FALSE(Lumora()->WallHost.IsWindowVisible());
    EXPECT_TRUE(Lumora()->WallHost.Panes.empty());
}

TEST_F(Notifications, AFollowedRoutingReplyMirrorsEachWindowOfTheShownVsceneLayout)
{
    CTVWallLMDlg* pane = ShowStage();
    ASSERT_NE(pane, nullptr);
    // Closing what is shown first means that the windows counted below can only come from the
    // routing reply.
    pane->CloseAllWindows();
    PumpUntilIdle();
    // The reply lists a single route, yet two windows are expected. They come from the stored
    // layout named by the pane, and the reply only sets the mirroring off.
    peer->Text().SendReply("matrix information:\r\nEnc2 Rx1");
    ASSERT_TRUE(PumpUntil([&] { return PaneNamed(*pane, "Win1") == 1 && PaneNamed(*pane, "Win2") == 1; }, 5000))
        << "one window per window of the layout's screen";
    EXPECT_EQ(pane->Windows.size(), 2u);
}

TEST_F(Notifications, AFollowedRoutingReplyMirrorsAWscene2WallAMultiviewLayoutAndASingleScreen)
{
    StartConsole();
    RebuildChooser();
    struct Case {
        const char* entry;
        std::vector<std::string> windows;
    };
    const Case cases[] = {{"Gallery", {"W1"}}, {"MV1", {"W1", "W2"}}};
    // No "param info" either: it would apply each panel's first layout meanwhile.
    peer->Text().SetMuted(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Choose(c.entry);
        ASSERT_EQ(Lumora()->WallHost.Panes.size(), 1u);
        CTVWallDlg* pane = Lumora()->WallHost.Panes.front();
        // The pane's type decides how it learns its layout: a wall pane takes a kind and a joined
        // name, a multiview pane just the layout name of its device.
        if (auto* wall = dynamic_cast<CTVWallLMDlg*>(pane)) {
            wall->WallKind = e_DevKind_WScene2;
            wall->WallName = "Gallery-Main";
        } else if (auto* multiview = dynamic_cast<CTVWallLMMSceneDlg*>(pane)) {
            multiview->DeviceLayoutName = "PiP";
        }
        pane->CloseAllWindows();
        PumpUntilIdle();
        peer->Text().SendReply("matrix information:\r\nEnc2 Rx1");
        EXPECT_TRUE(PumpUntil(
            [&] {
                return std::all_of(c.windows.begin(), c.windows.end(),
                                   [&](const std::string& name) { return PaneNamed(*pane, name) == 1; });
            },
            5000));
        // The wait above ends once each expected name is there exactly once. Comparing the totals
        // afterwards rules out further windows under other names.
        EXPECT_EQ(pane->Windows.size(), c.windows.size()) << testing::PrintToString(PaneWindows(*pane));
    }

    // A single screen shows its receiver's source.
    Choose("Rx1");
    ASSERT_EQ(Lumora()->WallHost.Panes.size(), 1u);
    CTVWallDlg* screen = Lumora()->WallHost.Panes.front();
    screen->CloseAllWindows();
    PumpUntilIdle();
    peer->Text().SendReply("matrix information:\r\nEnc2 Rx1");
    EXPECT_TRUE(PumpUntil([&] { return screen->Windows.size() == 1 && screen->Windows.front()->CellName == "Rx1"; }, 5000));
}

} // namespace
} // namespace sync_test

namespace sync_test {
namespace {

// Composite screens and windows at the ends of the 32-bit range, then a plain window
// that is mirrored last.
constexpr char kEdgeLayout[] = R"([{"name": "Stage", "n": 2, "m": 2, "sequence": 1, "hsize": 3840, "vsize": 2160,
  "rxArray": [[{"devName": "Rx5", "trueName": "Rx5", "txName": "Enc1"}]], "group": [{"name": "Walls", "sequence": 1}],
  "layouts": [{"name": "Edge", "layoutseq": 1, "compositescreens": [
    {"name": "Far", "maxwinsnum": 4, "overlay": 1, "rownum": 1, "colnum": 1, "rowpos": -2147483648, "colpos": 2147483647, "windows": [
      {"name": "FarWin", "tx": "Enc2", "hsize": 100, "vsize": 100, "hstart": 0, "vstart": 0}]},
    {"name": "Huge", "maxwinsnum": 4, "overlay": 1, "rownum": 2147483647, "colnum": 2147483647, "rowpos": 2147483647, "colpos": -2147483648, "windows": [
      {"name": "HugeWin", "tx": "Enc2", "hsize": 2147483647, "vsize": 2147483647, "hstart": -2147483648,
       "vstart": 2147483647}]},
    {"name": "Main", "maxwinsnum": 4, "overlay": 1, "rownum": 2, "colnum": 2, "rowpos": 0, "colpos": 0, "windows": [
      {"name": "Wide", "tx": "Enc2", "hsize": 2147483647, "vsize": -2147483648, "hstart": -1, "vstart": 0},
      {"name": "Plain", "tx": "Enc2", "hsize": 1920, "vsize": 1080, "hstart": 0, "vstart": 0}]}]}]}])";

TEST_F(Notifications, AFollowedRoutingReplyOnALayoutAtTheIntLimitsPlacesOnlyClippedWindows)
{
    CTVWallLMDlg* pane = ShowStage();
    ASSERT_NE(pane, nullptr);
    // The layout has to be in the model before the pane is pointed at it, so the test waits until
    // "Stage-Edge" can be found and only then changes the wall name and asks for mirroring.
    peer->Text().SendReply(std::string("vscene json string:\r\n") + kEdgeLayout);
    ASSERT_TRUE(
        PumpUntil([] { return CJsonDataManager::GetInstance()->FindVSceneByName("Stage-Edge") != nullptr; }, 5000));
    pane->WallName = "Stage-Edge";
    pane->CloseAllWindows();
    PumpUntilIdle();
    peer->Text().SendReply("matrix information:\r\nEnc2 Rx1");
    ASSERT_TRUE(PumpUntil([&] { return PaneNamed(*pane, "Plain") == 1; }, 5000))
        << "the plain window comes last: " << testing::PrintToString(PaneWindows(*pane));
    for (CVideoDlg* window : pane->Windows) {
        SCOPED_TRACE(window->WindowName);
        CRect rect;
        window->GetWindowRect(&rect);
        // GetWindowRect returns screen coordinates. They are turned into coordinates of the pane,
        // so the limits below do not depend on where the main window stands.
        pane->ScreenToClient(&rect);
        for (long edge : {rect.left, rect.top, rect.right, rect.bottom}) {
            // Every edge has to lie between -32775 and 32775. "Wide", stored with a width of
            // 2147483647, passes only if its rectangle was cut down before the window was placed.
            EXPECT_LE(edge, 32767 + 8);
            EXPECT_GE(edge, -32767 - 8);
        }
    }
}

} // namespace
} // namespace sync_test
