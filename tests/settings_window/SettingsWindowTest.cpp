// The settings window of the running console: the tree, the password gate, the
// reset, the connection page and what closing tells the main window.
#include "SettingsWindowFixture.h"

#include "lumora/settings/AdvancedSettingsDlg.h"
#include "lumora/settings/DlgConnSetting.h"
#include "lumora/settings/DlgTXEnviron.h"
#include "lumora/settings/DlgVersion.h"
#include "lumora/walls/WndStatic.h"

#include <algorithm>

namespace {

// Drives the settings window from inside its own modal loop: a test starts the console, then hands
// WithSettingsWindow a lambda that selects tree items, clicks controls and checks state before the
// window is closed. Password prompts and message boxes open synchronously within those steps, so
// their answers must be queued before the step that triggers them. Effects that only come with
// closing, such as button visibility or the tile strip, are checked after WithSettingsWindow
// returns. Connection tests count whole lines received by the control peers, pumping messages
// until the expected traffic arrives.
size_t Received(ControlPeer& peer, const std::string& text)
{
    size_t count = 0;
    for (const ReceivedLine& line : peer.Text().Lines())
        count += line.text == text;
    return count;
}

// Some of these states share one page object and differ in a single control. Connection and
// Address both use ConnPage, told apart by whether the address edit is enabled; Password and
// Option both use AdvancedPage, told apart by whether control 1042 is visible.
enum class Shown { Connection, Address, Version, Password, Option, None };

using SettingsWindow = SettingsWindowTest;

// Each case opens the window anew, and an unlock does not outlive it: the case before "connection
// item locks again" ends unlocked, yet that one is prompted at its first step. Within it, 7 asks
// and unlocks, 3 locks, and 8 asks again, which gives two prompts.
TEST_F(SettingsWindow, TheGateAsksOncePerUnlockAndFallsBackToTheReadOnlyConnectionPage)
{
    StartConsole();
    struct Step {
        int page;
        // The prompt's answer when one is expected.
        std::optional<Prompt> prompt;
    };
    // The expected state after the last step, except that prompts and boxes are totals for the
    // whole case.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Shown shown;
        int selected;
        bool unlocked;
        int prompts;
        std::vector<std::wstring> boxes;
    };
    const std::wstring error = Text(L"NOTIFY_PSW_ERROR");
    const std::vector<Case> cases = {
        {"opening", {}, Shown::Connection, 3, false, 0, {}},
        {"advanced item", {{4, Prompt::Correct}}, Shown::Password, 4, true, 1, {}},
        {"unlocked pages open unasked",
         {{5, Prompt::Correct}, {7, {}}, {14, {}}, {13, {}}, {12, {}}, {6, {}}},
         Shown::Address, 6, true, 1, {}},
        {"connection item locks again", {{7, Prompt::Correct}, {3, {}}, {8, Prompt::Correct}}, Shown::Option, 8, true, 2, {}},
        {"version item locks again", {{9, Prompt::Correct}, {20, {}}}, Shown::Version, 20, false, 1, {}},
        {"wrong password", {{7, Prompt::Wrong}}, Shown::Connection, 3, false, 1, {error}},
        {"cancelled prompt", {{12, Prompt::Cancel}}, Shown::Connection, 3, false, 1, {}},
        {"wrong, then nothing more is asked", {{6, Prompt::Wrong}, {3, {}}}, Shown::Connection, 3, false, 1, {error}},
        {"the item last handled again", {{10, Prompt::Correct}, {10, {}}}, Shown::Option, 10, true, 1, {}},
    };
    // The console and the ModalAnswers object are shared by the cases, so the prompt counter is
    // reset here and the message boxes are counted from an offset.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts = 0;
        const size_t boxesBefore = answers->Boxes().size();
        WithSettingsWindow([&](HWND) {
            for (const Step& step : c.steps) {
                // The prompt runs its own modal loop inside Select, so its answer has to be queued
                // first. A step without an answer queues nothing; if a prompt appeared there it
                // would not be counted and would have to time out.
                if (step.prompt)
                    AnswerPrompt(*step.prompt);
                Select(step.page);
            }
            // An action still queued here means that an expected prompt never opened.
            EXPECT_TRUE(answers->ModalActionsUsed());
            CDlgSettingRight& right = Right();
            switch (c.shown) {
            case Shown::Connection:
            case Shown::Address:
                // An ASSERT in this lambda leaves only the lambda; WithSettingsWindow still closes
                // the window and the checks after it still run.
                ASSERT_NE(right.ConnPage, nullptr);
                EXPECT_EQ(IsWindowEnabled(::GetDlgItem(*right.ConnPage, CDlgConnSetting::kAddress)) != FALSE,
                          c.shown == Shown::Address);
                break;
            case Shown::Version:
                EXPECT_NE(right.VersionPage, nullptr);
                break;
            case Shown::Password:
                ASSERT_NE(right.AdvancedPage, nullptr);
                EXPECT_TRUE(Visible(*right.AdvancedPage, 1042));
                break;
            case Shown::Option:
                ASSERT_NE(right.AdvancedPage, nullptr);
                EXPECT_FALSE(Visible(*right.AdvancedPage, 1042));
                break;
            case Shown::None:
                break;
            }
            // Each comparison adds 0 or 1, so a sum of 1 proves that the previous page was
            // released when the new one was made, and that the pane is not empty.
            const int kinds = (right.ConnPage != nullptr) + (right.VersionPage != nullptr) +
                              (right.AdvancedPage != nullptr) + (right.RxGroupPage != nullptr) +
                              (right.TxGroupPage != nullptr);
            EXPECT_EQ(kinds, 1);
            // After a refused or cancelled prompt the tree must be back on item 3, not on the item
            // that was asked for.
            EXPECT_EQ(SelectedPage(), c.selected);
            EXPECT_EQ(Left().Unlocked, c.unlocked);
            EXPECT_EQ(CDlgSettingLeft::SelectionBusy, 0);
        });
        EXPECT_EQ(prompts, c.prompts);
        const std::vector<HeadlessBackend::MessageBoxRecord> boxes = answers->Boxes();
        // This has to be an ASSERT, because the loop below indexes the boxes by the expected
        // count.
        ASSERT_EQ(boxes.size() - boxesBefore, c.boxes.size());
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(boxes[boxesBefore + i].text, c.boxes[i]);
            EXPECT_EQ(boxes[boxesBefore + i].caption, Text(L"NOTIFY"));
            EXPECT_EQ(boxes[boxesBefore + i].type, static_cast<UINT>(MB_OK));
        }
    }
}

