// The program's message box and the settings-password check.
#include "tarn_startup/TarnTree.h"

#include "lumora/foundation/SettingsDocument.h"
#include "platform/soui/STabCtrl.h"
#include "tarn/AdminAuth.h"
#include "tarn/TarnMessageBox.h"

namespace {

using namespace SOUI;

// Runs the program's message box and its settings-password check as real modal dialogs and
// compares what they show and return. Both block their caller until they close, so a test first
// queues steps with Script and then opens the dialog, and each step acts on the window that is up
// at that moment. Notices shown on the way are gathered in boxes, and ScriptDone tells whether the
// queue was used up. The base class starts the program before each test.
class DialogsTest : public TarnTree {
protected:
    void SetUp() override
    {
        TarnTree::SetUp();
        ASSERT_EQ(Start(), 0);
    }
};

// The two lists run in parallel, in the order first, second, third button. Buttons a box lacks
// leave no gap.
struct Shown {
    std::vector<std::wstring> texts;
    std::vector<int> ids;
};

std::wstring WindowTitle(HWND window)
{
    // Titles beyond 255 characters are cut. The zeroed buffer makes the result an empty string if
    // no title can be read.
    wchar_t title[256] = {};
    ::GetWindowTextW(window, title, 256);
    return title;
}

TEST_F(DialogsTest, EachBoxTypeShowsItsTranslatedButtonsAndReturnsTheClickedId)
{
    // The ids are the standard ones: 3, 4 and 5 for abort, retry and ignore, 6 and 7 for yes and
    // no. Type 6 has no set of its own here and falls back to a single Ok.
    const struct {
        UINT type;
        std::vector<std::wstring> texts;
        std::vector<int> ids;
    } cases[] = {
        {MB_OK, {L"Ok"}, {IDOK}},
        {MB_OKCANCEL, {L"Ok", L"Cancel"}, {IDOK, IDCANCEL}},
        {2, {L"Abort", L"Retry", L"Ignore"}, {3, 4, 5}},
        {3, {L"Yes", L"No", L"Cancel"}, {6, 7, IDCANCEL}},
        {4, {L"Yes", L"No"}, {6, 7}},
        {5, {L"Retry", L"Cancel"}, {4, IDCANCEL}},
        {6, {L"Ok"}, {IDOK}},
    };
    for (const auto& c : cases) {
        // A click closes the box, so it is opened anew for each button: the seven types make 14
        // boxes.
        for (size_t pressed = 0; pressed < c.ids.size(); ++pressed) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << ", button " << pressed);
            Shown shown;
            std::wstring text;
            // A starting text that no box shows, so the empty heading expected below proves that
            // it was read.
            std::wstring heading = L"unread";
            std::wstring title;
            Script({[&](SHostWnd& box) {
                text = box.FindChildByName(L"msgtext")->GetWindowText();
                heading = box.FindChildByName(L"msgtitle")->GetWindowText();
                title = WindowTitle(box.m_hWnd);
                auto* pages = box.FindChildByName2<STabCtrl>(L"btnSwitch");
                // Each set of buttons is a tab page. Searching the current page, not the whole
                // box, keeps buttons of the pages not in view out of the lists.
                SWindow* page = pages->GetItem(pages->GetCurSel());
                for (const wchar_t* name : {L"button1st", L"button2nd", L"button3rd"}) {
                    if (SWindow* button = page->FindChildByName(name)) {
                        shown.texts.push_back(button->GetWindowText());
                        shown.ids.push_back(button->GetID());
                    }
                }
                if (c.type == MB_OKCANCEL && pressed == 0)
                    Screenshot(box, "tarn-message-box.png");
                // The name is chosen by position, so the returned id is checked against the same
                // index in the table.
                Click(page->FindChildByName(pressed == 0 ? L"button1st" : pressed == 1 ? L"button2nd" : L"button3rd"));
            }});
            EXPECT_EQ(TarnMessageBox(L"Are you sure you want to exit the current zone?", L"caption", c.type),
                      c.ids[pressed]);
            EXPECT_EQ(shown.texts, c.texts);
            EXPECT_EQ(shown.ids, c.ids);
            EXPECT_EQ(text, L"Are you sure you want to exit the current zone?");
            // The caller's caption is not shown; the box is the program's, titled with its name.
            EXPECT_EQ(heading, L"");
            EXPECT_EQ(title, L"Corvane");
        }
    }
}

