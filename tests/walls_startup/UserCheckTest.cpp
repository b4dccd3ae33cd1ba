// The user check against the test control server: what reaches the server, how
// often a refused check asks, and that a stalled server cannot hold the page.
#include "StartupFixture.h"

#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/vantry/LumoraExports.h"
#include "lumora/walls/LumoraDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"

namespace {

using UserCheck = StartupFixture;

size_t CountChecks(const std::vector<std::string>& requests)
{
    size_t count = 0;
    for (const std::string& request : requests)
        count += request.find("cmdstr=verifypasswd") != std::string::npos ? 1 : 0;
    return count;
}

TEST_F(UserCheck, ZoneIdsAndPasswordsOfAnyShapeReachTheServerIntact)
{
    struct Case {
        const char* zoneId;
        const char* password;
    };
    const Case cases[] = {
        {"Lobby", "lobby2024"}, {"a&b=c", "p&w=1"},       {"x y#1", "#pw ?/"},
        {"Zoné", "mot de passé"}, {"Hall", ""},          {"大厅", "密码"},
    };
    StartLibrary();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoneId);
        PeerZone served = zone;
        served.zoneId = c.zoneId;
        served.password = c.password;
        peer.reset();
        StartPeer(kAddress, served);
        WriteSettings(kAddress, c.zoneId, c.password);
        LoadStartupSettings();
        CLumoraDlg page(0, 0, 100, 100);
        EXPECT_TRUE(page.VerifyPassword());
        EXPECT_EQ(CountChecks(peer->Http()->Requests()), 1u);
    }
}

TEST_F(UserCheck, AnAddressThatIsNotAPlainHostIsRefusedWithoutARequest)
{
    StartLibrary();
    StartPeer(kAddress, zone);
    for (const char* address : {"127.0.0.100/x?y=", "user@127.0.0.100", "127.0.0.100#", "127.0.0.100:80:80", ""}) {
        SCOPED_TRACE(address);
        WriteSettings(address, zone.zoneId, zone.password);
        LoadStartupSettings();
        CLumoraDlg page(0, 0, 100, 100);
        EXPECT_FALSE(page.VerifyPassword());
    }
    EXPECT_TRUE(peer->Http()->Requests().empty());
}

TEST_F(UserCheck, ARefusedCheckTellsTheUserAsksFourTimesFirstThenOnceAndNeverConnects)
{
    WriteSettings(kAddress, zone.zoneId, "not the password");
    Start();
    InitLumora(0, 0, 1920, 1080, true, host);
    ASSERT_NE(Lumora(), nullptr);
    EXPECT_EQ(CountChecks(peer->Http()->Requests()), 4u);
    const auto boxes = HeadlessBackend::Current()->MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    CLanguageTable* language = CLanguageTable::GetInstance();
    EXPECT_EQ(boxes[0].text, language->Translate(L"USER_AUTHENTICATION_ERROR"));
    EXPECT_EQ(boxes[0].caption, language->Translate(L"ERROR"));
    EXPECT_EQ(boxes[0].owner, Lumora()->GetSafeHwnd());
    EXPECT_EQ(Lumora()->GetConnectState(), 1) << "nothing started";

    ReloginLumora();
    EXPECT_EQ(CountChecks(peer->Http()->Requests()), 5u);
    EXPECT_EQ(HeadlessBackend::Current()->MessageBoxes().size(), 2u);
    PumpUntilIdle();
    EXPECT_TRUE(peer->Text().AcceptTimes().empty());
    EXPECT_EQ(Lumora()->Connecting, 0);
}

TEST_F(UserCheck, AStalledServerFailsTheCheckWithinItsBound)
{
    WriteSettings(kAddress, zone.zoneId, "not the password");
    Start();
    LoadStartupSettings();
    CLumoraDlg page(0, 0, 100, 100);
    EXPECT_FALSE(page.VerifyPassword()) << "uses up the retries";
    peer->Http()->SetStalled(true);
    EXPECT_FALSE(page.VerifyPassword());
    EXPECT_EQ(CountChecks(peer->Http()->Requests()), 5u);
    peer->Http()->SetStalled(false);
}

} // namespace
