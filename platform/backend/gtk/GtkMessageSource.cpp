/*
 * Serves the message queue from GLib's default context in two ways that exclude each other. While
 * Sleep or CatchUp iterates the context, the GSource reports nothing and the queue is left to
 * their caller; when a nested loop iterates it from inside a callback, Dispatch pumps the queue
 * instead. m_ownDepth tells the two apart, and the queue's generation number tells whether
 * anything has arrived since it was last looked at. Two timestamps limit how often a busy queue
 * lets native events and the work between passes in.
 */
#include "platform/backend/gtk/GtkMessageSource.h"

#include "platform/ui/InputRouter.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/TimerTable.h"
#include "platform/ui/UiClock.h"
#include "platform/ui/WinUser.h"

#include <algorithm>
#include <utility>

namespace {

GSourceFuncs g_functions{};

// How long the queue may keep the UI thread from the context and from the work
// between passes.
constexpr auto kBusyLimit = std::chrono::milliseconds(30);

gboolean MarkTimedOut(gpointer flag)
{
    *static_cast<bool*>(flag) = true;
    return G_SOURCE_REMOVE;
}

// How long a loop that GTK runs may sleep before a timer or a hover falls due.
gint UntilDue()
{
    std::optional<ULONGLONG> due = TimerTable::Instance().NextDue();
    const std::optional<ULONGLONG> hover = InputRouter::Instance().NextHoverDue();
    if (hover && (!due || *hover < *due))
        due = hover;
    // -1 lets GLib sleep without limit; real time brings a manual clock's due time no nearer.
    if (!due || UiClock::Instance().IsManual())
        return -1;
    const ULONGLONG now = UiClock::Instance().Now();
    // An overdue time gives 0 before the unsigned subtraction could wrap; due 1500 at now 1200
    // gives 300.
    return *due <= now ? 0 : static_cast<gint>(std::min<ULONGLONG>(*due - now, G_MAXINT));
}

} // namespace

GtkMessageSource::GtkMessageSource(std::function<void()> betweenPasses) : m_betweenPasses(std::move(betweenPasses))
{
    g_functions.prepare = &GtkMessageSource::Prepare;
    g_functions.check = &GtkMessageSource::Check;
    g_functions.dispatch = &GtkMessageSource::Dispatch;
    m_source = g_source_new(&g_functions, sizeof(Source));
    reinterpret_cast<Source*>(m_source)->owner = this;
    // A message handled here may itself start a loop that GTK runs.
    g_source_set_can_recurse(m_source, TRUE);
    g_source_set_name(m_source, "corvane message queue");
    g_source_attach(m_source, nullptr);
}

GtkMessageSource::~GtkMessageSource()
{
    g_source_destroy(m_source);
    g_source_unref(m_source);
}

void GtkMessageSource::Sleep(uint64_t seenGeneration, std::optional<std::chrono::milliseconds> timeout)
{
    bool timedOut = false;
    guint timer = 0;
    if (timeout)
        timer = g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(timeout->count()), &MarkTimedOut, &timedOut,
                                   nullptr);
    // GLib's depth rises only while a callback is dispatched. Sleeping from depth 0 stores 0, so a
    // dialog's loop run inside a callback sees 1 and the source serves it. The outer value is put
    // back afterwards, since sleeps can nest.
    const int outerDepth = std::exchange(m_ownDepth, g_main_depth());
    BetweenPasses();
    // An arrival after the caller read its generation but before this check ends the wait without
    // blocking.
    while (!timedOut && MessageQueue::Instance().Generation() == seenGeneration) {
        g_main_context_iteration(nullptr, TRUE);
        m_lastPass = std::chrono::steady_clock::now();
        BetweenPasses();
    }
    m_ownDepth = outerDepth;
    // A fired timer has already removed itself; a live one left behind would write to timedOut
    // after this frame is gone.
    if (!timedOut && timer != 0)
        g_source_remove(timer);
}

void GtkMessageSource::Wake() { g_main_context_wakeup(nullptr); }

void GtkMessageSource::BetweenPasses()
{
    m_lastBetween = std::chrono::steady_clock::now();
    m_betweenPasses();
}

void GtkMessageSource::Busy()
{
    if (std::chrono::steady_clock::now() - m_lastBetween >= kBusyLimit)
        BetweenPasses();
}

void GtkMessageSource::CatchUp()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastPass < kBusyLimit)
        return;
    m_lastPass = now;
    const int outerDepth = std::exchange(m_ownDepth, g_main_depth());
    // Bounded, so that a stream of native events cannot keep the queue waiting.
    for (int pass = 0; pass < 64 && g_main_context_pending(nullptr); ++pass)
        g_main_context_iteration(nullptr, FALSE);
    m_ownDepth = outerDepth;
}

bool GtkMessageSource::InOwnPass() const { return m_ownDepth >= 0 && g_main_depth() == m_ownDepth; }

bool GtkMessageSource::Ready(gint* timeout) const
{
    if (timeout != nullptr)
        *timeout = -1;
    if (InOwnPass())
        return false;
    if (MessageQueue::Instance().Generation() != m_served)
        return true;
    const gint due = UntilDue();
    if (timeout != nullptr)
        *timeout = due;
    return due == 0;
}

gboolean GtkMessageSource::Prepare(GSource* source, gint* timeout)
{
    return reinterpret_cast<Source*>(source)->owner->Ready(timeout) ? TRUE : FALSE;
}

gboolean GtkMessageSource::Check(GSource* source)
{
    return reinterpret_cast<Source*>(source)->owner->Ready(nullptr) ? TRUE : FALSE;
}

gboolean GtkMessageSource::Dispatch(GSource* source, GSourceFunc, gpointer)
{
    GtkMessageSource* self = reinterpret_cast<Source*>(source)->owner;
    // Read before pumping, so that a message arriving during the pump leaves the numbers different
    // and the source ready again.
    self->m_served = MessageQueue::Instance().Generation();
    PumpUntilIdle();
    self->BetweenPasses();
    return G_SOURCE_CONTINUE;
}
