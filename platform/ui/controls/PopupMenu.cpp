/*
 * Keeps menus as item lists in a table behind made-up HMENU values, and shows one of them at a
 * time in a popup window. TrackPopupMenu copies the items, sizes and creates the window, points
 * g_tracking at a Tracking on its own stack and runs a nested loop. The window procedure turns
 * mouse and Escape input into chosen and done, and done ends the loop. The table is guarded by its
 * mutex, while the tracking state has no lock and relies on TrackPopupMenu refusing calls off the
 * UI thread.
 */
#include "platform/ui/controls/PopupMenu.h"

#include "platform/gdi/GdiScoped.h"
#include "platform/ui/ScopedGetDC.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/DarkPalette.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t* kMenuClass = L"#32768";
constexpr int kSeparatorHeight = 7;

struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0;
    std::wstring text;
};

struct Menus {
    // Guards both maps and the counter. It is not recursive, so code that holds it must not call
    // another function here that locks it.
    std::mutex mutex;
    std::map<HMENU, std::vector<MenuItem>> items;
    // An entry can outlive its menu, so GetSystemMenu looks the handle up in items again before
    // handing it out.
    std::map<HWND, HMENU> systemMenus;
    uintptr_t next = 0x1000;
};

Menus& Table()
{
    // Allocated once and not freed, so the table still exists for calls made while static objects
    // are destroyed at exit.
    static Menus& menus = *new Menus();
    return menus;
}

// Returns a copy, so the caller can use it without the lock and later changes to the menu do not
// reach an open window. An unknown handle gives the same empty list as a menu without items.
std::vector<MenuItem> ItemsOf(HMENU menu)
{
    std::lock_guard<std::mutex> lock(Table().mutex);
    const auto found = Table().items.find(menu);
    return found != Table().items.end() ? found->second : std::vector<MenuItem>{};
}

// What the tracked menu's window works with; one menu is tracked at a time.
struct Tracking {
    HWND window = nullptr;
    std::vector<MenuItem> items;
    int hot = -1;
    bool pressed = false;
    // Set once the pointer has been over a row. It lets a button that went down before the menu
    // opened choose an item when it is released.
    bool moved = false;
    bool done = false;
    UINT_PTR chosen = 0;
    bool rightButton = false;
};
Tracking* g_tracking = nullptr;

int RowHeight(HWND window)
{
    const ScopedGetDC dc(window);
    const ScopedSelectObject font(dc.Get(), ControlSupport::DialogFont());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);
    return metrics.tmHeight + 8;
}

int Height(const MenuItem& item, int rowHeight) { return (item.flags & MF_SEPARATOR) ? kSeparatorHeight : rowHeight; }

// An item with MF_POPUP counts as not selectable, so it is drawn dim and a click on it leaves the
// menu open.
bool Selectable(const MenuItem& item) { return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_POPUP)); }

int ItemAt(HWND window, const Tracking& tracking, POINT point)
{
    RECT client{};
    GetClientRect(window, &client);
    // The window holds the mouse capture, so points outside it arrive here as well and must give
    // -1.
    if (!PtInRect(&client, point))
        return -1;
    const int rowHeight = RowHeight(window);
    // Rows start below a margin of 2 pixels. Paint walks the items with the same start and
    // heights; if the two differ, the highlighted row is not the one under the pointer.
    int y = 2;
    for (size_t i = 0; i < tracking.items.size(); ++i) {
        const int height = Height(tracking.items[i], rowHeight);
        if (point.y >= y && point.y < y + height)
            return static_cast<int>(i);
        y += height;
    }
    return -1;
}

void Paint(HWND window, const Tracking& tracking)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    ControlSupport::Fill(dc, client, DarkPalette::raised);
    ControlSupport::Frame(dc, client, DarkPalette::border);
    const int rowHeight = RowHeight(window);
    int y = 2;
    for (size_t i = 0; i < tracking.items.size(); ++i) {
        const MenuItem& item = tracking.items[i];
        const int height = Height(item, rowHeight);
        if (item.flags & MF_SEPARATOR) {
            // A one-pixel line with 3 pixels above and 3 below it, which fills the separator's
            // height of 7.
            ControlSupport::Fill(dc, RECT{6, y + 3, client.right - 6, y + 4}, DarkPalette::border);
        } else {
            if (static_cast<int>(i) == tracking.hot && Selectable(item))
                ControlSupport::Fill(dc, RECT{2, y, client.right - 2, y + height}, DarkPalette::accentDark);
            ControlSupport::Text(dc, window, item.text, RECT{20, y, client.right - 8, y + height},
                                 DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                                 Selectable(item) ? DarkPalette::text : DarkPalette::dimText);
            if (item.flags & MF_CHECKED)
                ControlSupport::Fill(dc, RECT{8, y + height / 2 - 2, 13, y + height / 2 + 3}, DarkPalette::accent);
        }
        y += height;
    }
    EndPaint(window, &paint);
}

// Uses the screen's device context because the window does not exist yet. The row height must
// match RowHeight: with a font height of 16 a row is 24, so two items and a separator need 4 + 24
// + 24 + 7 = 59 pixels.
SIZE MeasureMenu(const std::vector<MenuItem>& items)
{
    const ScopedGetDC dc(nullptr);
    const ScopedSelectObject font(dc.Get(), ControlSupport::DialogFont());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);
    const int rowHeight = metrics.tmHeight + 8;
    int width = 80;
    int height = 4;
    for (const MenuItem& item : items) {
        SIZE extent{0, 0};
        GetTextExtentPoint32W(dc.Get(), item.text.c_str(), static_cast<int>(item.text.size()), &extent);
        width = std::max<int>(width, extent.cx + 40);
        height += Height(item, rowHeight);
    }
    return SIZE{width, height};
}

} // namespace

