#pragma once
// The information behind WM_GESTURE handles, kept until the handle is closed.
#include "platform/ui/WinUser.h"

#include <mutex>
#include <unordered_map>

class GestureTable {
public:
    static GestureTable& Instance();
    HGESTUREINFO Add(const GESTUREINFO& info);
    bool Get(HGESTUREINFO handle, GESTUREINFO* out) const;
    bool Close(HGESTUREINFO handle);

private:
    mutable std::mutex m_mutex;
    std::unordered_map<uintptr_t, GESTUREINFO> m_infos;
    uintptr_t m_next = 0x30000;
};
