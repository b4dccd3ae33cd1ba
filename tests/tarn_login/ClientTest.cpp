// The user check and the page list against the test control server on loopback.
#include "tarn/LoginDlg.h"
#include "tarn/LoginJob.h"
#include "tarn/LoginSteps.h"
#include "tarn/PageList.h"

#include "lumora/foundation/HttpHelpers.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserCheckUrl.h"
#include "peer/HttpPeer.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Two loopback addresses let a test tell the address the settings file names in its IP element
// from the address a log-in job asks.
constexpr const char* kSettingsAddress = "127.0.0.230";
constexpr const char* kPeerAddress = "127.0.0.231";

// Each test gets a temporary directory with its own settings file, a sample zone, and the peers it
// starts through Serve. A test that swaps a peer stops it, clears the list, changes the zone and
// serves again.
class ZoneClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        HttpGlobalInit();
        // mkdtemp writes the directory's name over the six X characters, so the pattern has to be
        // a writable array.
        char pattern[] = "/tmp/tarn_login_XXXXXX";
        root = ::mkdtemp(pattern);
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before Load reads it. Each address has its own AdvCfg entry, which shows later
        // which of them a log-in changed.
        std::ofstream(root / "Corvane.xml")
            << "<Local><IP>" << kSettingsAddress << "</IP><AdvCfg DevIp=\"" << kSettingsAddress
            << "\"><ZoneID>old</ZoneID></AdvCfg><AdvCfg DevIp=\"" << kPeerAddress
            << "\"><ZoneID>other</ZoneID><ZonePwd>other-pw</ZonePwd></AdvCfg></Local>";
        CSettingsDocument::GetInstance()->Load((root.wstring() + L"/"));
        zone.zoneId = "Lobby";
        zone.password = "lobby2024";
        zone.pagesJson = R"([{"name":"Lobby","page":[{"seq":1,"type":"Local Page","pagename":"Lumora"},)"
                         R"({"seq":2,"type":"Web Page","pagename":"Schedule","url":"http://x/schedule.html"}]}])";
    }
    void TearDown() override
    {
        for (auto& peer : peers)
            peer->Stop();
        CSettingsDocument::ReleaseInstance();
        // With an error code, remove_all reports a failure instead of throwing out of the
        // teardown.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // The reference stays good while more peers are added, because the vector holds pointers, but
    // it dangles once peers is cleared. The check is an EXPECT because an ASSERT cannot return
    // from a function with a result.
    HttpPeer& Serve(const char* address)
    {
        peers.push_back(std::make_unique<HttpPeer>(address, zone));
        EXPECT_TRUE(peers.back()->Start()) << "cannot serve on " << address;
        return *peers.back();
    }

    static void Fill(LoginJob& job, const std::wstring& zoneId, const std::wstring& password,
                     const char* address = kPeerAddress)
    {
        job.ZoneId = zoneId;
        job.Password = password;
        job.ServerAddress = Utf8ToWide(address);
    }

    std::string FileText() const
    {
        std::ifstream file(root / "Corvane.xml");
        return {std::istreambuf_iterator<char>(file), {}};
    }

    // The zone id stored under the AdvCfg of `address`.
    std::string StoredZone(const char* address) const
    {
        // The file is parsed afresh from disk, so the answer is what was really written, not what
        // the settings document holds in memory. An address without an entry gives an empty
        // string.
        TiXmlDocument document((root / "Corvane.xml").string());
        document.LoadFile();
        for (TiXmlElement* config = document.RootElement()->FirstChildElement("AdvCfg"); config;
             config = config->NextSiblingElement("AdvCfg"))
            if (config->Attribute("DevIp") == std::string(address))
                return CSettingsDocument::GetChildText(config, "ZoneID", "");
        return "";
    }

    fs::path root;
    PeerZone zone;
    std::vector<std::unique_ptr<HttpPeer>> peers;
};

TEST_F(ZoneClient, TheZoneIdReachesTheServerPercentEncodedAndWhole)
{
    HttpPeer& peer = Serve(kPeerAddress);
    const std::wstring longId(300, L'z');
    // The first id needs escaping: the space becomes %20, the ampersand, which would otherwise end
    // the username parameter, %26, and the last character its three UTF-8 bytes. The second shows
    // that 300 characters are not cut short.
    const std::wstring ids[] = {L"a b&c大", longId};
    for (const std::wstring& id : ids) {
        zone.zoneId = WideToUtf8(id);
        LoginJob job;
        Fill(job, id, L"");
        CLoginDlg::VerifyPassword(job);
    }
    const std::vector<std::string> requests = peer.Requests();
    ASSERT_GE(requests.size(), 2u);
    const std::string emptyDigest = "d41d8cd98f00b204e9800998ecf8427e";
    EXPECT_EQ(requests[0], "/api/v1/action?cmdtype=control&cmdstr=verifypasswd&username=a%20b%26c%E5%A4%A7&passwd=" +
                               emptyDigest);
    // A check may ask more than once, so the long id is looked for in the last request, not the
    // second.
    EXPECT_EQ(requests.back(),
              "/api/v1/action?cmdtype=control&cmdstr=verifypasswd&username=" + std::string(300, 'z') +
                  "&passwd=" + emptyDigest);
}