// The pictures are written but not compared; the checks cover only the layout and that saving
// succeeds. One prompt is enough, since page 11 opens on the unlock made for page 5 and page 20
// needs no password.
TEST_F(SettingsWindow, ScreenshotsOfTheConnectionPasswordAndVersionPages)
{
    StartConsole();
    WithSettingsWindow([&](HWND window) {
        RECT tree = PlaceIn(window, Left().Tree);
        EXPECT_EQ(tree.top, CDlgSettingLeft::kTreeTop);
        RECT left{};
        Left().GetClientRect(&left);
        // A client rectangle starts at 0, so its right edge is the width of the pane.
        EXPECT_EQ(left.right, CDlgSettingNew::kLeftPaneWidth);
        EXPECT_EQ(::GetWindowTextLengthW(window) > 0, true);
        SaveShot(window, "settings-connection.png");
        AnswerPrompt(Prompt::Correct);
        Select(5);
        SaveShot(window, "settings-password.png");
        Select(11);
        SaveShot(window, "settings-option.png");
        Select(20);
        SaveShot(window, "settings-version.png");
    });
}

// The keys are tried with the focus in three places: the tree, the Connect button and the version
// page. The checks must stay inside the lambda, because WithSettingsWindow closes the window
// itself afterwards.
TEST_F(SettingsWindow, EscNeverClosesTheWindowAndEnterOnlyThroughConnect)
{
    StartConsole();
    WithSettingsWindow([&](HWND window) {
        SetFocus(Left().Tree);
        Headless().KeyDown(VK_ESCAPE);
        Headless().KeyDown(VK_RETURN);
        PumpUntilIdle();
        EXPECT_TRUE(IsWindowVisible(window));
        // Only Esc is sent here, since Enter on this button would start a connection.
        SetFocus(::GetDlgItem(*Right().ConnPage, CDlgConnSetting::kConnect));
        Headless().KeyDown(VK_ESCAPE);
        PumpUntilIdle();
        EXPECT_TRUE(IsWindowVisible(window));
        Select(20);
        SetFocus(*Right().VersionPage);
        Headless().KeyDown(VK_ESCAPE);
        Headless().KeyDown(VK_RETURN);
        PumpUntilIdle();
        EXPECT_TRUE(IsWindowVisible(window));
    });
}

