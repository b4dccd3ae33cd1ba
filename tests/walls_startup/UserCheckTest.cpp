// The user check against the test control server: what reaches the server, how
// often a refused check asks, and that a stalled server cannot hold the page.
#include "StartupFixture.h"

#include "lumora/foundation/CustomMessageBox.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/Md5.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/vantry/LumoraExports.h"
#include "lumora/walls/LumoraDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

using UserCheck = StartupFixture;

// Tests of the console's user check, run either by calling CLumoraDlg::VerifyPassword directly or
// by starting the whole console with InitLumora. Each test stores its settings with WriteSettings,
// brings up the library and the peer, lets the check run, and then judges it by what the peer
// recorded: the verifypasswd requests that CountChecks finds and, where a console runs, the text
// connections in AcceptTimes. Where a message box is expected, a modal script is set before the
// console starts, because the box waits for an answer. That script refers to locals of the test,
// so it is taken off at the end.
size_t CountChecks(const std::vector<std::string>& requests)
{
    size_t count = 0;
    // The command is looked for anywhere in the request's text, and a request adds at most 1, so
    // other traffic to the same server leaves the count alone.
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
    // The values hold characters with a meaning in a query string, letters outside ASCII, and an
    // empty password. Sent unescaped, the zone id "a&b=c" would end at "a" and start a parameter
    // "b".
    const Case cases[] = {
        {"Lobby", "lobby2024"}, {"a&b=c", "p&w=1"},       {"x y#1", "#pw ?/"},
        {"Zoné", "mot de passé"}, {"Hall", ""},          {"大厅", "密码"},
    };
    StartLibrary();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoneId);
        // The server is given the same pair as the settings, so a value changed on its way would
        // no longer match.
        PeerZone served = zone;
        served.zoneId = c.zoneId;
        served.password = c.password;
        // The old peer goes first because its successor serves the same kAddress. Each case also
        // gets a request log of its own, which is why the count below is 1 and not a running
        // total.
        peer.reset();
        StartPeer(kAddress, served);
        WriteSettings(kAddress, c.zoneId, c.password);
        LoadStartupSettings();
        CLumoraDlg page(0, 0, 100, 100);
        EXPECT_TRUE(page.VerifyPassword());
        // An accepted check asks once; a second request would mean that the first answer was not
        // taken.
        EXPECT_EQ(CountChecks(peer->Http()->Requests()), 1u);
    }
}

TEST_F(UserCheck, AnAddressThatIsNotAPlainHostIsRefusedWithoutARequest)
{
    StartLibrary();
    StartPeer(kAddress, zone);
    for (const char* address : {"127.0.0.100/x?y=", "user@127.0.0.100", "127.0.0.100#", "127.0.0.100:80:80", ""}) {
        SCOPED_TRACE(address);
        // The zone id and password are the right ones, which leaves the address as the only ground
        // for a refusal.
        WriteSettings(address, zone.zoneId, zone.password);
        LoadStartupSettings();
        CLumoraDlg page(0, 0, 100, 100);
        EXPECT_FALSE(page.VerifyPassword());
    }
    // The peer is shared by the whole loop, so one request from any of the addresses would show
    // here.
    EXPECT_TRUE(peer->Http()->Requests().empty());
}

