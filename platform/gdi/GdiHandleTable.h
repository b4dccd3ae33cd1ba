#pragma once
// Maps GDI handles to their objects. Handles are never reused, so a stale handle
// finds nothing instead of someone else's object; any thread may use the table.
#include "platform/gdi/GdiObject.h"

#include <memory>
#include <mutex>
#include <unordered_map>

class GdiHandleTable {
public:
    static GdiHandleTable& Instance();

    void* Add(std::shared_ptr<GdiObject> object, bool stock = false);
    std::shared_ptr<GdiObject> Find(const void* handle) const;
    // Removes an object; stock objects stay. False for an unknown handle.
    bool Remove(const void* handle);
    // Objects alive besides the stock ones.
    size_t LiveCount() const;

    template <class T>
    std::shared_ptr<T> FindAs(const void* handle) const
    {
        return std::dynamic_pointer_cast<T>(Find(handle));
    }

private:
    struct Entry {
        std::shared_ptr<GdiObject> object;
        bool stock = false;
    };
    size_t m_stockCount = 0;
    mutable std::mutex m_mutex;
    std::unordered_map<uintptr_t, Entry> m_objects;
    uintptr_t m_next = 0x10000;
};
