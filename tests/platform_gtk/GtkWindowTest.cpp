// Top-level windows as X windows: place, size, title (the program's for an untitled
// window), visibility, activation (also while the queue never lets the UI thread
// sleep) and closing both ways, the desktop size from the first call, and the
// backend chosen at start.
#include "platform_gtk/TestDesktop.h"
#include "platform_gtk/TestScene.h"
#include "platform_support/WaitUntil.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <thread>

namespace {

// The X window of ours with this exact name, or "" when none is mapped.
std::string FindWindow(const std::string& name)
{
    const auto found = TestDesktop::Run("xdotool search --onlyvisible --name '^" + name + "$'");
    return found.exitCode == 0 ? found.output.substr(0, found.output.find('\n')) : "";
}

RECT XGeometry(const std::string& id)
{
    const auto shell = TestDesktop::Run("xdotool getwindowgeometry --shell " + id);
    int x = 0, y = 0, width = 0, height = 0;
    const auto at = shell.output.find("X=");
    if (at != std::string::npos)
        std::sscanf(shell.output.c_str() + at, "X=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &x, &y, &width, &height);
    return RECT{x, y, x + width, y + height};
}

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

} // namespace

TEST(GtkWindows, FollowThePlatformWindow)
{
    HWND window = TestScene::Create(L"Corvane scene");
    std::string id;
    ASSERT_TRUE(TestDesktop::PumpUntil([&] { return !(id = FindWindow("Corvane scene")).empty(); }));
    EXPECT_TRUE(Same(XGeometry(id), TestScene::kPlace));

    SetWindowPos(window, nullptr, 300, 220, 400, 260, SWP_NOZORDER);
    const RECT moved{300, 220, 700, 480};
    EXPECT_TRUE(TestDesktop::PumpUntil([&] { return Same(XGeometry(id), moved); }));

    SetWindowText(window, L"Corvane 控制台");
    EXPECT_TRUE(TestDesktop::PumpUntil([&] { return FindWindow("Corvane 控制台") == id; }));

    ShowWindow(window, SW_HIDE);
    EXPECT_TRUE(TestDesktop::PumpUntil([&] { return FindWindow("Corvane 控制台").empty(); }));
    ShowWindow(window, SW_SHOW);
    EXPECT_TRUE(TestDesktop::PumpUntil([&] { return FindWindow("Corvane 控制台") == id; }));
    DestroyWindow(window);
    EXPECT_TRUE(TestDesktop::PumpUntil([&] { return FindWindow("Corvane 控制台").empty(); }));
}

// A user without a locale (LANG unset: the POSIX locale, as in minimal installs and
// service units) still sees each title whole and current in both of the window's name
// properties: the legacy one is what a window manager without the newer property and
// the X tools show. xprop reads them under a UTF-8 locale of its own.
TEST(GtkWindows, UnderThePosixLocaleBothNamePropertiesFollowTheTitle)
{
    ::setenv("LC_ALL", "C", 1);
    HWND window = TestScene::Create(L"Corvane scene");
    std::string id;
    ASSERT_TRUE(TestDesktop::PumpUntil([&] { return !(id = FindWindow("Corvane scene")).empty(); }));
    const auto names = [&] {
        return TestDesktop::Run("LC_ALL=C.UTF-8 xprop -notype -id " + id + " WM_NAME _NET_WM_NAME").output;
    };
    for (const auto& [title, shown] : {std::pair{L"Corvane \u00C9cran", "Corvane \u00C9cran"},
                                       std::pair{L"Corvane 控制台", "Corvane 控制台"}}) {
        SCOPED_TRACE(shown);
        SetWindowText(window, title);
        const std::string expected =
            std::string("WM_NAME = \"") + shown + "\"\n_NET_WM_NAME = \"" + shown + "\"\n";
        std::string seen;
        EXPECT_TRUE(TestDesktop::PumpUntil([&] { return (seen = names()) == expected; })) << seen;
    }
    DestroyWindow(window);
}

// No window manager runs here: nothing would iconify the window or give it back, so
// a minimise leaves it on screen and it must not count as minimised.
TEST(GtkWindows, WithoutAWindowManagerAMinimisedWindowStaysShownAndNotMinimised)
{
    HWND window = TestScene::Create(L"Corvane kiosk");
    std::string id;
    ASSERT_TRUE(TestDesktop::PumpUntil([&] { return !(id = FindWindow("Corvane kiosk")).empty(); }));
    ShowWindow(window, SW_MINIMIZE);
    SendMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // No window manager answers, so no event marks that none will: the X server's replies get real time.
    TestDesktop::PumpFor(300);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(FindWindow("Corvane kiosk"), id);
    EXPECT_TRUE(TestDesktop::Run("xwininfo -id " + id).output.find("IsViewable") != std::string::npos);
    DestroyWindow(window);
}

TEST(GtkWindows, DesktopMovesAndSizesReachThePlatformWindow)
{
    HWND window = TestScene::Create(L"Corvane scene");
    std::string id;
    ASSERT_TRUE(TestDesktop::PumpUntil([&] { return !(id = FindWindow("Corvane scene")).empty(); }));

    TestDesktop::Run("xdotool windowmove " + id + " 420 330 windowsize " + id + " 300 200");
    const RECT expected{420, 330, 720, 530};
    RECT ours{};
    EXPECT_TRUE(TestDesktop::PumpUntil([&] { return GetWindowRect(window, &ours) && Same(ours, expected); }))
        << ours.left << "," << ours.top << " " << ours.right << "," << ours.bottom;
    const auto sizes = TestScene::Only({WM_SIZE});
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().lParam, MAKELPARAM(300, 200));
}

