// The stand-in engine: pages from the peer with their address and title on the
// UI thread, paint updates, the navigation rule, new windows, downloads and
// recorded input.
#include "WebTest.h"

#include "platform/base/CodePage.h"

#include <thread>
#include <vector>

namespace {

struct Events {
    std::vector<std::wstring> urls;
    std::vector<std::wstring> titles;
    std::vector<RECT> paints;
    std::vector<std::string> createViews;
    std::vector<std::string> downloads;
    bool offThread = false;
    bool allowDownloads = false;
};

// Set in SetUp before the callbacks are attached, so that each of them has the right thread to
// compare with.
std::thread::id g_uiThread;

// The lambdas capture nothing, which lets them become plain function pointers. The record reaches
// them through self, so it must stay alive for as long as the view can call back.
void Attach(wkeWebView view, Events* events)
{
    WkeLibrary& engine = WkeLibrary::Instance();
    engine.wkeOnURLChanged(
        view,
        [](wkeWebView, void* self, const wkeString url) {
            auto* e = static_cast<Events*>(self);
            // The flag is only ever set, never cleared, so a single call on another thread still
            // shows at the end of the test.
            e->offThread |= std::this_thread::get_id() != g_uiThread;
            // The text is copied into the record at once, so nothing here depends on how long the
            // engine keeps its string.
            e->urls.push_back(WkeLibrary::Instance().wkeToStringW(url));
        },
        events);
    engine.wkeOnTitleChanged(
        view,
        [](wkeWebView, void* self, const wkeString title) {
            auto* e = static_cast<Events*>(self);
            e->offThread |= std::this_thread::get_id() != g_uiThread;
            e->titles.push_back(WkeLibrary::Instance().wkeToStringW(title));
        },
        events);
    engine.wkeOnPaintUpdated(
        view,
        [](wkeWebView, void* self, const HDC, int x, int y, int cx, int cy) {
            // The callback gives an origin and a size, the record keeps edges: x 0 with cx 300
            // becomes right 300.
            static_cast<Events*>(self)->paints.push_back(RECT{x, y, x + cx, y + cy});
        },
        events);
    engine.wkeOnCreateView(
        view,
        [](wkeWebView, void* self, wkeNavigationType, const wkeString url, const wkeWindowFeatures*) -> wkeWebView {
            static_cast<Events*>(self)->createViews.push_back(WideToUtf8Bytes(WkeLibrary::Instance().wkeToStringW(url)));
            return nullptr;
        },
        events);
}

// Registers the callback without allowing anything by itself. The answer is read from
// allowDownloads at each call, so a test can change it between two downloads.
void AllowDownloads(wkeWebView view, Events* events)
{
    WkeLibrary::Instance().wkeOnDownload(
        view,
        [](wkeWebView, void* self, const char* url) {
            auto* e = static_cast<Events*>(self);
            e->downloads.push_back(url);
            return e->allowDownloads;
        },
        events);
}

int RefusalLines(const std::string& log)
{
    int count = 0;
    // Each search starts one character after the last hit, so the same hit is not found twice and
    // the loop ends at npos.
    for (size_t at = log.find("web view refused"); at != std::string::npos; at = log.find("web view refused", at + 1))
        ++count;
    return count;
}

class StandInTest : public WebTest {
protected:
    void SetUp() override
    {
        WebTest::SetUp();
        g_uiThread = std::this_thread::get_id();
        view = Engine().wkeCreateWebView();
        ASSERT_NE(view, nullptr);
        Attach(view, &events);
    }
    void TearDown() override
    {
        // The view goes first, while the peer it loads from and the record its callbacks write to
        // both still exist.
        Engine().wkeDestroyWebView(view);
        WebTest::TearDown();
    }

    void LoadAndWait(const std::string& url)
    {
        // Waiting for the list to grow, not for a certain address, also works when the same page
        // is loaded twice. A failed ASSERT leaves only this helper, not the test that called it.
        const size_t before = events.urls.size();
        Engine().wkeLoadURL(view, url.c_str());
        ASSERT_TRUE(PumpUntil([&] { return events.urls.size() > before; }));
    }

