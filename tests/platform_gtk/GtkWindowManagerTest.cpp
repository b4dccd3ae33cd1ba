// Minimise, full screen, a flash and the foreground as a user's window manager sees them: these cases run
// with openbox on their X server (run-on-xvfb starts it for this suite).
#include "platform_gtk/TestDesktop.h"
#include "platform_gtk/TestScene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

// The X window of ours with this exact name, mapped or not; "" when none.
std::string XWindowNamed(const std::string& name)
{
    const auto found = TestDesktop::Run("xdotool search --name '^" + name + "$'");
    return found.exitCode == 0 ? found.output.substr(0, found.output.find('\n')) : "";
}

std::string Property(const std::string& id, const std::string& name)
{
    return TestDesktop::Run("xprop -id " + id + " " + name).output;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool Minimised(HWND window) { return (GetWindowLong(window, GWL_STYLE) & WS_MINIMIZE) != 0; }

void SetMinimised(HWND window, bool minimised)
{
    const LONG style = GetWindowLong(window, GWL_STYLE);
    SetWindowLong(window, GWL_STYLE, minimised ? (style | WS_MINIMIZE) : (style & ~static_cast<LONG>(WS_MINIMIZE)));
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

// Waits until the manager has taken the new window on and made it the active one.
// Until then its own requests for the window are still to come, and one that came
// after ours (the activation, the first placement) would undo it, as on a user's
// desktop too.
bool ManagedAndActive(const std::string& id)
{
    char active[32];
    std::snprintf(active, sizeof active, "0x%lx", std::stoul(id));
    return TestDesktop::PumpUntil([&] { return Has(Property(id, "WM_STATE"), "Normal"); }) &&
           TestDesktop::PumpUntil([&] { return Has(TestDesktop::Run("xprop -root _NET_ACTIVE_WINDOW").output, active); });
}

} // namespace

TEST(GtkWindowManager, AWindowMinimisedThroughItsStyleIsIconifiedAndRestored)
{
    ASSERT_TRUE(Has(TestDesktop::Run("xprop -root _NET_SUPPORTING_WM_CHECK").output, "window id"))
        << "no window manager runs";
    HWND window = TestScene::Create(L"Corvane minimise");
    std::string id;
    ASSERT_TRUE(TestDesktop::PumpUntil([&] { return !(id = XWindowNamed("Corvane minimise")).empty(); }));
    ASSERT_TRUE(ManagedAndActive(id));

    SetMinimised(window, true);
    EXPECT_TRUE(TestDesktop::PumpUntil([&] { return Has(Property(id, "WM_STATE"), "Iconic"); }))
        << Property(id, "WM_STATE") << Property(id, "_NET_WM_STATE");
    EXPECT_TRUE(Has(Property(id, "_NET_WM_STATE"), "_NET_WM_STATE_HIDDEN"));
    EXPECT_TRUE(Minimised(window));

    SetMinimised(window, false);
    EXPECT_TRUE(TestDesktop::PumpUntil([&] { return Has(Property(id, "WM_STATE"), "Normal"); }));
    EXPECT_FALSE(Has(Property(id, "_NET_WM_STATE"), "_NET_WM_STATE_HIDDEN"));

    // The other way: the manager iconifies it, as a user's click on its button would.
    TestDesktop::Run("xdotool windowminimize " + id);
    EXPECT_TRUE(TestDesktop::PumpUntil([&] { return Minimised(window); }));
    DestroyWindow(window);
}

// Each way back from a minimise: the program's restore, show and restore command,
// and the manager's own restore (an activation, as a click in a task bar).
TEST(GtkWindowManager, EveryWayBackFromAMinimiseRestoresTheWindowAndClearsTheMinimisedState)
{
    HWND window = TestScene::Create(L"Corvane restore");
    std::string id;
    ASSERT_TRUE(TestDesktop::PumpUntil([&] { return !(id = XWindowNamed("Corvane restore")).empty(); }));
    ASSERT_TRUE(ManagedAndActive(id));
    const struct {
        const char* name;
        std::function<void()> restore;
    } ways[] = {
        {"SW_RESTORE", [&] { ShowWindow(window, SW_RESTORE); }},
        {"SW_SHOW", [&] { ShowWindow(window, SW_SHOW); }},
        {"SC_RESTORE", [&] { SendMessage(window, WM_SYSCOMMAND, SC_RESTORE, 0); }},
        {"the manager's restore", [&] { TestDesktop::Run("xdotool windowactivate " + id); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        SendMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        ASSERT_TRUE(TestDesktop::PumpUntil([&] { return Has(Property(id, "WM_STATE"), "Iconic"); }))
            << Property(id, "WM_STATE");
        EXPECT_TRUE(IsIconic(window));
        way.restore();
        EXPECT_TRUE(TestDesktop::PumpUntil(
            [&] { return Has(Property(id, "WM_STATE"), "Normal") && IsIconic(window) == FALSE; }))
            << Property(id, "WM_STATE") << " minimised " << IsIconic(window);
    }
    DestroyWindow(window);
}

TEST(GtkWindowManager, AFullScreenWindowCoversTheScreen)
{
    HWND window = TestScene::Create(L"Corvane full screen");
    std::string id;
    ASSERT_TRUE(TestDesktop::PumpUntil([&] { return !(id = XWindowNamed("Corvane full screen")).empty(); }));
    ASSERT_TRUE(ManagedAndActive(id));
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    ASSERT_EQ(screen.right, 1280);

    SetWindowPos(window, nullptr, 0, 0, screen.right, screen.bottom, SWP_NOZORDER);
    EXPECT_TRUE(TestDesktop::PumpUntil(
        [&] { return Has(Property(id, "_NET_WM_STATE"), "_NET_WM_STATE_FULLSCREEN"); }));
    EXPECT_TRUE(TestDesktop::PumpUntil([&] {
        const RECT placed = XGeometry(id);
        return EqualRect(&screen, &placed) != FALSE;
    }));

    SetWindowPos(window, nullptr, 200, 150, 360, 240, SWP_NOZORDER);
    EXPECT_TRUE(TestDesktop::PumpUntil(
        [&] { return !Has(Property(id, "_NET_WM_STATE"), "_NET_WM_STATE_FULLSCREEN"); }));
    DestroyWindow(window);
}

TEST(GtkWindowManager, AFlashAsksForAttentionAndTheForegroundWindowBecomesActive)
{
    HWND first = TestScene::Create(L"Corvane flash");
    std::string firstId;
    ASSERT_TRUE(TestDesktop::PumpUntil([&] { return !(firstId = XWindowNamed("Corvane flash")).empty(); }));
    ASSERT_TRUE(ManagedAndActive(firstId));
    HWND second = TestScene::Create(L"Corvane front");
    std::string secondId;
    ASSERT_TRUE(TestDesktop::PumpUntil([&] { return !(secondId = XWindowNamed("Corvane front")).empty(); }));
    ASSERT_TRUE(ManagedAndActive(secondId));

    FlashWindow(first, TRUE);
    EXPECT_TRUE(TestDesktop::PumpUntil([&] { return Has(Property(firstId, "WM_HINTS"), "urgency"); }))
        << Property(firstId, "WM_HINTS");
    FlashWindow(first, FALSE);
    EXPECT_TRUE(TestDesktop::PumpUntil([&] { return !Has(Property(firstId, "WM_HINTS"), "urgency"); }));

    EXPECT_TRUE(SetForegroundWindow(first));
    EXPECT_TRUE(ManagedAndActive(firstId));
    DestroyWindow(second);
    DestroyWindow(first);
}
