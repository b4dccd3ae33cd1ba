/*
 * Stores gesture data behind handles so that a window message can carry it. InputRouter adds an
 * entry for each WM_GESTURE it makes; the receiver reads it and then closes it.
 */
#include "platform/ui/GestureTable.h"

GestureTable& GestureTable::Instance()
{
    // Never destroyed, so it still works while the process exits.
    static GestureTable& table = *new GestureTable();
    return table;
}

HGESTUREINFO GestureTable::Add(const GESTUREINFO& info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Numbers only count up, so a closed handle does not come to name a later gesture.
    const uintptr_t handle = m_next++;
    m_infos.emplace(handle, info);
    return reinterpret_cast<HGESTUREINFO>(handle);
}

bool GestureTable::Get(HGESTUREINFO handle, GESTUREINFO* out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_infos.find(reinterpret_cast<uintptr_t>(handle));
    if (it == m_infos.end() || out == nullptr)
        return false;
    *out = it->second;
    return true;
}

// False for a handle already closed.
bool GestureTable::Close(HGESTUREINFO handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_infos.erase(reinterpret_cast<uintptr_t>(handle)) > 0;
}

BOOL GetGestureInfo(HGESTUREINFO handle, GESTUREINFO* info)
{
    return GestureTable::Instance().Get(handle, info) ? TRUE : FALSE;
}

BOOL CloseGestureInfoHandle(HGESTUREINFO handle) { return GestureTable::Instance().Close(handle) ? TRUE : FALSE; }
