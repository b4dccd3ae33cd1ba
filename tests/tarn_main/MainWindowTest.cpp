// The main window after a log-in: its tabs from the zone's pages, the console's
// window on the local page, rebuilds, F5, log-out and the address saved here.
#include "tarn_main/MainWindowFixture.h"

#include "platform/base/CodePage.h"
#include "tarn/TarnConstants.h"

#include "lumora/foundation/SettingsDocument.h"
#include "platform/soui/SApplication.h"
#include "platform/soui/SProgress.h"
#include "platform/soui/STabCtrl.h"
#include "tarn/LoginDlg.h"
#include "tarn/QSSkinImgList.h"
#include "tarn/SIPAddressCtrl.h"
#include "tarn/SWkeWebkit.h"
#include "tarn/ServerProbe.h"
#include "tarn/TarnTabCtrl.h"
#include "tarn_support/FakeLumora.h"

#include <arpa/inet.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace SOUI;

// Gives consecutive indexes with the local page at 1; the first two pages are always there, so
// `count` has to be at least 2. For 11 the last entry is Web10 at index 10.
PageList PagesUpTo(size_t count)
{
    PageList pages{WebPage(0, "Schedule"), LocalPage(1)};
    for (int i = 2; i < static_cast<int>(count); ++i)
        pages.push_back(WebPage(i, "Web" + std::to_string(i)));
    return pages;
}

// Checks the whole outcome of a log-in for growing lists: titles, one load for each web page, the
// chosen tab, the tab icons, and the console placed on its area.
TEST_F(MainWindowTest, EachPageListGivesItsTabsTitlesIconsAndTheConsoleOnItsArea)
{
    const struct {
        const char* name;
        PageList pages;
        size_t images;
    } cases[] = {
        {"the placeholder alone", {PlaceholderPage(0)}, 3},
        {"web page and local page", {WebPage(0, "Schedule"), LocalPage(1)}, 6},
        {"three pages", {WebPage(0, "Schedule"), LocalPage(1), WebPage(2, "Status")}, 9},
        // WEB10 has no picture in the resources: three of 33 names load nothing.
        {"eleven pages", PagesUpTo(11), 30},
        {"the most pages a log-in takes", PagesUpTo(kPageListMaxPages), 30},
    };
    // One running Tarn logs in to each list in turn, so every case is also a rebuild.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the calls of the previous case, so that the single InitLumora line counted below
        // belongs to this log-in.
        ResetFakeLumora();
        ASSERT_EQ(LogIn(c.pages), 0);
        EXPECT_TRUE(Visible(mainWnd));
        EXPECT_FALSE(Visible(loginWnd));

        TarnTabCtrl* tabs = Tabs();
        ASSERT_EQ(tabs->GetItemCount(), static_cast<int>(c.pages.size()));
        for (const PageEntry& page : c.pages) {
            // Looking a tab up by page index works here because these lists have no gaps, so index
            // and tab position agree.
            EXPECT_EQ(tabs->GetItem(page.index)->GetTitle(), Utf8BytesToWide(page.pagename));
            if (page.type != PageTypeWeb)
                continue;
            SWkeWebkit* view = WebView(page.index);
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(CountLines(ViewCalls(view->GetWebView()), "load " + page.url), 1) << page.pagename;
        }
        // The placeholder list has its one page at 0; the other lists of this table keep the local
        // page at 1.
        const int local = c.pages.size() == 1 ? 0 : 1;
        EXPECT_EQ(tabs->GetCurSel(), local) << "the local page is shown last";

        auto* icons = static_cast<QSSkinImgList*>(SApplication::getSingleton().GetSkinPool().GetSkin(L"skin_ico_table"));
        ASSERT_NE(icons, nullptr);
        EXPECT_EQ(icons->GetImageCount(), c.images);
        // States count three for each page whether or not a picture was found, while images count
        // only those loaded: eleven pages give 33 states but 30 images.
        EXPECT_EQ(icons->GetStates(), static_cast<int>(3 * c.pages.size()));

        const std::string calls = FakeLumoraCalls();
        // InitLine is read after the pump, when the area has its final place. Exactly one match
        // means that each rebuild made the console once, at that rectangle.
        EXPECT_EQ(CountLines(calls, InitLine()), 1) << calls;
        EXPECT_EQ(FakeLumoraParent(), mainWnd);
        if (c.pages.size() == 3)
            Screenshot(*main, "tarn-tabs.png");
        if (c.pages.size() == kPageListMaxPages)
            Screenshot(*main, "tarn-tabs-most.png");
    }
}

