// The library's start-up and unload, run the way the tests run it: with a
// private HOME, a program folder holding Language/, and a headless desktop.
#include "TestFolder.h"

#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/VantryApp.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/base/Profile.h"
#include "platform/ui/WinUser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

namespace {

// Runs InitInstance and ExitInstance of CVantryApp and checks what start-up derives from its
// surroundings. HOME leads to Documents/Corvane, whose Corvane.xml and delayed.ini feed the app's
// fields, the log and the language table. Settings must therefore be written before InitInstance,
// and the log's closing lines can be read only after ExitInstance. HOME, the desktop size and the
// singletons belong to the whole process, so the tests have to put them back or release them.
class VantryAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // getenv may return null, from which a std::string must not be built.
        m_home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
        ::setenv("HOME", (folder.root / "home").c_str(), 1);
        ::unsetenv("XDG_DOCUMENTS_DIR");
        std::filesystem::copy(std::filesystem::path(CORVANE_SOURCE_DIR) / "resources" / "Language",
                              folder.root / "module" / "Language");
        // The result is dropped; the call is made for its effect, ahead of the first use of
        // Current().
        GetSystemMetrics(SM_CXSCREEN);
        HeadlessBackend::Current()->SetDesktopSize({1280, 1024});
    }

    void TearDown() override
    {
        HeadlessBackend::Current()->SetDesktopSize({1920, 1080});
        ::setenv("HOME", m_home.c_str(), 1);
    }

    // Lies under the private HOME and is not the data folder that TestFolder offers, so
    // folder.SettingsPath() names a file these tests do not use.
    std::filesystem::path DataFolder() const { return folder.root / "home" / "Documents" / "Corvane"; }

    void WriteSettings(const std::string& local)
    {
        // The app has not run yet, so its folder may not exist.
        std::filesystem::create_directories(DataFolder());
        WriteBytes(DataFolder() / "Corvane.xml", "<Local>" + local + "</Local>");
    }

    TestFolder folder;
    CVantryApp app;

private:
    std::string m_home;
};

TEST_F(VantryAppTest, StartUpFillsFoldersCopiesScalesAndTimings)
{
    WriteSettings("<IP>10.0.0.7</IP><Language>1</Language><Psw>pw</Psw><TimeOut>2500</TimeOut><Log>0</Log>");
    EXPECT_EQ(app.InitInstance(), TRUE);

    EXPECT_EQ(app.ModuleFolder, (folder.root / "module").wstring() + L"/");
    EXPECT_EQ(app.SkinFolder, app.ModuleFolder + L"Skin/");
    EXPECT_EQ(app.LanguageFolder, app.ModuleFolder + L"Language/");
    EXPECT_EQ(app.DataFolder, DataFolder().wstring() + L"/");
    EXPECT_EQ(app.LogFolder, app.DataFolder + L"log/");
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder() / "log"));

    EXPECT_EQ(app.ServerAddress, L"10.0.0.7");
    EXPECT_TRUE(CSettingsDocument::GetInstance()->CheckSettingsPassword(L"pw"));
    EXPECT_EQ(app.TimeOut, 2500);
    EXPECT_EQ(app.Language, 1);
    EXPECT_EQ(app.AutoSwitch, 0);
    EXPECT_EQ(app.LayoutActionReady, 1);
    // The scales are relative to 1920 by 1080: 1280 / 1920 is 0.6667 and 1024 / 1080 is 0.9481.
    EXPECT_NEAR(app.ScaleX, 0.6667f, 0.00005f);
    EXPECT_NEAR(app.ScaleY, 0.9481f, 0.00005f);
    EXPECT_EQ(app.DpiZoom, 1.0f);
    EXPECT_EQ(CLanguageTable::GetInstance()->Translate(L"UI_BUTTON_OK"), L"OK");

    EXPECT_EQ(app.OperateTxIntervalTime, 500);
    EXPECT_EQ(app.OperateLayoutIntervalTime, 500);
    EXPECT_EQ(app.CommandResponseTimeout, 3000);
    const std::wstring delayed = app.DataFolder + L"delayed.ini";
    // The fallback here is 0, so reading 500 proves that start-up wrote the key into the new
    // delayed.ini.
    EXPECT_EQ(GetPrivateProfileIntW(L"MISC", L"OPERATE_TX_INTERVAL_TIME", 0, delayed.c_str()), 500u);
    EXPECT_EQ(GetPrivateProfileIntW(L"MISC", L"OPERATE_LAYOUT_INTERVAL_TIME", 0, delayed.c_str()), 500u);
    EXPECT_EQ(GetPrivateProfileIntW(L"MISC", L"COMMAND_RESPONSE_TIMEOUT", 0, delayed.c_str()), 3000u);

    // Without the log switch nothing is written, not even the unload's lines.
    EXPECT_EQ(CAppLogFile::GetInstance()->GetPath(), L"");
    app.ExitInstance();
    EXPECT_TRUE(std::filesystem::is_empty(DataFolder() / "log"));

    // A second start in the same process, now with delayed.ini present from the first run.
    CVantryApp again;
    again.InitInstance();
    EXPECT_EQ(again.CommandResponseTimeout, 3000);
    again.ExitInstance();
}

