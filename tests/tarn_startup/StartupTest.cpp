// Tarn's start-up from a tree of its own, its language, its failure without UI
// resources, a web engine lacking a name, and Quit.
#include "tarn_startup/TarnTree.h"

#include "lumora/foundation/SettingsDocument.h"
#include "platform/soui/SApplication.h"
#include "platform/web/WkeLibrary.h"
#include "tarn/LoginDlg.h"
#include "tarn/MainDlg.h"
#include "tarn/TarnConstants.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

TEST_F(TarnTree, StartsFromAnyFolderWithTheLogInWindowOverTheDesktop)
{
    ASSERT_EQ(Start(), 0);
    // The fixture writes only the default file beside the program, so a file in the settings
    // folder can only have come from this start.
    EXPECT_TRUE(fs::exists(SettingsFile())) << "the default file is copied into the settings folder";
    EXPECT_EQ(CSettingsDocument::GetInstance()->GetValues().IP, L"127.0.0.220");
    // Start-up moves from the unrelated folder the fixture chose into TARN. Both paths are made
    // canonical, so a symbolic link in the temporary path does not make equal folders differ.
    EXPECT_EQ(fs::canonical(fs::current_path()), fs::canonical(tarnFolder));

    CMainDlg* main = app->GetMainDlg();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(IsWindowVisible(main->m_hWnd));
    // With WS_CLIPCHILDREN masked out, any other bit, such as WS_VISIBLE or a caption, leaves a
    // nonzero value and fails.
    EXPECT_EQ(GetWindowLongPtr(main->m_hWnd, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_CLIPCHILDREN),
              0) << "the main window's style is WS_CLIPCHILDREN alone";
    CLoginDlg* login = main->GetLoginDlg();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(IsWindowVisible(login->m_hWnd));
    RECT rect{};
    GetWindowRect(login->m_hWnd, &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    // The log-in window covers the whole desktop, whose size of 1920 x 1080 was set by the
    // fixture.
    EXPECT_EQ(rect.right, 1920);
    EXPECT_EQ(rect.bottom, 1080);
    EXPECT_TRUE(login->ControlsFound());
    EXPECT_NE(LoginDoneMessage, 0u);
    // Registering the same string again gives the same message number, so this compares the string
    // behind LoginDoneMessage without access to it.
    EXPECT_EQ(LoginDoneMessage, RegisterWindowMessageW(L"{b5ec5301-ede0-41db-a3c6-a0791e69e32a}"));
    Screenshot(*login, "tarn-login.png");
}

TEST_F(TarnTree, LanguageTwoIsChineseAndEveryOtherValueEnglish)
{
    // "2" alone selects Chinese. "0" and "3" stand for values on either side of the two languages
    // and must fall back to English like "1".
    const struct {
        const char* language;
        const wchar_t* expected;
    } cases[] = {
        {"2", L"正在登录服务器，请稍等..."},
        {"0", L"Logging in to the server, please wait..."},
        {"1", L"Logging in to the server, please wait..."},
        {"3", L"Logging in to the server, please wait..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The file goes straight into the settings folder before the start, so this run reads it
        // and not a copy of the default.
        WriteSettings(SettingsXml("127.0.0.220", c.language, "admin"));
        ASSERT_EQ(Start(), 0);
        EXPECT_EQ(SOUI::SApplication::getSingleton().tr(L"login process begin", L"user"), c.expected);
        if (std::string(c.language) == "2")
            Screenshot(*app->GetMainDlg()->GetLoginDlg(), "tarn-login-cn.png");
        // The application has to be gone before the next round starts another. Start-up also
        // changed the current folder, so it is set back to the unrelated one.
        ShutDown();
        fs::current_path(root / "elsewhere");
    }
}

TEST_F(TarnTree, ADamagedSettingsFileIsLeftByteForByteAsItIs)
{
    const std::string valid = SettingsXml("127.0.0.220", "1", "admin");
    // The NUL needs the count-and-character constructor, because a literal "\0" would end at once
    // and add nothing to the front.
    for (const std::string& damaged : {std::string(1, '\0') + valid, "x" + valid}) {
        SCOPED_TRACE(damaged.substr(0, 1) == "x" ? "a stray letter first" : "a NUL first");
        WriteSettings(damaged);
        ASSERT_EQ(Start(), 0);
        // Compared twice, since the file could be rewritten either while loading or while shutting
        // down.
        EXPECT_EQ(ReadSettings(), damaged);
        ShutDown();
        EXPECT_EQ(ReadSettings(), damaged);
    }
}

TEST_F(TarnTree, WithoutUiResourcesStartUpEndsWithOneAndShowsNothing)
{
    // Only the temporary tree's copy of the resources goes; the source folder is untouched.
    fs::remove_all(tarnFolder / "uires");
    EXPECT_EQ(Start(), 1);
    EXPECT_EQ(app->GetMainDlg(), nullptr);
    EXPECT_EQ(SOUI::SApplication::getSingletonPtr(), nullptr);
}

TEST_F(TarnTree, AnEngineLackingANameGivesOneBoxAndStartUpGoesOn)
{
    // The fixture's Start() is not used here, because the web module has to be set between
    // constructing the application and starting it. The pump that Start() would do is therefore
    // done by hand.
    app = std::make_unique<CTarnApp>(nullptr);
    app->SetWebModule(CORVANE_WEB_PARTIAL_MODULE);
    ASSERT_EQ(app->Start(), 0);
    PumpUntilIdle();
    // This local list comes from the headless backend's plain message boxes and hides the
    // fixture's boxes, which holds texts of scripted dialogs.
    const auto boxes = Headless().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"wke api not found");
    // The caption carries the missing name, and there is one box for it.
    EXPECT_EQ(boxes[0].caption, L"wkeGetCaret");
    EXPECT_FALSE(WkeLibrary::Instance().Usable());
    ASSERT_NE(app->GetMainDlg()->GetLoginDlg(), nullptr) << "start-up went on";
}

TEST_F(TarnTree, QuitAsksAndOnOkEndsTheLoopWithZeroLeavingOtherProcessesAlone)
{
    // A process named "tarn" beside the test: a copy of sleep.
    fs::copy_file("/bin/sleep", bin / "tarn");
    const std::string program = (bin / "tarn").string();
    // The strings are not written to; the casts only suit posix_spawn's parameter type. program
    // has to outlive the call, as the array points into it. The process sleeps 60 seconds, so it
    // ends by itself if the test stops early.
    char* arguments[] = {const_cast<char*>(program.c_str()), const_cast<char*>("60"), nullptr};
    pid_t other = 0;
    ASSERT_EQ(posix_spawn(&other, program.c_str(), nullptr, nullptr, arguments, environ), 0);

    ASSERT_EQ(Start(), 0);
    CLoginDlg* login = app->GetMainDlg()->GetLoginDlg();
    SOUI::SWindow* quit = login->FindChildByName(L"btn_quit");
    ASSERT_NE(quit, nullptr);

    // Cancel goes first: the window must survive it, so that the same button can be clicked again
    // for OK.
    Script({Answer(IDCANCEL)});
    Click(quit);
    PumpUntilIdle();
    EXPECT_TRUE(ScriptDone());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"Are you sure you want to exit the current zone?");
    EXPECT_TRUE(IsWindow(login->m_hWnd)) << "Cancel changes nothing";
    EXPECT_TRUE(IsWindowVisible(login->m_hWnd));

    Script({Answer(IDOK)});
    Click(quit);
    // Run would not return unless the confirmed Quit ended the message loop, and its result is the
    // program's exit code.
    EXPECT_EQ(app->Run(), 0);
    EXPECT_FALSE(IsWindow(login->m_hWnd));
    ShutDown();
    EXPECT_EQ(SOUI::SApplication::getSingletonPtr(), nullptr) << "the shut-down ran";
    // Signal 0 delivers nothing and only asks whether the process exists. The kill and waitpid
    // after it end the child and collect it.
    EXPECT_EQ(kill(other, 0), 0) << "the other process named tarn still runs";
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
}

} // namespace
