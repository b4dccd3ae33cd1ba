/*
 * Runs a drop list made of two windows: the box, whose state holds the items and the chosen index,
 * and a popup list that exists while it is open. The list keeps the box's handle and the hovered
 * row, and looks up the box's state again for each message. A press on the box opens the list,
 * which takes the mouse capture; a release over a row closes it and then makes the choice, which
 * tells the parent. Both states are handed out shared, so they outlive a window destroyed inside
 * its own handler.
 */
#include "platform/ui/controls/ComboBoxControl.h"

#include "platform/ui/controls/ControlStates.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/DarkPalette.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t* kListClass = L"ComboLBox";
// Limits the popup's height, not the number of items: with 20 items it is eight rows high and
// PaintList stops at its lower edge.
constexpr int kVisibleRows = 8;

struct ComboState {
    std::vector<std::pair<std::wstring, LPARAM>> items;
    // Index into items, or -1 for no choice; inserting and deleting shift it so that it stays on
    // the same entry.
    int selected = -1;
    // Null while the list is closed, so it is also the flag for being open.
    HWND list = nullptr;
};

struct ListState {
    HWND combo = nullptr;
    // -1 while the mouse is on no row; PaintList then marks the chosen entry instead.
    int hot = -1;
};

// Allocated once and not freed, so no destructor runs at exit and a late message still finds the
// map.
ControlStates<ComboState>& States()
{
    static ControlStates<ComboState>& states = *new ControlStates<ComboState>();
    return states;
}

ControlStates<ListState>& ListStates()
{
    static ControlStates<ListState>& states = *new ControlStates<ListState>();
    return states;
}

// OpenList gives the list the box's font, so measuring either window yields the same height, and
// popup size, painting and hit testing agree.
int RowHeight(HWND window)
{
    return ControlSupport::FontHeight(window) + 6;
}

bool Valid(const ComboState& state, int index) { return index >= 0 && index < static_cast<int>(state.items.size()); }

// Stores the index before notifying, so a parent that asks CB_GETCURSEL during CBN_SELCHANGE reads
// the new one. Choosing the same entry again sends nothing.
void Choose(HWND combo, ComboState& state, int index)
{
    if (index == state.selected)
        return;
    state.selected = index;
    InvalidateRect(combo, nullptr, TRUE);
    ControlSupport::NotifyCommand(combo, CBN_SELCHANGE);
}

void CloseList(HWND combo, ComboState& state)
{
    if (state.list == nullptr)
        return;
    const HWND list = state.list;
    // Must be cleared before the capture is released: that sends WM_CAPTURECHANGED to the list,
    // whose handler would otherwise enter CloseList again.
    state.list = nullptr;
    if (GetCapture() == list)
        ReleaseCapture();
    DestroyWindow(list);
    ControlSupport::Reactivate(combo, combo);
    ControlSupport::NotifyCommand(combo, CBN_CLOSEUP);
}

void OpenList(HWND combo, ComboState& state)
{
    if (state.list != nullptr || state.items.empty())
        return;
    ControlSupport::NotifyCommand(combo, CBN_DROPDOWN);
    RECT box{};
    GetWindowRect(combo, &box);
    // Counted after CBN_DROPDOWN, so changes the parent makes while answering are included. Three
    // items with a font 13 high give 3 * 19 + 2 = 59, the 2 being the frame.
    const int rows = std::min(kVisibleRows, static_cast<int>(state.items.size()));
    const int height = rows * RowHeight(combo) + 2;
    const HWND list = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kListClass, L"", WS_POPUP, box.left, box.bottom,
                                      box.right - box.left, height, combo, nullptr, nullptr, nullptr);
    if (list == nullptr)
        return;
    // The state was made at WM_NCCREATE, inside CreateWindowExW; without the box's handle the
    // first paint would find no items.
    if (auto listState = ListStates().Get(list))
        listState->combo = combo;
    SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(ControlSupport::FontOf(combo)), FALSE);
    state.list = list;
    // Shown without activation, so the box keeps the focus and goes on receiving the keys.
    ShowWindow(list, SW_SHOWNA);
    // With the capture, a press outside the list also reaches ListProcedure, which then closes it.
    SetCapture(list);
}

