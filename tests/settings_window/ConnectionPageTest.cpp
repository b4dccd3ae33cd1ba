// The connection page on a host of its own: with no console window, Connect only
// stores the address.
#include "SettingsTest.h"

#include "lumora/settings/DlgConnSetting.h"

namespace {

class ConnectionPageTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        LoadSettings("<IP>127.0.0.184</IP><AdvCfg DevIp=\"127.0.0.184\"><sync>0</sync></AdvCfg>");
        // The running address is held apart from the settings document, so it is set to match the
        // loaded file.
        theApp.ServerAddress = L"127.0.0.184";
    }
    // The function returns a reference, so it uses EXPECT_TRUE: the ASSERT macros return without a
    // value and compile only in void functions.
    CDlgConnSetting& Open(int page)
    {
        dialog = std::make_unique<CDlgConnSetting>(page);
        EXPECT_TRUE(dialog->Create(CDlgConnSetting::kTemplateId, &host));
        dialog->ShowWindow(SW_SHOW);
        PumpUntilIdle();
        return *dialog;
    }

    PageHost host;
    std::unique_ptr<CDlgConnSetting> dialog;
};

TEST_F(ConnectionPageTest, PageThreeShowsTheAddressGreyedAndPageSixLetsItBeEdited)
{
    CDlgConnSetting& page = Open(3);
    EXPECT_EQ(ItemText(page, CDlgConnSetting::kAddress), L"127.0.0.184");
    EXPECT_FALSE(IsWindowEnabled(::GetDlgItem(page, CDlgConnSetting::kAddress)));
    EXPECT_EQ(ItemText(page, 1014), Text(L"UI_CTRL_DEV_IP"));
    EXPECT_EQ(ItemText(page, CDlgConnSetting::kConnect), Text(L"UI_CONNECT"));
    // The first page is destroyed before the second opens on the same host, so the reference to it
    // must not be used below.
    dialog.reset();
    CDlgConnSetting& editable = Open(6);
    EXPECT_TRUE(IsWindowEnabled(::GetDlgItem(editable, CDlgConnSetting::kAddress)));
}

TEST_F(ConnectionPageTest, AnAddressWhereNothingListensIsAcceptedAndGetsItsOwnNodeBlock)
{
    CDlgConnSetting& page = Open(6);
    SetDlgItemText(page, CDlgConnSetting::kAddress, L"127.0.0.200");
    // Esc is tried with an edited address in the field: the page stays open and the address in use
    // does not change.
    SetFocus(::GetDlgItem(page, CDlgConnSetting::kAddress));
    Headless().KeyDown(VK_ESCAPE);
    PumpUntilIdle();
    EXPECT_TRUE(IsWindowVisible(page));
    EXPECT_EQ(theApp.ServerAddress, L"127.0.0.184");

    // Enter in the field acts like Connect.
    Headless().KeyDown(VK_RETURN);
    PumpUntilIdle();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(theApp.ServerAddress, L"127.0.0.200");
    EXPECT_EQ(CSettingsDocument::GetInstance()->GetValues().IP, L"127.0.0.200");
    // The new node gets a block with its own defaults, sync "1" among them, while the old node
    // keeps its "0".
    EXPECT_EQ(NodeKey("127.0.0.200", "sync"), "1");
    EXPECT_EQ(NodeKey("127.0.0.200", "AutoSwitch"), "0");
    EXPECT_EQ(NodeKey("127.0.0.184", "sync"), "0");
    EXPECT_EQ(CSettingsDocument::GetInstance()->GetValues().sync, 1);
}

TEST_F(ConnectionPageTest, AnAddressThatCannotBeSavedIsToldWithTheCause)
{
    CDlgConnSetting& page = Open(6);
    // The closing Local tag is missing, so the file cannot be parsed. The save is refused and the
    // broken file stays byte for byte as it was.
    const std::string broken = "<Local><IP>127.0.0.184</IP>";
    std::ofstream(SettingsPath(), std::ios::binary) << broken;
    SetDlgItemText(page, CDlgConnSetting::kAddress, L"127.0.0.200");
    ClickItem(page, CDlgConnSetting::kConnect);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Text(L"NOTIFY_SAVE_FAILED") + L"\n" + Text(L"SETTINGS_FILE_UNREADABLE"));
    EXPECT_EQ(Boxes()[0].caption, Text(L"ERROR"));
    EXPECT_EQ(FileBytes(), broken);
}

} // namespace
