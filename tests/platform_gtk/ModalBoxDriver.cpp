#include "platform_gtk/ModalBoxDriver.h"

#include "platform_gtk/TestDesktop.h"
#include "platform_support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

// How long a box may stay after the click on its button before it counts as stuck.
constexpr std::chrono::seconds kStuckAfter{5};

ModalBoxDriver* g_driver = nullptr;

int64_t Now() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

// Pumps until what the X server says holds, asking it at most every 100 ms: a
// question takes a process of its own, and a UI thread that always finds a timer
// due never sleeps, which is when the backend presents what was activated.
bool PumpUntilTheServerSays(const std::function<bool()>& says, int milliseconds)
{
    auto next = std::chrono::steady_clock::now();
    return TestDesktop::PumpUntil(
        [&] {
            if (std::chrono::steady_clock::now() < next)
                return false;
            next = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
            return says();
        },
        milliseconds);
}

std::string Point(POINT point) { return std::to_string(point.x) + " " + std::to_string(point.y); }

} // namespace

ModalBoxDriver::ModalBoxDriver(const std::string& owner, POINT opener, POINT buttonInBox, POINT probe,
                               uint32_t boxColour, std::function<void()> end)
    : m_end(std::move(end)), m_probe(probe), m_boxColour(boxColour)
{
    g_driver = this;
    m_timer = SetTimer(nullptr, 0, 50, &ModalBoxDriver::OnTimer);
    m_thread = std::thread([this, owner, opener, buttonInBox] { Click(owner, opener, buttonInBox); });
}

ModalBoxDriver::~ModalBoxDriver()
{
    if (m_thread.joinable())
        m_thread.join();
    KillTimer(nullptr, m_timer);
    g_driver = nullptr;
}

void ModalBoxDriver::Click(const std::string& owner, POINT opener, POINT buttonInBox)
{
    const std::vector<std::string> before = TestDesktop::MappedWindows();
    TestDesktop::Run("xdotool mousemove --window " + owner + " " + Point(opener) + " click 1");
    // The box is the window of ours that the desktop shows besides those it showed before.
    std::string box;
    WaitUntil(
        [&] {
            for (const std::string& window : TestDesktop::MappedWindows())
                if (std::find(before.begin(), before.end(), window) == before.end())
                    box = window;
            return !box.empty();
        },
        10000);
    if (!box.empty()) {
        m_boxShown = true;
        m_boxTitle = TestDesktop::Run("xdotool getwindowname " + box).output;
        while (!m_boxTitle.empty() && m_boxTitle.back() == '\n')
            m_boxTitle.pop_back();
        m_boxFocused = WaitUntil([&] { return FocusedWindow() == box; }, 10000);
        // Mapped and focused is not yet painted: until the box's first paint reaches
        // the server, the screen still shows what lay there before, its owner.
        WaitUntil(
            [&] {
                const TestDesktop::Pixels probed =
                    TestDesktop::Grab(RECT{m_probe.x, m_probe.y, m_probe.x + 1, m_probe.y + 1});
                m_probed = probed.rgb.empty() ? 0 : probed.rgb[0];
                return m_probed == m_boxColour;
            },
            10000);
        TestDesktop::Run("xdotool mousemove --window " + box + " " + Point(buttonInBox) + " click 1");
    }
    m_clickedAt = Now();
    m_clicked = true;
}

void ModalBoxDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ModalBoxDriver* driver = g_driver;
    if (driver == nullptr || !driver->m_clicked || driver->m_ended || driver->m_stuck)
        return;
    const auto waited = std::chrono::steady_clock::duration(Now() - driver->m_clickedAt);
    if (waited < kStuckAfter)
        return;
    driver->m_stuck = true;
    driver->m_end();
}

bool ModalBoxDriver::Finish(int milliseconds)
{
    const bool done = TestDesktop::PumpUntil([this] { return m_clicked && m_ended; }, milliseconds);
    if (m_thread.joinable())
        m_thread.join();
    return done;
}

std::string ModalBoxDriver::ShownWithTheKeyboard()
{
    std::string shown;
    // A first window may wait for the fonts to load.
    PumpUntilTheServerSays(
        [&] {
            const std::vector<std::string> mapped = TestDesktop::MappedWindows();
            shown = mapped.size() == 1 ? mapped[0] : "";
            return !shown.empty() && FocusedWindow() == shown;
        },
        20000);
    return !shown.empty() && FocusedWindow() == shown ? shown : "";
}

void ModalBoxDriver::ExpectEndedByOneClick(const std::string& owner, const std::string& title, INT_PTR answer,
                                           const std::function<std::wstring()>& field) const
{
    EXPECT_EQ(BoxTitle(), title) << "an untitled box carries its owner's title";
    EXPECT_EQ(ProbedColour(), m_boxColour) << "the box is not above its owner";
    EXPECT_TRUE(BoxTookTheKeyboard()) << "the box did not get the keyboard";
    EXPECT_FALSE(Stuck()) << "the box stayed after one click on its button";
    EXPECT_EQ(answer, Stuck() ? IDCANCEL : IDOK);
    EXPECT_TRUE(PumpUntilTheServerSays([&] { return TestDesktop::MappedWindows() == std::vector<std::string>{owner}; }, 5000))
        << TestDesktop::MappedWindows().size() << " windows are mapped";
    EXPECT_TRUE(PumpUntilTheServerSays([&] { return FocusedWindow() == owner; }, 5000))
        << "the keyboard is at " << FocusedWindow();
    Type("zone7");
    EXPECT_TRUE(TestDesktop::PumpUntil([&] { return field() == L"zone7"; }))
        << "the field holds " << field().size() << " characters";
}

std::string ModalBoxDriver::FocusedWindow()
{
    std::istringstream lines(TestDesktop::Run("xdotool getwindowfocus").output);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
            return line;
    return "";
}

void ModalBoxDriver::Type(const std::string& text)
{
    TestDesktop::Run("LC_ALL=C.UTF-8 xdotool type --delay 30 '" + text + "'");
}
