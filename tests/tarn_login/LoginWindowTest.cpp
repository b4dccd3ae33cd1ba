// The log-in window against the test control server: the steps it shows, its
// refusals, a second Enter during a log-in, and a window that goes while its
// worker still waits for the server.
#include "tarn_startup/TarnTree.h"

#include "lumora/foundation/Md5.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserCheckUrl.h"
#include "platform/base/CodePage.h"
#include "peer/HttpPeer.h"
#include "platform/soui/SNotifyCenter.h"
#include "platform/soui/SProgress.h"
#include "tarn/LoginDlg.h"
#include "tarn/LoginSteps.h"
#include "tarn/MainDlg.h"
#include "tarn/PageList.h"
#include "tarn/SIPAddressCtrl.h"
#include "tarn/SettingsPageActions.h"
#include "tarn/ServerProbe.h"
#include "tarn/TarnConstants.h"
#include "tarn/TarnEvents.h"
#include "tarn/ThreadObject.h"
#include "tests/platform_support/FullFolder.h"
#include "tests/platform_support/PumpUntil.h"
#include "tests/platform_support/TraceCapture.h"

#include <arpa/inet.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using namespace SOUI;

constexpr const char* kServer = "127.0.0.237";
constexpr const char* kSilent = "127.0.0.238";

// The main window hears LoginDoneMessage here and nothing else of it changes.
int g_loginDone = 0;
WNDPROC g_mainProcedure = nullptr;

LRESULT CountLoginDone(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == LoginDoneMessage) {
        ++g_loginDone;
        return 0;
    }
    return CallWindowProc(g_mainProcedure, window, message, wParam, lParam);
}

// What the window shows when each step has just been handled.
struct Shown {
    int code;
    std::wstring text;
    int progress;
    bool loginEnabled;
};

class StepRecorder {
public:
    explicit StepRecorder(CLoginDlg* login) : m_login(login) {}
    bool Record(EventArgs* evt)
    {
        if (evt->GetID() != LoginEventThread::EventID)
            return false;
        const int code = static_cast<LoginEventThread*>(evt)->nValue;
        if (m_login == nullptr) {
            steps.push_back({code, L"", -1, false});
            return false;
        }
        steps.push_back({code, m_login->FindChildByName(L"txt_tip")->GetWindowText(),
                         m_login->FindChildByName2<SProgress>(L"prog_pre")->GetValue(),
                         !m_login->FindChildByName(L"btn_login")->IsDisabled()});
        return false;
    }
    std::vector<Shown> steps;

private:
    CLoginDlg* m_login;
};

IPAddr Address(const char* text)
{
    in_addr parsed{};
    inet_pton(AF_INET, text, &parsed);
    return parsed.s_addr;
}

std::string FilesUnder(const fs::path& folder)
{
    std::string all;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ignored)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        all += text.str();
    }
    return all;
}

class LoginWindow : public TarnTree {
protected:
    void SetUp() override
    {
        TarnTree::SetUp();
        g_loginDone = 0;
        SetProbeFunctions(
            [this](IPAddr address) {
                ++echoes;
                return address == Address(kServer);
            },
            [](const std::string&, IPAddr&) { return false; });
        zone.zoneId = "Atrium";
        zone.password = "atrium-pw";
        zone.pagesJson = R"([{"name":"Atrium","page":[{"seq":1,"type":"Local Page","pagename":"Lumora"}]}])";
    }
    void TearDown() override
    {
        if (recorder && app)
            SNotifyCenter::getSingleton().UnregisterEventMap(SSubscriber(&StepRecorder::Record, recorder.get()));
        if (peer)
            peer->Stop();
        TarnTree::TearDown();
        // Nothing of a log-in may outlive the test's settings folder.
        EXPECT_TRUE(CThreadObject::WaitForThreads(30000));
        SetProbeFunctions(nullptr, nullptr);
    }