TEST_F(ZoneClient, AnAcceptedCheckStoresTheZoneUnderTheSettingsAddressSealed)
{
    zone.zoneId = "大厅 1";
    zone.password = "密码 pw";
    Serve(kPeerAddress);
    LoginJob job;
    Fill(job, L"大厅 1", L"密码 pw");
    ASSERT_TRUE(CLoginDlg::VerifyPassword(job));
    // The job asked kPeerAddress, yet the entry that changes is the one of the address in the
    // file's IP element.
    EXPECT_EQ(StoredZone(kSettingsAddress), "大厅 1");
    EXPECT_EQ(StoredZone(kPeerAddress), "other") << "the address that answered keeps its own";
    const std::string text = FileText();
    EXPECT_EQ(text.find("密码 pw"), std::string::npos) << "the password is sealed in the file";
    // Reading the file again shows that the sealed password can be turned back into the typed one.
    CSettingsDocument::GetInstance()->ReadAll();
    EXPECT_EQ(CSettingsDocument::GetInstance()->GetValues().ZonePwd, L"密码 pw");
}

TEST_F(ZoneClient, ARefusedCheckAsksFourTimesThenOnceAndStoresNothing)
{
    HttpPeer& peer = Serve(kPeerAddress);
    LoginJob job;
    Fill(job, L"Lobby", L"wrong");
    EXPECT_FALSE(CLoginDlg::VerifyPassword(job));
    EXPECT_EQ(peer.Requests().size(), 4u);
    EXPECT_FALSE(CLoginDlg::VerifyPassword(job));
    // Four requests and one more make five: the same job does not get its retries a second time.
    EXPECT_EQ(peer.Requests().size(), 5u);
    EXPECT_EQ(StoredZone(kSettingsAddress), "old");

    job.ZoneId.clear();
    EXPECT_FALSE(CLoginDlg::VerifyPassword(job)) << "an empty zone id asks nothing";
    // Fill puts back the zone id cleared above, so that only the address can stop this check.
    Fill(job, L"Lobby", L"lobby2024", "127.0.0.231/x?y=");
    EXPECT_FALSE(CLoginDlg::VerifyPassword(job)) << "an address that is not a plain host asks nothing";
    EXPECT_EQ(peer.Requests().size(), 5u);
}

TEST_F(ZoneClient, APageListReplacesTheListAndAFailedOneKeepsIt)
{
    // The page list is asked of the settings address only.
    HttpPeer& listing = Serve(kSettingsAddress);
    ASSERT_TRUE(FetchZonePages(L"Lobby"));
    ASSERT_NE(GetPageList(), nullptr);
    // The positions count from 0 where the reply's seq counts from 1, and the local page has an
    // empty address.
    const PageList expected{{0, PageTypeLocal, "Lumora", ""},
                            {1, PageTypeWeb, "Schedule", "http://x/schedule.html"}};
    EXPECT_EQ(*GetPageList(), expected);
    EXPECT_EQ(listing.Requests(), std::vector<std::string>{"/api/v1/zones/page"});

    // The old peer has to let go of the address before another can serve on it.
    peers.front()->Stop();
    peers.clear();
    zone.pagesJson.clear(); // the peer answers 404
    Serve(kSettingsAddress);
    EXPECT_FALSE(FetchZonePages(L"Lobby"));
    EXPECT_EQ(*GetPageList(), expected);
}

TEST_F(ZoneClient, APageListLongerThanItsBoundFailsAndKeepsTheList)
{
    Serve(kSettingsAddress);
    ASSERT_TRUE(FetchZonePages(L"Lobby"));
    // This is a copy, so it still holds the old pages if a later fetch changes the list.
    const PageList expected = *GetPageList();

    // Valid JSON, but more than a page list ever holds: it never fills memory.
    peers.front()->Stop();
    peers.clear();
    // Spaces after the JSON leave it valid, so only its length can make the fetch fail. The page's
    // different name would show if the list were replaced after all.
    zone.pagesJson = R"([{"name":"Lobby","page":[{"seq":1,"type":"Web Page","pagename":"Huge","url":"u"}]}])" +
                     std::string(2 * 1024 * 1024, ' ');
    HttpPeer& listing = Serve(kSettingsAddress);
    EXPECT_FALSE(FetchZonePages(L"Lobby"));
    EXPECT_EQ(*GetPageList(), expected);
    EXPECT_EQ(listing.Requests(), std::vector<std::string>{"/api/v1/zones/page"});
}

