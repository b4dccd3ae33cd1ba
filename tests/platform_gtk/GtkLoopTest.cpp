// The message loop on GLib's main context: floods from a worker keep their order
// while injected clicks still arrive, a worker's send wakes a sleeping UI thread,
// loops that GTK runs itself serve the queue, our modal loops nest, and timers
// keep their order.
#include "platform/base/CodePage.h"
#include "platform_gtk/TestDesktop.h"
#include "platform_gtk/TestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Checks the message loop by letting workers, xdotool or timers drive one scene window while the
// test's thread, which owns that window, pumps or sits in a modal loop. Handled messages are seen
// through the scene's log and its observer, both of which outlive a test. ShownScene therefore
// empties the log, and a test that sets an observer resets it before the locals it refers to go
// away. Workers are joined before their results are judged.
constexpr UINT kFlood = WM_USER + 1;
constexpr UINT kAsk = WM_USER + 2;

// The scene, once the X server shows it.
HWND ShownScene(const wchar_t* title)
{
    TestScene::Log().clear();
    HWND window = TestScene::Create(title);
    // The title becomes part of a quoted, anchored regular expression, so it should hold no quotes
    // or pattern characters.
    const std::string search = "xdotool search --onlyvisible --name '^" + WideToUtf8Bytes(title) + "$'";
    // A fatal assertion cannot be used in a function that returns a value, so a window that never
    // shows is recorded and the test goes on.
    EXPECT_TRUE(TestDesktop::PumpUntil([&] { return TestDesktop::Run(search).exitCode == 0; }));
    return window;
}

} // namespace

TEST(GtkLoop, AFloodFromAWorkerKeepsItsOrderWhileClicksArrive)
{
    constexpr int kCount = 10000;
    HWND window = ShownScene(L"Corvane flood");
    std::vector<WPARAM> handled;
    bool wrongThread = false;
    const std::thread::id ui = std::this_thread::get_id();
    TestScene::Observer() = [&](HWND, UINT message, WPARAM wParam, LPARAM) {
        if (message == kFlood) {
            handled.push_back(wParam);
            wrongThread = wrongThread || std::this_thread::get_id() != ui;
        }
    };
    std::thread clicker([] { TestDesktop::Run("xdotool mousemove 300 250 click --repeat 3 --delay 5 1"); });
    std::thread worker([window] {
        for (int i = 0; i < kCount; ++i)
            PostMessage(window, kFlood, static_cast<WPARAM>(i), 0);
    });
    const bool done = TestDesktop::PumpUntil([&] {
        // Releases are counted because a quick second press may come as WM_LBUTTONDBLCLK, while
        // three clicks give three WM_LBUTTONUP either way.
        return handled.size() == kCount && TestScene::Only({WM_LBUTTONUP}).size() >= 3;
    }, 20000);
    worker.join();
    clicker.join();
    TestScene::Observer() = nullptr;
    EXPECT_TRUE(done) << handled.size() << " posted, " << TestScene::Only({WM_LBUTTONUP}).size() << " clicks";
    EXPECT_FALSE(wrongThread);
    // Stops at the first mismatch, since one lost message shifts all that follow: without 5, index
    // 5 holds 6, index 6 holds 7 and so on.
    for (size_t i = 0; i < handled.size(); ++i)
        if (handled[i] != i) {
            ADD_FAILURE() << "message " << i << " came as " << handled[i];
            break;
        }
    DestroyWindow(window);
}

TEST(GtkLoop, AWorkersSendIsAnsweredByASleepingUiThread)
{
    HWND window = ShownScene(L"Corvane send");
    std::atomic<LRESULT> answer{-1};
    std::thread worker([&] { answer = SendMessage(window, WM_GETTEXTLENGTH, 0, 0); });
    // The worker is blocked in SendMessage until this thread handles the message, so pumping has
    // to come before the join. No text length is -1, which makes it a usable mark for "not
    // answered yet".
    EXPECT_TRUE(TestDesktop::PumpUntil([&] { return answer.load() != -1; }));
    worker.join();
    EXPECT_EQ(answer.load(), static_cast<LRESULT>(std::wstring(L"Corvane send").size()));
    DestroyWindow(window);
}

