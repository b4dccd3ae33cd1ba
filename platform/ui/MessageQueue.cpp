/*
 * Holds the work waiting for the UI thread: queues of posted messages, input and sent calls, plus
 * a single quit request, all under one mutex. Whatever is added raises a generation number and
 * wakes the sleeper. A reader notes the generation, looks for work and passes the number to Wait,
 * which need not sleep if something came in between. Sent calls run on the thread that takes them
 * while their senders block.
 */
#include "platform/ui/MessageQueue.h"

#include <algorithm>

MessageQueue& MessageQueue::Instance()
{
    static MessageQueue& queue = *new MessageQueue();
    return queue;
}

void MessageQueue::ClaimUiThread()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The first caller becomes the UI thread for good; later claims change nothing.
    if (!m_hasUiThread) {
        m_uiThread = std::this_thread::get_id();
        m_hasUiThread = true;
    }
}

bool MessageQueue::IsUiThread() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hasUiThread && m_uiThread == std::this_thread::get_id();
}

bool MessageQueue::HasUiThread() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hasUiThread;
}

void MessageQueue::Post(const MSG& message)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_posted.push_back(message);
    WakeLocked();
}

LRESULT MessageQueue::CallOnUiThread(std::function<LRESULT()> call)
{
    auto sent = std::make_shared<SentCall>();
    sent->call = std::move(call);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_sent.push_back(sent);
    WakeLocked();
    // Waiting releases the lock so the call can be taken. On the UI thread itself this would wait
    // forever, which is why callers check IsUiThread first.
    m_sentDone.wait(lock, [&] { return sent->done; });
    return sent->result;
}

bool MessageQueue::HasSent() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_sent.empty();
}

bool MessageQueue::RunOneSent()
{
    std::shared_ptr<SentCall> sent;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_sent.empty())
            return false;
        sent = m_sent.front();
        m_sent.pop_front();
    }
    // The call runs unlocked and already off the queue, so it may post, or run further sent calls,
    // without deadlock or running twice.
    const LRESULT result = sent->call();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        sent->result = result;
        sent->done = true;
    }
    m_sentDone.notify_all();
    return true;
}

bool MessageQueue::TakePosted(MSG* out, HWND filter, UINT filterMin, UINT filterMax, bool remove)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool anyMessage = filterMin == 0 && filterMax == 0;
    const auto it = std::find_if(m_posted.begin(), m_posted.end(), [&](const MSG& m) {
        return (filter == nullptr || m.hwnd == filter) &&
               (anyMessage || (m.message >= filterMin && m.message <= filterMax));
    });
    if (it == m_posted.end())
        return false;
    *out = *it;
    if (remove)
        m_posted.erase(it);
    return true;
}

void MessageQueue::AddInput(const InputEvent& event)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_input.push_back(event);
    WakeLocked();
}

bool MessageQueue::TakeInput(InputEvent* out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_input.empty())
        return false;
    *out = m_input.front();
    m_input.pop_front();
    return true;
}

void MessageQueue::Quit(int exitCode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_quit = true;
    // A second request before the first is taken replaces its exit code.
    m_quitCode = exitCode;
    WakeLocked();
}

bool MessageQueue::TakeQuit(int* exitCode, bool remove)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_quit)
        return false;
    *exitCode = m_quitCode;
    if (remove)
        m_quit = false;
    return true;
}

uint64_t MessageQueue::Generation() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_generation;
}

void MessageQueue::Wake()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    WakeLocked();
}

void MessageQueue::WakeLocked()
{
    ++m_generation;
    m_arrived.notify_all();
    // The hook runs with the mutex held, so it must not call back into the queue.
    if (m_sleeper.wake)
        m_sleeper.wake();
}

void MessageQueue::Wait(uint64_t seenGeneration, std::optional<std::chrono::milliseconds> timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_sleeper.sleep && m_hasUiThread && m_uiThread == std::this_thread::get_id()) {
        const auto sleep = m_sleeper.sleep;
        // The lock is dropped before sleeping, or no other thread could add work to end the sleep.
        lock.unlock();
        sleep(seenGeneration, timeout);
        return;
    }
    // If 7 was seen and a post has made it 8, this holds at once; spurious wakeups leave it false.
    const auto changed = [&] { return m_generation != seenGeneration; };
    if (timeout)
        m_arrived.wait_for(lock, *timeout, changed);
    else
        m_arrived.wait(lock, changed);
}

void MessageQueue::SetUiSleeper(Sleeper sleeper)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sleeper = std::move(sleeper);
}

void MessageQueue::Busy()
{
    std::function<void()> busy;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        busy = m_sleeper.busy;
    }
    if (busy)
        busy();
}