void PaintBox(HWND combo, const ComboState& state)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(combo, &paint);
    RECT client{};
    GetClientRect(combo, &client);
    const bool enabled = IsWindowEnabled(combo) != FALSE;
    ControlSupport::Fill(dc, client, DarkPalette::surface);
    ControlSupport::Frame(dc, client, ControlSupport::HasFocus(combo) || state.list ? DarkPalette::accent : DarkPalette::border);
    // The arrow sits in a square as wide as the box is high. In a box of 200 by 24 the text ends
    // at 176 and the arrow is centred on 188, its rows 9, 7, 5 and 3 pixels wide.
    const int arrow = client.bottom - client.top;
    const std::wstring text = Valid(state, state.selected) ? state.items[static_cast<size_t>(state.selected)].first : L"";
    ControlSupport::Text(dc, combo, text, RECT{6, 0, client.right - arrow, client.bottom},
                         DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, enabled ? DarkPalette::text : DarkPalette::dimText);
    const int cx = client.right - arrow / 2;
    const int cy = client.bottom / 2 - 2;
    for (int row = 0; row < 4; ++row)
        ControlSupport::Fill(dc, RECT{cx - 4 + row, cy + row, cx + 5 - row, cy + row + 1}, DarkPalette::text);
    EndPaint(combo, &paint);
}

void PaintList(HWND list, const ListState& listState)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(list, &paint);
    RECT client{};
    GetClientRect(list, &client);
    ControlSupport::Fill(dc, client, DarkPalette::raised);
    ControlSupport::Frame(dc, client, DarkPalette::accent);
    const auto state = States().Get(listState.combo);
    if (state != nullptr) {
        const int height = RowHeight(list);
        for (size_t row = 0; row < state->items.size(); ++row) {
            const RECT rect{1, 1 + static_cast<int>(row) * height, client.right - 1, 1 + static_cast<int>(row + 1) * height};
            if (rect.top >= client.bottom)
                break;
            if (static_cast<int>(row) == listState.hot || (listState.hot < 0 && static_cast<int>(row) == state->selected))
                ControlSupport::Fill(dc, rect, DarkPalette::accentDark);
            ControlSupport::Text(dc, list, state->items[row].first, RECT{rect.left + 5, rect.top, rect.right, rect.bottom},
                                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, DarkPalette::text);
        }
    }
    EndPaint(list, &paint);
}

// Gives -1 outside the client area. The 1 taken off is the top frame: with rows 19 high, y = 45
// gives 44 / 19 = 2. The lower frame can give a row past the last item, so a caller that picks an
// entry must check it with Valid.
int RowAt(HWND list, LPARAM lParam)
{
    RECT client{};
    GetClientRect(list, &client);
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (!PtInRect(&client, point))
        return -1;
    return (point.y - 1) / RowHeight(list);
}

LRESULT Text(const ComboState& state, int index, wchar_t* buffer, size_t size)
{
    if (!Valid(state, index))
        return CB_ERR;
    const std::wstring& text = state.items[static_cast<size_t>(index)].first;
    if (buffer == nullptr)
        return static_cast<LRESULT>(text.size());
    // A size counts the terminator: "Monday" with size 5 is cut to "Mond" and 4 is returned. Size
    // 0 sets no limit, so the buffer must hold the whole text plus the terminator.
    const size_t count = size == 0 ? text.size() : std::min(text.size(), size - 1);
    std::copy_n(text.data(), count, buffer);
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}

} // namespace

void ComboBoxControl::Register()
{
    ControlSupport::RegisterControlClass(WC_COMBOBOX, Procedure, 0, IDC_ARROW);
    ControlSupport::RegisterControlClass(kListClass, ListProcedure, 0, IDC_ARROW);
}

HWND ComboBoxControl::DroppedList(HWND combo)
{
    const auto state = States().Get(combo);
    return state != nullptr ? state->list : nullptr;
}