    wkeWebView view = nullptr;
    Events events;
};

TEST_F(StandInTest, APeerPageReportsItsAddressAndTitleOnTheUiThreadThenAPaint)
{
    Engine().wkeResize(view, 300, 200);
    // The resize paints as well. Dropping that entry leaves just the paint of the load to be
    // counted below.
    events.paints.clear();
    LoadAndWait(Page("/colour.html"));
    ASSERT_EQ(events.urls, std::vector<std::wstring>{L"http://127.0.0.210/colour.html"});
    EXPECT_EQ(events.titles, std::vector<std::wstring>{L"Colour Page"});
    EXPECT_FALSE(events.offThread);
    ASSERT_EQ(events.paints.size(), 1u);
    EXPECT_EQ(events.paints[0].right, 300);
    EXPECT_EQ(events.paints[0].bottom, 200);
}

TEST_F(StandInTest, ATitleOfAnyLengthIsReadWithoutRecursionAndCutAtACharacter)
{
    const std::string longText(60000, 'a');
    // The single one-byte letter puts the two-byte ones at odd offsets. 1 + 511 * 2 is 1023 bytes
    // and one more letter would end at 1025, past a limit of 1024, so 511 of them are expected.
    std::string accented = "a";
    for (int i = 0; i < 2000; ++i)
        accented += "\xC3\xA9";
    std::wstring accentedCut = L"a";
    accentedCut.append(511, L'\u00E9');
    struct Case {
        const char* name;
        std::string html;
        std::wstring title;
    };
    const Case cases[] = {
        {"a long title is cut", "<html><head><title>" + longText + "</title></head></html>",
         std::wstring(1024, L'a')},
        {"a long title that never closes", "<title>" + longText, L""},
        {"the cut does not split a character", "<title>" + accented + "</title>", accentedCut},
        {"any letter case, attributes, trimmed", "<TITLE lang=\"en\">\n  Mixed Case \t</Title><title>2</title>",
         L"Mixed Case"},
        {"no title", "<html><body>text</body></html>", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.titles.clear();
        Engine().corvaneWebLoadHtml(view, c.html.c_str());
        // A title is reported once even when it is empty, as for the page without one and the
        // title that never closes.
        ASSERT_EQ(events.titles.size(), 1u);
        EXPECT_EQ(events.titles[0], c.title);
    }
}

TEST_F(StandInTest, AResizeRepaintsTheWholePicture)
{
    Engine().wkeResize(view, 40, 30);
    ASSERT_FALSE(events.paints.empty());
    EXPECT_EQ(events.paints.back().right, 40);
    EXPECT_EQ(events.paints.back().bottom, 30);
    EXPECT_NE(Engine().wkeGetViewDC(view), nullptr);
}

TEST_F(StandInTest, OnlyHttpHttpsAndAboutBlankAreOpenedWhereverTheNavigationComesFrom)
{
    const auto navigate = StandIn<decltype(&corvaneWebStandInNavigate)>("corvaneWebStandInNavigate");
    ASSERT_NE(navigate, nullptr);
    // Gives the record a known title, which the check after the loop uses to show that no refused
    // target replaced the page.
    LoadAndWait(Page("/colour.html"));
    // The host lets everything go on and notes what it was asked, so a case is
    // over once its target has been asked about.
    std::vector<std::string> asked;
    Engine().corvaneWebOnBeforeNavigate(
        view,
        [](wkeWebView, void* self, const utf8* url, bool) {
            static_cast<std::vector<std::string>*>(self)->push_back(url);
            return true;
        },
        &asked);
    // The target is what gets opened, refused is the address the engine must turn down. They
    // differ only for redirects, where the peer's page leads on to the refused address.
    struct Case {
        const char* how;
        std::string target;
        std::string refused;
    };
    const std::vector<Case> cases = {
        {"load", "file:///etc/hostname", "file:///etc/hostname"},
        {"load", "corvane-unknown://page", "corvane-unknown://page"},
        {"page", "file:///etc/hostname", "file:///etc/hostname"},
        {"page", "corvane-unknown://page", "corvane-unknown://page"},
        {"frame", "file:///etc/hostname", "file:///etc/hostname"},
        {"frame", "corvane-unknown://page", "corvane-unknown://page"},
        {"redirect", Page("/redirect-file"), "file:///etc/hostname"},
        {"redirect", Page("/redirect-scheme"), "corvane-unknown://page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.target);
        const size_t urls = events.urls.size();
        asked.clear();
        testing::internal::CaptureStderr();
        // Loads and redirects start from the host's call. The other two come from the page side,
        // with the last argument true for the page itself and false for a frame.
        if (std::string(c.how) == "load" || std::string(c.how) == "redirect")
            Engine().wkeLoadURL(view, c.target.c_str());
        else
            navigate(view, c.target.c_str(), std::string(c.how) == "page");
        // Only the last address asked about is compared, because a redirect may have its first
        // address asked about before the target.
        EXPECT_TRUE(PumpUntil([&] { return !asked.empty() && asked.back() == c.refused; }));
        const std::string log = testing::internal::GetCapturedStderr();
        // The host callback answered true, so the refusal is the engine's own rule, which the
        // host's consent does not lift.
        EXPECT_EQ(RefusalLines(log), 1) << log;
        EXPECT_EQ(events.urls.size(), urls);
    }
    EXPECT_EQ(events.titles.back(), L"Colour Page");

    // The counterpart: the same page-side call opens an http page and about:blank without a
    // refusal line.
    testing::internal::CaptureStderr();
    navigate(view, Page("/status.html").c_str(), true);
    ASSERT_TRUE(PumpUntil([&] { return events.titles.back() == L"Status"; }));
    navigate(view, "about:blank", true);
    ASSERT_TRUE(PumpUntil([&] { return events.urls.back() == L"about:blank"; }));
    EXPECT_EQ(RefusalLines(testing::internal::GetCapturedStderr()), 0);
}

TEST_F(StandInTest, TheHostDecidesBeforeEveryNavigationWithTheFrameFlag)
{
    struct Asked {
        std::vector<std::pair<std::string, bool>> seen;
    } asked;
    Engine().corvaneWebOnBeforeNavigate(
        view,
        [](wkeWebView, void* self, const utf8* url, bool topFrame) {
            static_cast<Asked*>(self)->seen.emplace_back(url, topFrame);
            // Turns down the status page alone and lets the other two addresses go on.
            return std::string(url).find("status") == std::string::npos;
        },
        &asked);
    const auto navigate = StandIn<decltype(&corvaneWebStandInNavigate)>("corvaneWebStandInNavigate");
    Engine().wkeLoadURL(view, Page("/status.html").c_str());
    navigate(view, Page("/schedule.html").c_str(), false);
    LoadAndWait(Page("/colour.html"));
    const std::vector<std::pair<std::string, bool>> expected = {
        {Page("/status.html"), true}, {Page("/schedule.html"), false}, {Page("/colour.html"), true}};
    EXPECT_EQ(asked.seen, expected);
    // The status page was turned down and the schedule page was a frame, so only the last load is
    // reported as an address.
    EXPECT_EQ(events.urls, std::vector<std::wstring>{L"http://127.0.0.210/colour.html"});
}

TEST_F(StandInTest, NewWindowsReachTheHostAndNullOpensNone)
{
    const auto newWindow = StandIn<decltype(&corvaneWebStandInNewWindow)>("corvaneWebStandInNewWindow");
    // False because the callback set in Attach returns null, which means the host offers no view
    // for the new window.
    EXPECT_FALSE(newWindow(view, Page("/status.html").c_str()));
    EXPECT_EQ(events.createViews, std::vector<std::string>{Page("/status.html")});
}

TEST_F(StandInTest, DownloadsGoOnOnlyWhenTheHostSaysSo)
{
    const auto download = StandIn<decltype(&corvaneWebStandInDownload)>("corvaneWebStandInDownload");
    // With no callback registered the download is refused, and nothing is recorded.
    EXPECT_FALSE(download(view, Page("/report.bin").c_str()));
    AllowDownloads(view, &events);
    EXPECT_FALSE(download(view, Page("/report.bin").c_str()));
    events.allowDownloads = true;
    EXPECT_TRUE(download(view, Page("/report.bin").c_str()));
    events.allowDownloads = false;
    // An attachment and a type that is no page are downloads too, not pages.
    Engine().wkeLoadURL(view, Page("/attachment").c_str());
    // The two direct calls made after AllowDownloads are already in the list, one refused and one
    // allowed, so the attachment is the third entry.
    ASSERT_TRUE(PumpUntil([&] { return events.downloads.size() == 3; }));
    EXPECT_EQ(events.downloads.back(), Page("/attachment"));
    Engine().wkeLoadURL(view, Page("/report.bin").c_str());
    ASSERT_TRUE(PumpUntil([&] { return events.downloads.size() == 4; }));
    EXPECT_EQ(events.downloads.back(), Page("/report.bin"));
    // A response that became a download is not reported as a page address.
    EXPECT_TRUE(events.urls.empty());
}

TEST_F(StandInTest, FiredInputIsRecordedAndHandled)
{
    const auto fired = StandIn<decltype(&corvaneWebStandInFired)>("corvaneWebStandInFired");
    EXPECT_TRUE(Engine().wkeFireKeyDownEvent(view, 'A', 0, false));
    EXPECT_TRUE(Engine().wkeFireKeyPressEvent(view, 'a', 0, false));
    EXPECT_TRUE(Engine().wkeFireMouseEvent(view, WM_LBUTTONDOWN, 10, 20, WKE_LBUTTON));
    // One line per event in the order fired, with codes in decimal: 'A' is 65, 'a' is 97 and
    // WM_LBUTTONDOWN, 0x201, is 513. The button flag is not written.
    EXPECT_EQ(std::string(fired(view)), "keydown 65\nchar 97\nmouse 513 10 20\n");
}

} // namespace
