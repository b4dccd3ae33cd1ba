/*
 * Holds copies of registered class data behind one mutex; entries are const once stored, so a
 * caller can read what Find returned without the lock.
 */
#pragma once
// Registered window classes by name (case-insensitive, as Windows compares them).
#include "platform/ui/WinUser.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

struct WindowClass {
    std::wstring name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
};

class WindowClassTable {
public:
    static WindowClassTable& Instance();
    bool Register(const WNDCLASSEXW& windowClass);
    bool Unregister(const std::wstring& name);
    std::shared_ptr<const WindowClass> Find(const std::wstring& name) const;

private:
    static std::wstring Key(const std::wstring& name);
    mutable std::mutex m_mutex;
    // Keyed by the lower-cased name; WindowClass::name keeps the spelling it was registered with.
    std::unordered_map<std::wstring, std::shared_ptr<const WindowClass>> m_classes;
};