LRESULT ComboBoxControl::ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    const auto listState = ListStates().Open(window, message, wParam, lParam, &result);
    if (listState == nullptr)
        return result;
    // Null once the box has dropped its state, hence the tests in the cases below.
    const auto state = States().Get(listState->combo);
    switch (message) {
    case WM_PAINT:
        PaintList(window, *listState);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE: {
        const int hot = RowAt(window, lParam);
        if (hot != listState->hot) {
            listState->hot = hot;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (RowAt(window, lParam) < 0 && state != nullptr)
            CloseList(listState->combo, *state);
        return 0;
    case WM_LBUTTONUP: {
        const int row = RowAt(window, lParam);
        // The release that ends the press on the box lands outside the list and is ignored here,
        // so the list stays open after a plain click.
        if (row < 0 || state == nullptr || !Valid(*state, row))
            return 0;
        const HWND combo = listState->combo;
        // Closing first means the parent gets CBN_CLOSEUP before CBN_SELCHANGE.
        CloseList(combo, *state);
        Choose(combo, *state, row);
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (state != nullptr && state->list == window && reinterpret_cast<HWND>(lParam) != window)
            CloseList(listState->combo, *state);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT ComboBoxControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    const auto state = States().Open(window, message, wParam, lParam, &result);
    if (state == nullptr)
        return result;
    switch (message) {
    case WM_NCDESTROY:
        // Open has already taken the state out of the map; the shared pointer keeps it alive long
        // enough to close a list that is still open.
        CloseList(window, *state);
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_PAINT:
        PaintBox(window, *state);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(window);
        if (state->list != nullptr)
            CloseList(window, *state);
        else
            OpenList(window, *state);
        return 0;
    case WM_KEYDOWN:
        // With no choice selected is -1, so Down picks entry 0.
        if (wParam == VK_DOWN && state->selected + 1 < static_cast<int>(state->items.size()))
            Choose(window, *state, state->selected + 1);
        else if (wParam == VK_UP && state->selected > 0)
            Choose(window, *state, state->selected - 1);
        else if (wParam == VK_ESCAPE || wParam == VK_RETURN)
            CloseList(window, *state);
        return 0;
    case WM_GETDLGCODE:
        // While the list is open all keys are claimed, so Esc and Enter close the list instead of
        // ending the dialog.
        return DLGC_WANTARROWS | (state->list != nullptr ? DLGC_WANTALLKEYS : 0);
    case WM_GETTEXT:
        return std::max<LRESULT>(0, Text(*state, state->selected, reinterpret_cast<wchar_t*>(lParam), wParam));
    case WM_GETTEXTLENGTH:
        return std::max<LRESULT>(0, Text(*state, state->selected, nullptr, 0));
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        const auto* text = reinterpret_cast<const wchar_t*>(lParam);
        const int count = static_cast<int>(state->items.size());
        const int index = static_cast<int>(wParam);
        // An index out of range, such as -1, appends.
        const int at = message == CB_ADDSTRING || index < 0 || index > count ? count : index;
        state->items.insert(state->items.begin() + at, {text != nullptr ? text : L"", 0});
        // With entry 2 chosen, an insertion at 1 moves the choice to 3.
        if (state->selected >= at && message == CB_INSERTSTRING)
            ++state->selected;
        InvalidateRect(window, nullptr, TRUE);
        return at;
    }
    case CB_DELETESTRING: {
        const int index = static_cast<int>(wParam);
        if (!Valid(*state, index))
            return CB_ERR;
        state->items.erase(state->items.begin() + index);
        if (state->selected == index)
            state->selected = -1;
        else if (state->selected > index)
            --state->selected;
        InvalidateRect(window, nullptr, TRUE);
        return static_cast<LRESULT>(state->items.size());
    }
    case CB_RESETCONTENT:
        CloseList(window, *state);
        state->items.clear();
        state->selected = -1;
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case CB_GETCOUNT:
        return static_cast<LRESULT>(state->items.size());
    case CB_GETCURSEL:
        return state->selected;
    case CB_SETCURSEL: {
        const int index = static_cast<int>(wParam);
        // Set directly and not through Choose, so a change made by the program sends no
        // CBN_SELCHANGE. An index out of range clears the choice and answers CB_ERR.
        state->selected = Valid(*state, index) ? index : -1;
        InvalidateRect(window, nullptr, TRUE);
        return Valid(*state, index) ? index : CB_ERR;
    }
    case CB_GETLBTEXT:
        return Text(*state, static_cast<int>(wParam), reinterpret_cast<wchar_t*>(lParam), 0);
    case CB_GETLBTEXTLEN:
        return Text(*state, static_cast<int>(wParam), nullptr, 0);
    case CB_GETITEMDATA:
        // The comparison is unsigned, so an index of -1 becomes huge and is refused too.
        return wParam < state->items.size() ? state->items[wParam].second : CB_ERR;
    case CB_SETITEMDATA:
        if (wParam >= state->items.size())
            return CB_ERR;
        state->items[wParam].second = lParam;
        return TRUE;
    case CB_SHOWDROPDOWN:
        if (wParam)
            OpenList(window, *state);
        else
            CloseList(window, *state);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return state->list != nullptr ? TRUE : FALSE;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
