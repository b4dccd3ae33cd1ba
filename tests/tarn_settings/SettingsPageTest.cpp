// The settings page in the log-in window: the way in behind the check, the
// address, the password, the language, and saves that fail.
#include "tarn_startup/TarnTree.h"

#include "lumora/foundation/SettingsDocument.h"
#include "platform/soui/SComboView.h"
#include "platform/soui/SEdit.h"
#include "platform/soui/STabCtrl.h"
#include "tarn/LoginDlg.h"
#include "tarn/MainDlg.h"
#include "platform/base/CodePage.h"
#include "tarn/SEditIP.h"
#include "tarn/SIPAddressCtrl.h"

#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace SOUI;

// Works the settings page of the log-in window as an operator would and compares the notices, the
// fields and the stored file. A test calls StartWith to write a settings file and start the
// program on it, then OpenSettings to pass the password check. Saves answer with a modal notice,
// so PressAndAnswer queues its answer before it clicks. What was saved is read from the file
// itself and, in places, from the settings document in memory. Tests that start the program more
// than once shut it down and release that document in between.
class SettingsPageTest : public TarnTree {
protected:
    void StartWith(const std::string& settings)
    {
        WriteSettings(settings);
        ASSERT_EQ(Start(), 0);
        login = app->GetMainDlg()->GetLoginDlg();
        ASSERT_NE(login, nullptr);
    }
    // Through the check with the right password.
    void OpenSettings()
    {
        // The click does not return until the check has closed, so the answer is queued first. The
        // stored settings password has to be "admin" for this to pass.
        Script({TypePassword(L"admin")});
        Click(login->FindChildByName(L"btn_set"));
        ASSERT_TRUE(ScriptDone());
        PumpUntilIdle();
    }
    // Looked up on each use, since a restart within a test replaces the log-in window and its
    // controls.
    SIPAddressCtrl* Address() { return login->FindChildByName2<SIPAddressCtrl>(L"edit_device_ip"); }
    std::wstring Octets()
    {
        std::wstring shown;
        for (int k = 0; k < 4; ++k)
            shown += (k > 0 ? L"|" : L"") + Address()->GetOctet(k)->GetWindowText();
        return shown;
    }
    // Page 0 holds the address and page 1 the password.
    void SelectSettingsPage(int page) { login->FindChildByName2<STabCtrl>(L"tab_setting")->SetCurSel(page); }
    // Clicks a button and answers the one box it shows.
    std::wstring PressAndAnswer(const wchar_t* button)
    {
        // Emptied first so that the text returned is from this click and not from an earlier one.
        boxes.clear();
        Script({Answer(IDOK)});
        Click(login->FindChildByName(button));
        EXPECT_TRUE(ScriptDone());
        return boxes.empty() ? L"(no box)" : boxes.back();
    }
    std::wstring Text(const wchar_t* name) { return login->FindChildByName(name)->GetWindowText(); }
    void SetText(const wchar_t* name, const std::wstring& text) { login->FindChildByName(name)->SetWindowText(text); }

    // Owned by the program and renewed by StartWith, so it is stale between ShutDown and the next
    // start.
    CLoginDlg* login = nullptr;
};

TEST_F(SettingsPageTest, TheCheckComesFirstAndThePageShowsTheStoredValues)
{
    StartWith(SettingsXml("127.0.0.220", "1", "admin"));
    auto* pages = login->FindChildByName2<STabCtrl>(L"tab_switch");
    // The check is closed, not answered, to show that getting past it is what turns the page.
    Script({[](SHostWnd& check) { Click(check.FindChildByName(L"btn_close")); }});
    Click(login->FindChildByName(L"btn_set"));
    EXPECT_TRUE(ScriptDone()) << "btn_set shows the check";
    EXPECT_EQ(pages->GetCurSel(), 0) << "a closed check leaves the log-in page";

    OpenSettings();
    EXPECT_EQ(pages->GetCurSel(), 1);
    EXPECT_TRUE(login->FindChildByName(L"btn_return")->IsVisible());
    for (const wchar_t* hidden : {L"btn_quit", L"btn_set", L"btn_min"})
        EXPECT_FALSE(login->FindChildByName(hidden)->IsVisible()) << hidden;
    EXPECT_EQ(Octets(), L"127|0|0|220");
    EXPECT_EQ(Text(L"edit_zone_id"), L"Lobby");
    EXPECT_EQ(Text(L"edit_zone_pwd"), L"") << "the zone password is copied nowhere";
    // The stored language 1 selects the second entry, counted from 0.
    EXPECT_EQ(login->FindChildByName2<SComboView>(L"cbx_lang")->GetCurSel(), 1);
    Screenshot(*login, "tarn-settings.png");

    Click(login->FindChildByName(L"btn_return"));
    EXPECT_EQ(pages->GetCurSel(), 0);
    EXPECT_TRUE(login->FindChildByName(L"btn_quit")->IsVisible());
}

