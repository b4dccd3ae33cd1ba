// Mouse, keyboard and text injected through the X server reach the windows as
// window messages.
#include "platform_gtk/TestDesktop.h"
#include "platform_gtk/TestScene.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Puts the characters' keysyms on keycodes the keyboard map leaves empty, for the
// lifetime of the object. xdotool then finds them in the map. Otherwise it maps a
// spare keycode only while it types each character, and a client that reads a key
// event after the map has moved on to the next character translates it as that one.
class ExtraKeysyms {
public:
    explicit ExtraKeysyms(const std::wstring& characters) : m_display(XOpenDisplay(nullptr))
    {
        if (m_display == nullptr)
            return;
        int first = 0;
        int last = 0;
        XDisplayKeycodes(m_display, &first, &last);
        int perCode = 0;
        KeySym* map = XGetKeyboardMapping(m_display, static_cast<KeyCode>(first), last - first + 1, &perCode);
        size_t next = 0;
        for (int code = last; code >= first && next < characters.size(); --code) {
            bool empty = true;
            for (int i = 0; i < perCode; ++i)
                empty = empty && map[(code - first) * perCode + i] == NoSymbol;
            if (!empty)
                continue;
            KeySym symbol = 0x01000000 | static_cast<KeySym>(characters[next++]);
            XChangeKeyboardMapping(m_display, code, 1, &symbol, 1);
            m_codes.push_back(code);
        }
        XFree(map);
        XSync(m_display, False);
    }
    ~ExtraKeysyms()
    {
        if (m_display == nullptr)
            return;
        for (const int code : m_codes) {
            KeySym none = NoSymbol;
            XChangeKeyboardMapping(m_display, code, 1, &none, 1);
        }
        XSync(m_display, False);
        XCloseDisplay(m_display);
    }
    ExtraKeysyms(const ExtraKeysyms&) = delete;
    ExtraKeysyms& operator=(const ExtraKeysyms&) = delete;

    size_t Mapped() const { return m_codes.size(); }

private:
    Display* m_display;
    std::vector<int> m_codes;
};

class GtkInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestScene::Log().clear();
        m_window = TestScene::Create(L"Corvane input");
        ASSERT_TRUE(TestDesktop::PumpUntil([] {
            return TestDesktop::Run("xdotool search --onlyvisible --name '^Corvane input$'").exitCode == 0;
        }));
        ASSERT_TRUE(
            TestDesktop::PumpUntil([] { return TestDesktop::Shows(TestScene::kGroundOnScreen, TestScene::kGround); }));
        TestScene::Log().clear();
    }
    void TearDown() override { DestroyWindow(m_window); }

    // Runs xdotool while the UI thread pumps, until `count` of the interesting
    // messages came. Pumping meanwhile matters: for a character the keyboard map
    // lacks, xdotool maps a spare key only while it types it.
    std::vector<TestScene::Received> Inject(const std::string& arguments, const std::vector<UINT>& interesting,
                                            size_t count)
    {
        TestScene::Log().clear();
        std::atomic<bool> finished{false};
        TestDesktop::Result run;
        // xdotool reads its arguments in the locale's encoding.
        std::thread xdotool([&] {
            run = TestDesktop::Run("LC_ALL=C.UTF-8 xdotool " + arguments);
            finished = true;
        });
        TestDesktop::PumpUntil([&] { return finished.load() && TestScene::Only(interesting).size() >= count; }, 5000);
        xdotool.join();
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // Nothing marks the X server's last event: a stray one after the count gets real time to show.
        TestDesktop::PumpFor(50);
        return TestScene::Only(interesting);
    }

    HWND m_window = nullptr;
};

std::wstring Characters(const std::vector<TestScene::Received>& received)
{
    std::wstring text;
    for (const auto& r : received)
        text += static_cast<wchar_t>(r.wParam);
    return text;
}

} // namespace

TEST_F(GtkInput, MouseButtonsAndWheel)
{
    // The scene's client area starts at (200, 150) on the screen.
    struct Case {
        const char* arguments;
        std::vector<UINT> expected;
        // The client point of a button message, or the wheel's delta.
        LPARAM at;
        WORD wheel;
    };
    const Case cases[] = {
        {"mousemove 250 190 click 1", {WM_LBUTTONDOWN, WM_LBUTTONUP}, MAKELPARAM(50, 40), 0},
        {"mousemove 230 300 click 3", {WM_RBUTTONDOWN, WM_RBUTTONUP}, MAKELPARAM(30, 150), 0},
        {"mousemove 260 190 click --repeat 2 --delay 60 1",
         {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP},
         MAKELPARAM(60, 40),
         0},
        {"mousemove 250 190 click 4", {WM_MOUSEWHEEL}, 0, 120},
        {"mousemove 250 190 click 5", {WM_MOUSEWHEEL}, 0, static_cast<WORD>(-120)},
    };
    const std::vector<UINT> mouse{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP,
                                  WM_MOUSEWHEEL};
    for (const Case& c : cases) {
        // Keep each case out of the previous one's double-click time.
        TestDesktop::PumpFor(600);
        const auto received = Inject(c.arguments, mouse, c.expected.size());
        std::vector<UINT> messages;
        for (const auto& r : received)
            messages.push_back(r.message);
        EXPECT_EQ(messages, c.expected) << c.arguments;
        if (received.empty())
            continue;
        if (c.wheel != 0)
            EXPECT_EQ(HIWORD(received[0].wParam), c.wheel) << c.arguments;
        else
            EXPECT_EQ(received[0].lParam, c.at) << c.arguments;
    }
}

// Whether two presses make a double click depends on when they were made: a UI
// thread that reads both late, one right after the other, still sees two clicks.
TEST_F(GtkInput, TwoClicksFarApartReadTogetherAreNoDoubleClick)
{
    const std::vector<UINT> left{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
    TestScene::Log().clear();
    // The UI thread reads nothing while xdotool runs.
    ASSERT_EQ(TestDesktop::Run("xdotool mousemove 250 190 click --repeat 2 --delay 700 1").exitCode, 0);
    ASSERT_TRUE(TestDesktop::PumpUntil([&] { return TestScene::Only(left).size() >= 4; }));
    std::vector<UINT> messages;
    for (const auto& r : TestScene::Only(left))
        messages.push_back(r.message);
    EXPECT_EQ(messages, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(GtkInput, TypedTextArrivesAsCharacters)
{
    struct Case {
        const char* arguments;
        std::wstring expected;
        bool beyondTheLayout;
    };
    const Case cases[] = {
        {"type --delay 30 'Ab1 !'", L"Ab1 !", false},
        {"key --delay 30 Return BackSpace Tab", L"\r\b\t", false},
        // Characters beyond the keyboard's layout come through the input method.
        {"type --delay 30 '控制台'", L"控制台", true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ExtraKeysyms> extra;
        if (c.beyondTheLayout) {
            extra = std::make_unique<ExtraKeysyms>(c.expected);
            ASSERT_EQ(extra->Mapped(), c.expected.size());
        }
        const auto received = Inject(c.arguments, {WM_CHAR}, c.expected.size());
        EXPECT_EQ(Characters(received), c.expected) << c.arguments;
    }
}

TEST_F(GtkInput, KeysCarryVirtualKeyCodes)
{
    const auto received = Inject("key --delay 30 Left F5 shift+1 Delete", {WM_KEYDOWN}, 5);
    std::vector<WPARAM> keys;
    for (const auto& r : received)
        keys.push_back(r.wParam);
    EXPECT_EQ(keys, (std::vector<WPARAM>{VK_LEFT, 0x74, VK_SHIFT, '1', VK_DELETE}));
}