    // `beforeStart` runs once the settings file is written.
    void StartWith(const std::string& ip, std::vector<Step> boxesAtStart = {},
                   const std::function<void()>& beforeStart = nullptr)
    {
        peer = std::make_unique<HttpPeer>(kServer, zone);
        ASSERT_TRUE(peer->Start());
        WriteSettings(SettingsXml(ip, "1", "admin"));
        if (beforeStart)
            beforeStart();
        Script(std::move(boxesAtStart));
        ASSERT_EQ(Start(), 0);
        ASSERT_TRUE(ScriptDone());
        login = app->GetMainDlg()->GetLoginDlg();
        ASSERT_NE(login, nullptr);
        g_mainProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(app->GetMainDlg()->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountLoginDone)));
        recorder = std::make_unique<StepRecorder>(login);
        SNotifyCenter::getSingleton().RegisterEventMap(SSubscriber(&StepRecorder::Record, recorder.get()));
    }

    void Fill(const std::wstring& zoneId, const std::wstring& password)
    {
        login->FindChildByName(L"zone_id")->SetWindowText(zoneId);
        login->FindChildByName(L"zone_pwd")->SetWindowText(password);
    }
    // Enter on the log-in page, answering the boxes it may show.
    void Enter(std::vector<Step> answers = {})
    {
        Script(std::move(answers));
        Key(login->m_hWnd, VK_RETURN);
        EXPECT_TRUE(ScriptDone());
    }
    // A log-in whose user check the server holds unanswered.
    void StartHeldLogIn()
    {
        ASSERT_NO_FATAL_FAILURE(StartWith(kServer));
        peer->SetStalled(true);
        Fill(L"Atrium", L"atrium-pw");
        Enter();
        ASSERT_TRUE(PumpUntil([&] { return peer->Requests().size() == 1; }));
    }
    // The zone's log-in, until its end reached the main window.
    void LogInUntilTheMainWindowHears()
    {
        Fill(L"Atrium", L"atrium-pw");
        Enter();
        ASSERT_TRUE(PumpUntil([] { return g_loginDone > 0; }, 30000));
        ASSERT_TRUE(WorkerDone());
        PumpUntilIdle();
    }
    bool LoginEnabled() { return !login->FindChildByName(L"btn_login")->IsDisabled(); }
    std::wstring Tip() { return login->FindChildByName(L"txt_tip")->GetWindowText(); }
    int Progress() { return login->FindChildByName2<SProgress>(L"prog_pre")->GetValue(); }
    bool WorkerDone()
    {
        return PumpUntil([] { return CThreadObject::RunningThreads() == 0; }, 30000);
    }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const Shown& shown : recorder->steps)
            codes.push_back(shown.code);
        return codes;
    }

    PeerZone zone;
    std::unique_ptr<HttpPeer> peer;
    CLoginDlg* login = nullptr;
    std::unique_ptr<StepRecorder> recorder;
    int echoes = 0;
};

