// What closing the settings window saves from the group page that is open, and
// what it tells the main window.
#include "SettingsWindowFixture.h"
#include "ZoneModel.h"

#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/settings/DlgRXEnviron.h"
#include "lumora/settings/DlgTXEnviron.h"

namespace {

using Names = std::vector<std::wstring>;

// Each test runs the whole console over a small data model. CloseWithPage opens the settings
// window on one group page, lets the test arrange the rows, closes the window and checks what was
// posted to the main window; the test then compares the exclusion lists and the node's keys in the
// settings file.
class ExclusionLists : public SettingsWindowTest {
protected:
    void StartWithModel()
    {
        // The lists live in the process-wide settings, where an earlier test of this
        // program may have left some.
        theApp.ExcludedTX.clear();
        theApp.ExcludedGroups.clear();
        theApp.ExcludedUngroupedTX.clear();
        StartConsole();
        // The number beside a group is its sequence, and the page lists the highest first. A 1, B
        // 3 and C 2 therefore give the rows B, C, A, which the tick vectors below rely on.
        LoadModel({{"A", 1}, {"B", 3}, {"C", 2}}, {{"E1", "Encoder one"}, {"E2", "Encoder two"}, {"E3", "Encoder three"}});
        Lumora()->WallHost.CurrentPage = 2;
    }
    // The message of the main window's queue, taken out; false when none is there.
    bool TakePosted(UINT message, MSG& found)
    {
        // The same value as lower and upper limit selects this one message, and removing it keeps
        // a later closing from finding it again.
        return PeekMessage(&found, Lumora()->GetSafeHwnd(), message, message, PM_REMOVE) != FALSE;
    }
    // Sets the page's rows: ticks and selections, top first.
    static void SetRows(CListCtrl& list, const std::vector<bool>& ticks, const std::vector<bool>& selected)
    {
        // Both vectors need an entry for every row of the list, since the index is not checked
        // against their size.
        for (int row = 0; row < list.GetItemCount(); ++row) {
            list.SetCheck(row, ticks[static_cast<size_t>(row)]);
            list.SetItemState(row, selected[static_cast<size_t>(row)] ? LVIS_SELECTED : 0, LVIS_SELECTED);
        }
    }
    // Runs one closing with the group page of `page` open and checks the posts.
    void CloseWithPage(int page, const std::function<void(CDlgSettingRight&)>& arrange, bool changed,
                       int currentExcluded)
    {
        // The flag is cleared first, so the 1 expected at the end must come from this closing.
        Lumora()->SettingButton.UserFlag = 0;
        // Emptying the views after a change empties the wall host, whose page goes back to 0.
        Lumora()->WallHost.CurrentPage = 2;
        // One placeholder tile shows whether the views were cleared: it has to be gone after a
        // change and still there otherwise.
        Lumora()->TxTiles.push_back(std::make_unique<TxTileEntry>());
        WithSettingsWindow(
            [&](HWND) {
                AnswerPrompt(Prompt::Correct);
                Select(page);
                arrange(Right());
            },
            false);
        // The messages are taken straight from the queue before the pumping at the end could
        // dispatch them. The closed message comes every time, the changed message only when
        // something differs.
        MSG posted{};
        EXPECT_TRUE(TakePosted(UM_SETTINGS_CLOSED, posted));
        const bool changePosted = TakePosted(UM_SETTINGS_CHANGED, posted);
        EXPECT_EQ(changePosted, changed);
        if (changePosted) {
            // wParam carries the wall host's page, set to 2 above. lParam is 1 when the receiver
            // group on show is among the newly excluded ones.
            EXPECT_EQ(posted.wParam, 2u);
            EXPECT_EQ(posted.lParam, currentExcluded);
        }
        EXPECT_EQ(Lumora()->TxTiles.empty(), changed) << "the views are cleared after a change";
        Lumora()->TxTiles.clear();
        EXPECT_EQ(Lumora()->SettingButton.UserFlag, 1);
        PumpUntilIdle();
    }
};

TEST_F(ExclusionLists, ReceiverGroupsAreSavedFromTheRowsWhenTheWindowCloses)
{
    StartWithModel();
    struct Case {
        const char* name;
        std::vector<bool> ticks;    // rows B, C, A
        std::vector<bool> selected;
        Names old;
        std::wstring shownGroup;
        bool iconChanged;
        bool connected;
        Names now;
        std::string key;
        bool changed;
        int currentExcluded;
    };
    // Clearing rows B and A in the order B, C, A excludes both and stores "B,A,". A cleared row
    // that is also selected counts as kept, so clearing and selecting B stores "Enable ALL". A
    // list equal to the old one is no change, but a new icon is one even when the lists agree.
    const std::vector<Case> cases = {
        {"none cleared", {true, true, true}, {false, false, false}, {}, L"", false, true, {}, "Enable ALL", false, 0},
        {"two cleared", {false, true, false}, {false, false, false}, {}, L"", false, true, {L"B", L"A"}, "B,A,", true, 0},
        {"the same two again", {false, true, false}, {false, false, false}, {L"B", L"A"}, L"", false, true,
         {L"B", L"A"}, "B,A,", false, 0},
        {"one of two", {false, true, true}, {false, false, false}, {L"B", L"A"}, L"", false, true, {L"B"}, "B,", true, 0},
        {"cleared but selected", {false, true, true}, {true, false, false}, {}, L"", false, true, {}, "Enable ALL",
         false, 0},
        {"the shown group cleared", {true, false, true}, {false, false, false}, {}, L"C", false, true, {L"C"}, "C,",
         true, 1},
        {"only a new icon", {true, true, true}, {false, false, false}, {}, L"", true, true, {}, "Enable ALL", true, 0},
        {"not connected", {false, false, false}, {false, false, false}, {L"X"}, L"", false, false, {L"X"}, "Enable ALL",
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list in memory is set anew for each case, while the settings file carries over. That
        // is why the last case, which saves nothing, still finds "Enable ALL" from the case before
        // it.
        theApp.ExcludedGroups = c.old;
        Lumora()->WallHost.ReceiverGroupName = c.shownGroup;
        const std::wstring status = Lumora()->StatusText;
        CloseWithPage(
            12,
            [&](CDlgSettingRight& right) {
                // A failed ASSERT leaves only this lambda, and CloseWithPage still runs its own
                // checks afterwards.
                ASSERT_NE(right.RxGroupPage, nullptr);
                SetRows(right.RxGroupPage->GroupList, c.ticks, c.selected);
                if (c.iconChanged)
                    right.RxGroupPage->IconChanged[L"B"] = true;
                // The connection state is simulated through the status text, which is put back
                // after the closing so that it does not reach the next case.
                if (!c.connected)
                    Lumora()->StatusText = Text(L"NOTIFY_CONN_CENTER_DEV");
            },
            c.changed, c.currentExcluded);
        Lumora()->StatusText = status;
        EXPECT_EQ(theApp.ExcludedGroups, c.now);
        EXPECT_EQ(NodeKey(SettingsFile(), kMain, "Group"), c.key);
    }
}

TEST_F(ExclusionLists, AGroupPageLeftBeforeClosingSavesNothing)
{
    StartWithModel();
    const std::string before = NodeKey(SettingsFile(), kMain, "Group");
    CloseWithPage(
        12,
        [&](CDlgSettingRight& right) {
            SetRows(right.RxGroupPage->GroupList, {false, false, false}, {false, false, false});
            SaveShot(Lumora()->SettingsWindow, "settings-receiver-groups.png");
            // Moving to another page before closing drops the cleared rows, because only the group
            // page still open at closing is saved.
            Select(20);
        },
        false, 0);
    EXPECT_TRUE(theApp.ExcludedGroups.empty());
    EXPECT_EQ(NodeKey(SettingsFile(), kMain, "Group"), before);
}

TEST_F(ExclusionLists, EncodersAreSavedFromTheEncoderOrTheGroupList)
{
    StartWithModel();
    struct Case {
        const char* name;
        bool withGroups;
        std::vector<bool> ticks; // encoder rows E1..E3, or group rows G1, ungrouped
        Names oldTx;
        Names oldGroups;
        bool groupChanged;
        Names tx;
        Names groups;
        std::string txKey;
        std::string groupKey;
        bool changed;
    };
    // With groups listed, the rows are groups: unticking G1 adds it to the group list and leaves
    // the excluded E2 alone. Ticking every group empties both lists, E2 included. In the last case
    // the lists stay empty, and the changed group alone makes it a change.
    const std::vector<Case> cases = {
        {"an encoder unticked", false, {true, false, true}, {}, {}, false, {L"E2"}, {}, "E2,", "", true},
        {"the same again", false, {true, false, true}, {L"E2"}, {}, false, {L"E2"}, {}, "E2,", "", false},
        {"a group unticked", true, {false, true}, {L"E2"}, {}, false, {L"E2"}, {L"G1"}, "E2,", "G1,", true},
        {"every group ticked again", true, {true, true}, {L"E2"}, {L"G1"}, false, {}, {}, "Enable ALL", "Enable ALL",
         true},
        {"a group made on the page", true, {true, true}, {}, {}, true, {}, {}, "Enable ALL", "Enable ALL", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first two cases need a page without groups, which shows the encoder list. G1 is
        // therefore made at the first case with groups and stays for the later ones.
        if (c.withGroups && CSettingsDocument::GetInstance()->GetTXGroupList().empty()) {
            CfgAddTXGroup(L"G1");
            CfgSetTXItem(L"E1", L"", L"G1");
        }
        theApp.ExcludedTX = c.oldTx;
        theApp.ExcludedUngroupedTX = c.oldGroups;
        CloseWithPage(
            13,
            [&](CDlgSettingRight& right) {
                ASSERT_NE(right.TxGroupPage, nullptr);
                CDlgTXEnviron& page = *right.TxGroupPage;
                SetRows(c.withGroups ? page.GroupList : page.EncoderList, c.ticks,
                        std::vector<bool>(c.ticks.size(), false));
                page.GroupChanged = c.groupChanged;
                if (c.withGroups && c.groupChanged)
                    SaveShot(Lumora()->SettingsWindow, "settings-encoder-groups.png");
            },
            c.changed, 0);
        EXPECT_EQ(theApp.ExcludedTX, c.tx);
        EXPECT_EQ(theApp.ExcludedUngroupedTX, c.groups);
        EXPECT_EQ(NodeKey(SettingsFile(), kMain, "TX"), c.txKey);
        // The cases without groups leave their group key empty as a filler, so it is not compared
        // for them.
        if (c.withGroups) {
            EXPECT_EQ(NodeKey(SettingsFile(), kMain, "TXUNGroup"), c.groupKey);
        }
    }
}

TEST_F(ExclusionLists, HostileGroupNamesAreStoredExactly)
{
    StartConsole();
    const std::string longName(10000, 'g');
    // XML readers turn a bare carriage return into a line feed, and XML 1.0 does not allow the
    // character 2 at all, so these names come back only if they are encoded when written.
    const std::string controls = "cr\rlf\nctl\x02";
    LoadModel({{longName, 2}, {controls, 1}}, {{"E1", "Encoder one"}});
    Lumora()->WallHost.CurrentPage = 2;
    CloseWithPage(
        12,
        [&](CDlgSettingRight& right) {
            SetRows(right.RxGroupPage->GroupList, {false, false}, {false, false});
        },
        true, 0);
    const Names expected = {Utf8ToWide(longName), Utf8ToWide(controls)};
    EXPECT_EQ(theApp.ExcludedGroups, expected);
    // A second document reads the file back, so the comparison covers writing and reading. Every
    // name is followed by a comma, the last one too.
    CSettingsDocument reader;
    reader.Load(theApp.DataFolder);
    EXPECT_EQ(reader.GetValues().Group, expected[0] + L"," + expected[1] + L",");
}

} // namespace