TEST_F(SettingsPageTest, AddressesAreRefusedOrSavedWithTheReservesEmptied)
{
    StartWith(SettingsXml("127.0.0.220", "1", "admin", "127.0.0.221"));
    OpenSettings();
    Address()->SetAddress(0, 0, 0, 0);
    EXPECT_EQ(PressAndAnswer(L"btn_submit_addr"), L"Control server address cannot be empty");
    EXPECT_NE(ReadSettings().find("<ReserveIP1>127.0.0.221</ReserveIP1>"), std::string::npos) << "nothing written";

    Address()->SetAddress(10, 0, 0, 5);
    EXPECT_EQ(PressAndAnswer(L"btn_submit_addr"), L"Saved successfully");
    const std::string saved = ReadSettings();
    EXPECT_NE(saved.find("<IP>10.0.0.5</IP>"), std::string::npos);
    // The old reserve is searched for in the whole file, so it may not survive under another
    // element either.
    EXPECT_EQ(saved.find("127.0.0.221"), std::string::npos);
    EXPECT_EQ(CSettingsDocument::GetInstance()->GetValues().IP, L"10.0.0.5") << "the document was loaded again";

    // Enter on the address page saves too.
    Address()->SetAddress(10, 0, 0, 6);
    boxes.clear();
    Script({Answer(IDOK)});
    Key(login->m_hWnd, VK_RETURN);
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"Saved successfully"});
    EXPECT_NE(ReadSettings().find("<IP>10.0.0.6</IP>"), std::string::npos);
}

TEST_F(SettingsPageTest, AnAddressThatIsNotFourOctetsLeavesTheControlAlone)
{
    // A name, too few parts, a part above 255, and a complete address with text after it. The last
    // shows that a valid beginning is not enough.
    for (const char* stored : {"server.local", "10.0.0", "10.0.0.300", "10.0.0.5 x"}) {
        SCOPED_TRACE(stored);
        StartWith(SettingsXml(stored, "1", "admin"));
        OpenSettings();
        // Three bars and nothing else: all four octets are empty, with no part of the stored text
        // taken over.
        EXPECT_EQ(Octets(), L"|||");
        ShutDown();
        // The document is one shared instance. Unless it is released, the next round would still
        // see the values of the file before.
        CSettingsDocument::ReleaseInstance();
        std::filesystem::current_path(root / "elsewhere");
    }
}

TEST_F(SettingsPageTest, ThePasswordChainToldInOrderWithTheEditsKept)
{
    StartWith(SettingsXml("127.0.0.220", "1", "admin"));
    OpenSettings();
    SelectSettingsPage(1);
    // Kept to show at the end that six refusals left the file as it was.
    const std::string before = ReadSettings();
    // Several rows break more than one rule, and the message tells which is tested first. With
    // everything blank the old password is named, and a blank new or confirming entry is reported
    // ahead of the two being different. The last row differs from the stored password in case
    // alone.
    const struct {
        const wchar_t* old;
        const wchar_t* fresh;
        const wchar_t* confirm;
        const wchar_t* message;
    } cases[] = {
        {L"", L"", L"", L"Password can not be blank"},
        {L"admin", L"", L"x", L"The new password cannot be empty"},
        {L"admin", L"x", L"", L"Confirm password can not be blank"},
        {L"admin", L"x", L"y", L"The new password entered twice is different"},
        {L"admin", L"admin", L"admin", L"The new password cannot be the same as the original password"},
        {L"Admin", L"x", L"x", L"Wrong password"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.message);
        SetText(L"edit_old_pwd", c.old);
        SetText(L"edit_new_pwd", c.fresh);
        SetText(L"edit_confirm_new_pwd", c.confirm);
        EXPECT_EQ(PressAndAnswer(L"btn_submit_pwd"), c.message);
        // A refusal leaves all three entries, so the operator can correct one without typing the
        // others again.
        EXPECT_EQ(Text(L"edit_old_pwd"), c.old);
        EXPECT_EQ(Text(L"edit_new_pwd"), c.fresh);
        EXPECT_EQ(Text(L"edit_confirm_new_pwd"), c.confirm);
    }
    EXPECT_EQ(ReadSettings(), before) << "no refusal wrote anything";
}

