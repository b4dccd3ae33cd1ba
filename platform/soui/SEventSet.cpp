/*
 * Keeps a table of events by id, each with a name and its subscribers in the order they joined. An
 * event must be added before anyone can subscribe to it, and firing an unknown one does nothing.
 */
#include "platform/soui/SEventSet.h"

#include <algorithm>

namespace SOUI {

void SEventSet::addEvent(int id, const std::wstring& name)
{
    // Adding an id again keeps its first name and its subscribers.
    if (m_events.count(id) == 0)
        m_events[id].name = name;
}

void SEventSet::removeEvent(int id) { m_events.erase(id); }

bool SEventSet::subscribeEvent(int id, const SSubscriber& subscriber)
{
    const auto found = m_events.find(id);
    if (found == m_events.end())
        return false;
    auto& subscribers = found->second.subscribers;
    // Refusing an equal subscriber means that a handler runs once per firing.
    if (std::any_of(subscribers.begin(), subscribers.end(),
                    [&](const SSubscriber& existing) { return existing.SameAs(subscriber); }))
        return false;
    subscribers.push_back(subscriber);
    return true;
}

bool SEventSet::unsubscribeEvent(int id, const SSubscriber& subscriber)
{
    const auto found = m_events.find(id);
    if (found == m_events.end())
        return false;
    auto& subscribers = found->second.subscribers;
    // The remaining subscribers keep their order; the result equals end() when none matched.
    const auto gone = std::remove_if(subscribers.begin(), subscribers.end(),
                                     [&](const SSubscriber& existing) { return existing.SameAs(subscriber); });
    const bool removed = gone != subscribers.end();
    subscribers.erase(gone, subscribers.end());
    return removed;
}

void SEventSet::FireEvent(EventArgs& evt)
{
    const auto found = m_events.find(evt.GetID());
    if (found == m_events.end())
        return;
    // A handler may subscribe, unsubscribe or withdraw the event: work on a copy.
    const std::vector<SSubscriber> subscribers = found->second.subscribers;
    // A handled event still reaches the later subscribers. One that unsubscribes during the loop
    // is still called this time, and a new one waits for the next firing.
    for (const SSubscriber& subscriber : subscribers) {
        if (subscriber(&evt))
            ++evt.handled;
    }
}

} // namespace SOUI