TEST_F(LoginWindow, ALogInShowsEachStepWithItsTextAndTellsTheMainWindowOnce)
{
    StartWith(kServer);
    StartTraceCapture();
    Fill(L"Atrium", L"atrium-pw");
    Click(login->FindChildByName(L"btn_login"));
    EXPECT_TRUE(login->FindChildByName(L"win_info")->IsVisible());
    ASSERT_TRUE(PumpUntil([] { return g_loginDone > 0; }, 30000));
    ASSERT_TRUE(WorkerDone());
    PumpUntilIdle();
    const std::string printed = TakeTraces();

    EXPECT_EQ(g_loginDone, 1);
    EXPECT_EQ(Progress(), 100);
    // The worker may run ahead of the window: the step that first shows 100 ends
    // the log-in (after the pause, step 4 at the earliest), and a later one is not
    // delivered.
    const std::vector<int> all{0, 1, 2, 4, 5, 255};
    const std::vector<int> codes = Codes();
    ASSERT_GE(codes.size(), 4u);
    EXPECT_EQ(codes, std::vector<int>(all.begin(), all.begin() + codes.size()));
    const std::map<int, std::wstring> texts{{0, L"Logging in to the server, please wait..."},
                                            {1, L"Start user authentication..."},
                                            {2, L"User authentication succeeded"},
                                            {4, L"Start to get system information"},
                                            {5, L"Successfully obtained system information"},
                                            {255, L"Successful login to the server"}};
    int previous = 0;
    for (const Shown& shown : recorder->steps) {
        SCOPED_TRACE(shown.code);
        EXPECT_EQ(shown.text, texts.at(shown.code));
        EXPECT_GE(shown.progress, previous);
        previous = shown.progress;
        EXPECT_EQ(shown.loginEnabled, shown.code == 255);
    }
    EXPECT_EQ(recorder->steps.back().progress, 100);
    EXPECT_EQ(peer->Requests().back(), "/api/v1/zones/page");

    // Neither the password nor its digest reaches a log or the standard output.
    ShutDown();
    uint8_t digest[16];
    Md5Digest(digest, zone.password.data(), zone.password.size());
    const std::string logs = FilesUnder(root / "home" / "Documents" / "Corvane" / "log") + printed;
    for (const std::string& secret : {zone.password, Md5ToHex(digest)}) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(logs.find(secret), std::string::npos);
    }
}

TEST_F(LoginWindow, AFailedCheckOrPageListShowsItsStepAndEnablesLogInAgain)
{
    struct Case {
        const char* name;
        std::wstring password;
        bool pages;
        int last;
        std::wstring text;
    };
    const Case cases[] = {
        {"wrong password", L"not-it", true, 3, L"User authentication failed"},
        {"no page list", L"atrium-pw", false, 6, L"Failed to obtain system information"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.pages)
            zone.pagesJson.clear();
        StartWith(kServer);
        Fill(L"Atrium", c.password);
        Enter();
        ASSERT_TRUE(PumpUntil([&] { return !recorder->steps.empty() && recorder->steps.back().code == c.last; },
                              30000));
        ASSERT_TRUE(WorkerDone());
        PumpUntilIdle();
        EXPECT_EQ(Tip(), c.text);
        EXPECT_TRUE(LoginEnabled());
        EXPECT_EQ(g_loginDone, 0);
        EXPECT_TRUE(boxes.empty()) << "a failed step shows no box";
        LoginEventThread unknown(login);
        unknown.nValue = 42;
        SNotifyCenter::getSingleton().FireEventSync(&unknown);
        EXPECT_EQ(unknown.handled, 0) << "a code without a text is not a step";
        EXPECT_EQ(Tip(), c.text);
        SNotifyCenter::getSingleton().UnregisterEventMap(SSubscriber(&StepRecorder::Record, recorder.get()));
        ShutDown();
        peer->Stop();
    }
}

TEST_F(LoginWindow, APageListNestedBeyondTheReadersDepthEndsTheLogInWithTheLumoraPageOnly)
{
    // About 1 KB over plain HTTP; jsoncpp's reader throws at such a depth.
    zone.pagesJson = std::string(1100, '[') + std::string(1100, ']');
    StartWith(kServer);
    ASSERT_NO_FATAL_FAILURE(LogInUntilTheMainWindowHears());
    EXPECT_EQ(g_loginDone, 1);
    ASSERT_NE(GetPageList(), nullptr);
    EXPECT_EQ(*GetPageList(), (PageList{{0, PageTypePlaceholder, "Lumora", ""}}));
    ShutDown();
    EXPECT_NE(FilesUnder(root / "home" / "Documents" / "Corvane" / "log").find("page list is not JSON"),
              std::string::npos);
}

// The zone's local page and web pages after it, `count` pages in all.
std::string ZonePagesJson(const std::string& zoneId, size_t count)
{
    std::string pages = R"({"seq":1,"type":"Local Page","pagename":"Lumora"})";
    for (size_t seq = 2; seq <= count; ++seq)
        pages += R"(,{"seq":)" + std::to_string(seq) + R"(,"type":"Web Page","pagename":"Page )" +
                 std::to_string(seq) + R"(","url":"http://)" + kSilent + "/" + std::to_string(seq) + R"(.html"})";
    return R"([{"name":")" + zoneId + R"(","page":[)" + pages + "]}]";
}