// Each reply Tarn reads, answered "200 OK" and then gone wrong, is no answer, and
// an endless one takes no more than its bound.
TEST_F(ZoneClient, AReplyWhoseTransferFailsAfterItsStatusIsNoAnswer)
{
    HttpPeer& peer = Serve(kSettingsAddress);
    ASSERT_TRUE(FetchZonePages(L"Lobby"));
    const PageList expected = *GetPageList();
    // The first check asks four times, the later ones once: the stall comes last.
    for (const auto& c : HttpPeer::kHostileCases) {
        SCOPED_TRACE(c.name);
        peer.SetHostile("/api/v1/action", c.how);
        peer.SetHostile("/api/v1/zones/page", c.how);
        LoginJob job;
        // The zone id and password are right, so only the broken transfer can make the check fail.
        Fill(job, L"Lobby", L"lobby2024", kSettingsAddress);
        EXPECT_FALSE(CLoginDlg::VerifyPassword(job));
        EXPECT_FALSE(FetchZonePages(L"Lobby"));
        EXPECT_EQ(*GetPageList(), expected);
    }
    EXPECT_EQ(StoredZone(kSettingsAddress), "old");
    // The bound is 64 MiB for all endless replies together, about 12.8 MiB each for five.
    EXPECT_LT(peer.EndlessBytesSent(), 64u << 20) << "five endless replies, each let go at its bound";
}

} // namespace

namespace {

using Steps = std::vector<std::pair<int, int>>;

// Pairs each reported code with the progress at that moment. The list is returned as soon as
// RunLoginSteps is back, so every report has to come before that.
Steps RunSteps(LoginJob& job)
{
    Steps seen;
    RunLoginSteps(job, [&](int code) { seen.emplace_back(code, job.Progress.load()); });
    return seen;
}

TEST_F(ZoneClient, ALogInReportsItsStepsInOrderAndStopsAtTheFailingOne)
{
    Serve(kSettingsAddress);
    LoginJob job;
    Fill(job, L"Lobby", L"lobby2024", kSettingsAddress);
    EXPECT_EQ(RunSteps(job), (Steps{{1, 10}, {2, 50}, {4, 60}, {5, 80}, {255, 100}}));

    LoginJob refused;
    Fill(refused, L"Lobby", L"wrong", kSettingsAddress);
    // Code 3 comes in place of 2 and progress stays at 10. Below, a failed page list likewise
    // gives 6 in place of 5 and stays at 60.
    EXPECT_EQ(RunSteps(refused), (Steps{{1, 10}, {3, 10}}));

    peers.front()->Stop();
    peers.clear();
    zone.pagesJson.clear();
    Serve(kSettingsAddress);
    LoginJob noPages;
    Fill(noPages, L"Lobby", L"lobby2024", kSettingsAddress);
    EXPECT_EQ(RunSteps(noPages), (Steps{{1, 10}, {2, 50}, {4, 60}, {6, 60}}));
}

TEST_F(ZoneClient, ACancelledLogInAsksNothingAndSpendsNoRetry)
{
    HttpPeer& peer = Serve(kSettingsAddress);
    LoginJob job;
    Fill(job, L"Lobby", L"lobby2024", kSettingsAddress);
    job.Cancel();
    // A log-in cancelled before it starts reports the same steps as a refused one, though no
    // request was sent.
    EXPECT_EQ(RunSteps(job), (Steps{{1, 10}, {3, 10}}));
    EXPECT_TRUE(peer.Requests().empty());
    EXPECT_EQ(StoredZone(kSettingsAddress), "old");
    LoginJob refused;
    Fill(refused, L"Lobby", L"wrong", kSettingsAddress);
    EXPECT_FALSE(CLoginDlg::VerifyPassword(refused));
    EXPECT_EQ(peer.Requests().size(), 4u) << "the first refused check still has all its retries";
}

TEST_F(ZoneClient, TheLogInsPauseEndsAtTheCancel)
{
    LoginJob job;
    // The async policy gives the pause its own thread; a deferred call would never become ready in
    // wait_for. The job is declared first, so it outlives the future, whose destructor waits for
    // the pause.
    auto pause = std::async(std::launch::async, [&job] { return job.Pause(std::chrono::seconds(60)); });
    job.Cancel();
    // The wait is half the 60-second pause, so a result within it can only come from the cancel,
    // whether that came before or during the pause.
    ASSERT_EQ(pause.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_FALSE(pause.get());
    EXPECT_TRUE(LoginJob().Pause(std::chrono::milliseconds(0))) << "a pause that was not cancelled ran out";
}

} // namespace