// Selecting item 25 opens the confirmation box at once. Cancel must leave the file byte for byte
// the same; OK replaces the file while the running console keeps its address.
TEST_F(SettingsWindow, ResetWritesTheDefaultFileOnOkAndKeepsThePageAndTheValuesInMemory)
{
    StartConsole();
    WithSettingsWindow([&](HWND) {
        AnswerPrompt(Prompt::Correct);
        Select(7);
        const std::string before = Bytes(SettingsFile());
        answers->AnswerBoxes({IDCANCEL});
        Select(25);
        EXPECT_EQ(Bytes(SettingsFile()), before);
        ASSERT_FALSE(answers->Boxes().empty());
        EXPECT_EQ(answers->Boxes().back().text, Text(L"NOTIFY_RESET_ALL_SETTINGS"));
        EXPECT_EQ(answers->Boxes().back().caption, Text(L"UI_ATTENTION"));
        EXPECT_EQ(answers->Boxes().back().type, static_cast<UINT>(MB_OKCANCEL));

        // Moving to page 8 makes the next Select(25) a real change of selection, whatever the
        // cancelled reset left selected. No prompt is queued, so the unlock has to survive the
        // cancelled reset.
        Select(8);
        answers->AnswerBoxes({IDOK});
        Select(25);
        EXPECT_NE(Right().AdvancedPage, nullptr) << "the pane keeps its page";
        EXPECT_EQ(NodeKey(SettingsFile(), "169.254.1.1", "Enviro"), "1");
        // "<no node>" means that no AdvCfg carries this address at all, which is stricter than a
        // missing key: the console's own entry is gone from the file, though the values in memory
        // below still name it.
        EXPECT_EQ(NodeKey(SettingsFile(), kMain, "Enviro"), "<no node>");
        EXPECT_EQ(CSettingsDocument::GetInstance()->GetValues().IP, L"127.0.0.180");
        EXPECT_EQ(theApp.ServerAddress, L"127.0.0.180");
    });
}

TEST_F(SettingsWindow, ANewPasswordUnlocksTheWindowAndTarnAndIsInNoFileOrLog)
{
    StartConsole();
    WithSettingsWindow([&](HWND) {
        AnswerPrompt(Prompt::Correct);
        Select(5);
        CAdvancedSettingsDlg& page = *Right().AdvancedPage;
        SetDlgItemText(page, 1042, L"pelto");
        SetDlgItemText(page, 1043, L"S3cond w\u00F6rd");
        SetDlgItemText(page, 1044, L"S3cond w\u00F6rd");
        // Without a queued answer the box would get IDOK instead of IDYES.
        answers->AnswerBoxes({IDYES});
        ClickItem(page, 1030);
        // Item 3 locks the window again, so that page 7 has to ask and the new password is really
        // tested.
        Select(3);
        // AnswerPrompt can only type the old password or its wrong variant, so this prompt gets
        // its own action, which also keeps the count.
        answers->WhenModal([this](HWND prompt) {
            ++prompts;
            SetDlgItemText(prompt, 1048, L"S3cond w\u00F6rd");
            ClickItem(prompt, IDOK);
        });
        Select(7);
        EXPECT_TRUE(Left().Unlocked);
    });
    EXPECT_EQ(prompts, 2);
    // A second document loaded from the data folder shows that the change reached the disk and not
    // just the process-wide instance.
    CSettingsDocument tarn;
    tarn.Load(theApp.DataFolder);
    EXPECT_TRUE(tarn.CheckSettingsPassword(L"S3cond w\u00F6rd"));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "home")) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(Bytes(entry.path()).find("S3cond"), std::string::npos) << entry.path();
        }
    }
}

