// The receiver-group and encoder-grouping pages with their dialogs, on a host of
// their own over a data model of test devices.
#include "SettingsTest.h"
#include "ZoneModel.h"

#include "lumora/foundation/TextHelpers.h"
#include "lumora/settings/DlgRXEnviron.h"
#include "lumora/settings/DlgTXEnviron.h"

namespace {

constexpr char kNode[] = "127.0.0.183";

// The list object of a dialog's control.
CListCtrl& ListOf(HWND dialog, int id)
{
    // Only a control that already has a lasting CListCtrl object attached can be used here. For
    // other handles the permanent map has no entry, and the cast would have nothing to work on.
    return *dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog, id)));
}

// The two pages are opened directly in a bare host window, without the settings window around
// them. Dialogs and menus that a click opens are served by actions registered with WhenModal
// beforehand, and the results are read from the lists and from the Cfg functions.
class GroupPagesTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // Group B starts with an address and an icon path, so the environment dialog has stored
        // values to show and to replace.
        LoadSettings(std::string("<IP>") + kNode + "</IP><AdvCfg DevIp=\"" + kNode +
                     "\"><EnviroSet><Item GroupName=\"B\" Url=\"http://127.0.0.183/b\" logopath=\"/old/b.png\" />"
                     "</EnviroSet></AdvCfg>");
        LoadModel({{"A", 1}, {"B", 3}, {"C", 2}, {"D", 2}},
                  {{"E1", "Encoder one"}, {"E2", "Encoder two"}, {"E3", "Encoder three"}});
    }
    void TearDown() override
    {
        // The pages are destroyed while the data model and the base fixture are still there; only
        // then is the model emptied for the next test.
        rxPage.reset();
        txPage.reset();
        CJsonDataManager::GetInstance()->ClearAll();
        SettingsTest::TearDown();
    }
    CDlgRXEnviron& OpenRx()
    {
        rxPage = std::make_unique<CDlgRXEnviron>();
        EXPECT_TRUE(rxPage->Create(CDlgRXEnviron::kTemplateId, &host));
        rxPage->ShowWindow(SW_SHOW);
        PumpUntilIdle();
        return *rxPage;
    }
    CDlgTXEnviron& OpenTx()
    {
        txPage = std::make_unique<CDlgTXEnviron>();
        EXPECT_TRUE(txPage->Create(CDlgTXEnviron::kTemplateId, &host));
        txPage->ShowWindow(SW_SHOW);
        PumpUntilIdle();
        return *txPage;
    }
    // Names a new group and ticks (or only selects) rows of the selection dialog.
    void CreateGroup(const std::wstring& name, std::vector<int> ticked, std::vector<int> selected)
    {
        // The two actions are served in the order they are registered: the first names the group,
        // and its OK leads to the selection dialog, which the second one handles. Both must stand
        // before the click, which returns only when the dialogs are done.
        WhenModal([name](HWND naming) {
            SetDlgItemText(naming, 1065, name.c_str());
            ClickItem(naming, IDOK);
        });
        WhenModal([ticked, selected](HWND choosing) {
            CListCtrl& list = ListOf(choosing, 1067);
            for (const int row : ticked)
                list.SetCheck(row, TRUE);
            for (const int row : selected)
                SelectRow(list, row);
            ClickItem(choosing, IDOK);
        });
        ClickItem(*txPage, CDlgTXEnviron::kCreateGroup);
    }
    std::vector<std::wstring> Groups() const { return CSettingsDocument::GetInstance()->GetTXGroupList(); }
    // Clicks the one item of the menu that opens next.
    void ChooseMenuItem()
    {
        // Clicking the centre hits the entry only because the menu has a single one.
        WhenModal([](HWND menu) { Headless().Click(Centre(menu)); });
    }
    // The encoder list is the reference even while it is hidden, since a hidden window keeps its
    // rectangle.
    bool OnListPlace(int id) const
    {
        const RECT place = PlaceIn(*txPage, txPage->EncoderList);
        const RECT list = PlaceIn(*txPage, ::GetDlgItem(*txPage, id));
        return EqualRect(&place, &list) != FALSE;
    }

    PageHost host;
    std::unique_ptr<CDlgRXEnviron> rxPage;
    std::unique_ptr<CDlgTXEnviron> txPage;
};