void PopupMenu::Register()
{
    ControlSupport::RegisterControlClass(kMenuClass, Procedure, 0, IDC_ARROW);
}

LRESULT PopupMenu::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages sent while the window is being created, or after the loop has ended, find no
    // tracking and get default handling.
    Tracking* tracking = g_tracking != nullptr && g_tracking->window == window ? g_tracking : nullptr;
    if (tracking == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT:
        Paint(window, *tracking);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE: {
        const int hot = ItemAt(window, *tracking, point);
        tracking->moved = tracking->moved || hot >= 0;
        if (hot != tracking->hot) {
            tracking->hot = hot;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        if (ItemAt(window, *tracking, point) < 0)
            tracking->done = true;
        else
            tracking->pressed = true;
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        if (message == WM_RBUTTONUP && !tracking->rightButton)
            return 0;
        const int item = ItemAt(window, *tracking, point);
        // A release counts only after a press on a row or a move over one, so letting go of the
        // click that opened the menu does not choose an item by itself.
        if (item >= 0 && (tracking->pressed || tracking->moved) && Selectable(tracking->items[static_cast<size_t>(item)])) {
            tracking->chosen = tracking->items[static_cast<size_t>(item)].id;
            tracking->done = true;
        }
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            tracking->done = true;
        return 0;
    case WM_CAPTURECHANGED:
        // The menu closes when another window takes the capture, since it would no longer see
        // clicks outside itself.
        if (reinterpret_cast<HWND>(lParam) != window)
            tracking->done = true;
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HMENU CreatePopupMenu()
{
    std::lock_guard<std::mutex> lock(Table().mutex);
    // Handles are counter values, not pointers, and are not reused, so a destroyed menu's handle
    // is simply not found.
    const auto menu = reinterpret_cast<HMENU>(Table().next++);
    Table().items[menu];
    return menu;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text)
{
    std::lock_guard<std::mutex> lock(Table().mutex);
    const auto found = Table().items.find(menu);
    if (found == Table().items.end())
        return FALSE;
    found->second.push_back(MenuItem{flags, id, (flags & MF_SEPARATOR) || text == nullptr ? L"" : text});
    return TRUE;
}

BOOL DestroyMenu(HMENU menu)
{
    std::lock_guard<std::mutex> lock(Table().mutex);
    return Table().items.erase(menu) != 0 ? TRUE : FALSE;
}

int GetMenuItemCount(HMENU menu)
{
    std::lock_guard<std::mutex> lock(Table().mutex);
    const auto found = Table().items.find(menu);
    return found != Table().items.end() ? static_cast<int>(found->second.size()) : -1;
}

HMENU GetSystemMenu(HWND window, BOOL)
{
    if (!IsWindow(window))
        return nullptr;
    {
        // The lock ends with this block because CreatePopupMenu takes the same mutex and would
        // otherwise deadlock.
        std::lock_guard<std::mutex> lock(Table().mutex);
        const auto found = Table().systemMenus.find(window);
        if (found != Table().systemMenus.end() && Table().items.count(found->second) != 0)
            return found->second;
    }
    const HMENU menu = CreatePopupMenu();
    std::lock_guard<std::mutex> lock(Table().mutex);
    Table().systemMenus[window] = menu;
    return menu;
}

HWND GetTrackedMenuWindow() { return g_tracking != nullptr ? g_tracking->window : nullptr; }

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    if (!IsUiThread() || g_tracking != nullptr) {
        std::fprintf(stderr, "corvane: TrackPopupMenu refused: not on the UI thread or a menu is open\n");
        return FALSE;
    }
    Tracking tracking;
    tracking.items = ItemsOf(menu);
    tracking.rightButton = (flags & TPM_RIGHTBUTTON) != 0;
    if (tracking.items.empty())
        return FALSE;
    const SIZE size = MeasureMenu(tracking.items);
    const HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kMenuClass, L"", WS_POPUP, x, y, size.cx,
                                        size.cy, owner, nullptr, nullptr, nullptr);
    if (window == nullptr)
        return FALSE;
    tracking.window = window;
    // Set before the window is shown and given capture and focus, so that the messages these calls
    // cause already reach the tracking code.
    g_tracking = &tracking;
    const HWND focus = GetFocus();
    ShowWindow(window, SW_SHOWNA);
    // Capture brings in clicks outside the window, which dismiss the menu; focus brings in the
    // Escape key.
    SetCapture(window);
    SetFocus(window);
    RunModalLoop(window, [&tracking] { return tracking.done; });
    // Cleared before the capture is released and the window destroyed, so their messages no longer
    // touch the tracking, which lives on this stack frame.
    g_tracking = nullptr;
    if (GetCapture() == window)
        ReleaseCapture();
    DestroyWindow(window);
    ControlSupport::Reactivate(owner != nullptr ? owner : focus, focus);
    // A dismissed menu returns 0 here, so an item with id 0 cannot be told from no choice.
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(tracking.chosen);
    // Posted rather than sent, so the owner handles the command from its message queue. MAKEWPARAM
    // keeps only the low 16 bits of the id.
    if (tracking.chosen != 0 && !(flags & TPM_NONOTIFY) && owner != nullptr)
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<int>(tracking.chosen), 0), 0);
    return TRUE;
}
