/*
 * Stores each object under a number that only grows and hands out shared ownership, so an object
 * found by one caller outlives its removal by another. One mutex guards the map, the stock count
 * and the next handle.
 */
#include "platform/gdi/GdiHandleTable.h"

GdiHandleTable& GdiHandleTable::Instance()
{
    // Never destroyed, so destructors of other statics can still use handles at exit.
    static GdiHandleTable& table = *new GdiHandleTable();
    return table;
}

void* GdiHandleTable::Add(std::shared_ptr<GdiObject> object, bool stock)
{
    if (!object)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    const uintptr_t handle = m_next;
    m_next += 4;
    m_objects.emplace(handle, Entry{std::move(object), stock});
    if (stock)
        ++m_stockCount;
    return reinterpret_cast<void*>(handle);
}

std::shared_ptr<GdiObject> GdiHandleTable::Find(const void* handle) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == m_objects.end() ? nullptr : it->second.object;
}

bool GdiHandleTable::Remove(const void* handle)
{
    // Declared before the lock so that it is destroyed after the mutex is released; an object's
    // destructor can then call the table without deadlocking.
    std::shared_ptr<GdiObject> released;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == m_objects.end())
        return false;
    if (it->second.stock)
        return true;
    released = std::move(it->second.object);
    m_objects.erase(it);
    return true;
}

size_t GdiHandleTable::LiveCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_objects.size() - m_stockCount;
}