// Follows the exact order of console calls. A plain change of tab only hides or shows the console;
// a new server address makes the next visit to the local tab create it again.
TEST_F(MainWindowTest, AWebTabHidesTheConsoleAndTheLocalTabShowsItOrMakesItAnewAfterAnAddressChange)
{
    ASSERT_EQ(LogIn({WebPage(0, "Schedule"), LocalPage(1)}), 0);
    // Kept for later: the address change does not move the area, so the same line is expected when
    // the console is made again.
    const std::string init = InitLine();
    // ShowLumora 0 is what choosing a web tab records. The local tab comes after it, creates the
    // console and shows it.
    EXPECT_EQ(FakeLumoraCalls(), "ShowLumora 0\n" + init + "\nShowLumora 1\n");
    const wkeWebView view = WebView(0)->GetWebView();
    EXPECT_EQ(CountLines(ViewCalls(view), "load " + PageUrl("Schedule")), 1);

    ResetFakeLumora();
    ClickTab(0);
    EXPECT_EQ(FakeLumoraCalls(), "ShowLumora 0\n");
    ClickTab(1);
    EXPECT_EQ(FakeLumoraCalls(), "ShowLumora 0\nShowLumora 1\n");
    EXPECT_EQ(CountLines(ViewCalls(view), "load " + PageUrl("Schedule")), 1) << "a page seen before is not loaded again";

    // Another address in the settings: the local tab makes the console anew.
    ServerLoginRecord moved;
    moved.IP = "127.0.0.52";
    ASSERT_EQ(CSettingsDocument::GetInstance()->SetServerAddresses(moved), 1);
    CSettingsDocument::GetInstance()->Load(GetSettingsFolder());
    ResetFakeLumora();
    ClickTab(0);
    ClickTab(1);
    // Creating the console by a click records no ShowLumora 1 after it, unlike the log-in above.
    EXPECT_EQ(FakeLumoraCalls(), "ShowLumora 0\n" + init + "\n");
    ResetFakeLumora();
    ClickTab(0);
    ClickTab(1);
    // The new address has been taken up by now, so a second round is back to plain hiding and
    // showing.
    EXPECT_EQ(FakeLumoraCalls(), "ShowLumora 0\nShowLumora 1\n");
}

TEST_F(MainWindowTest, IndexesWithGapsOrTwiceSetTitlesAndSelectByIndex)
{
    // Sorted: Schedule (0), Lumora (2), Twice (2). Titles go to the tab whose position
    // is the index, so the local tab at position 1 keeps its template's title.
    ASSERT_EQ(LogIn({WebPage(0, "Schedule"), LocalPage(2), WebPage(2, "Twice")}), 0);
    ASSERT_EQ(Tabs()->GetItemCount(), 3);
    EXPECT_EQ(Tabs()->GetItem(0)->GetTitle(), L"Schedule");
    EXPECT_EQ(Tabs()->GetItem(1)->GetTitle(), L"lumora");
    // Both pages of index 2 write their title to this tab; Twice comes later in the list, so its
    // title stays.
    EXPECT_EQ(Tabs()->GetItem(2)->GetTitle(), L"Twice");
    // Position 2 acts on the first page of index 2, the local one.
    EXPECT_EQ(Tabs()->GetCurSel(), 2);
    EXPECT_EQ(FakeLumoraCalls(), "ShowLumora 0\n" + InitLine() + "\nShowLumora 1\n");
    // The web page of index 2 gets its view and its load during the log-in, although the tab at
    // position 2 acts on the local page.
    EXPECT_EQ(CountLines(ViewCalls(WebView(2)->GetWebView()), "load " + PageUrl("Twice")), 1);

    ResetFakeLumora();
    ClickTab(1);
    EXPECT_EQ(FakeLumoraCalls(), "") << "no page has index 1";
    ClickTab(0);
    ClickTab(2);
    EXPECT_EQ(FakeLumoraCalls(), "ShowLumora 0\nShowLumora 1\n");
}