TEST_F(UserCheck, ARefusedCheckTellsTheUserAsksFourTimesFirstThenOnceAndNeverConnects)
{
    // Copied while the box is open, as its window may be gone when the expectations run.
    struct Box {
        std::wstring text;
        std::wstring caption;
        HWND owner = nullptr;
        RECT rect{};
    };
    std::vector<Box> boxes;
    HeadlessBackend::Current()->SetModalScript(
        {[&](HWND window) {
             // The script is called for modal windows of other kinds too; the cast lets only
             // message boxes into the list.
             if (auto* box = dynamic_cast<CCustomMessageBox*>(CWnd::FromHandlePermanent(window))) {
                 boxes.push_back({box->MessageText, box->CaptionText, ::GetWindow(window, GW_OWNER), {}});
                 ::GetWindowRect(window, &boxes.back().rect);
             }
         },
         [&](HWND window) {
             // Only the first box is pictured, so the one after ReloginLumora does not overwrite
             // the file.
             if (boxes.size() == 1)
                 HeadlessBackend::Current()->SaveWindowPng(window, CORVANE_SCREENSHOT_DIR "/user-check-failed.png");
             ::PostMessage(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
             return true;
         }});
    WriteSettings(kAddress, zone.zoneId, "not the password");
    Start();
    InitLumora(0, 0, 1920, 1080, true, host);
    ASSERT_NE(Lumora(), nullptr);
    // The box comes after the last try, so once it has been seen the count of 4 is final.
    ASSERT_TRUE(PumpUntil([&] { return boxes.size() == 1; }, 30000));
    EXPECT_EQ(CountChecks(peer->Http()->Requests()), 4u);
    CLanguageTable* language = CLanguageTable::GetInstance();
    EXPECT_EQ(boxes[0].text, language->Translate(L"USER_AUTHENTICATION_ERROR"));
    EXPECT_EQ(boxes[0].caption, language->Translate(L"ERROR"));
    EXPECT_EQ(boxes[0].owner, host) << "owned by the top-level window that holds the console";
    RECT console{};
    ::GetWindowRect(Lumora()->GetSafeHwnd(), &console);
    // Both centres come from integer division, hence the tolerance of 1: edges at 0 and 301 give
    // 150, not 150.5.
    EXPECT_NEAR((boxes[0].rect.left + boxes[0].rect.right) / 2, (console.left + console.right) / 2, 1)
        << "centred on the console";
    EXPECT_NEAR((boxes[0].rect.top + boxes[0].rect.bottom) / 2, (console.top + console.bottom) / 2, 1);
    EXPECT_TRUE(HeadlessBackend::Current()->MessageBoxes().empty()) << "no system box at the screen's corner";
    // This rules out the -1 of a refused connection. That no connection was opened is shown by the
    // empty AcceptTimes further down.
    EXPECT_EQ(Lumora()->GetConnectState(), 1) << "nothing started";
    EXPECT_TRUE(Lumora()->SettingButton.IsWindowVisible()) << "the console's settings stay within reach";

    // The second check runs on the same console. The total goes from 4 to 5, so the retries spent
    // by the first check are not granted again.
    ReloginLumora();
    ASSERT_TRUE(PumpUntil([&] { return boxes.size() == 2; }, 30000));
    EXPECT_EQ(CountChecks(peer->Http()->Requests()), 5u);
    // Pending messages are worked off before the absence of a connection is tested, so that a late
    // one would still be noticed.
    PumpUntilIdle();
    EXPECT_TRUE(peer->Text().AcceptTimes().empty());
    EXPECT_EQ(Lumora()->Connecting, 0);
    HeadlessBackend::Current()->SetModalScript({});
}

// A server that answers the check's status line and then stalls holds neither the
// window nor its close: the check runs beside the UI thread and a close cancels it.
TEST_F(UserCheck, AStalledCheckLeavesTheWindowAnsweringAndACloseEndsIt)
{
    WriteSettings(kAddress, zone.zoneId, zone.password);
    Start();
    // Has to be set before InitLumora starts the check, or the first request could get its full
    // answer.
    peer->Http()->SetHostile("/api/v1/action", HttpPeer::Hostile::StallAfterHead);
    InitLumora(0, 0, 1920, 1080, true, host);
    ASSERT_NE(Lumora(), nullptr);
    // The peer records the request although its answer stalls, so from here on the check is known
    // to be under way.
    EXPECT_TRUE(PumpUntil([&] { return CountChecks(peer->Http()->Requests()) == 1; }, 10000))
        << "the first request of the check waits on the server";

    // Written by the sender thread and read by the pumping one, hence atomic.
    std::atomic<bool> answered{false};
    // A message sent from another thread returns only when the window's own thread handles it, so
    // the flag proves that the UI thread is free. This thread has to pump meanwhile; joining
    // straight away would leave both threads waiting for each other.
    std::thread sender([&] {
        ::SendMessage(Lumora()->GetSafeHwnd(), WM_NULL, 0, 0);
        answered = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return answered.load(); }, 10000));
    sender.join();

    const auto closing = std::chrono::steady_clock::now();
    UninitLumora();
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(10))
        << "the close does not wait out the check's retries";
    EXPECT_EQ(CountChecks(peer->Http()->Requests()), 1u) << "no retry after the close";
    EXPECT_TRUE(HeadlessBackend::Current()->MessageBoxes().empty());
    EXPECT_TRUE(peer->Text().AcceptTimes().empty());
    peer->Http()->SetHostile("/api/v1/action", HttpPeer::Hostile::None);
}

