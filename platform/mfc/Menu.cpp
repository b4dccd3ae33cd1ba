/*
 * Wraps Win32 menu handles and records in m_owned whether the wrapper must destroy its handle.
 * Only CreatePopupMenu sets that flag; DestroyMenu and Detach clear it together with the handle,
 * so the destructor then has nothing to do.
 */
#include "platform/mfc/Menu.h"

#include <memory>
#include <unordered_map>

CMenu::~CMenu()
{
    if (m_owned)
        DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    if (menu == nullptr)
        return nullptr;
    // Keeps one wrapper per handle and thread until the thread ends, so repeated lookups return
    // the same pointer. m_owned stays false in them.
    thread_local std::unordered_map<HMENU, std::unique_ptr<CMenu>> temporaries;
    auto& slot = temporaries[menu];
    if (!slot)
        slot = std::make_unique<CMenu>();
    slot->m_hMenu = menu;
    return slot.get();
}

BOOL CMenu::CreatePopupMenu()
{
    if (m_hMenu != nullptr)
        return FALSE;
    m_hMenu = ::CreatePopupMenu();
    m_owned = m_hMenu != nullptr;
    return m_owned ? TRUE : FALSE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, const std::wstring& text)
{
    return ::AppendMenuW(m_hMenu, flags, id, text.c_str());
}

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == nullptr)
        return FALSE;
    const BOOL destroyed = ::DestroyMenu(m_hMenu);
    m_hMenu = nullptr;
    m_owned = false;
    return destroyed;
}

HMENU CMenu::Detach()
{
    const HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    m_owned = false;
    return menu;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect)
{
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner != nullptr ? owner->m_hWnd : nullptr, rect);
}
