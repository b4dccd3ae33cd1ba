// The UI thread's queue: posting, sending from workers into nested loops and the
// pumping wait, message boxes from workers, timers in virtual time, pre-translation.
#include "TestWindows.h"

#include "platform/base/Sync.h"
#include "platform/base/Time.h"

#include <atomic>
#include <thread>

namespace {

class MessagesTest : public UiTest {};

// A message number from the private range, so the handlers can tell the tests' own messages from
// the system's.
constexpr UINT UM_PROBE = WM_USER + 7;

TEST_F(MessagesTest, PostedMessagesArriveInOrderAndPostsToDeadWindowsFail)
{
    std::vector<WPARAM> seen;
    HWND window = TestWindows::Create(WS_POPUP, RECT{0, 0, 50, 50}, nullptr, [&](HWND, UINT m, WPARAM w, LPARAM) {
        if (m == UM_PROBE)
            seen.push_back(w);
        return std::optional<LRESULT>();
    });
    std::thread worker([&] {
        for (WPARAM i = 0; i < 500; ++i)
            EXPECT_TRUE(PostMessage(window, UM_PROBE, i, 0));
    });
    // The worker is joined before anything is pumped, so all 500 messages wait in the queue at
    // once. The handler runs only in the pumping below, on this thread, so `seen` needs no lock.
    worker.join();
    PumpUntilIdle();
    // The test stops here on a wrong count, because the loop below indexes `seen` up to 499.
    ASSERT_EQ(seen.size(), 500u);
    for (WPARAM i = 0; i < 500; ++i)
        ASSERT_EQ(seen[i], i);

    EXPECT_FALSE(PostMessage(nullptr, UM_PROBE, 0, 0));
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_FALSE(PostMessage(window, UM_PROBE, 0, 0));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(SendMessage(window, UM_PROBE, 0, 0), 0);
}

// What a window finds queued at its WM_NCDESTROY is all that will ever be queued
// for it: its owner can free the payloads there. Children go with their parent.
TEST_F(MessagesTest, PostsFailOnceAWindowIsBeingDestroyed)
{
    std::vector<std::pair<HWND, BOOL>> posts;
    const auto postToSelf = [&](HWND window, UINT m, WPARAM, LPARAM) {
        // Each window tries to post to itself from both destruction messages. With a parent and a
        // child that makes 2 x 2 = 4 attempts, and each of them must be refused.
        if (m == WM_DESTROY || m == WM_NCDESTROY)
            posts.emplace_back(window, PostMessage(window, UM_PROBE, m, 0));
        return std::optional<LRESULT>();
    };
    HWND parent = TestWindows::Create(WS_POPUP, RECT{0, 0, 50, 50}, nullptr, postToSelf);
    HWND child = TestWindows::Create(WS_CHILD, RECT{0, 0, 10, 10}, parent, postToSelf);
    ASSERT_TRUE(DestroyWindow(parent));
    ASSERT_EQ(posts.size(), 4u);
    for (const auto& [window, posted] : posts) {
        SCOPED_TRACE(window == parent ? "parent" : "child");
        EXPECT_FALSE(posted);
    }
    MSG left{};
    // Looks at the queue itself, besides the return values: a message that was queued although the
    // post reported failure would be found here.
    EXPECT_FALSE(PeekMessage(&left, child, UM_PROBE, UM_PROBE, PM_REMOVE));
}

TEST_F(MessagesTest, SendOnTheUiThreadIsACall)
{
    HWND window = TestWindows::Create(WS_POPUP, RECT{0, 0, 50, 50}, nullptr, [](HWND, UINT m, WPARAM w, LPARAM) {
        return m == UM_PROBE ? std::optional<LRESULT>(static_cast<LRESULT>(w * 2)) : std::nullopt;
    });
    // Nothing pumps here, so the answer 21 * 2 = 42 can only come from calling the window
    // procedure directly.
    EXPECT_EQ(SendMessage(window, UM_PROBE, 21, 0), 42);
    DestroyWindow(window);
}

TEST_F(MessagesTest, WorkerSendIsHandledInsideAModalLoop)
{
    const std::thread::id uiThread = std::this_thread::get_id();
    std::atomic<bool> handled{false};
    std::thread::id handledOn;
    HWND window = TestWindows::Create(WS_POPUP, RECT{0, 0, 50, 50}, nullptr, [&](HWND, UINT m, WPARAM w, LPARAM) {
        if (m != UM_PROBE)
            return std::optional<LRESULT>();
        handledOn = std::this_thread::get_id();
        // Set last, after `handledOn` is written: this flag ends the modal loop, and `handledOn`
        // itself is not atomic.
        handled = true;
        return std::optional<LRESULT>(static_cast<LRESULT>(w + 1));
    });
    std::thread worker;
    std::atomic<LRESULT> answer{0};
    // The worker starts from the script, that is, once the modal loop is running, so its message
    // cannot be handled before the loop begins.
    TestWindows::Headless().SetModalScript({[&](HWND) {
                                                worker = std::thread([&] { answer = SendMessage(window, UM_PROBE, 41, 0); });
                                            },
                                            nullptr});
    EXPECT_TRUE(RunModalLoop(window, [&] { return handled.load(); }));
    // The loop ends as soon as the message is handled, when the worker may not yet have stored the
    // answer. Joining it makes sure that 41 + 1 = 42 is there to read.
    worker.join();
    EXPECT_EQ(answer.load(), 42);
    EXPECT_EQ(handledOn, uiThread);
    // The script refers to this test's local variables, so it must be taken away before they go
    // out of scope.
    TestWindows::Headless().SetModalScript({});
    DestroyWindow(window);
}

TEST_F(MessagesTest, WorkerSendIsHandledDuringThePumpingWait)
{
    const std::thread::id uiThread = std::this_thread::get_id();
    std::thread::id handledOn;
    HWND window = TestWindows::Create(WS_POPUP, RECT{0, 0, 50, 50}, nullptr, [&](HWND, UINT m, WPARAM, LPARAM) {
        if (m == UM_PROBE)
            handledOn = std::this_thread::get_id();
        return m == UM_PROBE ? std::optional<LRESULT>(7) : std::nullopt;
    });
    HANDLE finished = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    std::atomic<LRESULT> answer{0};
    std::thread worker([&] {
        answer = SendMessage(window, UM_PROBE, 0, 0);
        // The event is set only after SendMessage has returned. A wait that did not handle sent
        // messages would block the worker and run into its 10 second bound.
        SetEvent(finished);
    });
    EXPECT_EQ(WaitPumpingSent(finished, 10000), WAIT_OBJECT_0);
    worker.join();
    EXPECT_EQ(answer.load(), 7);
    EXPECT_EQ(handledOn, uiThread);
    CloseHandle(finished);
    DestroyWindow(window);
}

TEST_F(MessagesTest, AWorkersMessageBoxIsShownByTheUiThreadAndRecorded)
{
    HWND window = TestWindows::Create(WS_POPUP, RECT{0, 0, 50, 50});
    const std::thread::id uiThread = std::this_thread::get_id();
    std::thread::id shownOn;
    // The script stands in for the user. It notes the thread on which the box is shown, and its
    // IDNO must come back as the result of the worker's MessageBox call.
    TestWindows::Headless().SetMessageBoxScript([&](const HeadlessBackend::MessageBoxRecord&) {
        shownOn = std::this_thread::get_id();
        return IDNO;
    });
    HANDLE finished = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> answer{0};
    std::thread worker([&] {
        answer = MessageBox(window, L"连接失败", L"ERROR", MB_YESNO | MB_ICONERROR);
        SetEvent(finished);
    });
    EXPECT_EQ(WaitPumpingSent(finished, 10000), WAIT_OBJECT_0);
    worker.join();
    EXPECT_EQ(answer.load(), IDNO);
    EXPECT_EQ(shownOn, uiThread);
    const auto boxes = TestWindows::Headless().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"连接失败");
    EXPECT_EQ(boxes[0].caption, L"ERROR");
    EXPECT_EQ(boxes[0].owner, window);
    // The script writes to the local `shownOn`, so it is removed before the test ends.
    TestWindows::Headless().SetMessageBoxScript(nullptr);
    CloseHandle(finished);
    DestroyWindow(window);
}