// The five addresses have too few parts, too many, an empty part, a part above 255 and a letter.
// Each must bring up one box and leave the window, the file and the live connection as they were.
TEST_F(SettingsWindow, ABadAddressIsRefusedAndChangesNothing)
{
    StartConsole();
    WithSettingsWindow([&](HWND window) {
        AnswerPrompt(Prompt::Correct);
        Select(6);
        CDlgConnSetting& page = *Right().ConnPage;
        const std::string before = Bytes(SettingsFile());
        const size_t boxesBefore = answers->Boxes().size();
        int answer = IDOK;
        for (const wchar_t* bad : {L"10.0.0", L"10.0.0.1.5", L"10..0.1", L"10.0.0.256", L"10.0.0.a"}) {
            SCOPED_TRACE(std::string(bad, bad + wcslen(bad)));
            answers->AnswerBoxes({answer});
            // Alternates the answers, OK for the first, third and fifth address and Cancel for the
            // others, because neither button may close the window or let the address through.
            answer = answer == IDOK ? IDCANCEL : IDOK;
            SetDlgItemText(page, CDlgConnSetting::kAddress, bad);
            ClickItem(page, CDlgConnSetting::kConnect);
            EXPECT_TRUE(IsWindowVisible(window));
            EXPECT_EQ(answers->Boxes().back().text, Text(L"ERROR_IP_ERROR"));
            EXPECT_EQ(answers->Boxes().back().caption, Text(L"ERROR"));
            EXPECT_EQ(answers->Boxes().back().type, static_cast<UINT>(MB_OKCANCEL));
        }
        EXPECT_EQ(answers->Boxes().size() - boxesBefore, 5u);
        EXPECT_EQ(Bytes(SettingsFile()), before);
        EXPECT_EQ(theApp.ServerAddress, L"127.0.0.180");
        EXPECT_EQ(Lumora()->GetConnectState(), 1);

        // The edit takes no sixteenth character.
        SetDlgItemText(page, CDlgConnSetting::kAddress, L"");
        SetFocus(::GetDlgItem(page, CDlgConnSetting::kAddress));
        // Typed as key input because an edit's text limit does not apply to text set by the
        // program. The string has 16 characters, so the final 9 is dropped and 15 remain.
        Headless().Text(L"127.127.127.1279");
        PumpUntilIdle();
        EXPECT_EQ(ItemText(page, CDlgConnSetting::kAddress), L"127.127.127.127");
    });
}

// Enter in the address edit acts as Connect. The window closes itself here, so WithSettingsWindow
// finds no window left to send WM_CLOSE to.
TEST_F(SettingsWindow, EnterConnectsToASecondServerStoresItAndClosesTheWindow)
{
    StartConsole();
    ControlPeer second("127.0.0.181", zone);
    ASSERT_TRUE(second.Start());
    WithSettingsWindow([&](HWND) {
        AnswerPrompt(Prompt::Correct);
        Select(6);
        CDlgConnSetting& page = *Right().ConnPage;
        SetDlgItemText(page, CDlgConnSetting::kAddress, L"127.0.0.181");
        SetFocus(::GetDlgItem(page, CDlgConnSetting::kAddress));
        Headless().KeyDown(VK_RETURN);
        PumpUntilIdle();
    });
    EXPECT_EQ(Lumora()->SettingsWindow.GetSafeHwnd(), nullptr);
    EXPECT_EQ(theApp.ServerAddress, L"127.0.0.181");
    EXPECT_EQ(CSettingsDocument::GetInstance()->GetValues().IP, L"127.0.0.181");
    EXPECT_EQ(NodeKey(SettingsFile(), "127.0.0.181", "sync"), "1");
    // An empty string means that the Group element exists without text; an absent one would read
    // "<missing>".
    EXPECT_EQ(NodeKey(SettingsFile(), "127.0.0.181", "Group"), "");
    ASSERT_TRUE(PumpUntil([&] { return Received(second, "config get devicejsonstring") == 1; }, 5000));
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->GetConnectState() == 1 && Lumora()->StartupChainArmed == 0; }, 5000));
    // The old server must lose its links too, otherwise the console would be attached to both.
    EXPECT_TRUE(PumpUntil([&] { return peer->Text().OpenLinks() == 0; }, 5000));
    EXPECT_TRUE(answers->Boxes().empty());
    second.Stop();
}