TEST_F(UserCheck, AStalledServerFailsTheCheckWithinItsBound)
{
    WriteSettings(kAddress, zone.zoneId, "not the password");
    Start();
    LoadStartupSettings();
    CLumoraDlg page(0, 0, 100, 100);
    // Sends four requests, after which a further check asks once. The stalled check below
    // therefore adds a single request, 5 in all.
    EXPECT_FALSE(page.VerifyPassword()) << "uses up the retries";
    peer->Http()->SetStalled(true);
    // Returns only when the check gives up, so a wait without a bound would hang the test here.
    EXPECT_FALSE(page.VerifyPassword());
    EXPECT_EQ(CountChecks(peer->Http()->Requests()), 5u);
    peer->Http()->SetStalled(false);
}

TEST_F(UserCheck, WithoutAStoredZoneIdNothingIsAskedAndTheBoxSaysTheZoneLogInIsMissing)
{
    std::vector<std::wstring> texts;
    HeadlessBackend::Current()->SetModalScript(
        {[&](HWND window) {
             if (auto* box = dynamic_cast<CCustomMessageBox*>(CWnd::FromHandlePermanent(window)))
                 texts.push_back(box->MessageText);
         },
         [&](HWND window) {
             HeadlessBackend::Current()->SaveWindowPng(window, CORVANE_SCREENSHOT_DIR "/user-check-no-zone-login.png");
             ::PostMessage(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
             return true;
         }});
    // Only the zone id is empty; the address and password are good, so the missing id alone stops
    // the check.
    WriteSettings(kAddress, "", zone.password);
    Start();
    InitLumora(0, 0, 1920, 1080, true, host);
    ASSERT_NE(Lumora(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return texts.size() == 1; }, 30000));
    EXPECT_EQ(texts[0], CLanguageTable::GetInstance()->Translate(L"USER_CHECK_NO_ZONE_LOGIN"));
    EXPECT_TRUE(Lumora()->SettingButton.IsWindowVisible()) << "the console's settings stay within reach";
    // A direct call is refused as well, and the empty request log below covers both runs.
    EXPECT_FALSE(Lumora()->VerifyPassword());
    PumpUntilIdle();
    EXPECT_TRUE(peer->Http()->Requests().empty());
    EXPECT_TRUE(peer->Text().AcceptTimes().empty());
    HeadlessBackend::Current()->SetModalScript({});
}

// The zone log-in as the main program writes it after its own check, beside a key
// file of 16 bytes: the console's check carries the zone id and the password's digest.
TEST_F(UserCheck, AZoneLogInWrittenBesideADamagedKeyReachesTheConsolesCheck)
{
    const std::filesystem::path folder = root / "home" / "Documents" / "Corvane";
    // Written with an empty log-in, so the zone id and password seen later can only come from
    // SetZoneLogin.
    WriteSettings(kAddress, "", "");
    // The temporary stream closes at the end of the statement, so the key file is complete on disk
    // before Load reads the folder.
    std::ofstream(folder / "Corvane.key", std::ios::binary) << std::string(16, '\x5A');
    {
        // The block ends the document's life before the console starts.
        CSettingsDocument tarn;
        tarn.Load(folder.wstring() + L"/");
        ServerLoginRecord record;
        record.IP = kAddress;
        record.ZoneID = zone.zoneId;
        record.ZonePwd = zone.password;
        ASSERT_EQ(tarn.SetZoneLogin(record), 1);
    }
    Start();
    InitLumora(0, 0, 1920, 1080, true, host);
    ASSERT_NE(Lumora(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !peer->Text().AcceptTimes().empty(); }, 30000)) << "accepted, connected";
    const std::vector<std::string> requests = peer->Http()->Requests();
    ASSERT_EQ(CountChecks(requests), 1u);
    uint8_t digest[16];
    Md5Digest(digest, zone.password.data(), zone.password.size());
    // The request has to carry the digest in hex in place of the password. Looking in requests[0]
    // also demands that the check comes before other requests, and the id is compared unescaped,
    // which suits an id without special characters.
    EXPECT_NE(requests[0].find("username=" + zone.zoneId + "&passwd=" + Md5ToHex(digest)), std::string::npos)
        << requests[0];
    EXPECT_TRUE(HeadlessBackend::Current()->MessageBoxes().empty());
}

} // namespace