TEST(GtkWindows, AWindowMadeAChildGivesUpItsXWindow)
{
    HWND parent = TestScene::Create(L"Corvane parent");
    HWND adopted = TestScene::Create(L"Corvane adopted");
    ASSERT_TRUE(TestDesktop::PumpUntil([] { return !FindWindow("Corvane adopted").empty(); }));

    SetWindowLong(adopted, GWL_STYLE, static_cast<LONG>((GetWindowLong(adopted, GWL_STYLE) & ~WS_POPUP) | WS_CHILD));
    SetParent(adopted, parent);
    EXPECT_TRUE(TestDesktop::PumpUntil([] { return FindWindow("Corvane adopted").empty(); }));
    EXPECT_FALSE(FindWindow("Corvane parent").empty());
}

// Untitled, a window would show the process's name on the desktop; it shows the
// program's, the title of the program's first titled window without owner.
TEST(GtkWindows, AnUntitledWindowShowsTheProgramsTitle)
{
    HWND program = TestScene::Create(L"Corvane program");
    std::string programId;
    ASSERT_TRUE(TestDesktop::PumpUntil([&] { return !(programId = FindWindow("Corvane program")).empty(); }));
    HWND untitled = TestScene::Create(L"");
    std::string id;
    ASSERT_TRUE(TestDesktop::PumpUntil([&] {
        for (const std::string& mapped : TestDesktop::MappedWindows())
            if (mapped != programId)
                id = mapped;
        return !id.empty();
    }));
    std::string name;
    EXPECT_TRUE(TestDesktop::PumpUntil([&] {
        name = TestDesktop::Run("xdotool getwindowname " + id).output;
        return name == "Corvane program\n";
    })) << "the untitled window is named " << name;
    DestroyWindow(untitled);
    DestroyWindow(program);
}

TEST(GtkWindows, ActivationGoesBothWays)
{
    HWND first = TestScene::Create(L"Corvane first");
    HWND second = TestScene::Create(L"Corvane second");
    std::string firstId;
    std::string secondId;
    ASSERT_TRUE(TestDesktop::PumpUntil([&] {
        firstId = FindWindow("Corvane first");
        secondId = FindWindow("Corvane second");
        return !firstId.empty() && !secondId.empty();
    }));
    const auto focused = [] {
        const auto focus = TestDesktop::Run("xdotool getwindowfocus");
        return focus.output.substr(0, focus.output.find('\n'));
    };
    EXPECT_TRUE(TestDesktop::PumpUntil([&] { return focused() == secondId; }));

    TestDesktop::Run("xdotool windowfocus " + firstId);
    EXPECT_TRUE(TestDesktop::PumpUntil([&] { return GetActiveWindow() == first; }));

    SetActiveWindow(second);
    EXPECT_TRUE(TestDesktop::PumpUntil([&] { return focused() == secondId; }));
}

TEST(GtkWindows, AWindowActivatedWhileMessagesKeepComingGetsTheKeyboard)
{
    HWND first = TestScene::Create(L"Corvane busy first");
    HWND second = TestScene::Create(L"Corvane busy second");
    std::string firstId;
    ASSERT_TRUE(TestDesktop::PumpUntil([&] {
        firstId = FindWindow("Corvane busy first");
        return !firstId.empty() && !FindWindow("Corvane busy second").empty();
    }));
    const auto focused = [] {
        const auto focus = TestDesktop::Run("xdotool getwindowfocus");
        return focus.output.substr(0, focus.output.find('\n'));
    };
    // From here on the queue never empties, so the UI thread never sleeps: each
    // message posts the next.
    constexpr UINT kNext = WM_USER + 77;
    bool busy = true;
    TestScene::Observer() = [&](HWND window, UINT message, WPARAM, LPARAM) {
        if (message == kNext && busy)
            PostMessage(window, kNext, 0, 0);
    };
    std::atomic<bool> asked{false};
    std::atomic<bool> firstFocused{false};
    std::thread watcher([&] {
        firstFocused = WaitUntil([&] { return focused() == firstId; }, 30000);
        asked = true;
    });
    PostMessage(second, kNext, 0, 0);
    SetActiveWindow(first);
    MSG message{};
    while (!asked && GetMessage(&message, nullptr, 0, 0) > 0)
        DispatchMessage(&message);
    busy = false;
    watcher.join();
    TestScene::Observer() = nullptr;
    EXPECT_TRUE(firstFocused) << "the keyboard is at " << focused() << ", not at " << firstId;
    DestroyWindow(second);
    DestroyWindow(first);
}