TEST_F(GroupPagesTest, ReceiverGroupsFallBySequenceAndAreTickedUnlessExcluded)
{
    theApp.ExcludedGroups = {L"C"};
    CDlgRXEnviron& page = OpenRx();
    // Higher sequences come first: B with 3, then D and C with 2, then A with 1. Between equals D
    // stands above C, although the model names C first.
    EXPECT_EQ(Column(page.GroupList, 1), (std::vector<std::wstring>{L"B", L"D", L"C", L"A"}));
    // The third row is C, the only excluded group.
    EXPECT_EQ(Ticks(page.GroupList), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(page.GroupList.GetExtendedStyle() & (LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT),
              static_cast<DWORD>(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT));
    SaveShot(host, "receiver-group-page.png");
}

TEST_F(GroupPagesTest, TheEnvironmentDialogStoresOnOkAndOnCancelAndANewIconIsAChange)
{
    CDlgRXEnviron& page = OpenRx();
    const std::string newIcon = (m_root / "new b.png").string();
    std::wstring caption;
    std::wstring shownUrl;
    // The dialogs are nested: the click on 1060 opens the file chooser, which the next action
    // serves, and only then does this one go on to Cancel. The address and icon are expected to be
    // stored all the same.
    WhenModal([&](HWND dialog) {
        wchar_t title[64] = {};
        GetWindowTextW(dialog, title, 64);
        caption = title;
        shownUrl = ItemText(dialog, 1058);
        SetDlgItemText(dialog, 1058, L"http://127.0.0.183/b2");
        // Before the chooser: the chosen path lies in this run's own temporary folder.
        SaveShot(dialog, "receiver-group-environment.png");
        ClickItem(dialog, 1060);
        ClickItem(dialog, IDCANCEL);
    });
    WhenModal([&](HWND chooser) {
        SetDlgItemText(chooser, IDC_FILE_NAME_EDIT, Utf8ToWide(newIcon).c_str());
        ClickItem(chooser, IDOK);
    });
    DoubleClickRow(page.GroupList, 0);
    EXPECT_EQ(caption, L"B");
    EXPECT_EQ(shownUrl, L"http://127.0.0.183/b");
    EXPECT_EQ(CfgGetEnviroUrl(L"B"), L"http://127.0.0.183/b2");
    EXPECT_EQ(CfgGetEnviroLogoPath(L"B"), Utf8ToWide(newIcon));
    EXPECT_TRUE(page.IconChanged[L"B"]);

    WhenModal([&](HWND dialog) {
        SetDlgItemText(dialog, 1058, L"http://127.0.0.183/a");
        ClickItem(dialog, IDOK);
    });
    // Row 3 is group A. Only its address is edited, so the icon flag must stay unset.
    DoubleClickRow(page.GroupList, 3);
    EXPECT_EQ(CfgGetEnviroUrl(L"A"), L"http://127.0.0.183/a");
    EXPECT_FALSE(page.IconChanged[L"A"]);

    // Below the rows: the item of the empty group name, kept as the way to give
    // the environment button an address of its own.
    WhenModal([&](HWND dialog) {
        SetDlgItemText(dialog, 1058, L"http://127.0.0.183/any");
        ClickItem(dialog, IDOK);
    });
    // Row 3 is the last one, so a point 100 pixels below it hits no row. Two clicks at the same
    // point make the double-click.
    POINT below = RowPoint(page.GroupList, 3);
    below.y += 100;
    Headless().Click(below);
    Headless().Click(below);
    PumpUntilIdle();
    EXPECT_EQ(CfgGetEnviroUrl(L""), L"http://127.0.0.183/any");
    // An action still waiting here would mean that an expected dialog never opened.
    EXPECT_TRUE(answers->ModalActionsUsed());
}

TEST_F(GroupPagesTest, TheEncoderPageMovesBetweenItsThreeViews)
{
    // No group exists yet, so the page starts with the plain encoder list and offers only the
    // button that creates a group.
    CDlgTXEnviron& page = OpenTx();
    EXPECT_TRUE(Visible(page, CDlgTXEnviron::kEncoderList));
    EXPECT_FALSE(Visible(page, CDlgTXEnviron::kGroupList));
    EXPECT_TRUE(Visible(page, CDlgTXEnviron::kCreateGroup));
    EXPECT_FALSE(Visible(page, CDlgTXEnviron::kAddEncoders));
    EXPECT_FALSE(Visible(page, CDlgTXEnviron::kBack));
    EXPECT_EQ(Column(page.EncoderList, 1),
              (std::vector<std::wstring>{L"Encoder one", L"Encoder two", L"Encoder three"}));
    EXPECT_EQ(Column(page.EncoderList, 2), (std::vector<std::wstring>{L"E1", L"E2", L"E3"}));

    // A ticked row and a row only selected both join.
    CfgSetTXItem(L"E2", L"http://127.0.0.183/e2", L"");
    CreateGroup(L"G1", {0}, {1});
    EXPECT_TRUE(page.GroupChanged);
    EXPECT_EQ(Groups(), std::vector<std::wstring>{L"G1"});
    EXPECT_EQ(CfgGetTXGroup(L"E1"), L"G1");
    EXPECT_EQ(CfgGetTXGroup(L"E2"), L"G1");
    EXPECT_EQ(CfgGetTXUrl(L"E2"), L"http://127.0.0.183/e2");
    EXPECT_EQ(CfgGetTXGroup(L"E3"), L"");
    EXPECT_TRUE(Visible(page, CDlgTXEnviron::kGroupList));
    EXPECT_TRUE(OnListPlace(CDlgTXEnviron::kGroupList));
    // E3 belongs to no group, and that is why the pseudo-group appears below G1.
    EXPECT_EQ(Column(page.GroupList, 1), (std::vector<std::wstring>{L"G1", L"ungrouped"}));
    SaveShot(host, "encoder-group-page.png");

    // The place of the create button is noted while it is visible; the button for adding encoders
    // has to take exactly that place in the member view.
    const RECT createPlace = PlaceIn(page, ::GetDlgItem(page, CDlgTXEnviron::kCreateGroup));
    DoubleClickRow(page.GroupList, 0);
    EXPECT_TRUE(Visible(page, CDlgTXEnviron::kMemberList));
    EXPECT_TRUE(OnListPlace(CDlgTXEnviron::kMemberList));
    EXPECT_EQ(Column(page.MemberList, 2), (std::vector<std::wstring>{L"E1", L"E2"}));
    EXPECT_TRUE(Visible(page, CDlgTXEnviron::kBack));
    EXPECT_FALSE(Visible(page, CDlgTXEnviron::kCreateGroup));
    EXPECT_TRUE(Visible(page, CDlgTXEnviron::kAddEncoders));
    const RECT addPlace = PlaceIn(page, ::GetDlgItem(page, CDlgTXEnviron::kAddEncoders));
    EXPECT_TRUE(EqualRect(&addPlace, &createPlace));

    ClickItem(page, CDlgTXEnviron::kBack);
    EXPECT_TRUE(Visible(page, CDlgTXEnviron::kGroupList));
    EXPECT_TRUE(Visible(page, CDlgTXEnviron::kCreateGroup));
    EXPECT_FALSE(Visible(page, CDlgTXEnviron::kBack));
    // Row 1 is the pseudo-group. It lists E3, but encoders cannot be added to it, so the add
    // button stays hidden.
    DoubleClickRow(page.GroupList, 1);
    EXPECT_EQ(Column(page.MemberList, 2), std::vector<std::wstring>{L"E3"});
    EXPECT_FALSE(Visible(page, CDlgTXEnviron::kAddEncoders));

    // Adding to a group: the ungrouped encoder joins; the group-change flag stays.
    ClickItem(page, CDlgTXEnviron::kBack);
    DoubleClickRow(page.GroupList, 0);
    page.GroupChanged = false;
    WhenModal([](HWND choosing) {
        // The selection dialog offers only ungrouped encoders, so its row 0 is E3.
        ListOf(choosing, 1067).SetCheck(0, TRUE);
        SaveShot(choosing, "encoder-select-dialog.png");
        ClickItem(choosing, IDOK);
    });
    ClickItem(page, CDlgTXEnviron::kAddEncoders);
    EXPECT_EQ(Column(page.MemberList, 2), (std::vector<std::wstring>{L"E1", L"E2", L"E3"}));
    // The flag was reset before the adding, so it must still be false: only making or deleting a
    // group sets it.
    EXPECT_FALSE(page.GroupChanged);
}

TEST_F(GroupPagesTest, ANewGroupNeedsANewNameAndAnUngroupedEncoder)
{
    CDlgTXEnviron& page = OpenTx();
    std::vector<std::wstring> labels;
    CfgAddTXGroup(L"G1");
    // A refused name leaves the dialog open, so one visit collects three labels: for the empty
    // name, for the existing G1 and for the reserved word. "g1" is then accepted, as names are
    // compared with their case.
    WhenModal([&](HWND naming) {
        ClickItem(naming, IDOK);
        labels.push_back(ItemText(naming, 1066));
        for (const wchar_t* taken : {L"G1", L"ungrouped"}) {
            SetDlgItemText(naming, 1065, taken);
            ClickItem(naming, IDOK);
            labels.push_back(ItemText(naming, 1066));
        }
        SaveShot(naming, "encoder-group-name-dialog.png");
        SetDlgItemText(naming, 1065, L"g1");
        ClickItem(naming, IDOK);
    });
    // The selection dialog follows the accepted name. Cancelling it must discard the new group
    // although its name was valid.
    WhenModal([](HWND choosing) { ClickItem(choosing, IDCANCEL); });
    ClickItem(page, CDlgTXEnviron::kCreateGroup);
    EXPECT_EQ(labels, (std::vector<std::wstring>{L"Please input a new group name.", L"Group names connot be same.",
                                                 L"Group names connot be same."}));
    EXPECT_EQ(Groups(), std::vector<std::wstring>{L"G1"}) << "the selection was cancelled";
    EXPECT_FALSE(page.GroupChanged);

    // With every encoder in a group, OK of the selection acts as Cancel.
    for (const wchar_t* encoder : {L"E1", L"E2", L"E3"})
        CfgSetTXItem(encoder, L"", L"G1");
    // No ungrouped encoder is left, so the selection dialog has no rows and its OK makes no group.
    CreateGroup(L"g1", {}, {});
    EXPECT_EQ(Groups(), std::vector<std::wstring>{L"G1"});

    // An empty group is made when an ungrouped encoder was listed.
    CfgSetTXItem(L"E3", L"", L"");
    CreateGroup(L"g1", {}, {});
    EXPECT_EQ(Groups(), (std::vector<std::wstring>{L"G1", L"g1"}));
    EXPECT_EQ(CfgGetTXGroup(L"E3"), L"");
    EXPECT_TRUE(answers->ModalActionsUsed());
}

TEST_F(GroupPagesTest, TheMenusDeleteAGroupAndRemoveAMemberButKeepTheAddresses)
{
    CfgSetTXItem(L"E1", L"http://127.0.0.183/e1", L"");
    CDlgTXEnviron& page = OpenTx();
    // The command is sent directly with no row chosen, so the page has to ask for a choice instead
    // of deleting something.
    SendMessage(page, WM_COMMAND, CDlgTXEnviron::kDeleteGroupCommand, 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes().back().text, L"请选择一项");

    CreateGroup(L"G1", {0, 1}, {});
    // E1 and E2 are already in G1, so row 0 of this second selection is E3. Every encoder now has
    // a group, and the pseudo-group disappears.
    CreateGroup(L"G2", {0}, {});
    EXPECT_EQ(Column(page.GroupList, 1), (std::vector<std::wstring>{L"G1", L"G2"}));

    // No menu for the pseudo-group: G1 and G2 hold every encoder, so it is not listed.
    DoubleClickRow(page.GroupList, 0);
    // The click on the entry is registered first, because the right-click does not return until
    // the menu has closed.
    ChooseMenuItem();
    RightClickRow(page.MemberList, 0);
    EXPECT_EQ(CfgGetTXGroup(L"E1"), L"");
    EXPECT_EQ(CfgGetTXUrl(L"E1"), L"http://127.0.0.183/e1");
    EXPECT_EQ(Column(page.MemberList, 2), std::vector<std::wstring>{L"E2"});
    // The chosen row is forgotten after the removal. The same command sent again therefore brings
    // up the second box and does not touch E2, which has moved up to row 0.
    EXPECT_EQ(page.ChosenRow, -1);
    SendMessage(page, WM_COMMAND, CDlgTXEnviron::kRemoveMemberCommand, 0);
    EXPECT_EQ(Boxes().size(), 2u);

    ClickItem(page, CDlgTXEnviron::kBack);
    // Removing E1 left it without a group, so the pseudo-group is listed again.
    EXPECT_EQ(Column(page.GroupList, 1), (std::vector<std::wstring>{L"G1", L"G2", L"ungrouped"}));
    page.GroupChanged = false;
    // No menu action is registered for this right-click, because the pseudo-group must not open a
    // menu at all.
    const size_t modalBefore = Headless().MessageBoxes().size();
    RightClickRow(page.GroupList, 2);
    EXPECT_TRUE(answers->ModalActionsUsed());
    EXPECT_EQ(Headless().MessageBoxes().size(), modalBefore);

    // Row 0 is right both times: once G1 is deleted, G2 moves up into its place.
    for (const int row : {0, 0}) {
        ChooseMenuItem();
        RightClickRow(page.GroupList, row);
    }
    EXPECT_TRUE(page.GroupChanged);
    EXPECT_TRUE(Groups().empty());
    EXPECT_EQ(CfgGetTXGroup(L"E2"), L"");
    EXPECT_EQ(CfgGetTXUrl(L"E1"), L"http://127.0.0.183/e1");
    // With the last group gone, the page falls back to the encoder list it starts with when there
    // are no groups.
    EXPECT_TRUE(Visible(page, CDlgTXEnviron::kEncoderList));
    EXPECT_FALSE(Visible(page, CDlgTXEnviron::kGroupList));
    EXPECT_TRUE(answers->ModalActionsUsed());
}

TEST_F(GroupPagesTest, TheAddressDialogStoresOnEscAndKeepsTheGroup)
{
    CDlgTXEnviron& page = OpenTx();
    std::wstring caption;
    WhenModal([&](HWND dialog) {
        wchar_t title[64] = {};
        GetWindowTextW(dialog, title, 64);
        caption = title;
        SetDlgItemText(dialog, 1058, L"http://127.0.0.183/e3");
        SaveShot(dialog, "encoder-address-dialog.png");
        // The focus is put into the address field so that Esc arrives there as it would from a
        // user. Unlike a usual cancel, it stores the typed address.
        SetFocus(::GetDlgItem(dialog, 1058));
        Headless().KeyDown(VK_ESCAPE);
    });
    DoubleClickRow(page.EncoderList, 2);
    EXPECT_EQ(caption, L"E3");
    EXPECT_EQ(CfgGetTXUrl(L"E3"), L"http://127.0.0.183/e3");
    EXPECT_EQ(CfgGetTXGroup(L"E3"), L"");
    // The address must already be in the file here, without the page being closed.
    EXPECT_NE(FileBytes().find("TXName=\"E3\""), std::string::npos);

    CreateGroup(L"G1", {0, 1}, {});
    // E1 and E2 went into G1, so row 1 is the pseudo-group and E3 is its only member, in row 0.
    DoubleClickRow(page.GroupList, 1);
    WhenModal([&](HWND dialog) {
        EXPECT_EQ(ItemText(dialog, 1058), L"http://127.0.0.183/e3");
        SetDlgItemText(dialog, 1058, L"http://127.0.0.183/e3b");
        SetFocus(::GetDlgItem(dialog, 1058));
        Headless().KeyDown(VK_RETURN);
    });
    DoubleClickRow(page.MemberList, 0);
    EXPECT_EQ(CfgGetTXUrl(L"E3"), L"http://127.0.0.183/e3b");
    // Editing from the pseudo-group must not store its label as a group name; the encoder's group
    // stays empty.
    EXPECT_EQ(CfgGetTXGroup(L"E3"), L"");
    EXPECT_TRUE(answers->ModalActionsUsed());
}

TEST_F(GroupPagesTest, TicksComeBackFromTheExclusionListsAfterBack)
{
    CfgAddTXGroup(L"G1");
    CfgSetTXItem(L"E1", L"", L"G1");
    // The pseudo-group can be excluded like a real one, by its label, so its row starts unticked.
    theApp.ExcludedUngroupedTX = {L"ungrouped"};
    CDlgTXEnviron& page = OpenTx();
    EXPECT_EQ(Ticks(page.GroupList), (std::vector<bool>{true, false}));
    // Both ticks are reversed by hand. Going into a group and back fills the list again from the
    // exclusion lists, so the reversal is lost and the ticks return to true and false.
    page.GroupList.SetCheck(0, FALSE);
    page.GroupList.SetCheck(1, TRUE);
    DoubleClickRow(page.GroupList, 0);
    ClickItem(page, CDlgTXEnviron::kBack);
    EXPECT_EQ(Ticks(page.GroupList), (std::vector<bool>{true, false}));
}

TEST_F(GroupPagesTest, HostileNamesAreListedExactly)
{
    const std::string longName(10000, 'n');
    const std::string controls = "line\r\nbreak\x01\x1f";
    // The sequences 3, 2 and 1 fix the row order as "same", the name with control characters, the
    // long name. Two encoders share one display name, and both have to be listed.
    LoadModel({{longName, 1}, {controls, 2}, {"same", 3}},
              {{"E\r\n1", controls}, {"E2", controls}, {longName, longName}});
    CDlgRXEnviron& rx = OpenRx();
    EXPECT_EQ(Column(rx.GroupList, 1),
              (std::vector<std::wstring>{L"same", Utf8ToWide(controls), Utf8ToWide(longName)}));
    CDlgTXEnviron& tx = OpenTx();
    EXPECT_EQ(Column(tx.EncoderList, 1),
              (std::vector<std::wstring>{Utf8ToWide(controls), Utf8ToWide(controls), Utf8ToWide(longName)}));
    // The line break inside the first encoder's name must come through unchanged as well.
    EXPECT_EQ(Column(tx.EncoderList, 2),
              (std::vector<std::wstring>{L"E\r\n1", L"E2", Utf8ToWide(longName)}));
}

} // namespace
