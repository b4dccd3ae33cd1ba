// A WebKitGTK page tied to a child window on the X display: its callbacks, where
// it shows, its input next to ours, new windows and downloads.
#include "platform/base/CodePage.h"
#include "platform/web/WkeLibrary.h"
#include "platform_gtk/TestDesktop.h"
#include "tests/peer/HttpPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Shows one view in a child window on a real X display and judges it from outside, by grabbed
// pixels, xdotool clicks and keys, the peer's request list and captured stderr. SetUp starts the
// peer, opens the engine, builds the windows, ties the view to pageWindow and returns once the
// first page has both reported its title and appeared on screen. Callbacks write to the fixture's
// Events record, which the waits read while they pump the UI thread. Whatever would block that
// thread, such as running xdotool, is done on a second one.
constexpr const char* kAddress = "127.0.0.212";
// In screen coordinates, while the two rectangles below count from this window's corner. ScreenOf
// adds the two origins.
constexpr RECT kHost{100, 100, 800, 600};
// The page's window inside the host, and our edit beside it.
constexpr RECT kPageAt{20, 20, 480, 380};
// Starts at 520, 40 pixels right of the page's edge at 480, so page and edit do not overlap.
constexpr RECT kEditAt{520, 20, 680, 50};
// The colour HostProcedure paints with RGB(0x30, 0x60, 0x90), written here with red in the high
// byte to match the grabbed pixels. A COLORREF holds red in the low byte, so the two values cannot
// be swapped.
constexpr uint32_t kSurface = 0x306090;
constexpr uint32_t kPageColour = 0xFF8800;
// A virtual key code, which is the same for x and X.
constexpr UINT kSwallowedKey = 'X';

std::string Page(const std::string& path) { return std::string("http://") + kAddress + path; }

