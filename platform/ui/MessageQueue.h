#pragma once
// The UI thread's queue: posted messages in order, calls sent from other threads,
// raw input and the quit request. Any thread may add; only the UI thread takes.
#include "platform/ui/InputEvent.h"
#include "platform/ui/WinUser.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class MessageQueue {
public:
    static MessageQueue& Instance();

    // The first thread that runs a loop or makes a window becomes the UI thread.
    void ClaimUiThread();
    bool IsUiThread() const;
    bool HasUiThread() const;

    void Post(const MSG& message);
    // Runs the call on the UI thread and waits for its result.
    LRESULT CallOnUiThread(std::function<LRESULT()> call);
    // Runs the oldest waiting call; false when there was none.
    bool RunOneSent();
    bool HasSent() const;
    bool TakePosted(MSG* out, HWND filter, UINT filterMin, UINT filterMax, bool remove);
    void AddInput(const InputEvent& event);
    bool TakeInput(InputEvent* out);
    void Quit(int exitCode);
    bool TakeQuit(int* exitCode, bool remove);

    // A counter that moves whenever anything arrives; waiting with the value read
    // before looking for work cannot miss a wake-up.
    uint64_t Generation() const;
    void Wake();
    // Waits until something arrives or, with a deadline, the real clock passes it.
    void Wait(uint64_t seenGeneration, std::optional<std::chrono::milliseconds> timeout);
    // A backend with its own event loop (GTK) lets the UI thread sleep in it: the
    // sleeper returns once the generation has moved on or the timeout has passed,
    // and every arrival calls its wake-up, from any thread. Its busy hook runs each
    // time the UI thread looks for work, so that what the backend does while the
    // thread sleeps also gets done when the queue never lets it sleep.
    struct Sleeper {
        std::function<void(uint64_t seenGeneration, std::optional<std::chrono::milliseconds> timeout)> sleep;
        std::function<void()> wake;
        std::function<void()> busy;
    };
    void SetUiSleeper(Sleeper sleeper);
    // The sleeper's busy hook; UI thread only.
    void Busy();

private:
    struct SentCall {
        std::function<LRESULT()> call;
        LRESULT result = 0;
        bool done = false;
    };
    void WakeLocked();

    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::condition_variable m_sentDone;
    std::thread::id m_uiThread;
    bool m_hasUiThread = false;
    std::deque<MSG> m_posted;
    std::deque<std::shared_ptr<SentCall>> m_sent;
    std::deque<InputEvent> m_input;
    bool m_quit = false;
    int m_quitCode = 0;
    uint64_t m_generation = 0;
    Sleeper m_sleeper;
};
