/*
 * Gives the time in milliseconds, from the steady clock or, in manual mode, from a counter moved
 * by hand; changes wake the message queue so it sees the new time.
 */
#include "platform/ui/UiClock.h"

#include "platform/base/Time.h"
#include "platform/ui/MessageQueue.h"

#include <chrono>

UiClock& UiClock::Instance()
{
    static UiClock& clock = *new UiClock();
    return clock;
}

ULONGLONG UiClock::RealNow()
{
    using namespace std::chrono;
    return static_cast<ULONGLONG>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

ULONGLONG UiClock::Now() const { return m_manual.load() ? m_manualNow.load() : RealNow(); }

void UiClock::SetManual(bool manual, bool serveTickCount)
{
    // Only the step from real to manual copies the real time; asking for manual again keeps what
    // Advance added.
    if (manual && !m_manual.load())
        m_manualNow.store(RealNow());
    m_manual.store(manual);
    const TickCountSource source = [] { return UiClock::Instance().Now(); };
    SetTickCountSource(manual && serveTickCount ? source : nullptr);
    MessageQueue::Instance().Wake();
}

void UiClock::Advance(DWORD milliseconds)
{
    m_manualNow.fetch_add(milliseconds);
    MessageQueue::Instance().Wake();
}