TEST_F(MessagesTest, TimersFireInVirtualTimeInOrderAndStopWhenKilled)
{
    const DWORD start = GetTickCount();
    std::vector<std::pair<UINT_PTR, DWORD>> fired;
    HWND window = TestWindows::Create(WS_POPUP, RECT{0, 0, 50, 50}, nullptr, [&](HWND, UINT m, WPARAM w, LPARAM) {
        if (m == WM_TIMER)
            fired.emplace_back(w, GetTickCount() - start);
        return std::optional<LRESULT>();
    });
    SetTimer(window, 1, 100, nullptr);
    SetTimer(window, 2, 250, nullptr);
    TestWindows::Headless().AdvanceTime(500);
    // The ticks are counted from `start`. One advance of 500 must step the clock from one due time
    // to the next, so that each handler reads its own time and not the final one. At 500 both
    // timers are due, and timer 1 comes first.
    const std::vector<std::pair<UINT_PTR, DWORD>> expected{{1, 100}, {1, 200}, {2, 250}, {1, 300},
                                                           {1, 400}, {1, 500}, {2, 500}};
    EXPECT_EQ(fired, expected);

    fired.clear();
    EXPECT_TRUE(KillTimer(window, 1));
    // The timer is already gone, so killing it again reports failure.
    EXPECT_FALSE(KillTimer(window, 1));
    // The clock goes from 500 to 800. Timer 2 keeps its period and fires at 750, while the killed
    // timer 1 stays silent.
    TestWindows::Headless().AdvanceTime(300);
    EXPECT_EQ(fired, (std::vector<std::pair<UINT_PTR, DWORD>>{{2, 750}}));

    // A destroyed window's timers go with it.
    DestroyWindow(window);
    fired.clear();
    TestWindows::Headless().AdvanceTime(1000);
    EXPECT_TRUE(fired.empty());
}