TEST_F(LoginWindow, APageListOfMoreThanTheMostPagesIsRefusedAndKeepsTheLastList)
{
    zone.pagesJson = ZonePagesJson(zone.zoneId, kPageListMaxPages);
    StartWith(kServer);
    ASSERT_NO_FATAL_FAILURE(LogInUntilTheMainWindowHears());
    ASSERT_NE(GetPageList(), nullptr);
    const PageList atTheLimit = *GetPageList();
    EXPECT_EQ(atTheLimit.size(), kPageListMaxPages);

    // One page more, from the same server: the log-in ends as for an oversized list.
    peer->Stop();
    zone.pagesJson = ZonePagesJson(zone.zoneId, kPageListMaxPages + 1);
    peer = std::make_unique<HttpPeer>(kServer, zone);
    ASSERT_TRUE(peer->Start());
    recorder->steps.clear();
    Enter();
    ASSERT_TRUE(WorkerDone());
    PumpUntilIdle();
    ASSERT_FALSE(recorder->steps.empty());
    EXPECT_EQ(recorder->steps.back().code, LoginStepGetInfoFailed);
    EXPECT_EQ(Tip(), L"Failed to obtain system information");
    EXPECT_TRUE(LoginEnabled());
    EXPECT_EQ(g_loginDone, 1) << "the main window hears nothing of the refused list";
    EXPECT_EQ(*GetPageList(), atTheLimit);
    EXPECT_EQ(peer->Requests().back(), "/api/v1/zones/page");
    Screenshot(*login, "tarn-login-too-many-pages.png");
    ShutDown();
    const std::string refusal = "page list of " + std::to_string(kPageListMaxPages + 1) + " pages refused";
    EXPECT_NE(FilesUnder(root / "home" / "Documents" / "Corvane" / "log").find(refusal), std::string::npos);
}

TEST_F(LoginWindow, RefusalsShowTheirBoxAndStartNoWorker)
{
    // An empty IP: a box for each rebuild of the candidates, twice at start.
    const std::wstring emptyAddress = L"Control server address cannot be empty";
    StartWith("", {Answer(IDOK), Answer(IDOK)});
    EXPECT_EQ(boxes, (std::vector<std::wstring>{emptyAddress, emptyAddress}));
    boxes.clear();
    Fill(L"Atrium", L"atrium-pw");
    Enter({Answer(IDOK)});
    Fill(L"", L"atrium-pw");
    Enter({Answer(IDOK)});
    EXPECT_EQ(boxes,
              (std::vector<std::wstring>{L"Please check if the control server is online", L"Zone ID cannot be empty"}));
    EXPECT_EQ(echoes, 0);
    ShutDown();

    // A silent address: its echoes, the box, and the log-in page unchanged.
    boxes.clear();
    StartWith(kSilent);
    Fill(L"Atrium", L"atrium-pw");
    Enter({Answer(IDOK)});
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"Please check if the control server is online"});
    EXPECT_EQ(echoes, 4);
    EXPECT_TRUE(LoginEnabled());
    EXPECT_FALSE(login->FindChildByName(L"win_info")->IsVisible());
    EXPECT_EQ(CThreadObject::RunningThreads(), 0);
    EXPECT_TRUE(peer->Requests().empty());
}

