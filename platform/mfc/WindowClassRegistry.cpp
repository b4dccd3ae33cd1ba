/*
 * Registers window classes for framework windows and reuses those already known.
 * AfxRegisterWndClass builds the class name from the looks themselves, so equal looks meet in the
 * same set entry and are registered once.
 */
#include "platform/mfc/WindowClassRegistry.h"

#include "platform/mfc/Wnd.h"

#include <cstdio>
#include <mutex>
#include <set>

LPCWSTR AfxRegisterWndClass(UINT style, HCURSOR cursor, HBRUSH background, HICON icon)
{
    static std::mutex mutex;
    // The set is not freed, and its nodes do not move, so the returned c_str() pointers stay good
    // as more names are added.
    static std::set<std::wstring>& names = *new std::set<std::wstring>();
    wchar_t name[96];
    std::swprintf(name, 96, L"Afx:%x:%lx:%lx:%lx", style, reinterpret_cast<unsigned long>(cursor),
                  reinterpret_cast<unsigned long>(background), reinterpret_cast<unsigned long>(icon));
    std::lock_guard<std::mutex> lock(mutex);
    const auto [entry, added] = names.insert(name);
    if (added) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = style;
        windowClass.lpfnWndProc = &CWnd::AfxWndProc;
        windowClass.hCursor = cursor;
        windowClass.hbrBackground = background;
        windowClass.hIcon = icon;
        windowClass.lpszClassName = entry->c_str();
        RegisterClassExW(&windowClass);
    }
    return entry->c_str();
}

BOOL AfxRegisterClass(WNDCLASSEXW* windowClass)
{
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr)
        return FALSE;
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // A name already registered is accepted when its window procedure matches; style, cursor and
    // brush are not compared.
    if (GetClassInfoExW(nullptr, windowClass->lpszClassName, &existing))
        return existing.lpfnWndProc == windowClass->lpfnWndProc ? TRUE : FALSE;
    return RegisterClassExW(windowClass) != 0 ? TRUE : FALSE;
}
