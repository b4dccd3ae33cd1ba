/*
 * Implements the button window class: push, check, radio, group box and owner-drawn buttons share
 * one window procedure, which picks its behaviour from the type bits of the style. A ButtonState
 * holds a window's mark and press state; mouse, keyboard and BM_ messages change it and invalidate
 * the window, and WM_PAINT draws from it. A completed press runs through Click, which updates
 * automatic marks by BM_SETCHECK and then notifies.
 */
#include "platform/ui/controls/ButtonControl.h"

#include "platform/gdi/GdiScoped.h"
#include "platform/ui/controls/ControlStates.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/DarkPalette.h"

namespace {

struct ButtonState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    // True from mouse down until release or loss of capture; pushed meanwhile follows whether the
    // pointer is inside.
    bool tracking = false;
};

ControlStates<ButtonState>& States()
{
    static ControlStates<ButtonState>& states = *new ControlStates<ButtonState>();
    return states;
}

// The type is a number in the low bits, not a set of flags (BS_PUSHBUTTON is 0), so it must be
// compared as a whole.
DWORD Type(HWND window) { return ControlSupport::Style(window) & BS_TYPEMASK; }

bool IsPush(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW; }

bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// An automatic radio button clears the others of its group: the siblings from the
// nearest WS_GROUP at or before it up to the next WS_GROUP.
void CheckInGroup(HWND window)
{
    const std::vector<HWND> siblings = ControlSupport::Children(GetParent(window));
    size_t self = 0;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i] == window)
            self = i;
    }
    // With automatic radio buttons, WS_GROUP on entries 0 and 3 and a click on 2, first becomes 0,
    // entries 0 and 1 are cleared, the loop stops at 3, and 2 is checked.
    size_t first = self;
    while (first > 0 && (ControlSupport::Style(siblings[first]) & WS_GROUP) == 0)
        --first;
    for (size_t i = first; i < siblings.size(); ++i) {
        if (i > first && (ControlSupport::Style(siblings[i]) & WS_GROUP))
            break;
        if (siblings[i] != window && Type(siblings[i]) == BS_AUTORADIOBUTTON)
            SendMessage(siblings[i], BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SendMessage(window, BM_SETCHECK, BST_CHECKED, 0);
}

void Click(HWND window)
{
    const DWORD type = Type(window);
    if (type == BS_AUTOCHECKBOX) {
        const auto state = States().Get(window);
        // Only a checked box becomes unchecked; any other value becomes checked.
        SendMessage(window, BM_SETCHECK, state && state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
    } else if (type == BS_AUTORADIOBUTTON) {
        CheckInGroup(window);
    }
    // Comes after the mark has changed, so a handler that asks for BM_GETCHECK gets the new value.
    ControlSupport::NotifyCommand(window, BN_CLICKED);
}

void SetPushed(HWND window, ButtonState& state, bool pushed)
{
    // Equal values return early, so mouse moves and repeated key-downs cause no needless repaint.
    if (state.pushed == pushed)
        return;
    state.pushed = pushed;
    InvalidateRect(window, nullptr, TRUE);
}

bool Inside(HWND window, LPARAM lParam)
{
    RECT client{};
    GetClientRect(window, &client);
    // The macros keep the sign: under capture the pointer can be left of or above the client area,
    // and -3 must not be read as 65533.
    return PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
}

void DrawOwner(HWND window, HDC dc, const ButtonState& state, const RECT& client)
{
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (state.pushed ? ODS_SELECTED : 0) | (IsWindowEnabled(window) ? 0 : ODS_DISABLED) |
                     (ControlSupport::HasFocus(window) ? ODS_FOCUS : 0);
    item.hwndItem = window;
    item.hDC = dc;
    item.rcItem = client;
    // item lives on this stack frame, which works because SendMessage returns only after the
    // parent has handled it.
    SendMessage(GetParent(window), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void DrawPush(HWND window, HDC dc, const ButtonState& state, const RECT& client)
{
    const bool enabled = IsWindowEnabled(window) != FALSE;
    const bool isDefault = Type(window) == BS_DEFPUSHBUTTON;
    ControlSupport::Fill(dc, client, state.pushed ? DarkPalette::accentDark : DarkPalette::raised);
    const bool accentFrame = isDefault || ControlSupport::HasFocus(window);
    ControlSupport::Frame(dc, client, accentFrame && enabled ? DarkPalette::accent : DarkPalette::border);
    if (isDefault && enabled) {
        RECT inner = client;
        InflateRect(&inner, -1, -1);
        ControlSupport::Frame(dc, inner, DarkPalette::accent);
    }
    ControlSupport::Text(dc, window, ControlSupport::TextOf(window), client,
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                         enabled ? DarkPalette::text : DarkPalette::dimText);
}

void DrawMark(HDC dc, const RECT& box, UINT check, bool radio)
{
    ControlSupport::Fill(dc, box, check == BST_CHECKED ? DarkPalette::accent : DarkPalette::surface);
    ControlSupport::Frame(dc, box, check == BST_CHECKED ? DarkPalette::accent : DarkPalette::border);
    if (check != BST_CHECKED)
        return;
    if (radio) {
        RECT dot = box;
        InflateRect(&dot, -4, -4);
        ControlSupport::Fill(dc, dot, DarkPalette::text);
        return;
    }
    const OwnedPen pen(CreatePen(PS_SOLID, 2, DarkPalette::text));
    // Declared after the pen, so it ends first; a GDI object must not be deleted while it is
    // selected into a device context.
    const ScopedSelectObject selection(dc, pen.Get());
    MoveToEx(dc, box.left + 3, box.top + 7, nullptr);
    LineTo(dc, box.left + 6, box.top + 10);
    LineTo(dc, box.right - 3, box.top + 3);
}

void DrawCheck(HWND window, HDC dc, const ButtonState& state, const RECT& client)
{
    const HBRUSH background = ControlSupport::ParentColors(window, dc, WM_CTLCOLORSTATIC, DarkPalette::background);
    // Read after ParentColors, so that a text colour set on dc during that call is used for the
    // label.
    const COLORREF textColor = GetTextColor(dc);
    FillRect(dc, &client, background);
    const int size = 13;
    // client.top is 0 for a client rectangle. A height of 21 gives top 4, and the text starts at
    // 13 + 5 = 18.
    const int top = (client.bottom - size) / 2;
    const RECT box{client.left, top, client.left + size, top + size};
    DrawMark(dc, box, state.check, IsRadio(Type(window)));
    RECT text = client;
    text.left += size + 5;
    ControlSupport::Text(dc, window, ControlSupport::TextOf(window), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                         textColor);
    if (ControlSupport::HasFocus(window))
        ControlSupport::Frame(dc, RECT{text.left - 2, client.top, client.right, client.bottom}, DarkPalette::accent);
}

void DrawGroup(HWND window, HDC dc, const RECT& client)
{
    const HBRUSH background = ControlSupport::ParentColors(window, dc, WM_CTLCOLORSTATIC, DarkPalette::background);
    const COLORREF textColor = GetTextColor(dc);
    FillRect(dc, &client, background);
    // Starts 7 pixels down so that the top line meets the label; filling the label's background
    // later cuts a gap in it.
    ControlSupport::Frame(dc, RECT{client.left, client.top + 7, client.right, client.bottom}, DarkPalette::border);
    const std::wstring text = ControlSupport::TextOf(window);
    if (text.empty())
        return;
    SIZE extent{};
    {
        const ScopedSelectObject font(dc, ControlSupport::FontOf(window));
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    }
    // A text 40 wide gives a label from 6 to 50 with the text from 8, a 2-pixel margin on each
    // side.
    const RECT label{client.left + 6, client.top, client.left + 10 + extent.cx, client.top + extent.cy};
    FillRect(dc, &label, background);
    ControlSupport::Text(dc, window, text, RECT{label.left + 2, label.top, label.right, label.bottom}, DT_LEFT | DT_SINGLELINE,
                         textColor);
}

void Paint(HWND window, ButtonState& state)
{
    PAINTSTRUCT paint{};
    // BeginPaint validates the update region; without it WM_PAINT would keep coming. EndPaint must
    // follow on every path.
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    const DWORD type = Type(window);
    // Tested before IsPush, which is true for BS_OWNERDRAW as well.
    if (type == BS_OWNERDRAW)
        DrawOwner(window, dc, state, client);
    else if (IsPush(type))
        DrawPush(window, dc, state, client);
    else if (type == BS_GROUPBOX)
        DrawGroup(window, dc, client);
    else
        DrawCheck(window, dc, state, client);
    EndPaint(window, &paint);
}

} // namespace

void ButtonControl::Register()
{
    ControlSupport::RegisterControlClass(WC_BUTTON, Procedure, CS_DBLCLKS, IDC_ARROW);
}

LRESULT ButtonControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    const auto state = States().Open(window, message, wParam, lParam, &result);
    if (state == nullptr)
        return result;
    const DWORD type = Type(window);
    switch (message) {
    case WM_NCHITTEST:
        // Lets mouse input through to the controls that the group box surrounds.
        return type == BS_GROUPBOX ? HTTRANSPARENT : DefWindowProcW(window, message, wParam, lParam);
    case WM_PAINT:
        Paint(window, *state);
        return 0;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second of two quick presses arrives as this message, and must press the
    // button like the first.
    case WM_LBUTTONDBLCLK:
        if (type == BS_GROUPBOX)
            return 0;
        SetFocus(window);
        SetCapture(window);
        state->tracking = true;
        SetPushed(window, *state, true);
        return 0;
    case WM_MOUSEMOVE:
        if (state->tracking)
            SetPushed(window, *state, Inside(window, lParam));
        return 0;
    case WM_LBUTTONUP: {
        if (!state->tracking)
            return 0;
        state->tracking = false;
        // Decided before SetPushed and ReleaseCapture, since both clear pushed: ReleaseCapture
        // sends WM_CAPTURECHANGED back here. Click comes last, so its handler runs with the
        // capture already free.
        const bool clicked = state->pushed && Inside(window, lParam);
        SetPushed(window, *state, false);
        ReleaseCapture();
        if (clicked)
            Click(window);
        return 0;
    }
    case WM_CAPTURECHANGED:
        state->tracking = false;
        SetPushed(window, *state, false);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE)
            SetPushed(window, *state, true);
        return 0;
    case WM_KEYUP:
        // A release whose key-down went to another window finds pushed false and does nothing.
        if (wParam == VK_SPACE && state->pushed) {
            SetPushed(window, *state, false);
            Click(window);
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_SETTEXT: {
        const LRESULT done = DefWindowProcW(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return done;
    }
    case WM_GETDLGCODE:
        if (IsPush(type))
            return DLGC_BUTTON | (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        return DLGC_BUTTON;
    case BM_GETCHECK:
        return state->check;
    case BM_SETCHECK:
        // Sets this button alone; clearing the rest of a radio group is CheckInGroup's work.
        if (state->check != wParam) {
            state->check = static_cast<UINT>(wParam);
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    case BM_GETSTATE:
        // The values occupy separate bits: checked and focused gives 1 | 8 = 9.
        return state->check | (state->pushed ? BST_PUSHED : 0) | (ControlSupport::HasFocus(window) ? BST_FOCUS : 0);
    case BM_SETSTATE:
        SetPushed(window, *state, wParam != 0);
        return 0;
    case BM_SETSTYLE:
        // Only the type bits change; the rest, such as WS_GROUP and WS_VISIBLE, stays.
        SetWindowLong(window, GWL_STYLE,
                      static_cast<LONG>((ControlSupport::Style(window) & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
        if (LOWORD(static_cast<DWORD_PTR>(lParam)))
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    case BM_CLICK:
        if (IsWindowEnabled(window))
            Click(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
