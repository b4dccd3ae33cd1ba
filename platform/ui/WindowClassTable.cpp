/*
 * Keeps the process's window classes in one mutex-guarded map, where Register, Unregister and Find
 * all go through Key so that the case of a name does not matter.
 */
#include "platform/ui/WindowClassTable.h"

#include <cwctype>

WindowClassTable& WindowClassTable::Instance()
{
    static WindowClassTable& table = *new WindowClassTable();
    return table;
}

std::wstring WindowClassTable::Key(const std::wstring& name)
{
    std::wstring key = name;
    for (auto& c : key)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return key;
}

bool WindowClassTable::Register(const WNDCLASSEXW& windowClass)
{
    if (windowClass.lpszClassName == nullptr || windowClass.lpfnWndProc == nullptr)
        return false;
    auto entry = std::make_shared<WindowClass>();
    entry->name = windowClass.lpszClassName;
    entry->style = windowClass.style;
    entry->procedure = windowClass.lpfnWndProc;
    entry->cursor = windowClass.hCursor;
    entry->background = windowClass.hbrBackground;
    std::lock_guard<std::mutex> lock(m_mutex);
    // A taken name leaves the first class in place and returns false. std::move only casts here:
    // entry is emptied inside emplace, after Key has read its name.
    return m_classes.emplace(Key(entry->name), std::move(entry)).second;
}

bool WindowClassTable::Unregister(const std::wstring& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_classes.erase(Key(name)) > 0;
}

std::shared_ptr<const WindowClass> WindowClassTable::Find(const std::wstring& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_classes.find(Key(name));
    // The returned pointer keeps the class alive after a later Unregister.
    return it == m_classes.end() ? nullptr : it->second;
}