// Serves the host, the page's window and the second top-level alike. Where no page covers one of
// them the surface colour shows, and the pixel checks rely on that to tell that a page has gone.
LRESULT HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT || message == WM_ERASEBKGND) {
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(window, &paint);
        RECT client{};
        GetClientRect(window, &client);
        const HBRUSH brush = CreateSolidBrush(RGB(0x30, 0x60, 0x90));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        // A non-zero answer to WM_ERASEBKGND says the background is done, so no default erase
        // follows.
        return message == WM_ERASEBKGND ? 1 : 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

struct Events {
    std::vector<std::wstring> urls;
    std::vector<std::wstring> titles;
    std::vector<std::string> newWindows;
    std::vector<std::string> downloads;
    bool offThread = false;
};

// Compared in the address and title callbacks, so SetUp fills it in before it registers them.
std::thread::id g_uiThread;

class DesktopWebTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_uiThread = std::this_thread::get_id();
        downloads = TestDesktop::TempPath("downloads");
        std::filesystem::create_directories(downloads);
        // Set before the engine opens, so that it is in place for whatever reads it at start-up.
        // The download test looks into this folder for files.
        setenv("XDG_DOWNLOAD_DIR", downloads.c_str(), 1);
        peer = std::make_unique<HttpPeer>(kAddress, PeerZone::Load(std::string(CORVANE_TEST_DATA) + "/zone_sample"));
        ASSERT_TRUE(peer->Start());
        ASSERT_TRUE(Engine().Open());

        WNDCLASSEXW host{};
        host.cbSize = sizeof(host);
        host.lpfnWndProc = &HostProcedure;
        host.lpszClassName = L"CorvaneWebHost";
        // SetUp runs for each test, so the class may already be registered by an earlier one. The
        // result is not checked, and the windows below need only the name.
        RegisterClassExW(&host);
        window = CreateWindowExW(0, L"CorvaneWebHost", L"Corvane web host", WS_POPUP, kHost.left, kHost.top,
                                 kHost.right - kHost.left, kHost.bottom - kHost.top, nullptr, nullptr, nullptr,
                                 nullptr);
        pageWindow = CreateWindowExW(0, L"CorvaneWebHost", L"", WS_CHILD | WS_VISIBLE, kPageAt.left, kPageAt.top,
                                     kPageAt.right - kPageAt.left, kPageAt.bottom - kPageAt.top, window, nullptr,
                                     nullptr, nullptr);
        edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, kEditAt.left, kEditAt.top,
                               kEditAt.right - kEditAt.left, kEditAt.bottom - kEditAt.top, window, nullptr, nullptr,
                               nullptr);
        // The host's filter, as a dialog's PreTranslateMessage would be.
        SetPreTranslateHook(window, [](MSG* message) {
            // True swallows the message. Only the key-down is matched, so the key-up of the same
            // key still passes.
            return message->message == WM_KEYDOWN && message->wParam == kSwallowedKey;
        });
        ShowWindow(window, SW_SHOW);

        view = Engine().wkeCreateWebView();
        ASSERT_NE(view, nullptr);
        // The page's place follows this window from here on, which is why the tests move, hide and
        // reparent pageWindow and not the view.
        Engine().wkeSetHandle(view, pageWindow);
        Engine().wkeOnURLChanged(
            view,
            [](wkeWebView, void* self, const wkeString url) {
                auto* e = static_cast<Events*>(self);
                e->offThread |= std::this_thread::get_id() != g_uiThread;
                e->urls.push_back(WkeLibrary::Instance().wkeToStringW(url));
            },
            &events);
        Engine().wkeOnTitleChanged(
            view,
            [](wkeWebView, void* self, const wkeString title) {
                auto* e = static_cast<Events*>(self);
                e->offThread |= std::this_thread::get_id() != g_uiThread;
                e->titles.push_back(WkeLibrary::Instance().wkeToStringW(title));
            },
            &events);
        Engine().wkeOnCreateView(
            view,
            [](wkeWebView, void* self, wkeNavigationType, const wkeString url, const wkeWindowFeatures*) -> wkeWebView {
                static_cast<Events*>(self)->newWindows.push_back(
                    WideToUtf8Bytes(WkeLibrary::Instance().wkeToStringW(url)));
                // Null offers no view, so the page's request opens no window. The address has been
                // noted by then.
                return nullptr;
            },
            &events);
        Engine().wkeLoadURL(view, Page("/colour.html").c_str());
        ASSERT_TRUE(TestDesktop::PumpUntil([&] { return Title() == L"Colour Page"; }, 20000));
        // The title can arrive before anything is drawn, so the colour on screen is awaited too.
        // The point is 100 + 20 + 100 = 220 across and 100 + 20 + 200 = 320 down.
        ASSERT_TRUE(WaitForPixel(ScreenOf(kPageAt, 100, 200), kPageColour));
    }
    void TearDown() override
    {
        // Null when SetUp stopped before creating the view. The view goes before the host window,
        // which takes its children with it, and the peer stays until the page is gone.
        if (view != nullptr)
            Engine().wkeDestroyWebView(view);
        DestroyWindow(window);
        peer.reset();
    }

    static WkeLibrary& Engine() { return WkeLibrary::Instance(); }
    // Empty until the first report, so a wait can use it from the start.
    std::wstring Title() const { return events.titles.empty() ? L"" : events.titles.back(); }

    // Turns a point inside a child window into a screen position: (70, 30) in kPageAt is 100 + 20
    // + 70 = 190 and 100 + 20 + 30 = 150.
    static POINT ScreenOf(const RECT& child, int x, int y)
    {
        return POINT{kHost.left + child.left + x, kHost.top + child.top + y};
    }
    static bool PixelIs(POINT at, uint32_t colour)
    {
        const TestDesktop::Pixels pixels = TestDesktop::Grab(RECT{at.x, at.y, at.x + 1, at.y + 1});
        // A grab that returned nothing counts as no match and is never compared.
        return !pixels.rgb.empty() && TestDesktop::Differing(pixels, TestDesktop::Pixels{1, 1, {colour}}, 8) == 0;
    }
    // Grabbing the screen keeps the UI thread from GTK's drawing for a while, so
    // the loop pumps between looks.
    static bool WaitForPixel(POINT at, uint32_t colour)
    {
        // A hundred looks with 100 ms of pumping before each give a change at least ten seconds to
        // reach the screen.
        for (int look = 0; look < 100; ++look) {
            TestDesktop::PumpFor(100);
            if (PixelIs(at, colour))
                return true;
        }
        return false;
    }
    // Runs xdotool while the UI thread pumps, until it has finished and `done` holds.
    static bool Xdotool(const std::string& arguments, const std::function<bool()>& done)
    {
        // Written by the tool thread and read by the UI thread, hence atomic.
        std::atomic<bool> finished{false};
        std::thread tool([&] {
            TestDesktop::Run("LC_ALL=C.UTF-8 xdotool " + arguments);
            finished = true;
        });
        // The condition is asked only after the tool has finished, and on the UI thread, so it may
        // read the Events record without a lock.
        const bool held = TestDesktop::PumpUntil([&] { return finished.load() && done(); }, 10000);
        // The thread uses this function's locals by reference, so it has to end before they go,
        // also when the wait has timed out.
        tool.join();
        return held;
    }
    // Gives only the arguments, so callers can append further xdotool commands and have them run
    // in order: "mousemove 190 150 click 1 type abc".
    static std::string Click(POINT at)
    {
        return "mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1";
    }

    std::unique_ptr<HttpPeer> peer;
    std::string downloads;
    HWND window = nullptr;
    HWND pageWindow = nullptr;
    HWND edit = nullptr;
    wkeWebView view = nullptr;
    Events events;
};

