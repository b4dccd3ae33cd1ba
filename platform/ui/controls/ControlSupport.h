#pragma once
// What every standard control shares: its font, telling its parent through
// WM_COMMAND and WM_NOTIFY, the colours its parent may choose with WM_CTLCOLOR*,
// and small drawing steps in the dark palette.
#include "platform/ui/controls/Controls.h"

#include <string>
#include <vector>

class ControlSupport {
public:
    // The dialog font: "MS Shell Dlg" at the given size in points (96 dpi).
    static HFONT DialogFont(int pointSize = 8, const std::wstring& face = L"MS Shell Dlg");
    static HFONT FontOf(HWND control);
    // The height of a line in the control's font.
    static int FontHeight(HWND control);
    // A control class with no extra bytes, icon or background brush: the control paints all of itself.
    static void RegisterControlClass(LPCWSTR name, WNDPROC procedure, UINT style, HCURSOR cursor);
    // WM_SETFONT, WM_GETFONT and the clean-up at WM_NCDESTROY; true when handled.
    static bool HandleCommon(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    static void NotifyCommand(HWND control, UINT code);
    // Fills the header's sender fields and sends WM_NOTIFY to the parent.
    static LRESULT Notify(HWND control, NMHDR* header, UINT code);
    // Asks the parent for the colours of the control; without an answer the
    // palette's text colour and the given background are used.
    static HBRUSH ParentColors(HWND control, HDC dc, UINT ctlColorMessage, COLORREF background);

    // Brushes made here live as long as the process and are shared.
    static HBRUSH Brush(COLORREF color);
    static void Fill(HDC dc, const RECT& rect, COLORREF color);
    static void Frame(HDC dc, const RECT& rect, COLORREF color);
    static void Text(HDC dc, HWND control, const std::wstring& text, RECT rect, UINT format, COLORREF color);
    static std::wstring TextOf(HWND window);
    // A popup of a control (a drop list, a menu) takes the activation when it is
    // clicked; this gives it back to the control's window and the focus to it.
    static void Reactivate(HWND window, HWND focus);
    // The child windows, back to front (which is their creation and tab order).
    static std::vector<HWND> Children(HWND parent);
    static bool HasFocus(HWND control) { return GetFocus() == control; }
    static DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }
};