// No messages are pumped between the three calls, so they are all made before the console can
// process a result from its message queue. The last call repeats the address already being
// connected, which must not start a second chain.
TEST_F(SettingsWindow, TwoConnectsBeforeTheFirstResultEndOnTheSecondAddressWithOneChain)
{
    StartConsole();
    ControlPeer second("127.0.0.181", zone);
    ControlPeer third("127.0.0.182", zone);
    ASSERT_TRUE(second.Start());
    ASSERT_TRUE(third.Start());
    theApp.ServerAddress = L"127.0.0.181";
    Lumora()->ConnectCenterDevice();
    theApp.ServerAddress = L"127.0.0.182";
    Lumora()->ConnectCenterDevice();
    Lumora()->ConnectCenterDevice();
    ASSERT_TRUE(PumpUntil([&] { return Received(third, "config get devicejsonstring") == 1; }, 5000));
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->GetConnectState() == 1 && Lumora()->StartupChainArmed == 0; }, 5000));
    EXPECT_TRUE(PumpUntil([&] { return second.Text().OpenLinks() == 0 && peer->Text().OpenLinks() == 0; }, 5000));
    EXPECT_EQ(third.Text().OpenLinks(), 1);
    // The wait above ends at the first request, so the count is read again once things have
    // settled, to catch a duplicate that came later.
    EXPECT_EQ(Received(third, "config get devicejsonstring"), 1u);
    EXPECT_EQ(Received(second, "config get devicejsonstring"), 0u);
    EXPECT_TRUE(answers->Boxes().empty());
    second.Stop();
    third.Stop();
}

} // namespace

namespace {

std::vector<std::string> StripNames(CLumoraDlg& console)
{
    std::vector<std::string> names;
    for (const auto& tile : console.TxStrip.Tiles)
        names.push_back(tile->TrueName);
    return names;
}

// The second case builds on the first: one click stores "0" and hides the buttons, the next stores
// "1" and brings them back.
TEST_F(SettingsWindow, TheDisplayPowerOptionDecidesThePowerButtonsWhenTheWindowCloses)
{
    StartConsole();
    ASSERT_TRUE(IsWindowVisible(Lumora()->PowerOnButton));
    struct Case {
        const char* name;
        bool shown;
    };
    // Each closing clicks page 10's box once: the stored "1" is cleared first.
    for (const Case& c : {Case{"cleared", false}, Case{"ticked again", true}}) {
        SCOPED_TRACE(c.name);
        WithSettingsWindow([&](HWND) {
            AnswerPrompt(Prompt::Correct);
            Select(10);
            ASSERT_NE(Right().AdvancedPage, nullptr);
            ClickItem(*Right().AdvancedPage, 1054);
            // While the window is open the button still shows the state from before the click,
            // hence the negation: visible in the first case, hidden in the second.
            EXPECT_EQ(IsWindowVisible(Lumora()->PowerOnButton) != FALSE, !c.shown) << "nothing changes before closing";
        });
        EXPECT_EQ(NodeKey(SettingsFile(), kMain, "screenall"), c.shown ? "1" : "0");
        EXPECT_EQ(IsWindowVisible(Lumora()->PowerOnButton) != FALSE, c.shown);
        EXPECT_EQ(IsWindowVisible(Lumora()->PowerOffButton) != FALSE, c.shown);
    }
}

// Enc2 is looked up by name, so the test does not depend on its row in the list.
TEST_F(SettingsWindow, AnEncoderUntickedOnTheEncoderPageLeavesTheTileStripWhenTheWindowCloses)
{
    StartConsole();
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->TxStrip.TileCount() > 0; }, 5000));
    const std::vector<std::string> before = StripNames(*Lumora());
    // Guarantees that the erase further down has a valid element to remove.
    ASSERT_NE(std::find(before.begin(), before.end(), "Enc2"), before.end());
    struct Case {
        const char* name;
        bool ticked;
    };
    for (const Case& c : {Case{"unticked", false}, Case{"ticked again", true}}) {
        SCOPED_TRACE(c.name);
        WithSettingsWindow([&](HWND) {
            AnswerPrompt(Prompt::Correct);
            Select(13);
            ASSERT_NE(Right().TxGroupPage, nullptr);
            CListCtrl& list = Right().TxGroupPage->EncoderList;
            for (int row = 0; row < list.GetItemCount(); ++row) {
                if (list.GetItemText(row, CDlgTXEnviron::kTrueNameColumn) == L"Enc2")
                    list.SetCheck(row, c.ticked);
            }
        });
        // Comparing with the full list in order also proves that an encoder ticked again returns
        // to its old place rather than to the end.
        std::vector<std::string> expected = before;
        if (!c.ticked)
            expected.erase(std::find(expected.begin(), expected.end(), "Enc2"));
        EXPECT_EQ(StripNames(*Lumora()), expected);
        // The strip may have changed its tiles on closing, so those it now holds must still have
        // live windows.
        for (const auto& tile : Lumora()->TxStrip.Tiles)
            EXPECT_TRUE(IsWindow(*tile)) << tile->TrueName;
    }
}

} // namespace