TEST_F(LoginWindow, EnterDuringALogInProbesAgainButStartsNoSecondWorker)
{
    ASSERT_NO_FATAL_FAILURE(StartHeldLogIn());
    ASSERT_TRUE(PumpUntil([&] { return Codes() == std::vector<int>{0, 1}; }));
    EXPECT_EQ(Tip(), L"Start user authentication...");
    EXPECT_EQ(Progress(), 10);
    EXPECT_FALSE(LoginEnabled());
    Screenshot(*login, "tarn-login-progress.png");

    Fill(L"Other", L"other-pw");
    Enter();
    EXPECT_EQ(echoes, 2) << "the second Enter probes again";
    EXPECT_EQ(CThreadObject::RunningThreads(), 1);
    peer->SetStalled(false);
    ASSERT_TRUE(PumpUntil([] { return g_loginDone > 0; }, 30000));
    ASSERT_TRUE(WorkerDone());
    PumpUntilIdle();
    EXPECT_EQ(g_loginDone, 1);
    EXPECT_EQ(Progress(), 100) << "the running log-in kept its own progress";
    for (const std::string& request : peer->Requests()) {
        SCOPED_TRACE(request);
        EXPECT_EQ(request.find("Other"), std::string::npos);
    }
    EXPECT_NE(ReadSettings().find("<ZoneID>Atrium</ZoneID>"), std::string::npos);
}

TEST_F(LoginWindow, QuitWhileTheServerHoldsTheCheckEndsTheWorkerWithTheWindowAndHearsNoLateStep)
{
    // The server accepts the check and never answers: a held log-in.
    ASSERT_NO_FATAL_FAILURE(StartHeldLogIn());
    SNotifyCenter::getSingleton().UnregisterEventMap(SSubscriber(&StepRecorder::Record, recorder.get()));
    recorder.reset();
    Script({Answer(IDOK)});
    Click(login->FindChildByName(L"btn_quit"));
    EXPECT_EQ(app->Run(), 0);
    // The log-in window's end cancels the held request and waits for the worker.
    ShutDown();
    EXPECT_EQ(CThreadObject::RunningThreads(), 0) << "the worker ended before the shut-down returned";

    // A notify center that would hear any late step.
    SNotifyCenter center;
    StepRecorder late(nullptr);
    center.addEvent(LoginEventThread::EventID, L"on_event_thread");
    center.RegisterEventMap(SSubscriber(&StepRecorder::Record, &late));
    peer->SetStalled(false);
    PumpUntilIdle();
    EXPECT_TRUE(late.steps.empty());
    EXPECT_EQ(g_loginDone, 0);
    EXPECT_EQ(peer->Requests().size(), 1u) << "neither a retry of the check nor the page list after the cancel";
    EXPECT_EQ(ReadSettings().find("<ZoneID>Atrium</ZoneID>"), std::string::npos);
    center.UnregisterEventMap(SSubscriber(&StepRecorder::Record, &late));
}

TEST_F(LoginWindow, ALogInWindowMadeBeforeTheOldOneGoesHearsItsEvents)
{
    // Without an address each rebuild of the candidates shows a box: the boxes show
    // which window heard its event.
    const std::wstring emptyAddress = L"Control server address cannot be empty";
    StartWith("", {Answer(IDOK), Answer(IDOK)});
    SNotifyCenter::getSingleton().UnregisterEventMap(SSubscriber(&StepRecorder::Record, recorder.get()));
    recorder.reset();
    boxes.clear();
    // Quit takes the window, not its object: the main window's next show makes a
    // new one, which the old one's end must leave whole.
    ::DestroyWindow(login->m_hWnd);
    Script({Answer(IDOK), Answer(IDOK), Answer(IDOK)});
    app->GetMainDlg()->OnLogout();
    ASSERT_TRUE(PumpUntil([&] { return ScriptDone(); }));
    PumpUntilIdle();
    CLoginDlg* replacement = app->GetMainDlg()->GetLoginDlg();
    ASSERT_NE(replacement, nullptr);
    ASSERT_TRUE(::IsWindow(replacement->m_hWnd));
    EXPECT_EQ(boxes, (std::vector<std::wstring>{L"Are you sure you want to exit the current zone?", emptyAddress,
                                                emptyAddress}));

    boxes.clear();
    Script({Answer(IDOK)});
    auto check = std::make_shared<CheckParamEventNotify>(replacement);
    check->nValue = 1;
    SNotifyCenter::getSingleton().FireEventAsync(check);
    ASSERT_TRUE(PumpUntil([&] { return ScriptDone(); }));
    PumpUntilIdle();
    EXPECT_EQ(boxes, std::vector<std::wstring>{emptyAddress});
}