TEST_F(DialogsTest, TheCheckEndsOneOnTheRightPasswordAndTwoWhenClosed)
{
    // The returned step runs after this lambda has ended, so it holds its own copy of the pointer.
    // The names passed in are literals and stay valid.
    const auto closeWith = [](const wchar_t* button) {
        return [button](SHostWnd& check) { Click(check.FindChildByName(button)); };
    };
    // Steps are counted by dialog, not by action. "case matters" takes three: Admin is refused,
    // the notice is answered with OK, and the check, still open, is closed by its button.
    const struct {
        const char* what;
        std::vector<Step> steps;
        INT_PTR result;
    } cases[] = {
        {"Enter", {TypePassword(L"admin")}, IDOK},
        {"btn_ok",
         {[](SHostWnd& check) {
             Type(check.FindChildByName(L"edit_admin_pwd"), L"admin");
             Click(check.FindChildByName(L"btn_ok"));
         }},
         IDOK},
        {"btn_close", {closeWith(L"btn_close")}, IDCANCEL},
        {"close", {[](SHostWnd& check) { SendMessage(check.m_hWnd, WM_CLOSE, 0, 0); }}, IDCANCEL},
        {"case matters", {TypePassword(L"Admin"), Answer(IDOK), closeWith(L"btn_close")}, IDCANCEL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Script(c.steps);
        CAdminAuth check;
        EXPECT_EQ(check.DoModal(), c.result);
        // Leftover steps mean that the check ended too early, as it would if "Admin" were accepted
        // and the notice never came.
        EXPECT_TRUE(ScriptDone());
    }
}

// Typed as the operator types: keys from the keyboard, no click into the field first.
TEST_F(DialogsTest, TheCheckOpensWithTheKeyboardInThePasswordBox)
{
    SWindow* focused = nullptr;
    Script({[&](SHostWnd& check) {
        focused = check.GetFocused();
        // Compared inside the step because the window and its controls are gone once DoModal
        // returns.
        EXPECT_EQ(focused, check.FindChildByName(L"edit_admin_pwd"));
        Screenshot(check, "tarn-password-check-open.png");
        Headless().Text(L"admin");
        Headless().KeyDown(VK_RETURN);
        Headless().KeyUp(VK_RETURN);
    }});
    CAdminAuth check;
    EXPECT_EQ(check.DoModal(), IDOK);
    EXPECT_TRUE(boxes.empty()) << "a notice was shown";
}

TEST_F(DialogsTest, AWrongPasswordIsToldTheEditEmptiedAndTheCheckStays)
{
    std::wstring left;
    Script({TypePassword(L"wrong"), Answer(IDOK),
            [&](SHostWnd& check) {
                // Read before the right password is typed, since typing would hide whether the
                // field had been emptied.
                left = check.FindChildByName(L"edit_admin_pwd")->GetWindowText();
                Screenshot(check, "tarn-password-check.png");
                Type(check.FindChildByName(L"edit_admin_pwd"), L"admin");
                Key(check.m_hWnd, VK_RETURN);
            }});
    CAdminAuth check;
    EXPECT_EQ(check.DoModal(), IDOK);
    // Comparing the whole list shows that the right password, entered second, brought no further
    // notice.
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"Wrong password"});
    EXPECT_EQ(left, L"");
}

TEST_F(DialogsTest, AnEmptyEditMatchesOnlyAnEmptyPassword)
{
    // With a password stored, an empty entry is refused like any wrong one and leaves the check
    // open, so a third step has to close it.
    Script({TypePassword(L""), Answer(IDOK), [](SHostWnd& check) { SendMessage(check.m_hWnd, WM_CLOSE, 0, 0); }});
    CAdminAuth refused;
    EXPECT_EQ(refused.DoModal(), IDCANCEL);
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"Wrong password"});

    // 1 reports success. The empty password is now the stored one, so the same empty entry is
    // accepted below.
    ASSERT_EQ(CSettingsDocument::GetInstance()->SetSettingsPassword(L""), 1);
    Script({TypePassword(L"")});
    CAdminAuth accepted;
    EXPECT_EQ(accepted.DoModal(), IDOK);
}

} // namespace