// The X server tells of focus changes late; by the time the focus-in of a window
// is read the keyboard may have moved on. Activating the window on it would take
// the keyboard back, and that window's own late focus-in then takes it back again.
TEST(GtkWindows, AFocusInReadAfterTheKeyboardMovedOnActivatesNothing)
{
    HWND first = TestScene::Create(L"Corvane late first");
    HWND second = TestScene::Create(L"Corvane late second");
    std::string firstId;
    std::string secondId;
    const auto focused = [] {
        const auto focus = TestDesktop::Run("xdotool getwindowfocus");
        return focus.output.substr(0, focus.output.find('\n'));
    };
    ASSERT_TRUE(TestDesktop::PumpUntil([&] {
        firstId = FindWindow("Corvane late first");
        secondId = FindWindow("Corvane late second");
        return !firstId.empty() && !secondId.empty() && focused() == secondId;
    }));
    TestDesktop::PumpFor(200);
    TestScene::Log().clear();
    // While the UI thread reads nothing, the keyboard goes to the first window and
    // back; a pointer move after both marks when their notices have all been read.
    TestDesktop::Run("xdotool windowfocus --sync " + firstId + " windowfocus --sync " + secondId);
    TestDesktop::Run("xdotool mousemove " + std::to_string(TestScene::kPlace.left + 30) + " " +
                     std::to_string(TestScene::kPlace.top + 30));
    ASSERT_TRUE(TestDesktop::PumpUntil([] { return !TestScene::Only({WM_MOUSEMOVE}).empty(); }));
    TestDesktop::PumpFor(200);
    for (const auto& received : TestScene::Only({WM_ACTIVATE}))
        EXPECT_FALSE(received.window == first && LOWORD(received.wParam) != WA_INACTIVE)
            << "the first window was activated by a focus it no longer had";
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_TRUE(TestDesktop::PumpUntil([&] { return focused() == secondId; }, 5000))
        << "the keyboard is at " << focused() << ", not at " << secondId;
    DestroyWindow(second);
    DestroyWindow(first);
}

TEST(GtkWindows, TheDesktopsCloseRequestIsWmClose)
{
    TestScene::Log().clear();
    HWND window = TestScene::Create(L"Corvane close");
    std::string id;
    ASSERT_TRUE(TestDesktop::PumpUntil([&] { return !(id = FindWindow("Corvane close")).empty(); }));

    // What a window manager sends when the user closes a window.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(id);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XCloseDisplay(display);

    EXPECT_TRUE(TestDesktop::PumpUntil([&] { return !IsWindow(window); }));
    EXPECT_EQ(TestScene::Only({WM_CLOSE}).size(), 1u);
}

TEST(GtkBackendChoice, ByVariableAndDisplay)
{
    struct Case {
        const char* environment;
        int exitCode;
        const char* output;
    };
    // The probe's library asks for the desktop size while it is being loaded. It
    // carries no leak suppressions of its own, so it is given the suite's.
    const Case cases[] = {
        {"env -u CORVANE_BACKEND", 0, "1280x1024 1280"},
        {"env CORVANE_BACKEND=gtk", 0, "1280x1024 1280"},
        {"env CORVANE_BACKEND=headless", 0, "1920x1080 1920"},
        {"env -u CORVANE_BACKEND DISPLAY=", 0, "1920x1080 1920"},
        {"env CORVANE_BACKEND=gtk DISPLAY=", 3, "DISPLAY is not set"},
        {"env CORVANE_BACKEND=gtk DISPLAY=:4321", 3, "cannot open the X display \":4321\""},
        {"env CORVANE_BACKEND=desktop", 3, "CORVANE_BACKEND=desktop is not a backend"},
    };
    for (const Case& c : cases) {
        const auto result = TestDesktop::Run(std::string(c.environment) +
                                             " LSAN_OPTIONS=print_suppressions=0:suppressions=" CORVANE_SOURCE_DIR
                                             "/tests/lsan.supp " CORVANE_PROBE_PROGRAM);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.environment << ": " << result.output;
        EXPECT_NE(result.output.find(c.output), std::string::npos) << c.environment << ": " << result.output;
    }
}

// This program holds no connection to the X server here, so each command below is
// the server's only client. The server must carry on as it is when one leaves: one
// that starts over then may leave the next client unanswered.
TEST(GtkTestServer, KeepsWhatAClientSetAfterTheLastClientLeaves)
{
    ASSERT_EQ(TestDesktop::Run("timeout 60 xprop -root -f CORVANE_KEPT 8s -set CORVANE_KEPT kept").exitCode, 0);
    const auto read = TestDesktop::Run("timeout 60 xprop -root CORVANE_KEPT");
    EXPECT_EQ(read.exitCode, 0) << read.output;
    EXPECT_NE(read.output.find("\"kept\""), std::string::npos) << read.output;
}