TEST(GtkLoop, AGtkDialogServesTheQueue)
{
    constexpr int kCount = 200;
    HWND window = ShownScene(L"Corvane modal");
    std::atomic<int> handled{0};
    TestScene::Observer() = [&](HWND, UINT message, WPARAM, LPARAM) {
        if (message == kFlood || message == kAsk)
            ++handled;
    };
    std::atomic<bool> boxGone{false};
    std::atomic<int> handledWhileShown{0};
    std::thread worker([&] {
        for (int i = 0; i < kCount; ++i)
            PostMessage(window, kFlood, 0, 0);
        SendMessage(window, kAsk, 0, 0);
        // The send can return while posted messages still wait, so this waits for all 201: 200
        // posted and one sent. A box that closes early ends the wait.
        while (handled.load() < kCount + 1 && !boxGone.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Taken before Return is pressed, so messages handled only after the box closed cannot
        // make the count look right.
        handledWhileShown = handled.load();
        // The box has the keyboard; Return takes its default button.
        for (int attempt = 0; attempt < 50 && !boxGone.load(); ++attempt) {
            // Repeated because a Return sent before the box has the keyboard does not reach it.
            TestDesktop::Run("xdotool key Return");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    const int answer = MessageBox(window, L"Waiting for the worker", L"Corvane", MB_OKCANCEL);
    boxGone = true;
    worker.join();
    TestScene::Observer() = nullptr;
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(handledWhileShown.load(), kCount + 1);
    DestroyWindow(window);
}

TEST(GtkLoop, TimersFireInOrderWhileTheThreadSleeps)
{
    HWND window = ShownScene(L"Corvane timers");
    // The later timer is set first, so firing in the order of creation would fail the test. Timers
    // repeat until killed: timer 1 may come at about 40 and 80 ms before timer 2 comes at 90.
    SetTimer(window, 2, 90, nullptr);
    SetTimer(window, 1, 40, nullptr);
    EXPECT_TRUE(TestDesktop::PumpUntil([] {
        const auto fired = TestScene::Only({WM_TIMER});
        return std::any_of(fired.begin(), fired.end(), [](const TestScene::Received& r) { return r.wParam == 2; });
    }));
    KillTimer(window, 1);
    KillTimer(window, 2);
    // The earlier timer comes first however late the thread looks; which of the two
    // follows depends on how long the thread slept.
    const auto fired = TestScene::Only({WM_TIMER});
    ASSERT_FALSE(fired.empty());
    EXPECT_EQ(fired.front().wParam, 1u);
    DestroyWindow(window);
}

TEST(GtkLoop, ModalLoopsNestAndEndInnerFirst)
{
    HWND window = ShownScene(L"Corvane nested");
    std::vector<std::string> order;
    bool innerDone = false;
    bool outerDone = false;
    TestScene::Observer() = [&](HWND, UINT message, WPARAM step, LPARAM) {
        if (message != kAsk)
            return;
        if (step == 1) {
            order.push_back("inner begins");
            // Runs inside the handler of step 1, so the observer is entered again for step 2,
            // which sets `innerDone` and lets this call return. Even if step 3 were handled in
            // here, the outer loop could not end before this handler has returned.
            RunModalLoop(window, [&] { return innerDone; });
            order.push_back("inner ends");
        }
        innerDone = innerDone || step == 2;
        outerDone = outerDone || step == 3;
    };
    // Each step comes from a worker while the loops sleep in the main context.
    std::thread worker([window] {
        for (WPARAM step = 1; step <= 3; ++step) {
            // The pause gives the loops time to fall asleep before each step, so each message has
            // to wake them.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            PostMessage(window, kAsk, step, 0);
        }
    });
    order.push_back("outer begins");
    const bool finished = RunModalLoop(window, [&] { return outerDone; });
    order.push_back("outer ends");
    worker.join();
    TestScene::Observer() = nullptr;
    EXPECT_TRUE(finished);
    EXPECT_EQ(order, (std::vector<std::string>{"outer begins", "inner begins", "inner ends", "outer ends"}));
    DestroyWindow(window);
}