// The second list swaps the kinds of page at 0 and 1 and is shorter, so anything left over from
// the first would show in the count, the titles or the child names.
TEST_F(MainWindowTest, ASecondLogInReplacesEveryTabAndMakesTheConsoleAgain)
{
    ASSERT_EQ(LogIn({WebPage(0, "Schedule"), LocalPage(1), WebPage(2, "Status")}), 0);
    // Leaves a web tab chosen, so the rebuild starts with the console hidden.
    ClickTab(2);
    ResetFakeLumora();
    ASSERT_EQ(LogIn({LocalPage(0, "Console"), WebPage(1, "Lights")}), 0);
    EXPECT_EQ(Tabs()->GetItemCount(), 2);
    EXPECT_EQ(Tabs()->GetItem(0)->GetTitle(), L"Console");
    EXPECT_EQ(Tabs()->GetItem(1)->GetTitle(), L"Lights");
    EXPECT_EQ(main->FindChildByName(L"wke_handle_2"), nullptr) << "the old web views are gone";
    // Index 0 is the local page now, and a local page has no web view.
    EXPECT_EQ(main->FindChildByName(L"wke_handle_0"), nullptr);
    ASSERT_NE(WebView(1), nullptr);
    EXPECT_EQ(CountLines(ViewCalls(WebView(1)->GetWebView()), "load " + PageUrl("Lights")), 1);
    // The address is the same as before, yet the console is created again, because the log-in
    // rebuilt the tabs around it.
    EXPECT_EQ(CountLines(FakeLumoraCalls(), InitLine()), 1);
    EXPECT_EQ(main->GetPages().size(), 2u);
}

// A refused log-in has to change nothing that can be seen. The web template is needed even for a
// list with only a local page, as the first and third cases show.
TEST_F(MainWindowTest, AMissingTemplateOrAnEmptyListGivesOneAndLeavesBothWindowsAndTheTabs)
{
    const fs::path templates = bin / "xml";
    const struct {
        const char* name;
        std::function<void()> spoil;
        PageList pages;
    } cases[] = {
        {"no web template", [&] { fs::remove(templates / "page_web.xml"); }, {LocalPage(0)}},
        {"a local template that does not parse",
         [&] { std::ofstream(templates / "page_lumora.xml") << "<page><window>"; },
         {LocalPage(0)}},
        {"a template without its page", [&] { std::ofstream(templates / "page_web.xml") << "<include/>"; },
         {LocalPage(0)}},
        {"an empty page list", [] {}, {}},
    };
    // Each case is refused twice: once from the state the windows happen to be in, and once right
    // after a good log-in, whose tabs then have to survive.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case damaged the templates, so they are copied afresh from the sources
        // before this one spoils them.
        fs::remove_all(templates);
        fs::copy(fs::path(CORVANE_SOURCE_DIR) / "resources" / "xml", templates);
        // As the windows stand (the first case: before any log-in, the log-in window shown).
        c.spoil();
        ResetFakeLumora();
        // Visibility is noted and not assumed, because the first case starts in front of the
        // log-in window and the later ones with the main window shown.
        const bool loginShown = Visible(loginWnd);
        const bool mainShown = Visible(mainWnd);
        EXPECT_EQ(LogIn(c.pages), 1);
        EXPECT_EQ(Visible(loginWnd), loginShown);
        EXPECT_EQ(Visible(mainWnd), mainShown);
        EXPECT_EQ(FakeLumoraCalls(), "");

        // After one: the tabs shown stay as they were and still act on their pages.
        fs::remove_all(templates);
        fs::copy(fs::path(CORVANE_SOURCE_DIR) / "resources" / "xml", templates);
        ASSERT_EQ(LogIn({WebPage(0, "Schedule"), LocalPage(1)}), 0);
        // Spoiling comes after the good log-in, which still needs the whole templates.
        c.spoil();
        ResetFakeLumora();
        EXPECT_EQ(LogIn(c.pages), 1);
        EXPECT_TRUE(Visible(mainWnd));
        EXPECT_FALSE(Visible(loginWnd));
        EXPECT_EQ(Tabs()->GetItemCount(), 2);
        // The window keeps its own two pages, although the shared list now holds the refused ones.
        EXPECT_EQ(main->GetPages().size(), 2u);
        EXPECT_EQ(FakeLumoraCalls(), "");
        // A click shows that the kept tabs still find their pages: the web tab hides the console
        // as before.
        ClickTab(0);
        EXPECT_EQ(FakeLumoraCalls(), "ShowLumora 0\n");
    }
}