TEST_F(LoginWindow, TheWorkersZoneWriteBesideAnAddressSaveKeepsBoth)
{
    ASSERT_NO_FATAL_FAILURE(StartHeldLogIn());
    login->FindChildByName2<SIPAddressCtrl>(L"edit_device_ip")->SetAddress(127, 0, 0, 46);
    Script({Answer(IDOK)});
    peer->SetStalled(false);
    login->OnBtnSubmitAddr();
    EXPECT_TRUE(ScriptDone());
    ASSERT_TRUE(WorkerDone());
    PumpUntilIdle();
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"Saved successfully"});
    const std::string saved = ReadSettings();
    EXPECT_NE(saved.find("<IP>127.0.0.46</IP>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<ZoneID>Atrium</ZoneID>"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("atrium-pw"), std::string::npos) << "the zone password is sealed";
}

// The settings key as Tarn finds it at its start, each state with a log-in against
// the test server, the password check and a settings save, in that order.
TEST_F(LoginWindow, EachStateOfTheSettingsKeyKeepsTheLogInTheCheckAndTheSaveTelling)
{
    const std::wstring notSaved = L"You are logged in, but the zone log-in was not saved for the console.\n";
    const std::wstring cannotOpen =
        L"The stored settings password cannot be opened: the key Corvane.key in the settings folder is missing, "
        L"damaged or not the one it was sealed with. The README, under \"The settings password\", gives the way back.";
    const std::wstring notWritten = L"Corvane.xml in the settings folder could not be written (File too large)";
    enum class KeyState { MissingWithSealedPassword, Damaged, Unreadable, FolderFull };
    struct Case {
        const char* name;
        KeyState key;
        size_t bytes;
        std::wstring logInBox;
        bool zonePasswordSaved;
        bool passwordOpens;
        std::wstring saveBox;
        // Pictures of the log-in's, the check's and the save's box, where wanted.
        const char* logInPicture;
        const char* checkPicture;
        const char* savePicture;
    };
    const Case cases[] = {
        {"missing, with a sealed password", KeyState::MissingWithSealedPassword, 0, L"", true, false,
         L"Saved successfully", nullptr, "tarn-password-cannot-open.png", nullptr},
        {"0 bytes", KeyState::Damaged, 0, L"", true, false, L"Saved successfully", nullptr, nullptr, nullptr},
        {"16 bytes", KeyState::Damaged, 16, L"", true, false, L"Saved successfully", nullptr, nullptr, nullptr},
        {"33 bytes", KeyState::Damaged, 33, L"", true, false, L"Saved successfully", nullptr, nullptr, nullptr},
        {"a folder in the key's place", KeyState::Unreadable, 0,
         notSaved + L"The key Corvane.key in the settings folder can be neither read nor made, so no password can be "
                    L"sealed (Is a directory)",
         false, true, L"Saved successfully", "tarn-zone-login-not-saved.png", nullptr, nullptr},
        {"folder full at the first start", KeyState::FolderFull, 0, notSaved + notWritten, false, true,
         L"Save failed\n" + notWritten, nullptr, nullptr, "tarn-save-failed-folder-full.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_loginDone = 0;
        const fs::path folder = root / "home" / "Documents" / "Corvane";
        const std::wstring folderText = Utf8BytesToWide(folder.string()) + L"/";
        std::unique_ptr<FullFolder> full;
        // A box answered with OK, its picture taken while the folder may take it.
        const auto answerPictured = [&](const char* name) -> Step {
            return [this, &full, name](SHostWnd& box) {
                if (name != nullptr) {
                    if (full)
                        full->Empty();
                    Screenshot(box, name);
                    if (full)
                        full->Fill();
                }
                Answer(IDOK)(box);
            };
        };
        std::string damagedKey(c.bytes, '\0');
        for (size_t i = 0; i < c.bytes; ++i)
            damagedKey[i] = static_cast<char>(i * 37 + 11);
        ASSERT_NO_FATAL_FAILURE(StartWith(kServer, {}, [&] {
            if (c.key == KeyState::MissingWithSealedPassword || c.key == KeyState::Damaged) {
                CSettingsDocument sealer;
                sealer.Load(folderText);
            }
            if (c.key == KeyState::MissingWithSealedPassword)
                fs::remove(folder / "Corvane.key");
            else if (c.key == KeyState::Damaged)
                std::ofstream(folder / "Corvane.key", std::ios::binary | std::ios::trunc) << damagedKey;
            else if (c.key == KeyState::Unreadable)
                fs::create_directory(folder / "Corvane.key");
            else
                full = std::make_unique<FullFolder>();
        }));

        // The log-in: told at its end when the zone log-in did not all reach the file.
        boxes.clear();
        Fill(L"Atrium", L"atrium-pw");
        Script(c.logInBox.empty() ? std::vector<Step>{} : std::vector<Step>{answerPictured(c.logInPicture)});
        Key(login->m_hWnd, VK_RETURN);
        ASSERT_TRUE(PumpUntil([] { return g_loginDone > 0; }, 30000));
        ASSERT_TRUE(WorkerDone());
        PumpUntilIdle();
        EXPECT_TRUE(ScriptDone());
        EXPECT_EQ(boxes, c.logInBox.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.logInBox});
        EXPECT_EQ(ReadSettings().find("atrium-pw"), std::string::npos) << "never in clear";
        {
            CSettingsDocument console;
            console.Load(folderText);
            const SettingsValues values = console.GetValues();
            EXPECT_EQ(values.ZoneID, c.key == KeyState::FolderFull ? L"Lobby" : L"Atrium");
            EXPECT_EQ(values.ZonePwd == L"atrium-pw", c.zonePasswordSaved);
            std::string url;
            ASSERT_TRUE(BuildUserCheckUrl(WideToUtf8(values.IP), WideToUtf8(values.ZoneID),
                                          WideToUtf8(values.ZonePwd), url));
            EXPECT_NE(url.find(c.key == KeyState::FolderFull ? "username=Lobby&" : "username=Atrium&"), std::string::npos);
        }
        size_t setAside = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().filename().string().rfind("Corvane.key.damaged-", 0) != 0)
                continue;
            ++setAside;
            std::ifstream kept(entry.path(), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damagedKey);
        }
        EXPECT_EQ(setAside, c.key == KeyState::Damaged ? 1u : 0u);

        // The password check: the right password either opens the page or is told
        // that the stored one cannot be opened, never "Wrong password".
        boxes.clear();
        if (c.passwordOpens) {
            Script({TypePassword(L"admin")});
            Click(login->FindChildByName(L"btn_set"));
            EXPECT_TRUE(boxes.empty());
        } else {
            Script({TypePassword(L"admin"), answerPictured(c.checkPicture),
                    [](SHostWnd& check) { Click(check.FindChildByName(L"btn_close")); }});
            Click(login->FindChildByName(L"btn_set"));
            EXPECT_EQ(boxes, std::vector<std::wstring>{cannotOpen});
        }
        EXPECT_TRUE(ScriptDone());

        // The address page's save, through the page when it opened.
        boxes.clear();
        login->FindChildByName2<SIPAddressCtrl>(L"edit_device_ip")->SetAddress(127, 0, 0, 237);
        Script({answerPictured(c.savePicture)});
        SubmitServerAddress(login);
        EXPECT_TRUE(ScriptDone());
        EXPECT_EQ(boxes, std::vector<std::wstring>{c.saveBox});

        full.reset();
        SNotifyCenter::getSingleton().UnregisterEventMap(SSubscriber(&StepRecorder::Record, recorder.get()));
        ShutDown();
        peer->Stop();
        CSettingsDocument::ReleaseInstance();
        fs::remove_all(folder);
    }
}

} // namespace