TEST_F(DesktopWebTest, ThePageLoadsIntoItsWindowAndFollowsItsPlaceAndVisibility)
{
    EXPECT_EQ(events.urls, std::vector<std::wstring>{L"http://127.0.0.212/colour.html"});
    EXPECT_FALSE(events.offThread);
    // Our surface shows around the page.
    EXPECT_TRUE(PixelIs(POINT{kHost.left + 10, kHost.top + 10}, kSurface));
    TestDesktop::Run("import -window root png:" + std::string(CORVANE_SCREENSHOT_DIR) + "/web-view-desktop.png");
    // Near the page's lower left corner, at (125, 450) on screen. It is worked out before the move
    // and stays put, so it must turn to surface once the page's left edge is at 160.
    const POINT corner = ScreenOf(kPageAt, 5, 330);

    SetWindowPos(pageWindow, nullptr, 60, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // SWP_NOSIZE ignores the zero size above, so the page keeps its 460 by 360: 60 + 460 = 520 and
    // 40 + 360 = 400.
    const RECT moved{60, 40, 520, 400};
    EXPECT_TRUE(WaitForPixel(ScreenOf(moved, 5, 330), kPageColour));
    EXPECT_TRUE(WaitForPixel(corner, kSurface));

    // At 150 high, the point at 330 falls outside the page and the one at 145 stays inside. The
    // second check needs no wait, because the first has already seen the page shrink.
    SetWindowPos(pageWindow, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(WaitForPixel(ScreenOf(moved, 5, 330), kSurface));
    EXPECT_TRUE(PixelIs(ScreenOf(moved, 5, 145), kPageColour));
    SetWindowPos(pageWindow, nullptr, 0, 0, kPageAt.right - kPageAt.left, kPageAt.bottom - kPageAt.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(WaitForPixel(ScreenOf(moved, 5, 330), kPageColour));

    // Hiding only the child must take the page off the screen too, although the view is told
    // nothing directly.
    ShowWindow(pageWindow, SW_HIDE);
    EXPECT_TRUE(WaitForPixel(ScreenOf(moved, 5, 330), kSurface));
    ShowWindow(pageWindow, SW_SHOW);
    EXPECT_TRUE(WaitForPixel(ScreenOf(moved, 5, 330), kPageColour));

    // A rectangle inside the page's window: at 100 high it leaves the point at 330 to the surface
    // and still covers the one at 95.
    const RECT small{0, 0, 100, 100};
    Engine().corvaneWebPlaceView(view, &small);
    EXPECT_TRUE(WaitForPixel(ScreenOf(moved, 5, 330), kSurface));
    EXPECT_TRUE(PixelIs(ScreenOf(moved, 5, 95), kPageColour));
    // Null takes the page away while its window stays visible, so the window's own surface shows
    // at a point the page covered.
    Engine().corvaneWebPlaceView(view, nullptr);
    EXPECT_TRUE(WaitForPixel(ScreenOf(moved, 5, 95), kSurface));

    // Brings the page back at 100 by 100, the size that the points in the other top-level below
    // count on.
    Engine().corvaneWebPlaceView(view, &small);
    EXPECT_TRUE(WaitForPixel(ScreenOf(moved, 5, 95), kPageColour));

    // Into another top-level with its window.
    const HWND other = CreateWindowExW(0, L"CorvaneWebHost", L"", WS_POPUP | WS_VISIBLE, 850, 100, 300, 300, nullptr,
                                       nullptr, nullptr, nullptr);
    // The other window starts at 850, right of the host's edge at 800, so a page left in the old
    // place could not be taken for one that moved along. The old place is checked as well.
    SetParent(pageWindow, other);
    SetWindowPos(pageWindow, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(WaitForPixel(POINT{850 + 10 + 5, 100 + 10 + 95}, kPageColour));
    EXPECT_TRUE(WaitForPixel(ScreenOf(moved, 5, 95), kSurface));
    // The view outlives its window here. The page must leave the screen now, and TearDown destroys
    // the view later.
    DestroyWindow(pageWindow);
    EXPECT_TRUE(WaitForPixel(POINT{850 + 10 + 5, 100 + 10 + 95}, kSurface));
    DestroyWindow(other);
}

TEST_F(DesktopWebTest, ClicksAndTypingReachThePageUnlessTheWindowsFilterSwallowsThem)
{
    // Shows that clicks arrive before the typing below relies on one to put the keyboard in the
    // page's field.
    ASSERT_TRUE(Xdotool(Click(ScreenOf(kPageAt, 70, 30)), [&] { return Title() == L"Clicked"; }));
    // Click and typing go in one xdotool run, so the field is clicked before the first letter is
    // sent.
    ASSERT_TRUE(Xdotool(Click(ScreenOf(kPageAt, 110, 75)) + " type --delay 40 abc",
                        [&] { return Title() == L"abc"; }));
    // The filter swallows X before the page sees it: only the d arrives.
    EXPECT_TRUE(Xdotool("type --delay 40 Xd", [&] { return Title() == L"abcd" || Title() == L"abcXd"; }));
    // The wait above accepts both outcomes, so a filter that let X through fails here at once and
    // not by running out of time.
    EXPECT_EQ(Title(), L"abcd");

    // A click on our surface takes the keys back.
    ASSERT_TRUE(Xdotool(Click(POINT{kHost.left + kEditAt.left + 20, kHost.top + kEditAt.top + 10}) +
                            " type --delay 40 q",
                        [&] { return GetFocus() == edit && GetWindowTextLengthW(edit) == 1; }));
    wchar_t text[8] = {};
    GetWindowTextW(edit, text, 8);
    EXPECT_EQ(std::wstring(text), L"q");
    // The q went to the edit alone: the page still shows the text it had before.
    EXPECT_EQ(Title(), L"abcd");
}

// The view has the keyboard itself, so the host's fire calls never see these keys:
// the view reports each key-down, and the page still gets it.
TEST_F(DesktopWebTest, KeyDownsTheViewTakesAreReportedToTheHostAndStillReachThePage)
{
    std::vector<unsigned> reported;
    Engine().corvaneWebOnKeyDown(
        view, [](wkeWebView, void* self, unsigned key) { static_cast<std::vector<unsigned>*>(self)->push_back(key); },
        &reported);
    // The handler writes each key into the title, which shows what the page received. The list
    // filled by the callback shows what the host was told.
    Engine().corvaneWebLoadHtml(view, "<html><head><title>Keys</title></head>"
                                      "<body style='margin: 0; height: 100%; background-color: #ff8800' "
                                      "onkeydown=\"document.title = 'down ' + event.key\"></body></html>");
    ASSERT_TRUE(TestDesktop::PumpUntil([&] { return Title() == L"Keys"; }, 20000));
    // The click gives the page the keyboard first. Without it F12 could go to another window.
    ASSERT_TRUE(Xdotool(Click(ScreenOf(kPageAt, 200, 200)) + " key F12", [&] { return Title() == L"down F12"; }));
    EXPECT_TRUE(Xdotool("key a", [&] { return Title() == L"down a"; }));
    // The host gets virtual key codes, so the a key is reported as 'A' while the page's event.key
    // is a lower-case a. Two entries for two presses also rule out double reports.
    EXPECT_EQ(reported, (std::vector<unsigned>{VK_F12, 'A'}));
}

TEST_F(DesktopWebTest, NewWindowsAskTheHostAndDownloadsAreCancelledUnlessAllowed)
{
    // Without a callback a download is cancelled too; the folder is looked at last.
    EXPECT_TRUE(Xdotool(Click(ScreenOf(kPageAt, 300, 292)), [&] {
        // No download callback is registered yet, so the peer's list is where the click shows: the
        // request is sent even though the download is then cancelled.
        const auto requests = peer->Requests();
        return std::find(requests.begin(), requests.end(), "/report.bin") != requests.end();
    }));
    Engine().wkeOnDownload(
        view,
        [](wkeWebView, void* self, const char* url) {
            static_cast<Events*>(self)->downloads.push_back(url);
            return false;
        },
        &events);
    const std::vector<std::pair<POINT, std::string>> opened = {
        {ScreenOf(kPageAt, 300, 232), Page("/status.html")},
        {ScreenOf(kPageAt, 300, 262), Page("/schedule.html")},
    };
    for (const auto& [at, url] : opened) {
        SCOPED_TRACE(url);
        // Comparing the last entry with this link's own address keeps the earlier link's report
        // from ending the wait.
        EXPECT_TRUE(Xdotool(Click(at), [&] { return !events.newWindows.empty() && events.newWindows.back() == url; }));
    }
    const std::vector<std::pair<POINT, std::string>> downloaded = {
        {ScreenOf(kPageAt, 300, 292), Page("/report.bin")},
        {ScreenOf(kPageAt, 300, 322), Page("/attachment")},
    };
    for (const auto& [at, url] : downloaded) {
        SCOPED_TRACE(url);
        EXPECT_TRUE(Xdotool(Click(at), [&] { return !events.downloads.empty() && events.downloads.back() == url; }));
    }
    // xdotool search exits with 1 when no window matches, so this expects neither page to have
    // opened in a window of its own.
    EXPECT_EQ(TestDesktop::Run("xdotool search --onlyvisible --name 'Status|Schedule'").exitCode, 1);
    // The links left the first page in place: neither the new windows nor the downloads navigated
    // the view itself.
    EXPECT_EQ(Title(), L"Colour Page");
    EXPECT_TRUE(std::filesystem::is_empty(downloads));
}

TEST_F(DesktopWebTest, FileAndUnknownSchemeAddressesAreNeverOpenedWhereverTheyComeFrom)
{
    // The host lets everything go on and notes what it was asked about.
    std::vector<std::string> asked;
    // Since the host answers true, whatever is turned down below is turned down by the engine or
    // by WebKit.
    Engine().corvaneWebOnBeforeNavigate(
        view,
        [](wkeWebView, void* self, const utf8* url, bool) {
            static_cast<std::vector<std::string>*>(self)->push_back(url);
            return true;
        },
        &asked);
    const std::string file = "file:///etc/hostname";
    const std::string scheme = "corvane-unknown://page";
    // The number of the kind appears in the failure trace: 0 is Link and 5 is Load.
    enum class From { Link, Script, Meta, Frame, Redirect, Load };
    // WebKit itself refuses, before the engine is asked, a file address that a
    // page names or redirects to: never opened, but no line of ours.
    struct Case {
        From from;
        std::string target;
        // The page the case starts on, and the element it clicks (none: x < 0).
        std::string page;
        POINT click;
        // Refusal lines expected on stderr: 1 where the engine itself turns the address down, 0
        // where WebKit does so first. The host's own load of a file address goes straight to the
        // engine, so it counts 1.
        int lines;
    };
    const POINT none{-1, -1};
    const std::vector<Case> cases = {
        {From::Link, file, "/colour.html", ScreenOf(kPageAt, 300, 22), 0},
        {From::Link, scheme, "/colour.html", ScreenOf(kPageAt, 300, 52), 1},
        {From::Script, file, "/colour.html", ScreenOf(kPageAt, 300, 82), 0},
        {From::Script, scheme, "/colour.html", ScreenOf(kPageAt, 300, 112), 1},
        {From::Meta, file, "/meta-file.html", none, 0},
        {From::Meta, scheme, "/meta-scheme.html", none, 1},
        {From::Frame, file, "/frame-file.html", none, 0},
        {From::Frame, scheme, "/frame-scheme.html", none, 1},
        {From::Load, file, "/colour.html", none, 1},
        {From::Load, scheme, "/colour.html", none, 1},
        {From::Redirect, file, "/colour.html", ScreenOf(kPageAt, 300, 142), 0},
        {From::Redirect, scheme, "/colour.html", ScreenOf(kPageAt, 300, 172), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.from)) + " " + c.target);
        // Both lists are emptied before the page loads, so an entry left by the previous case
        // cannot end a wait early.
        events.urls.clear();
        asked.clear();
        testing::internal::CaptureStderr();
        Engine().wkeLoadURL(view, Page(c.page).c_str());
        const bool loaded = TestDesktop::PumpUntil(
            [&] { return !events.urls.empty() && events.urls.back() == Utf8BytesToWide(Page(c.page)); }, 10000);
        EXPECT_TRUE(loaded);
        // Counted after the page has loaded and before the click, so that the redirect case can
        // wait for one request more.
        const size_t requests = peer->Requests().size();
        // The host starts the Load cases itself and a click starts the ones with a point. The meta
        // and frame pages need neither, as they go to the target by themselves.
        if (c.from == From::Load)
            Engine().wkeLoadURL(view, c.target.c_str());
        else if (c.click.x >= 0)
            Xdotool(Click(c.click), [] { return true; });
        // Over once the engine was asked about the target, or WebKit had the
        // redirect, or the page has answered a click made after the case began.
        if (c.lines > 0)
            EXPECT_TRUE(TestDesktop::PumpUntil(
                [&] { return std::find(asked.begin(), asked.end(), c.target) != asked.end(); }, 10000));
        else if (c.from == From::Redirect)
            EXPECT_TRUE(TestDesktop::PumpUntil([&] { return peer->Requests().size() > requests; }, 10000));
        else
            EXPECT_TRUE(Xdotool(Click(ScreenOf(kPageAt, 70, 30)), [&] { return Title() == L"Clicked"; }));
        // The capture has to be ended before going on, because googletest allows only one stderr
        // capture at a time and the next case starts another.
        if (!loaded) {
            testing::internal::GetCapturedStderr();
            continue;
        }
        const std::string log = testing::internal::GetCapturedStderr();
        int lines = 0;
        for (size_t at = log.find("web view refused"); at != std::string::npos; at = log.find("web view refused", at + 1))
            ++lines;
        EXPECT_EQ(lines, c.lines) << log;
        // Holds for every case, however it ended: the refused target was never reported as the
        // view's address.
        for (const std::wstring& seen : events.urls)
            EXPECT_EQ(seen.find(Utf8BytesToWide(c.target)), std::wstring::npos);
        // A redirect passes through an address of the peer that may be reported too, so the exact
        // list is compared only for the other kinds.
        if (c.from != From::Redirect) {
            EXPECT_EQ(events.urls, std::vector<std::wstring>{Utf8BytesToWide(Page(c.page))});
        }
    }
}

TEST_F(DesktopWebTest, APagesPrintRequestsAreRefusedWithoutAWindowAndTheProgramStillQuits)
{
    // Taken before the print page loads, so the windows already on screen, ours included, are not
    // counted as strays.
    const std::vector<std::string> before = TestDesktop::MappedWindows();
    // A window shown besides those is counted and sent Escape, so that a failing case
    // ends instead of waiting in the window's own loop.
    std::atomic<bool> watching{true};
    std::atomic<int> strays{0};
    std::thread watcher([&] {
        // Starts from the windows known before and grows with each find, so a stray that stays
        // open through many looks is counted once.
        std::vector<std::string> seen = before;
        while (watching) {
            for (const std::string& window : TestDesktop::MappedWindows()) {
                if (std::find(seen.begin(), seen.end(), window) != seen.end())
                    continue;
                seen.push_back(window);
                ++strays;
                TestDesktop::Run("xdotool windowfocus --sync " + window + " key Escape");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    testing::internal::CaptureStderr();
    Engine().wkeLoadURL(view, Page("/print.html").c_str());
    // The page asks again each time its last request was answered.
    const bool answered = TestDesktop::PumpUntil([&] { return Title() == L"Printed 3"; }, 20000);
    PostQuitMessage(0);
    // GetMessage sleeps while the queue is empty. A tick every 10 ms wakes it, so the deadline in
    // the loop condition is looked at even if the quit message never comes.
    const UINT_PTR tick = SetTimer(nullptr, 0, 10, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool quit = false;
    while (!quit && std::chrono::steady_clock::now() < deadline) {
        MSG message{};
        // GetMessage returns 0 for WM_QUIT alone, so the loop ends on the quit posted above and
        // passes other messages on.
        quit = GetMessage(&message, nullptr, 0, 0) == 0;
        if (!quit) {
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
    }
    KillTimer(nullptr, tick);
    // The watcher uses these locals by reference and must be joined before they go. The checks
    // wait until after the join, so strays has its final count by then.
    watching = false;
    watcher.join();
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(answered);
    EXPECT_EQ(strays, 0) << "a window opened over the program";
    EXPECT_TRUE(quit);
    int lines = 0;
    for (size_t at = log.find("refused the print request"); at != std::string::npos;
         at = log.find("refused the print request", at + 1))
        ++lines;
    // The title Printed 3 stands for three answered requests, and they share a single line in the
    // log.
    EXPECT_EQ(lines, 1) << "one line for the page, however often it asks\n" << log;
    EXPECT_NE(log.find(Page("/print.html")), std::string::npos) << log;
}

} // namespace
