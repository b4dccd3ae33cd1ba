// The skinned edit's own tool tip and the skinned button's attached one hear of
// the mouse and keys through the relay. Every tool tip of the process is watched
// by putting a recording procedure in front of the tool tip class's own.
#include "lumora/foundation/PFEdit.h"
#include "lumora/foundation/PngButton.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/VantryApp.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/UiClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

// What the recording procedure has noted since SetUp cleared it: the tool tip windows created,
// each activation call with its on or off value in order, and the messages handed over for
// relaying.
struct Heard {
    std::set<HWND> made;
    std::vector<std::pair<HWND, BOOL>> activations;
    std::vector<UINT> relayed;
};

Heard g_heard;
// The class's own procedure, saved by SetUp before the swap. Recording calls it, and TearDown
// registers it again.
WNDPROC g_toolTipProcedure = nullptr;

// Notes three kinds of message and passes everything on to the original procedure, so the tool
// tips still work as usual while being watched.
LRESULT Recording(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        g_heard.made.insert(window);
    else if (message == TTM_ACTIVATE)
        g_heard.activations.emplace_back(window, static_cast<BOOL>(wParam));
    else if (message == TTM_RELAYEVENT && lParam != 0)
        g_heard.relayed.push_back(reinterpret_cast<const MSG*>(lParam)->message);
    return CallWindowProcW(g_toolTipProcedure, window, message, wParam, lParam);
}

// Replaces the class by one that differs in its procedure alone. A class can't be unregistered
// while windows of it exist, so this must run when no tool tip is alive.
void RegisterToolTipClass(WNDPROC procedure)
{
    WNDCLASSEXW kind{};
    kind.cbSize = sizeof kind;
    ASSERT_TRUE(GetClassInfoExW(nullptr, TOOLTIPS_CLASS, &kind));
    ASSERT_TRUE(UnregisterClassW(TOOLTIPS_CLASS, nullptr));
    kind.lpfnWndProc = procedure;
    ASSERT_NE(RegisterClassExW(&kind), 0);
}

POINT Centre(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

class ToolTipRelayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiClock::Instance().SetManual(true, true);
        theApp.ScaleX = 1.0f;
        theApp.ScaleY = 1.0f;
        ASSERT_TRUE(host.Create(177));
        host.ShowWindow(SW_SHOW);
        WNDCLASSEXW kind{};
        kind.cbSize = sizeof kind;
        ASSERT_TRUE(GetClassInfoExW(nullptr, TOOLTIPS_CLASS, &kind));
        // Must be read before the class is replaced; afterwards the class would give Recording
        // itself, which would then call itself without end.
        g_toolTipProcedure = kind.lpfnWndProc;
        RegisterToolTipClass(Recording);
        // The globals outlive a test, so what an earlier one recorded is cleared here.
        g_heard = {};
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // The host goes first, so that no window of its own stands in the way when the class is
        // registered anew.
        host.DestroyWindow();
        PumpUntilIdle();
        RegisterToolTipClass(g_toolTipProcedure);
    }
    // For a child window the menu parameter carries the control id, hence the cast from int to
    // HMENU.
    HWND Child(const wchar_t* className, DWORD style, int id)
    {
        return CreateWindowExW(0, className, L"", WS_CHILD | WS_VISIBLE | style, 20, 20, 200, 40, host.GetSafeHwnd(),
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    static HeadlessBackend& Headless() { return *HeadlessBackend::Current(); }

    CDialog host{177};
};

TEST_F(ToolTipRelayTest, TheEditMakesOneDeactivatedToolTipAndRelaysWhatItPreTranslates)
{
    // Declared outside the block so that the handle can still be checked after the edit is
    // destroyed.
    HWND tip = nullptr;
    {
        CPFEdit edit;
        ASSERT_TRUE(edit.SubclassWindow(Child(WC_EDIT, ES_AUTOHSCROLL, 2000)));
        EXPECT_TRUE(g_heard.made.empty()) << "made on first use only";

        Headless().MouseMove(Centre(edit.GetSafeHwnd()));
        Headless().Click(Centre(edit.GetSafeHwnd()));
        // One key press gives two relayed messages: WM_KEYDOWN and the WM_CHAR translated from it.
        Headless().KeyDown('A');
        PumpUntilIdle();

        ASSERT_EQ(g_heard.made.size(), 1u);
        tip = *g_heard.made.begin();
        ASSERT_FALSE(g_heard.activations.empty());
        EXPECT_EQ(g_heard.activations.front(), std::make_pair(tip, FALSE));
        EXPECT_EQ(g_heard.activations.size(), 1u) << "it stays deactivated";
        for (const UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_CHAR}) {
            SCOPED_TRACE(message);
            // Looks for each message somewhere in the list; neither order nor repeats are fixed
            // here.
            EXPECT_NE(std::find(g_heard.relayed.begin(), g_heard.relayed.end(), message), g_heard.relayed.end());
        }
        EXPECT_FALSE(IsWindowVisible(tip));
    }
    EXPECT_FALSE(IsWindow(tip)) << "the edit owns its tool tip";
}

TEST_F(ToolTipRelayTest, AButtonRelaysMovesPressesAndReleasesToAnAttachedToolTip)
{
    CPngButton button;
    ASSERT_TRUE(button.SubclassWindow(Child(WC_BUTTON, BS_PUSHBUTTON, 2001)));
    const POINT centre = Centre(button.GetSafeHwnd());
    Headless().MouseMove(centre);
    PumpUntilIdle();
    EXPECT_TRUE(g_heard.made.empty()) << "a button makes no tool tip of its own";

    // Attached after the first move, so that move isn't in the recording and the list compared
    // below starts with the second one.
    button.ToolTip = std::make_unique<CToolTipCtrl>();
    ASSERT_TRUE(button.ToolTip->Create(&button));
    // One pixel beside the earlier position, so the pointer really moves.
    Headless().MouseMove(POINT{centre.x + 1, centre.y});
    Headless().MouseDown(centre);
    Headless().MouseUp(centre);
    PumpUntilIdle();
    // Compares the whole list, so a message relayed twice or an extra one would fail.
    EXPECT_EQ(g_heard.relayed, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

} // namespace
