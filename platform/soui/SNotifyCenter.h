#pragma once
// The notify center: program-wide events delivered to every registered event map.
// Its user creates it on the UI thread (it then is the one instance) and deletes
// it there. An event is delivered only while its id is declared (addEvent): the
// declaration is checked at delivery, so an event withdrawn while it waited in the
// queue is dropped. A declaration belongs to the event map it was made with (or to
// the center's user, made without one), and each withdraws only its own: a window
// made before the one it replaces is gone keeps what it declared. FireEventSync
// delivers at once on the UI thread; FireEventAsync may be called from any thread
// and delivers on the UI thread, also while a modal loop runs.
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
    // Also withdraws the map's declarations. A map withdrawn while an event is
    // being delivered (by an earlier handler of it) is not called for it.
    void UnregisterEventMap(const SSubscriber& eventMap);
    // Declarations of the registered `eventMap`.
    void addEvent(int id, const std::wstring& name, const SSubscriber& eventMap);
    void removeEvent(int id, const SSubscriber& eventMap);
    // Declarations of the center's user.
    void addEvent(int id, const std::wstring& name);
    void removeEvent(int id);
    // True while any declaration of `id` stands.
    bool isEventPresent(int id) const;

    // UI thread only.
    void FireEventSync(EventArgs* evt);
    // Any thread; the center keeps the event until it is delivered or dropped.
    void FireEventAsync(std::shared_ptr<EventArgs> evt);

private:
    struct Subscription;

    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void DeliverNext();
    void Deliver(EventArgs* evt);
    // Under m_mutex.
    std::shared_ptr<Subscription> Find(const SSubscriber& eventMap) const;
    bool Declared(int id) const;

    HWND m_window = nullptr;
    mutable std::mutex m_mutex;
    std::map<int, std::wstring> m_events;
    std::vector<std::shared_ptr<Subscription>> m_maps;
    std::deque<std::shared_ptr<EventArgs>> m_queue;
};

} // namespace SOUI