TEST_F(VantryAppTest, ADelayedFileWithOneKeyIsReadAndLeftUnchanged)
{
    // Only one of the three keys is given. The other two take their defaults in memory and are not
    // added to the file.
    const std::string oneKey = "[MISC]\r\nOPERATE_LAYOUT_INTERVAL_TIME=800\r\n";
    std::filesystem::create_directories(DataFolder());
    WriteBytes(DataFolder() / "delayed.ini", oneKey);
    app.InitInstance();
    EXPECT_EQ(app.OperateTxIntervalTime, 500);
    EXPECT_EQ(app.OperateLayoutIntervalTime, 800);
    EXPECT_EQ(app.CommandResponseTimeout, 3000);
    EXPECT_EQ(ReadBytes(DataFolder() / "delayed.ini"), oneKey);
    app.ExitInstance();
}

TEST_F(VantryAppTest, TheLogSwitchNamesTheLogByTheStartTime)
{
    WriteSettings("<IP>10.0.0.7</IP><Log>1</Log>");
    app.InitInstance();
    // Taken before ExitInstance, because the path is empty once the log has been released.
    const std::wstring path = CAppLogFile::GetInstance()->GetPath();
    // After the log folder come fourteen digits: four for the year, then two each for month, day,
    // hour, minute and second.
    EXPECT_TRUE(std::regex_match(WideToUtf8(path),
                                 std::regex(WideToUtf8(app.LogFolder) + "20[0-9]{2}[01][0-9][0-3][0-9][0-2][0-9][0-5][0-9][0-6][0-9]\\.log")))
        << WideToUtf8(path);
    app.ExitInstance();
    const std::string log = ReadBytes(WideToUtf8(path));
    EXPECT_NE(log.find("Uninit socket"), std::string::npos);
    EXPECT_NE(log.find("Lumora App exit ..."), std::string::npos);
}

TEST_F(VantryAppTest, LanguageTwoLoadsTheChineseTexts)
{
    WriteSettings("<IP>10.0.0.7</IP><Language>2</Language>");
    app.InitInstance();
    EXPECT_EQ(app.Language, 2);
    EXPECT_EQ(CLanguageTable::GetInstance()->Translate(L"UI_BUTTON_OK"), L"\u786E\u5B9A");
    app.ExitInstance();
}

TEST_F(VantryAppTest, UnloadingFreesTheDocumentTheLogAndTheTable)
{
    WriteSettings("<IP>10.0.0.7</IP><Log>1</Log>");
    app.InitInstance();
    // Shows that the singletons are filled first; otherwise the checks after the unload would
    // prove nothing.
    ASSERT_EQ(CSettingsDocument::GetInstance()->GetValues().IP, L"10.0.0.7");
    ASSERT_GT(CLanguageTable::GetInstance()->GetCount(), 0u);
    app.ExitInstance();

    // GetInstance builds a new document here, which reports the default address and not the loaded
    // one.
    EXPECT_EQ(CSettingsDocument::GetInstance()->GetValues().IP, L"169.254.1.1");
    EXPECT_EQ(CLanguageTable::GetInstance()->GetCount(), 0u);
    EXPECT_EQ(CAppLogFile::GetInstance()->GetPath(), L"");
    // The checks above created the three instances anew, so they are released once more.
    CSettingsDocument::ReleaseInstance();
    CLanguageTable::ReleaseInstance();
    CAppLogFile::ReleaseInstance();
}

TEST(ScreenScale, AFullHdDesktopLeavesTheFactors)
{
    GetSystemMetrics(SM_CXSCREEN);
    HeadlessBackend::Current()->SetDesktopSize({1920, 1080});
    float vertical = 1.0f;
    float horizontal = 1.0f;
    // The vertical factor is the first argument. Both start at 1.0, the value a 1920 by 1080
    // desktop must give.
    GetScreenScale(vertical, horizontal);
    EXPECT_EQ(vertical, 1.0f);
    EXPECT_EQ(horizontal, 1.0f);
    HeadlessBackend::Current()->SetDesktopSize({1280, 1024});
    GetScreenScale(vertical, horizontal);
    EXPECT_NEAR(vertical, 1024.0f / 1080.0f, 1e-6);
    EXPECT_NEAR(horizontal, 1280.0f / 1920.0f, 1e-6);
    // Restores the size for tests that run later in this process.
    HeadlessBackend::Current()->SetDesktopSize({1920, 1080});
}

} // namespace
