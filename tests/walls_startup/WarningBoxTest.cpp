// The connection warning: its texts and their wrapping, and the two ways out of a
// refused connection (a new attempt or the settings window).
#include "StartupFixture.h"

#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/vantry/LumoraExports.h"
#include "lumora/walls/LumoraDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"

#include <functional>
#include <map>

namespace {

// Tests of the console's connection warning, CWarningDlg, in real modal loops on the headless
// backend. DoModal does not return until its window ends, so each test puts its work into a
// ModalActions callback that reads the window and then presses a key, clicks or posts a command to
// end it. The callback fills counters and rectangles of the test, which are judged once the loop
// is over. It has to be in place before the window opens and must be gone before the locals it
// refers to.
HeadlessBackend& Headless()
{
    return *HeadlessBackend::Current();
}

// In screen coordinates, which is what the backend's Click takes.
POINT Centre(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Expected texts go through the language table, so the tests hold for whichever language is
// loaded.
std::wstring Translated(const wchar_t* key)
{
    return CLanguageTable::GetInstance()->Translate(key);
}

// Returns at most 255 characters; a longer text is cut.
std::wstring TextOf(HWND window)
{
    wchar_t text[256] = {};
    GetWindowText(window, text, 256);
    return text;
}

// Runs `act` once on the first idle turn of each modal window; loops otherwise wait.
class ModalActions {
public:
    explicit ModalActions(std::function<void(HWND, int)> act) : m_act(std::move(act))
    {
        // The script holds `this`, so the object must stay where it is until its destructor takes
        // the script off.
        Headless().SetModalScript({nullptr, [this](HWND window) {
                                       // emplace tells whether the handle is new. It is recorded
                                       // before the callback runs, so a callback that pumps
                                       // messages itself is not entered again for the same window.
                                       if (m_seen.emplace(window, ++m_count).second)
                                           m_act(window, m_count);
                                       return true;
                                   }});
    }
    ~ModalActions() { Headless().SetModalScript({}); }

private:
    std::function<void(HWND, int)> m_act;
    std::map<HWND, int> m_seen;
    int m_count = 0;
};

class WarningBox : public StartupFixture {
protected:
    // Lumora() is null while no console exists, so it is tested before the member is touched.
    bool IsWarning(HWND window) const { return Lumora() != nullptr && window == Lumora()->WarningBox.GetSafeHwnd(); }
    bool IsSettings(HWND window) const
    {
        return Lumora() != nullptr && window == Lumora()->SettingsWindow.GetSafeHwnd();
    }
};

TEST_F(WarningBox, DrawsItsHeadingAndWrapsALongDetailInsideItsMargins)
{
    StartLibrary();
    // Fixes the scale at 1, so the limits 80, 60 and 32 below are plain pixels.
    theApp.ScaleX = 1.0f;
    CWarningDlg box;
    box.LeftButtonText = L"Left";
    box.RightButtonText = L"Right";
    box.DetailText = L"A detail text long enough that it cannot stand on one line of this box and has to wrap "
                     L"over several lines inside the margins.";
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // A COLORREF has red in its lowest byte, while PixelAt is compared as 0xRRGGBB: 0x00C8D0D4
    // turns into 0xD4D0C8.
    const long ground = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    // Starts inside out, so the first drawn pixel sets all four sides. If nothing were drawn,
    // bottom minus top would be negative and the last expectation would fail.
    RECT ink{1 << 20, 1 << 20, -1, -1};
    ModalActions actions([&](HWND window, int) {
        // Lets the box finish painting; the scan would otherwise read a window not yet drawn.
        PumpUntilIdle();
        EXPECT_EQ(TextOf(window), Translated(L"UI_WARNING"));
        EXPECT_EQ(TextOf(GetDlgItem(window, CWarningDlg::kLeftButton)), L"Left");
        EXPECT_EQ(TextOf(GetDlgItem(window, CWarningDlg::kRightButton)), L"Right");
        RECT client{};
        GetClientRect(window, &client);
        RECT button{};
        GetWindowRect(GetDlgItem(window, CWarningDlg::kLeftButton), &button);
        // Brought into client coordinates so the scan stops above the buttons, whose own drawing
        // would count as ink.
        POINT buttonTop{button.left, button.top};
        ScreenToClient(window, &buttonTop);
        RECT frame{};
        GetWindowRect(window, &frame);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        // PixelAt counts from the window's corner, the scan from the client area's. The offsets
        // are the width of the left border and the height of the caption with the top border.
        const int dx = origin.x - frame.left;
        const int dy = origin.y - frame.top;
        for (int y = 0; y < buttonTop.y; ++y)
            for (int x = 0; x < client.right; ++x)
                if (Headless().PixelAt(window, x + dx, y + dy) != ground) {
                    ink.left = std::min<LONG>(ink.left, x);
                    ink.right = std::max<LONG>(ink.right, x);
                    ink.top = std::min<LONG>(ink.top, y);
                    ink.bottom = std::max<LONG>(ink.bottom, y);
                }
        // With a client area 500 wide, ink may cover columns 80 to 419.
        EXPECT_GE(ink.left, 80);
        EXPECT_LT(ink.right, client.right - 80);
        // Ends the loop; without it DoModal would not return.
        Headless().KeyDown(VK_ESCAPE);
    });
    EXPECT_EQ(box.DoModal(), IDCANCEL);
    // No HeadText is set in this test, so the topmost ink belongs to the detail text.
    EXPECT_GE(ink.top, 60) << "the detail starts at its rectangle's top";
    EXPECT_GT(ink.bottom - ink.top, 32) << "more than one line";
}

// A refused connection shows the box; each way of choosing Reconnect starts one
// attempt (refused again here, so it shows the box once more), and the right
// button then opens the settings window once.
TEST_F(WarningBox, ReconnectByClickEnterOrEscStartsExactlyOneAttempt)
{
    const std::vector<std::pair<const char*, std::function<void(HWND)>>> choices = {
        {"click", [](HWND box) { Headless().Click(Centre(GetDlgItem(box, CWarningDlg::kLeftButton))); }},
        {"enter", [](HWND) { Headless().KeyDown(VK_RETURN); }},
        {"escape", [](HWND) { Headless().KeyDown(VK_ESCAPE); }},
    };
    Start();
    // Only the text server stops. The user check over HTTP still passes, so the console gets as
    // far as connecting and is refused there.
    peer->Text().Stop();
    for (const auto& [name, choose] : choices) {
        SCOPED_TRACE(name);
        int warnings = 0;
        int settings = 0;
        // Made anew for each choice, so it starts with no windows seen. Declared after the
        // counters, it is destroyed before them.
        ModalActions actions([&](HWND window, int) {
            if (IsSettings(window)) {
                ++settings;
                // Posted, so that the settings window's own loop handles it after this callback
                // has returned.
                PostMessage(window, WM_COMMAND, IDCANCEL, 0);
            } else if (IsWarning(window) && ++warnings == 1) {
                // A refused connection is told by -1; an established one reads 1.
                EXPECT_EQ(Lumora()->GetConnectState(), -1);
                EXPECT_EQ(Lumora()->WarningBox.HeadText, Translated(L"DISC_CONN_CENTER_DEV_FAIL"));
                EXPECT_EQ(Lumora()->WarningBox.DetailText, Translated(L"NOTIFY_CONN_FAIL_DESC"));
                EXPECT_EQ(TextOf(GetDlgItem(window, CWarningDlg::kLeftButton)), Translated(L"UI_RECONNECT"));
                EXPECT_EQ(TextOf(GetDlgItem(window, CWarningDlg::kRightButton)), Translated(L"UI_MODIFY_SETTING"));
                PumpUntilIdle();
                Headless().SaveWindowPng(window, std::string(CORVANE_SCREENSHOT_DIR) + "/warning-box.png");
                choose(window);
            } else if (IsWarning(window)) {
                // The second warning comes from the refused new attempt. Choosing the settings
                // here ends the round, where another Reconnect would only be refused again.
                Headless().Click(Centre(GetDlgItem(window, CWarningDlg::kRightButton)));
            }
        });
        InitLumora(0, 0, 1920, 1080, true, host);
        ASSERT_NE(Lumora(), nullptr);
        ASSERT_TRUE(PumpUntil([&] { return settings == 1; }, 10000));
        PumpUntilIdle();
        // One warning for the first refusal and one for the single attempt that the choice
        // started.
        EXPECT_EQ(warnings, 2);
        EXPECT_EQ(settings, 1);
        EXPECT_EQ(Lumora()->Connecting, 0);
        EXPECT_EQ(Lumora()->SettingButton.UserFlag, 1);
    }
}

TEST_F(WarningBox, TheSettingsChoiceDoesNothingMoreWhileTheSettingsWindowIsOpen)
{
    Start();
    InitLumora(0, 0, 1920, 1080, true, host);
    ASSERT_NE(Lumora(), nullptr);
    // The server may stop only once the connection stands, or the startup itself would raise the
    // warning.
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->GetConnectState() == 1 && Lumora()->Connecting == 0; }, 5000));
    peer->Text().Stop();
    int warnings = 0;
    int settings = 0;
    ModalActions actions([&](HWND window, int) {
        if (IsSettings(window)) {
            ++settings;
            // With the server gone this attempt is refused, which brings up the warning while the
            // settings window is still in its loop.
            Lumora()->ConnectCenterDevice();
        } else if (IsWarning(window)) {
            ++warnings;
            Headless().Click(Centre(GetDlgItem(window, CWarningDlg::kRightButton)));
            // Handled before the click; the settings window ends once the warning is gone.
            PostMessage(Lumora()->SettingsWindow.GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
        }
    });
    Lumora()->SettingsWindow.DoModal();
    // Still 1 after the right button was clicked: the choice opened no second settings window.
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(warnings, 1);
}

} // namespace
