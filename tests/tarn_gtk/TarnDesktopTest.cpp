// Tarn as the demo runs it, on an X server of its own: the program logs in through
// typed input to the sample zone on this program's loopback range, shows both page
// tabs with the console playing the encoders, and its Schedule tab shows the
// control server's page. Quit from the log-in page ends it with one click on the
// question's OK, with a window manager and without.
#include "peer/ControlPeer.h"
#include "peer/ZoneEncoders.h"
#include "platform_gtk/TestDesktop.h"
#include "platform_support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

const char* const kServer = "127.0.0.73";
const std::vector<std::string> kEncoders = {"127.0.0.74", "127.0.0.75"};
// The screen this program's run-on-xvfb gives (see CMakeLists.txt), which the main window covers.
constexpr RECT kScreen{0, 0, 1920, 1080};
constexpr int kMiddle = (kScreen.right - kScreen.left) / 2;
// The Lumora page above the tab band, and the Schedule tab in the band's right half.
constexpr RECT kConsoleArea{kScreen.left, 80, kScreen.right, kScreen.bottom - 100};
constexpr POINT kScheduleTabMiddle{kMiddle + kMiddle / 2, kScreen.bottom - 50};
constexpr RECT kScheduleTab{kMiddle + kMiddle / 4, kScreen.bottom - 90, kScreen.right - kMiddle / 4,
                            kScreen.bottom - 10};

bool IsYellowBar(uint32_t rgb)
{
    const int red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    return red > 200 && green > 200 && blue < 60;
}

// The schedule page's background, #f4f1e8.
bool IsSchedulePaper(uint32_t rgb)
{
    const int red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    return std::abs(red - 0xf4) < 6 && std::abs(green - 0xf1) < 6 && std::abs(blue - 0xe8) < 6;
}

int CountPoints(const TestDesktop::Pixels& pixels, bool (*matches)(uint32_t))
{
    int found = 0;
    for (int y = 0; y < pixels.height; y += 4)
        for (int x = 0; x < pixels.width; x += 4)
            found += matches(pixels.At(x, y)) ? 1 : 0;
    return found;
}

// The smallest rectangle around every pixel of the bars' yellow.
RECT YellowArea(const TestDesktop::Pixels& pixels)
{
    RECT area{pixels.width, pixels.height, 0, 0};
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (IsYellowBar(pixels.At(x, y))) {
                area.left = std::min<LONG>(area.left, x);
                area.top = std::min<LONG>(area.top, y);
                area.right = std::max<LONG>(area.right, x + 1);
                area.bottom = std::max<LONG>(area.bottom, y + 1);
            }
    return area;
}

class TarnDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path data = fs::path(TestDesktop::TempPath("documents")) / "Corvane";
        fs::create_directories(data);
        std::ofstream(data / "Corvane.xml") << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Local>\n<IP>" << kServer
                                            << "</IP>\n<Language>1</Language>\n<Log>0</Log>\n</Local>\n";

        zone = PeerZone::Load(CORVANE_TEST_DATA "/zone_sample");
        zone.MoveTo(kServer, kEncoders);
        peer = std::make_unique<ControlPeer>(kServer, zone);
        ASSERT_TRUE(peer->Start());
        encoders = std::make_unique<ZoneEncoders>(zone);
        StartTarn(data.parent_path().string());
    }

    void TearDown() override
    {
        if (m_tarn > 0) {
            ::kill(m_tarn, SIGTERM);
            ::waitpid(m_tarn, nullptr, 0);
        }
        encoders.reset();
        if (peer)
            peer->Stop();
    }

    void StartTarn(const std::string& documents)
    {
        const std::vector<std::string> replaced = {"XDG_DOCUMENTS_DIR=", "UBSAN_OPTIONS=", "ASAN_OPTIONS=",
                                                   "LSAN_OPTIONS="};
        std::vector<std::string> settings;
        for (char** entry = environ; *entry != nullptr; ++entry)
            if (std::none_of(replaced.begin(), replaced.end(),
                             [&](const std::string& name) { return std::string(*entry).rfind(name, 0) == 0; }))
                settings.emplace_back(*entry);
        settings.push_back("XDG_DOCUMENTS_DIR=" + documents);
        // Tarn runs WebKit: the same type-check exception as this program's own.
        settings.push_back(
            "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=" CORVANE_WEBKIT_UBSAN_SUPPRESSIONS);
        // Its exit is leak-checked whoever runs this program: Tarn carries no
        // suppressions of its own, and LeakSanitizer's tracer crashes on the
        // dynamic thread storage it would read with this C library, which the
        // check does without.
        settings.push_back("ASAN_OPTIONS=intercept_tls_get_addr=0");
        settings.push_back("LSAN_OPTIONS=print_suppressions=0:suppressions=" CORVANE_SOURCE_DIR "/tests/lsan.supp");
        std::vector<char*> environment;
        for (std::string& entry : settings)
            environment.push_back(entry.data());
        environment.push_back(nullptr);
        char* arguments[] = {const_cast<char*>(CORVANE_TARN_PROGRAM), nullptr};
        ASSERT_EQ(posix_spawn(&m_tarn, CORVANE_TARN_PROGRAM, nullptr, nullptr, arguments, environment.data()), 0);
    }

    // Tarn's visible window, once it shows.
    std::string TarnWindow()
    {
        std::string window;
        WaitUntil(
            [&] {
                window = TestDesktop::Run("xdotool search --onlyvisible --pid " + std::to_string(m_tarn) +
                                          " --name '^Corvane$' | head -n 1")
                             .output;
                return !window.empty() || ::waitpid(m_tarn, nullptr, WNOHANG) != 0;
            },
            30000);
        while (!window.empty() && window.back() == '\n')
            window.pop_back();
        return window;
    }

    void ClickAt(const std::string& window, int x, int y)
    {
        EXPECT_EQ(TestDesktop::Run("xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
                                   std::to_string(y) + " click 1")
                      .exitCode,
                  0);
    }

    void TypeText(const std::string& text)
    {
        EXPECT_EQ(TestDesktop::Run("xdotool type --delay 20 '" + text + "'").exitCode, 0);
    }

    // Whether Tarn has ended, waiting up to the bound; its exit status.
    bool TarnEnded(int milliseconds, int* status)
    {
        const bool ended = WaitUntil([&] { return ::waitpid(m_tarn, status, WNOHANG) == m_tarn; }, milliseconds);
        if (ended)
            m_tarn = -1;
        return ended;
    }

    // Tarn's visible windows besides `known`, once one shows within the bound.
    std::string NewTarnWindow(const std::string& known, int milliseconds = 30000)
    {
        std::string found;
        WaitUntil(
            [&] {
                std::istringstream lines(
                    TestDesktop::Run("xdotool search --onlyvisible --pid " + std::to_string(m_tarn)).output);
                for (std::string line; std::getline(lines, line);)
                    if (!line.empty() && line != known && line.find_first_not_of("0123456789") == std::string::npos)
                        found = line;
                return !found.empty();
            },
            milliseconds);
        return found;
    }

    void QuitWithOneClickOnOk()
    {
        const std::string login = TarnWindow();
        ASSERT_FALSE(login.empty()) << "the log-in window did not show";
        // The power button at the header's right end, then the question's OK: the
        // first of two buttons, 130 pixels left of the 800 x 450 box's middle, 355 down.
        ClickAt(login, kScreen.right - 40, 40);
        const std::string box = NewTarnWindow(login);
        ASSERT_FALSE(box.empty()) << "no question showed";
        EXPECT_EQ(TestDesktop::Run("xdotool getwindowname " + box).output, "Corvane\n")
            << "the program's box is titled with the program's name";
        ClickAt(box, 270, 355);
        int status = -1;
        ASSERT_TRUE(TarnEnded(10000, &status)) << "Tarn still runs after OK";
        // A leak fails the exit status too: LeakSanitizer reports it as Tarn ends.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    // Logs in from the log-in page as scripts/run types into it, and waits until the
    // zone is read and both encoders stream.
    void LogIn()
    {
        const std::string login = TarnWindow();
        ASSERT_FALSE(login.empty()) << "the log-in window did not show";
        // The log-in page's fields below the 80-pixel header.
        TestDesktop::Run("xdotool windowfocus --sync " + login);
        ClickAt(login, kMiddle, 293);
        TypeText(zone.zoneId);
        ClickAt(login, kMiddle, 389);
        TypeText(zone.password);
        ASSERT_EQ(TestDesktop::Run("xdotool key Return").exitCode, 0);
        ASSERT_TRUE(WaitUntil([&] { return ServerSaw("zone get Lobby") && encoders->AllStreaming(25); }, 60000))
            << "zone asked " << ServerSaw("zone get Lobby") << ", streams " << encoders->At(0).StreamConnections()
            << " " << encoders->At(1).StreamConnections();
    }

    // Two grabs 500 ms apart show the previews' bars at different moments. A loaded
    // machine may hold a preview back for a while, so a few pairs may be taken.
    void ExpectBarsMove()
    {
        int moved = 0;
        EXPECT_TRUE(WaitUntil(
            [&] {
                const TestDesktop::Pixels first = TestDesktop::Grab(kScreen);
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                const TestDesktop::Pixels second = TestDesktop::Grab(kScreen);
                const RECT bars = YellowArea(first);
                moved = bars.left < bars.right
                    ? TestDesktop::Differing(TestDesktop::Cut(first, bars), TestDesktop::Cut(second, bars), 40)
                    : 0;
                return moved > 1000;
            },
            30000))
            << "the bars did not move between two grabs 500 ms apart (" << moved << " pixels differ)";
    }

    // The header's minimise and log-out buttons, and the question's OK (the first of
    // two buttons of the 800 x 450 box).
    void ClickMinimise(const std::string& window) { ClickAt(window, kScreen.right - 105, 45); }
    void LogOut()
    {
        const std::string window = TarnWindow();
        ClickAt(window, kScreen.right - 46, 45);
        const std::string box = NewTarnWindow(window);
        ASSERT_FALSE(box.empty()) << "no question showed";
        ClickAt(box, 270, 355);
        ASSERT_TRUE(WaitUntil([&] { return ServerSaw("zone get Lobby") && TarnWindow() != window; }, 30000))
            << "the log-in page did not come back";
    }

    // The console's picture once two grabs in a row agree (its previews held on one
    // picture), so that whatever a click started has settled.
    static TestDesktop::Pixels SteadyConsole()
    {
        TestDesktop::Pixels last = TestDesktop::Grab(kConsoleArea);
        EXPECT_TRUE(WaitUntil(
            [&] {
                TestDesktop::Pixels now = TestDesktop::Grab(kConsoleArea);
                const bool same = TestDesktop::Differing(now, last, 40) == 0;
                last = std::move(now);
                return same;
            },
            30000))
            << "the console never held still";
        return last;
    }

    // Input reaches Tarn in the order the X server took it: once the pointer's hover
    // over the Schedule tab is drawn, every key pressed before it has been handled.
    void WaitForInputHandled()
    {
        const TestDesktop::Pixels rest = TestDesktop::Grab(kScheduleTab);
        const auto hoverShows = [&] { return TestDesktop::Differing(TestDesktop::Grab(kScheduleTab), rest, 40) > 50; };
        TestDesktop::Run("xdotool mousemove " + std::to_string(kScheduleTabMiddle.x) + " " +
                         std::to_string(kScheduleTabMiddle.y));
        EXPECT_TRUE(WaitUntil(hoverShows, 30000)) << "the Schedule tab showed no hover";
        TestDesktop::Run("xdotool mousemove " + std::to_string(kMiddle) + " 10");
        EXPECT_TRUE(WaitUntil([&] { return !hoverShows(); }, 30000)) << "the Schedule tab's hover stayed";
    }

    // Points of the Schedule page's paper in the band above the tabs, which the
    // developer tools take over when they open.
    static int PaperAboveTabs()
    {
        return CountPoints(TestDesktop::Grab(RECT{kScreen.left, kScreen.bottom - 300, kScreen.right,
                                                  kScreen.bottom - 130}),
                           IsSchedulePaper);
    }

    // F12 shows the developer tools docked under the page; the desktop is then
    // written into the screenshot `name`.
    static void ExpectF12OpensTheTools(const std::string& name)
    {
        ASSERT_EQ(TestDesktop::Run("xdotool key F12").exitCode, 0);
        EXPECT_TRUE(WaitUntil([] { return PaperAboveTabs() < 2000; }, 30000))
            << "no developer tools showed: " << PaperAboveTabs() << " points of paper";
        EXPECT_EQ(TestDesktop::Run("import -window root png:" + std::string(CORVANE_SCREENSHOT_DIR) + "/" + name)
                      .exitCode,
                  0);
    }

    bool ServerSaw(const std::string& text) const
    {
        for (const ReceivedLine& line : peer->Text().Lines())
            if (line.text == text)
                return true;
        return false;
    }

    PeerZone zone;
    std::unique_ptr<ControlPeer> peer;
    std::unique_ptr<ZoneEncoders> encoders;

private:
    pid_t m_tarn = -1;
};

