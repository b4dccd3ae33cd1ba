// Mouse, keyboard and text injected through the X server reach the windows as
// window messages.
#include "platform_gtk/TestDesktop.h"
#include "platform_gtk/TestScene.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class GtkInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestScene::Log().clear();
        m_window = TestScene::Create(L"Corvane input");
        ASSERT_TRUE(TestDesktop::PumpUntil([] {
            return TestDesktop::Run("xdotool search --onlyvisible --name '^Corvane input$'").exitCode == 0;
        }));
        TestDesktop::PumpFor(100);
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

TEST_F(GtkInput, TypedTextArrivesAsCharacters)
{
    struct Case {
        const char* arguments;
        std::wstring expected;
    };
    const Case cases[] = {
        {"type --delay 30 'Ab1 !'", L"Ab1 !"},
        {"key --delay 30 Return BackSpace Tab", L"\r\b\t"},
        // Characters that the keyboard map lacks come through the input method.
        {"type --delay 30 '控制台'", L"控制台"},
    };
    for (const Case& c : cases) {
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
