/*
 * Delivers events to the registered event maps through a hidden window owned by the creating
 * thread. FireEventAsync queues an event and posts a message, and the window procedure then calls
 * DeliverNext on that thread; FireEventSync goes straight to Deliver. One mutex guards the queue,
 * the maps and the declarations. It is not recursive, so Find and Declared expect it held and
 * handlers run with it released.
 */
#include "platform/soui/SNotifyCenter.h"

#include "platform/soui/SLogManager.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace SOUI {

namespace {

constexpr UINT kDeliver = WM_USER + 0x5E;
constexpr const wchar_t* kClassName = L"SNotifyCenterWindow";

std::atomic<SNotifyCenter*> g_center{nullptr};

} // namespace

SNotifyCenter::SNotifyCenter()
{
    // A static local runs the registration once per process, since a window class name can't be
    // registered twice.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = Procedure;
        windowClass.lpszClassName = kClassName;
        return RegisterClassExW(&windowClass) != 0;
    }();
    // Passing this as the creation parameter lets Procedure tie the window to its center.
    if (registered)
        m_window = CreateWindowExW(0, kClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, this);
    g_center = this;
}

SNotifyCenter::~SNotifyCenter()
{
    SNotifyCenter* self = this;
    // Clears the instance only if it is still this center, so a newer one stays in place.
    g_center.compare_exchange_strong(self, nullptr);
    if (m_window != nullptr)
        DestroyWindow(m_window);
}

SNotifyCenter* SNotifyCenter::getSingletonPtr() { return g_center.load(); }

// Requires a living center; use getSingletonPtr where there may be none.
SNotifyCenter& SNotifyCenter::getSingleton() { return *g_center.load(); }

// Held by shared pointer, so a subscription withdrawn during a delivery stays valid for the copied
// list that delivery walks.
struct SNotifyCenter::Subscription {
    explicit Subscription(const SSubscriber& eventMap) : eventMap(eventMap) {}

    SSubscriber eventMap;
    // The ids this map declared, with their names.
    std::map<int, std::wstring> events;
    // Cleared at withdrawal: a delivery that copied the list before skips the map.
    std::atomic<bool> registered{true};
};

std::shared_ptr<SNotifyCenter::Subscription> SNotifyCenter::Find(const SSubscriber& eventMap) const
{
    const auto found = std::find_if(m_maps.begin(), m_maps.end(),
                                    [&](const auto& map) { return map->eventMap.SameAs(eventMap); });
    return found == m_maps.end() ? nullptr : *found;
}

bool SNotifyCenter::Declared(int id) const
{
    // One declaration anywhere is enough, and Deliver then offers the event to every map, not just
    // the one that declared it.
    return m_events.count(id) != 0 ||
           std::any_of(m_maps.begin(), m_maps.end(), [id](const auto& map) { return map->events.count(id) != 0; });
}

void SNotifyCenter::RegisterEventMap(const SSubscriber& eventMap)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Find(eventMap))
        m_maps.push_back(std::make_shared<Subscription>(eventMap));
}

void SNotifyCenter::UnregisterEventMap(const SSubscriber& eventMap)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_maps.erase(std::remove_if(m_maps.begin(), m_maps.end(),
                                [&](const auto& map) {
                                    if (!map->eventMap.SameAs(eventMap))
                                        return false;
                                    // Atomic because Deliver reads this flag without the mutex.
                                    map->registered = false;
                                    return true;
                                }),
                 m_maps.end());
}

void SNotifyCenter::addEvent(int id, const std::wstring& name, const SSubscriber& eventMap)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::shared_ptr<Subscription> map = Find(eventMap);
    assert(map != nullptr && "addEvent with an event map: register the map first");
    // Where asserts are compiled out, a declaration for an unregistered map is dropped.
    // Declarations aren't counted: a repeat keeps the first name, and one removeEvent ends it.
    if (map != nullptr)
        map->events.emplace(id, name);
}

void SNotifyCenter::removeEvent(int id, const SSubscriber& eventMap)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (const std::shared_ptr<Subscription> map = Find(eventMap))
        map->events.erase(id);
}

void SNotifyCenter::addEvent(int id, const std::wstring& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.emplace(id, name);
}

void SNotifyCenter::removeEvent(int id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.erase(id);
}

bool SNotifyCenter::isEventPresent(int id) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return Declared(id);
}

void SNotifyCenter::FireEventSync(EventArgs* evt)
{
    if (evt != nullptr)
        Deliver(evt);
}

void SNotifyCenter::FireEventAsync(std::shared_ptr<EventArgs> evt)
{
    if (!evt)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The event is queued before the message is posted, so the message always finds it there.
        m_queue.push_back(std::move(evt));
    }
    // A failed post leaves the event queued until the center goes.
    if (!PostMessage(m_window, kDeliver, 0, 0))
        SLogManager::Info(L"notify center has no window: event not delivered");
}

void SNotifyCenter::DeliverNext()
{
    std::shared_ptr<EventArgs> evt;
    {
        // Each message takes one event, oldest first. The lock ends with this block because
        // Deliver takes the same mutex, and the local pointer keeps the event alive through its
        // handlers.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_queue.empty())
            return;
        evt = std::move(m_queue.front());
        m_queue.pop_front();
    }
    Deliver(evt.get());
}

void SNotifyCenter::Deliver(EventArgs* evt)
{
    std::vector<std::shared_ptr<Subscription>> maps;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!Declared(evt->GetID()))
            return;
        // Handlers run on a copy without the lock, so they may register, withdraw or fire events
        // themselves. A map registered meanwhile first gets the next event.
        maps = m_maps;
    }
    for (const auto& map : maps) {
        // A handler may have destroyed the owner of a later map (a window replacing another).
        if (map->registered && map->eventMap(evt))
            ++evt->handled;
    }
}

LRESULT SNotifyCenter::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // This message arrives while CreateWindowExW is still running, so the pointer is in place
    // before any delivery message.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == kDeliver) {
        if (auto* center = reinterpret_cast<SNotifyCenter*>(GetWindowLongPtr(window, GWLP_USERDATA)))
            center->DeliverNext();
        return 0;
    } else if (message == WM_DESTROY) {
        // Messages arriving after this find no center and deliver nothing.
        SetWindowLongPtr(window, GWLP_USERDATA, 0);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace SOUI
