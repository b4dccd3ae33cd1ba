/*
 * Paints a text label, or has the parent paint it, and reports clicks to the parent when SS_NOTIFY
 * is set. HandleCommon sees each message first, and the procedure deals only with those it leaves.
 * The control keeps no state of its own: style, text and enabled state are read from the window at
 * each paint, so changes to text or enabled state only need to invalidate it.
 */
#include "platform/ui/controls/StaticControl.h"

#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/DarkPalette.h"

namespace {

void Paint(HWND window)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    const DWORD style = ControlSupport::Style(window);
    // The type is a number within the mask, not a set of flags: SS_OWNERDRAW is 0x0D and contains
    // the bit of SS_CENTER, so it must be compared as a whole.
    if ((style & SS_TYPEMASK) == SS_OWNERDRAW) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_STATIC;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = IsWindowEnabled(window) ? 0 : ODS_DISABLED;
        item.hwndItem = window;
        item.hDC = dc;
        item.rcItem = client;
        SendMessage(GetParent(window), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        EndPaint(window, &paint);
        return;
    }
    const HBRUSH brush = ControlSupport::ParentColors(window, dc, WM_CTLCOLORSTATIC, DarkPalette::background);
    // Read after ParentColors has worked on the same dc, so a text colour set there is the one
    // used for the text.
    const COLORREF textColor = GetTextColor(dc);
    FillRect(dc, &client, brush);
    UINT format = DT_WORDBREAK;
    if ((style & SS_TYPEMASK) == SS_CENTER)
        format |= DT_CENTER;
    else if ((style & SS_TYPEMASK) == SS_RIGHT)
        format |= DT_RIGHT;
    // DT_VCENTER works only together with DT_SINGLELINE, so word wrapping is dropped here.
    if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    ControlSupport::Text(dc, window, ControlSupport::TextOf(window), client, format, textColor);
    EndPaint(window, &paint);
}

} // namespace

void StaticControl::Register()
{
    ControlSupport::RegisterControlClass(WC_STATIC, Procedure, CS_DBLCLKS, IDC_ARROW);
}

LRESULT StaticControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (ControlSupport::HandleCommon(window, message, wParam, lParam, &result))
        return result;
    const bool notify = (ControlSupport::Style(window) & SS_NOTIFY) != 0;
    switch (message) {
    case WM_NCHITTEST:
        // HTTRANSPARENT makes the system offer the mouse to the window underneath, here usually
        // the parent.
        return notify ? HTCLIENT : HTTRANSPARENT;
    case WM_PAINT:
        Paint(window);
        return 0;
    case WM_LBUTTONDOWN:
        if (notify)
            ControlSupport::NotifyCommand(window, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (notify)
            ControlSupport::NotifyCommand(window, STN_DBLCLK);
        return 0;
    case WM_SETTEXT: {
        // The new text must be stored before the repaint is requested.
        const LRESULT done = DefWindowProcW(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return done;
    }
    case WM_ENABLE:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
