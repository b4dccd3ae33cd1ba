#pragma once
// The events a control declares and their subscribers. Only a declared event can be
// subscribed and reaches subscribers; firing counts each subscriber that takes it.
#include "platform/soui/SSubscriber.h"

#include <map>
#include <string>
#include <vector>

namespace SOUI {

class SEventSet {
public:
    void addEvent(int id, const std::wstring& name);
    void removeEvent(int id);
    bool isEventPresent(int id) const { return m_events.count(id) != 0; }
    // False when the event is not declared or the same subscriber is there already.
    bool subscribeEvent(int id, const SSubscriber& subscriber);
    bool unsubscribeEvent(int id, const SSubscriber& subscriber);
    void FireEvent(EventArgs& evt);

private:
    struct Event {
        std::wstring name;
        std::vector<SSubscriber> subscribers;
    };
    std::map<int, Event> m_events;
};

} // namespace SOUI