TEST_F(SettingsPageTest, ANewPasswordIsStoredSealedAndReadsBackInAFreshDocument)
{
    StartWith(SettingsXml("127.0.0.220", "1", "admin"));
    OpenSettings();
    SelectSettingsPage(1);
    // Characters outside ASCII, so a loss in converting or sealing the text would show when it is
    // checked again.
    const std::wstring fresh = L"密码-Ünïcode";
    SetText(L"edit_old_pwd", L"admin");
    SetText(L"edit_new_pwd", fresh);
    SetText(L"edit_confirm_new_pwd", fresh);
    boxes.clear();
    Script({Answer(IDOK)});
    // Enter on this page submits the password, as it submits the address on the other.
    Key(login->m_hWnd, VK_RETURN);
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"Password change success"});
    // Success empties the entries, unlike the refusals, which keep them.
    for (const wchar_t* name : {L"edit_old_pwd", L"edit_new_pwd", L"edit_confirm_new_pwd"})
        EXPECT_EQ(Text(name), L"") << name;
    const std::string saved = ReadSettings();
    EXPECT_EQ(saved.find("admin"), std::string::npos);
    EXPECT_EQ(saved.find("Ünïcode"), std::string::npos) << "stored sealed";

    // A separate document reads the file afresh, so the check cannot pass on values the running
    // program still holds in memory.
    CSettingsDocument fresher;
    fresher.Load(Utf8BytesToWide((root / "home" / "Documents" / "Corvane").string() + "/"));
    EXPECT_TRUE(fresher.CheckSettingsPassword(fresh));
    EXPECT_FALSE(fresher.CheckSettingsPassword(L"admin"));
}

TEST_F(SettingsPageTest, AnUnreadableFileIsNeverReplacedAndTheSaveIsToldFailed)
{
    StartWith(SettingsXml("127.0.0.220", "1", "admin"));
    OpenSettings();
    // The root element is never closed, so this does not parse. It is written after the program
    // has loaded a good file, and the save is the first to meet it.
    const std::string broken = "<Local><IP>127.0.0.220</IP>";
    WriteSettings(broken);
    const std::wstring cause = L"\nCorvane.xml in the settings folder cannot be read, so it was left as it is";
    Address()->SetAddress(10, 0, 0, 5);
    EXPECT_EQ(PressAndAnswer(L"btn_submit_addr"), L"Save failed" + cause);
    SelectSettingsPage(1);
    SetText(L"edit_old_pwd", L"admin");
    SetText(L"edit_new_pwd", L"next");
    SetText(L"edit_confirm_new_pwd", L"next");
    // The old password is still accepted, from the values loaded at the start. What fails is the
    // writing, and the cause is the same as for the address.
    EXPECT_EQ(PressAndAnswer(L"btn_submit_pwd"), L"Password change failed" + cause);
    EXPECT_EQ(ReadSettings(), broken);
}

TEST_F(SettingsPageTest, ASaveThatCannotWriteIsToldFailedAndLeavesTheFile)
{
    StartWith(SettingsXml("127.0.0.220", "1", "admin"));
    OpenSettings();
    const std::string before = ReadSettings();
    // Set before the fork, so the child starts with the page ready and has just the button to
    // press.
    Address()->SetAddress(10, 0, 0, 5);
    // In a child whose files may not grow: the save's temporary file cannot be written.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process. When it is ignored, the write itself fails with
        // "File too large", which the program can then report.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        // With a limit of 0 bytes no file can grow. The limit holds for the child alone, so the
        // parent can go on writing.
        setrlimit(RLIMIT_FSIZE, &none);
        const std::wstring told = PressAndAnswer(L"btn_submit_addr");
        // The verdict goes back as the exit status, because failed expectations in the child are
        // not seen by the parent. _exit leaves without the clean-up that belongs to the parent's
        // copy of the program.
        _exit(told == L"Save failed\nCorvane.xml in the settings folder could not be written (File too large)" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells an exit from a death by signal, for which the status below would have no meaning.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child was told \"Save failed\" and why";
    EXPECT_EQ(ReadSettings(), before);
}

TEST_F(SettingsPageTest, TheLanguageListFollowsTheStoredValueAndWritesTheChoice)
{
    // A stored 2 selects entry 0, and the other values tried, 0 and 3 among them, select entry 1.
    const struct {
        const char* stored;
        int selected;
    } cases[] = {{"2", 0}, {"1", 1}, {"0", 1}, {"3", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        StartWith(SettingsXml("127.0.0.220", c.stored, "admin"));
        OpenSettings();
        auto* languages = login->FindChildByName2<SComboView>(L"cbx_lang");
        EXPECT_EQ(languages->GetCurSel(), c.selected);
        EXPECT_EQ(languages->GetListView()->GetAdapter()->getItemDesc(0), L"chinese");
        ShutDown();
        CSettingsDocument::ReleaseInstance();
        std::filesystem::current_path(root / "elsewhere");
    }
    StartWith(SettingsXml("127.0.0.220", "2", "admin"));
    OpenSettings();
    // Choosing an entry saves at once, with no button and no notice, so no answer is queued. Entry
    // 1 is written as the value 1, in the file and in the document.
    login->FindChildByName2<SComboView>(L"cbx_lang")->SetCurSel(1);
    EXPECT_NE(ReadSettings().find("<Language>1</Language>"), std::string::npos);
    EXPECT_EQ(CSettingsDocument::GetInstance()->GetValues().Language, 1);
}

} // namespace
