/*
 * Keeps the running timers and turns those that are due into WM_TIMER messages. The caller passes
 * in the current time, so TakeDue must be given the same clock as Set. NextDue tells how long a
 * loop may sleep, and TakeDue then hands out one message per call and restarts that timer. One
 * mutex guards the list, and callbacks are only passed along in the message, never run here.
 */
#include "platform/ui/TimerTable.h"

#include <algorithm>

TimerTable& TimerTable::Instance()
{
    // Allocated once and never destroyed, so timers can still be set or killed while other statics
    // are torn down at exit.
    static TimerTable& table = *new TimerTable();
    return table;
}

UINT_PTR TimerTable::Set(HWND window, UINT_PTR id, UINT elapse, TIMERPROC callback, ULONGLONG now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Windows makes an id up for a timer without a window.
    if (window == nullptr)
        id = ++m_nextThreadTimerId;
    // Windows raises periods below 10 ms to 10 ms.
    elapse = std::max<UINT>(elapse, 10);
    // A window and id name one timer. Setting it again replaces its period and callback and
    // restarts the wait.
    const auto it = std::find_if(m_timers.begin(), m_timers.end(),
                                 [&](const Timer& t) { return t.window == window && t.id == id; });
    Timer timer{window, id, elapse, callback, now + elapse, ++m_order};
    if (it != m_timers.end())
        *it = timer;
    else
        m_timers.push_back(timer);
    // Zero would read as failure, so id 0 reports 1; the timer itself is still stored and killed
    // under 0.
    return id == 0 ? 1 : id;
}

bool TimerTable::Kill(HWND window, UINT_PTR id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto before = m_timers.size();
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [&](const Timer& t) { return t.window == window && t.id == id; }),
                   m_timers.end());
    return m_timers.size() != before;
}

void TimerTable::KillAll(HWND window)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_timers.erase(
        std::remove_if(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.window == window; }),
        m_timers.end());
}

bool TimerTable::TakeDue(ULONGLONG now, MSG* out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Picks the earliest due time; on a tie, the timer set first goes first.
    Timer* due = nullptr;
    for (auto& timer : m_timers) {
        if (timer.due > now)
            continue;
        if (due == nullptr || timer.due < due->due || (timer.due == due->due && timer.order < due->order))
            due = &timer;
    }
    if (due == nullptr)
        return false;
    *out = MSG{due->window, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->callback), static_cast<DWORD>(now),
               POINT{0, 0}};
    // The next period counts from now, so missed ticks are not made up: a 50 ms timer due at 100
    // but taken at 230 gives one message and is next due at 280.
    due->due = now + due->elapse;
    return true;
}

// Empty when no timer runs. The time may already have passed, which means a timer is waiting to be
// taken.
std::optional<ULONGLONG> TimerTable::NextDue() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::optional<ULONGLONG> next;
    for (const auto& timer : m_timers)
        if (!next || timer.due < *next)
            next = timer.due;
    return next;
}
