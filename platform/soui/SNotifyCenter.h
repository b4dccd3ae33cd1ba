#pragma once
// The notify center: program-wide events delivered to every registered event map.
// Its user creates it on the UI thread (it then is the one instance) and deletes
// it there. An event is delivered only while its id is declared (addEvent): the
// declaration is checked at delivery, so an event withdrawn while it waited in the
// queue is dropped. FireEventSync delivers at once on the UI thread;
// FireEventAsync may be called from any thread and delivers on the UI thread, also
// while a modal loop runs.
#include "platform/soui/SSubscriber.h"
#include "platform/ui/WinUser.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace SOUI {

class SNotifyCenter {
public:
    SNotifyCenter();
    ~SNotifyCenter();
    SNotifyCenter(const SNotifyCenter&) = delete;
    SNotifyCenter& operator=(const SNotifyCenter&) = delete;

    static SNotifyCenter* getSingletonPtr();
    static SNotifyCenter& getSingleton();

    // The same event map registered twice is kept once.
    void RegisterEventMap(const SSubscriber& eventMap);
    void UnregisterEventMap(const SSubscriber& eventMap);
    void addEvent(int id, const std::wstring& name);
    void removeEvent(int id);
    bool isEventPresent(int id) const;

    // UI thread only.
    void FireEventSync(EventArgs* evt);
    // Any thread; the center keeps the event until it is delivered or dropped.
    void FireEventAsync(std::shared_ptr<EventArgs> evt);

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void DeliverNext();
    void Deliver(EventArgs* evt);

    HWND m_window = nullptr;
    mutable std::mutex m_mutex;
    std::map<int, std::wstring> m_events;
    std::vector<SSubscriber> m_maps;
    std::deque<std::shared_ptr<EventArgs>> m_queue;
};

} // namespace SOUI