TEST_F(MessagesTest, APreTranslateHookOnTheParentSeesAndSwallowsAChildsMessage)
{
    HWND parent = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    HWND child = TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, parent);
    std::vector<HWND> hooked;
    // The hook sits on the parent but gets the child's messages, with the child still named in
    // them. Returning true swallows a message: the one with wParam 1 is seen here and never
    // delivered, the one with 2 is seen and then passed on.
    SetPreTranslateHook(parent, [&](MSG* message) {
        if (message->message != UM_PROBE)
            return false;
        hooked.push_back(message->hwnd);
        return message->wParam == 1;
    });
    PostMessage(child, UM_PROBE, 1, 0);
    PostMessage(child, UM_PROBE, 2, 0);
    PumpUntilIdle();
    EXPECT_EQ(hooked, (std::vector<HWND>{child, child}));
    std::vector<WPARAM> delivered;
    for (const auto& received : TestWindows::Log())
        if (received.window == child && received.message == UM_PROBE)
            delivered.push_back(received.wParam);
    EXPECT_EQ(delivered, std::vector<WPARAM>{2});
    DestroyWindow(parent);
}

TEST_F(MessagesTest, QuitEndsTheMainLoopWithItsCode)
{
    HWND window = TestWindows::Create(WS_POPUP, RECT{0, 0, 50, 50});
    PostMessage(window, UM_PROBE, 0, 0);
    // The quit is requested while the probe is still queued. The loop must deliver the probe first
    // and only then end, returning 3.
    PostQuitMessage(3);
    EXPECT_EQ(RunMessageLoop(), 3);
    EXPECT_EQ(TestWindows::MessagesOf(window, {UM_PROBE}).size(), 1u);
    DestroyWindow(window);
}

} // namespace