// F5 adds no page load in these cases. On the address and password pages it acts as the submit
// button, which shows in the message box; on the language page it brings up no box.
TEST_F(MainWindowTest, F5ActsOnTheVisiblePage)
{
    const struct {
        const char* name;
        std::function<void()> go;
        bool reloads;
        std::vector<std::wstring> boxes;
        // True where the web view holds the keyboard, so the key reaches the page's engine.
        bool pageHasTheKey = false;
    } cases[] = {
        // Choosing the tab gives the page the keyboard, and the page takes the key.
        {"web tab", [&] { ClickTab(0); }, false, {}, true},
        {"local tab", [&] { ClickTab(1); }, false, {}},
        {"the web view has the focus",
         [&] {
             ClickTab(0);
             Click(WebView(0));
         },
         false,
         {},
         true},
        {"address page",
         [&] {
             OpenSettings();
             main->FindChildByName2<SIPAddressCtrl>(L"edit_device_ip")->SetAddress(127, 0, 0, 53);
         },
         false,
         {L"Saved successfully"}},
        {"password page",
         [&] {
             OpenSettings();
             main->FindChildByName2<STabCtrl>(L"tab_setting")->SetCurSel(1);
         },
         false,
         {L"Password can not be blank"}},
        {"language page",
         [&] {
             OpenSettings();
             main->FindChildByName2<STabCtrl>(L"tab_setting")->SetCurSel(2);
         },
         false,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Logging in again for each case gives it new tabs and a new view, whatever the case
        // before it left behind.
        ASSERT_EQ(LogIn({WebPage(0, "Schedule"), LocalPage(1)}), 0);
        c.go();
        const wkeWebView view = WebView(0)->GetWebView();
        // Counted before the key is pressed, since the log-in has already loaded the page; the
        // check below compares against this number.
        const int loads = CountLines(ViewCalls(view), "load " + PageUrl("Schedule"));
        ResetFakeLumora();
        boxes.clear();
        // An answer is laid ready even where no box is due and may stay unused, which is why
        // ScriptDone is not checked here.
        Script({Answer(IDOK)});
        Key(mainWnd, VK_F5);
        PumpUntilIdle();
        EXPECT_EQ(CountLines(ViewCalls(view), "load " + PageUrl("Schedule")), loads + (c.reloads ? 1 : 0));
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(FakeLumoraCalls(), "");
        if (c.boxes == std::vector<std::wstring>{L"Saved successfully"}) {
            EXPECT_EQ(CSettingsDocument::GetInstance()->GetValues().IP, L"127.0.0.53");
        }
        // 116 is the key code of F5.
        EXPECT_EQ(CountLines(ViewFired(view), "keydown 116"), c.pageHasTheKey ? 1 : 0) << "the page had the key";
        // The settings cases leave their page open, so it is closed here before the next case logs
        // in.
        if (main->FindChildByName(L"btn_return")->IsVisible())
            Click(main->FindChildByName(L"btn_return"));
    }
}

// Runs three ways out, each with Cancel and with OK. All three ask the same question; only OK
// changes windows and clears the log-in fields, and neither answer touches the console or the
// tabs.
TEST_F(MainWindowTest, LogOutButtonsAndTheSystemCloseAskAndOnOkShowTheLogInWindowCleared)
{
    const struct {
        const char* name;
        std::function<void()> ask;
    } ways[] = {
        {"btn_logout", [&] { Click(main->FindChildByName(L"btn_logout")); }},
        {"btn_close",
         [&] {
             // The shipped layout has none; a layout that has one logs out with it.
             auto* close = new SWindow();
             close->SetName(L"btn_close");
             main->InsertChild(close);
             close->FireCommand();
             // Removed at once, so that the later rounds run on the shipped layout again.
             main->DestroyChild(close);
         }},
        {"Alt+F4", [&] { SendMessage(mainWnd, WM_CLOSE, 0, 0); }},
    };
    CLoginDlg* login = main->GetLoginDlg();
    for (const auto& way : ways) {
        for (const int answer : {IDCANCEL, IDOK}) {
            SCOPED_TRACE(std::string(way.name) + (answer == IDOK ? " OK" : " Cancel"));
            // Needed in each round, because an OK in the round before has hidden the main window.
            ASSERT_EQ(LogIn({WebPage(0, "Schedule"), LocalPage(1)}), 0);
            // What a log-in leaves in the log-in window.
            login->FindChildByName(L"zone_id")->SetWindowText(L"Lobby");
            login->FindChildByName(L"zone_pwd")->SetWindowText(L"zone-secret");
            login->FindChildByName(L"txt_tip")->SetWindowText(L"Logging in");
            login->FindChildByName2<SProgress>(L"prog_pre")->SetValue(100);
            login->FindChildByName(L"win_info")->SetVisible(TRUE);
            login->FindChildByName(L"btn_login")->EnableWindow(FALSE);
            // The record of flashes grows over the whole run, so only the difference of one is
            // checked.
            const size_t flashes = Headless().Flashed().size();
            ResetFakeLumora();
            boxes.clear();
            Script({Answer(answer)});
            way.ask();
            PumpUntilIdle();
            ASSERT_TRUE(ScriptDone());
            EXPECT_EQ(boxes, std::vector<std::wstring>{L"Are you sure you want to exit the current zone?"});
            EXPECT_EQ(FakeLumoraCalls(), "") << "nothing is released";
            EXPECT_EQ(Tabs()->GetItemCount(), 2);
            if (answer == IDCANCEL) {
                EXPECT_TRUE(Visible(mainWnd));
                EXPECT_FALSE(Visible(loginWnd));
                EXPECT_EQ(login->FindChildByName(L"zone_id")->GetWindowText(), L"Lobby");
                // After Cancel the typed zone id is still there, and the checks for a cleared
                // window do not apply.
                continue;
            }
            EXPECT_FALSE(Visible(mainWnd));
            EXPECT_TRUE(Visible(loginWnd));
            EXPECT_EQ(GetForegroundWindow(), loginWnd);
            EXPECT_EQ(Headless().Flashed().size(), flashes + 1);
            EXPECT_EQ(login->FindChildByName(L"zone_id")->GetWindowText(), L"");
            EXPECT_EQ(login->FindChildByName(L"zone_pwd")->GetWindowText(), L"");
            EXPECT_EQ(login->FindChildByName(L"txt_tip")->GetWindowText(), L"");
            EXPECT_EQ(login->FindChildByName2<SProgress>(L"prog_pre")->GetValue(), 0);
            EXPECT_FALSE(login->FindChildByName(L"win_info")->IsVisible());
            EXPECT_FALSE(login->FindChildByName(L"btn_login")->IsDisabled());
        }
    }
}

// Focus has two levels here: the system's focus lies on the log-in window, and that window passes
// keys to its focused child. Both have to be right before a typed letter lands in the zone id.
TEST_F(MainWindowTest, AfterALogOutTheCaretStandsInTheEmptiedZoneIdField)
{
    CLoginDlg* login = main->GetLoginDlg();
    SWindow* zone = login->FindChildByName(L"zone_id");
    SWindow* password = login->FindChildByName(L"zone_pwd");
    // The log-in typed the zone id, then the password, and pressed Enter there.
    zone->SetWindowText(L"Lobby");
    // Puts the focus on the password, so that finding it on the zone id later can only be the work
    // of the log-out.
    password->SetFocus();
    password->SetWindowText(L"zone-secret");
    ASSERT_EQ(login->GetFocused(), password);
    ASSERT_EQ(LogIn({WebPage(0, "Schedule"), LocalPage(1)}), 0);

    Script({Answer(IDOK)});
    Click(main->FindChildByName(L"btn_logout"));
    PumpUntilIdle();
    ASSERT_TRUE(ScriptDone());
    ASSERT_TRUE(Visible(loginWnd));
    EXPECT_EQ(login->GetFocused(), zone);
    EXPECT_EQ(GetFocus(), loginWnd);
    PumpUntilIdle();
    Screenshot(*login, "tarn-login.png");
    // What is typed now is the next zone id.
    SendMessage(GetFocus(), WM_CHAR, L'H', 1);
    EXPECT_EQ(zone->GetWindowText(), L"H");
    EXPECT_EQ(password->GetWindowText(), L"");
}

// The whole path is walked by input: save an address in the settings, log out, log in again. The
// addresses echoed after that show which server the probe tried.
TEST_F(MainWindowTest, AfterAnAddressSavedHereTheNextLogInProbesTheNewAddress)
{
    std::vector<std::string> echoed;
    SetProbeFunctions(
        [&echoed](IPAddr address) {
            in_addr text{};
            text.s_addr = address;
            // inet_ntoa reuses one buffer, so the text is copied into a string before the next
            // call overwrites it.
            echoed.push_back(inet_ntoa(text));
            // No address answers, so the log-in stops after probing and no server is contacted.
            return false;
        },
        [](const std::string&, IPAddr&) { return false; });
    ASSERT_EQ(LogIn({WebPage(0, "Schedule"), LocalPage(1)}), 0);
    OpenSettings();
    main->FindChildByName2<SIPAddressCtrl>(L"edit_device_ip")->SetAddress(127, 0, 0, 54);
    // Answers the box that confirms the saved address; the next script answers the log-out
    // question.
    Script({Answer(IDOK)});
    Click(main->FindChildByName(L"btn_submit_addr"));
    Click(main->FindChildByName(L"btn_return"));
    Script({Answer(IDOK)});
    Click(main->FindChildByName(L"btn_logout"));
    PumpUntilIdle();
    ASSERT_TRUE(Visible(loginWnd));

    CLoginDlg* login = main->GetLoginDlg();
    login->FindChildByName(L"zone_id")->SetWindowText(L"Lobby");
    login->FindChildByName(L"zone_pwd")->SetWindowText(L"zone-secret");
    Script({Answer(IDOK)});
    Key(loginWnd, VK_RETURN);
    // The echo lambda refers to the local vector, so it is replaced before that vector goes out of
    // scope.
    SetProbeFunctions(nullptr, nullptr);
    ASSERT_FALSE(echoed.empty());
    EXPECT_EQ(echoed.front(), "127.0.0.54");
    // The old address must not be echoed even once, not merely come later than the new one.
    EXPECT_EQ(std::count(echoed.begin(), echoed.end(), std::string(kServer)), 0);
}

// Only one of the two buttons is visible at a time: maximise while the window has its normal size,
// restore while it fills the screen.
TEST_F(MainWindowTest, MaximiseAndRestoreButtonsSwapWhenALayoutHasBoth)
{
    ASSERT_EQ(LogIn({WebPage(0, "Schedule"), LocalPage(1)}), 0);
    // The shipped layout has neither; a layout that has both swaps them.
    auto* maximise = new SWindow();
    maximise->SetName(L"btn_max");
    main->InsertChild(maximise);
    auto* restore = new SWindow();
    restore->SetName(L"btn_restore");
    // Starts hidden, to match a window that is not maximised yet.
    restore->SetVisible(FALSE);
    main->InsertChild(restore);
    // Gives the window a known normal width, unlike the 1920 expected when maximised, so that the
    // restore can be checked by number.
    SetWindowPos(mainWnd, nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_NOMOVE);

    maximise->FireCommand();
    PumpUntilIdle();
    RECT rect{};
    GetWindowRect(mainWnd, &rect);
    EXPECT_EQ(rect.right - rect.left, 1920);
    EXPECT_TRUE(restore->IsVisible());
    EXPECT_FALSE(maximise->IsVisible());

    restore->FireCommand();
    PumpUntilIdle();
    GetWindowRect(mainWnd, &rect);
    EXPECT_EQ(rect.right - rect.left, 1000);
    EXPECT_FALSE(restore->IsVisible());
    EXPECT_TRUE(maximise->IsVisible());
}

// Comparing the full record shows that closing ends the console once and does not hide it first.
TEST_F(MainWindowTest, ClosingTarnEndsTheConsoleBeforeItsWindows)
{
    ASSERT_EQ(LogIn({WebPage(0, "Schedule"), LocalPage(1)}), 0);
    // Drops the calls of the log-in, so the record holds only what the shutdown does.
    ResetFakeLumora();
    ShutDown();
    EXPECT_EQ(FakeLumoraCalls(), "UninitLumora\n");
    // The fixture kept copies of the handles, so the check does not go through the dialog objects,
    // which may be gone by now.
    EXPECT_FALSE(IsWindow(mainWnd));
    EXPECT_FALSE(IsWindow(loginWnd));
}

} // namespace