// The same, with a window manager on the X server (run-on-xvfb starts openbox).
class TarnDesktopUnderWindowManager : public TarnDesktop {};

} // namespace

TEST_F(TarnDesktop, TheDemoLogsInByTypingAndShowsBothTabsWithTheEncodersPlayingAndTheSchedulePage)
{
    LogIn();
    // The tiles and the first display's wall pane play: thousands of yellow points.
    ASSERT_TRUE(WaitUntil([&] { return CountPoints(TestDesktop::Grab(kScreen), IsYellowBar) > 1000; }, 30000));
    // The pictures change 25 times a second; the capture shows one held picture,
    // taken once two captures with more of it arriving between them agree, so that
    // it is the same on every run.
    encoders->HoldPicture(0);
    const std::string shot = std::string(CORVANE_SCREENSHOT_DIR) + "/tarn-console.png";
    std::string previous;
    bool steady = false;
    for (long held = 10; held <= 100 && !steady; held += 5) {
        ASSERT_TRUE(WaitUntil([&] { return encoders->AllHeldFor(held); }, 30000));
        ASSERT_EQ(TestDesktop::Run("import -window root png:" + shot).exitCode, 0);
        std::ifstream file(shot, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        steady = bytes == previous;
        previous = std::move(bytes);
    }
    EXPECT_TRUE(steady) << "the desktop never showed the held picture steadily";
    encoders->HoldPicture(-1);
    ExpectBarsMove();

    // The Schedule tab: the right half of the tab band along the bottom.
    const std::string window = TarnWindow();
    ClickAt(window, kMiddle + kMiddle / 2, kScreen.bottom - 50);
    EXPECT_TRUE(WaitUntil([&] { return CountPoints(TestDesktop::Grab(kScreen), IsSchedulePaper) > 20000; }, 30000))
        << "the Schedule page did not show";
}

TEST_F(TarnDesktop, QuitFromTheLogInPageEndsTarnWithOneClickOnOk) { QuitWithOneClickOnOk(); }

// An operator's whole session: its exit status is also LeakSanitizer's verdict on
// everything the log-in, the playing console and the log-out left allocated.
TEST_F(TarnDesktop, ALogInThePlayingConsoleALogOutAndQuitEndTarnWithNothingLeaked)
{
    LogIn();
    ExpectBarsMove();
    LogOut();
    QuitWithOneClickOnOk();
}

TEST_F(TarnDesktopUnderWindowManager, QuitFromTheLogInPageEndsTarnWithOneClickOnOk) { QuitWithOneClickOnOk(); }

// The kiosk desktop: no window manager would take the console off the screen or
// give it back, so the minimise button leaves it shown, and its previews play on,
// also after a log-out and a new log-in.
TEST_F(TarnDesktop, WithoutAWindowManagerTheConsolePlaysOnAfterAMinimiseAndANewLogIn)
{
    LogIn();
    ExpectBarsMove();
    ClickMinimise(TarnWindow());
    ExpectBarsMove();
    LogOut();
    LogIn();
    ExpectBarsMove();
}

TEST_F(TarnDesktopUnderWindowManager, AConsoleMinimisedAndRestoredByTheManagerPlaysOnAlsoAfterANewLogIn)
{
    LogIn();
    ExpectBarsMove();
    const std::string window = TarnWindow();
    const auto managerState = [&] { return TestDesktop::Run("xprop -id " + window + " WM_STATE").output; };
    ClickMinimise(window);
    ASSERT_TRUE(WaitUntil([&] { return managerState().find("Iconic") != std::string::npos; }, 30000))
        << managerState();
    TestDesktop::Run("xdotool windowactivate " + window);
    ASSERT_TRUE(WaitUntil([&] { return managerState().find("Normal") != std::string::npos; }, 30000))
        << managerState();
    ExpectBarsMove();
    LogOut();
    LogIn();
    ExpectBarsMove();
}

// The page has the keyboard on the desktop; F12 still opens the engine's developer
// tools (docked under the page, as the engine opens them for a page of this size),
// and the program goes on working.
TEST_F(TarnDesktop, F12InAPageOpensTheDeveloperToolsWithoutBlockingTheProgram)
{
    LogIn();
    const std::string window = TarnWindow();
    ClickAt(window, kScheduleTabMiddle.x, kScheduleTabMiddle.y);
    ASSERT_TRUE(WaitUntil([&] { return PaperAboveTabs() > 12000; }, 30000)) << "the Schedule page did not show";
    ClickAt(window, kMiddle, kScreen.bottom / 2);
    ExpectF12OpensTheTools("tarn-web-inspector.png");

    // The console's tab takes the click and its previews play.
    ClickAt(window, kMiddle / 2, kScreen.bottom - 50);
    ExpectBarsMove();
}

// As a browser's tab does, choosing a page's tab gives the page the keyboard: F12
// opens the developer tools without a click on the page first.
TEST_F(TarnDesktop, ChoosingAPagesTabGivesThePageTheKeyboard)
{
    LogIn();
    ClickAt(TarnWindow(), kScheduleTabMiddle.x, kScheduleTabMiddle.y);
    ASSERT_TRUE(WaitUntil([&] { return PaperAboveTabs() > 12000; }, 30000)) << "the Schedule page did not show";
    ExpectF12OpensTheTools("tarn-web-tab-keyboard.png");
}

// Whichever of the console's controls last took a click, Esc and Enter neither hide
// the console nor press anything: it still shows and nothing reaches the server.
TEST_F(TarnDesktop, EscAndEnterLeaveTheConsoleShownAndSendNothingWhicheverControlWasClicked)
{
    LogIn();
    encoders->HoldPicture(0);
    ASSERT_TRUE(WaitUntil([&] { return encoders->AllHeldFor(10); }, 30000));
    const std::string window = TarnWindow();
    // Places on the full HD desktop of the sample zone's console (docs/tarn-console.png).
    // A control that asks first has its question answered with Esc, the box's Cancel.
    const struct {
        const char* name;
        POINT place;
        bool asks = false;
    } controls[] = {
        {"the Back arrow", {70, 141}},
        {"To All Screens", {301, 923}},
        {"the displays' down arrow", {390, 587}},
        {"a display row", {323, 368}},
        {"the wall pane", {959, 378}},
        {"a layout row", {1594, 265}},
        {"a tile", {314, 736}},
        {"Displays On", {1531, 930}, true},
        {"All Sources", {1365, 930}},
        {"the Back arrow of the full-screen grid", {70, 141}},
    };
    // Lines of the server other than the client's keep-alive.
    const auto commandsSent = [&] {
        const std::vector<ReceivedLine> lines = peer->Text().Lines();
        std::vector<std::string> commands;
        for (const ReceivedLine& line : lines)
            if (line.text != "config get version")
                commands.push_back(line.text);
        return commands;
    };
    for (const auto& control : controls) {
        SCOPED_TRACE(control.name);
        ClickAt(window, control.place.x, control.place.y);
        if (control.asks) {
            const std::string box = NewTarnWindow(window);
            ASSERT_FALSE(box.empty()) << "no question showed";
            ASSERT_EQ(TestDesktop::Run("xdotool key Escape").exitCode, 0);
            ASSERT_TRUE(WaitUntil([&] { return NewTarnWindow(window, 0).empty(); }, 30000)) << "the question stayed";
        }
        WaitForInputHandled();
        const TestDesktop::Pixels before = SteadyConsole();
        const size_t sent = commandsSent().size();
        ASSERT_EQ(TestDesktop::Run("xdotool key Escape key Return").exitCode, 0);
        WaitForInputHandled();
        const int changed = TestDesktop::Differing(SteadyConsole(), before, 40);
        EXPECT_LT(changed, 100) << "Esc or Enter changed the console";
        const std::vector<std::string> commands = commandsSent();
        EXPECT_EQ(commands.size(), sent) << "Esc or Enter sent " << commands.back();
        if (changed >= 100) {
            // Another tab and back bring a hidden console back for the next control.
            ClickAt(window, kScheduleTabMiddle.x, kScheduleTabMiddle.y);
            ASSERT_TRUE(WaitUntil([&] { return PaperAboveTabs() > 12000; }, 30000));
            ClickAt(window, kMiddle / 2, kScreen.bottom - 50);
        }
    }
    EXPECT_EQ(TestDesktop::Run("import -window root png:" + std::string(CORVANE_SCREENSHOT_DIR) +
                               "/tarn-console-after-esc.png")
                  .exitCode,
              0);
}
