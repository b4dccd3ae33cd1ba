#pragma once
// A menu object around an HMENU; popup menus are tracked with TrackPopupMenu.
#include "platform/mfc/Wnd.h"

#include <string>

class CMenu {
public:
    CMenu() = default;
    ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // The menu object of a handle it does not own (the system menu of a window).
    static CMenu* FromHandle(HMENU menu);
    BOOL CreatePopupMenu();
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const std::wstring& text = L"");
    BOOL DestroyMenu();
    HMENU Detach();
    UINT GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
    // Shows the menu at a screen point; the chosen item reaches `owner` as WM_COMMAND.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);
    HMENU GetSafeHmenu() const { return m_hMenu; }

    HMENU m_hMenu = nullptr;

private:
    bool m_owned = false;
};
