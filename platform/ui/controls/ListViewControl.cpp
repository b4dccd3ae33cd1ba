/*
 * Draws and runs a report-style list view whose columns, rows, selection, check boxes and scroll
 * position live in one ListState per window. The window procedure looks that state up for each
 * message and passes it to the helpers above it. Painting and hit testing share the same row and
 * check box geometry, so a click lands on what was drawn. Changes of a row's state by mouse,
 * keyboard or message go through SetState, which repaints and tells the parent, and scrolling goes
 * through ScrollTo, which keeps the top row in range.
 */
#include "platform/ui/controls/ListViewControl.h"

#include "platform/ui/controls/ControlStates.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/DarkPalette.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr int kBarWidth = 8;
constexpr int kCheckSize = 13;
constexpr int kPadding = 6;
// A check box is no field of its own but the state image number, kept in bits 12 to 15 of an
// item's state: 0x1000 is unchecked, 0x2000 is checked, and 0 means that no state image was set.
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);

struct Column {
    std::wstring text;
    int width = 0;
    int format = LVCFMT_LEFT;
};

// Texts are indexed by sub-item and may be fewer than the columns; a missing one reads and paints
// as empty.
struct Item {
    std::vector<std::wstring> texts;
    UINT state = 0;
    LPARAM param = 0;
    int image = 0;
};

// The top is the index of the first row shown. The anchor is the fixed end of a Shift selection
// and also the selection mark given to the program; -1 means none. Both are row indexes, so
// inserting or deleting rows has to adjust them.
struct ListState {
    std::vector<Column> columns;
    std::vector<Item> items;
    DWORD exStyle = 0;
    int top = 0;
    int anchor = -1;
    // Indexed by LVSIL_NORMAL, LVSIL_SMALL and LVSIL_STATE; the program owns them.
    HIMAGELIST images[3] = {nullptr, nullptr, nullptr};
    // The small images' height, read when the list was set.
    int imageHeight = 0;
};

ControlStates<ListState>& States()
{
    // Left alive until the process ends, so windows torn down late can still reach their state.
    static ControlStates<ListState>& states = *new ControlStates<ListState>();
    return states;
}

// At least 17 pixels, so the 13 pixel check box keeps a margin; a font 16 high gives 22.
int TextRowHeight(HWND window)
{
    return std::max<int>(kCheckSize + 4, ControlSupport::FontHeight(window) + 6);
}

// A small image list makes the rows at least as high as its pictures.
int RowHeight(HWND window)
{
    const auto state = States().Get(window);
    return std::max(TextRowHeight(window), state != nullptr ? state->imageHeight : 0);
}

// Built on the text height alone, so a tall image list makes the rows higher but not the header.
int HeaderHeight(HWND window)
{
    return (ControlSupport::Style(window) & LVS_NOCOLUMNHEADER) ? 0 : TextRowHeight(window) + 2;
}

RECT Client(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    return client;
}

// Counts whole rows only: a client 200 high with a header of 24 and rows of 22 holds 176 / 22 = 8.
// The result is at least 1, so that paging still moves in a window too small for one row.
int PerPage(HWND window)
{
    return std::max(1, static_cast<int>(Client(window).bottom - HeaderHeight(window)) / RowHeight(window));
}

bool Valid(const ListState& state, int item) { return item >= 0 && item < static_cast<int>(state.items.size()); }

// The row keeps its full width even where the scroll bar is drawn over it, and a row above the top
// one gets a rectangle higher than the first row's place.
RECT RowRect(HWND window, const ListState& state, int item)
{
    const int top = HeaderHeight(window) + (item - state.top) * RowHeight(window);
    return RECT{0, top, Client(window).right, top + RowHeight(window)};
}

// Centred in the height: in a row of 22 the box starts (22 - 13) / 2 = 4 pixels down. Painting and
// hit testing both take the box from here, so they must pass rows with the same left edge.
RECT CheckRect(const RECT& row)
{
    const int top = row.top + (row.bottom - row.top - kCheckSize) / 2;
    return RECT{row.left + 4, top, row.left + 4 + kCheckSize, top + kCheckSize};
}

bool NeedsBar(HWND window, const ListState& state)
{
    return static_cast<int>(state.items.size()) > PerPage(window);
}

// The top is limited so that the last page stays full: 20 rows with 8 per page allow 0 to 12.
// Callers also pass the current top again after a resize or a removal, just to bring it back into
// range. When the top does not change nothing is repainted, so a caller that changed rows must
// invalidate the window itself.
void ScrollTo(HWND window, ListState& state, int top)
{
    const int last = std::max(0, static_cast<int>(state.items.size()) - PerPage(window));
    top = std::clamp(top, 0, last);
    if (top == state.top)
        return;
    // The program's windows in the rows move with them.
    const int dy = (state.top - top) * RowHeight(window);
    state.top = top;
    for (HWND child : ControlSupport::Children(window)) {
        RECT rect{};
        GetWindowRect(child, &rect);
        // GetWindowRect answers in screen coordinates while SetWindowPos takes the parent's client
        // coordinates. Going from top 3 to top 5 gives a dy of minus two rows, which moves the
        // children up.
        POINT corner{rect.left, rect.top};
        ScreenToClient(window, &corner);
        SetWindowPos(child, nullptr, corner.x, corner.y + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(window, nullptr, TRUE);
}

void ItemChanged(HWND window, int item, UINT oldState, UINT newState, LPARAM param)
{
    NMLISTVIEW change{};
    change.iItem = item;
    change.uOldState = oldState;
    change.uNewState = newState;
    change.uChanged = LVIF_STATE;
    change.lParam = param;
    ControlSupport::Notify(window, &change.hdr, LVN_ITEMCHANGED);
}

// Only the bits in the mask change, and a call that changes nothing neither repaints nor notifies.
// The item must be a valid index, as it is not checked here.
void SetState(HWND window, ListState& state, int item, UINT value, UINT mask)
{
    // One row at most has the focus: it leaves the row that had it.
    if ((mask & value & LVIS_FOCUSED) != 0) {
        // The inner call passes no focus bit in its value, so it does not search again.
        for (int other = 0; other < static_cast<int>(state.items.size()); ++other)
            if (other != item && (state.items[static_cast<size_t>(other)].state & LVIS_FOCUSED))
                SetState(window, state, other, 0, LVIS_FOCUSED);
    }
    Item& entry = state.items[static_cast<size_t>(item)];
    const UINT old = entry.state;
    entry.state = (old & ~mask) | (value & mask);
    if (entry.state == old)
        return;
    InvalidateRect(window, nullptr, TRUE);
    // Sent after the new state is stored, so a parent that asks for the item from its handler sees
    // the new value.
    ItemChanged(window, item, old, entry.state, entry.param);
}

// Turns a client point into a row, or -1 with LVHT_NOWHERE. With a header of 24, rows of 22 and
// top 3, y = 70 gives 3 + 46 / 22 = 5. The scroll bar strip is not excluded, so Click tests for it
// separately.
int HitItem(HWND window, const ListState& state, POINT point, UINT* flags)
{
    *flags = LVHT_NOWHERE;
    // The header must be ruled out before the division below: y = 10 would give -14 / 22, which
    // rounds to 0 and would hit the top row.
    if (point.y < HeaderHeight(window) || point.x < 0 || point.x >= Client(window).right)
        return -1;
    const int item = state.top + (point.y - HeaderHeight(window)) / RowHeight(window);
    if (!Valid(state, item))
        return -1;
    const RECT check = CheckRect(RowRect(window, state, item));
    *flags = (state.exStyle & LVS_EX_CHECKBOXES) && PtInRect(&check, point) ? LVHT_ONITEMSTATEICON : LVHT_ONITEMLABEL;
    return item;
}

// A plain click selects one row, Ctrl flips one, and Shift selects from the anchor to the row:
// anchor 2 and item 5 select 2 to 5. A single-selection list ignores both keys. Passing -1 matches
// no row, so it clears the selection and the focus.
void Select(HWND window, ListState& state, int item, WPARAM keys)
{
    const bool single = (ControlSupport::Style(window) & LVS_SINGLESEL) != 0;
    const bool toggle = !single && (keys & MK_CONTROL);
    const bool range = !single && (keys & MK_SHIFT) && Valid(state, state.anchor);
    for (int i = 0; i < static_cast<int>(state.items.size()); ++i) {
        bool selected = (state.items[static_cast<size_t>(i)].state & LVIS_SELECTED) != 0;
        if (toggle)
            selected = i == item ? !selected : selected;
        else if (range)
            selected = i >= std::min(state.anchor, item) && i <= std::max(state.anchor, item);
        else
            selected = i == item;
        // The clicked row gets the focus even when Ctrl has just deselected it.
        const UINT focus = i == item ? LVIS_FOCUSED : 0;
        SetState(window, state, i, (selected ? LVIS_SELECTED : 0) | focus, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // A range leaves the anchor in place, so a second Shift click stretches or shrinks the same
    // range.
    if (!range)
        state.anchor = item;
}

// The item is -1 when the click hit no row; the parent is still told.
void Activate(HWND window, UINT code, int item, POINT point)
{
    NMITEMACTIVATE activate{};
    activate.iItem = item;
    activate.ptAction = point;
    ControlSupport::Notify(window, &activate.hdr, code);
}

// Asks the parent about one drawing stage and returns its CDRF flags. The two colours go both
// ways: the parent sees the current ones and may replace them. Stages for the whole control pass
// item -1 and no entry, and item 0 is then reported.
LRESULT CustomDraw(HWND window, HDC dc, DWORD stage, int item, const RECT& rect, const Item* entry,
                   COLORREF* text, COLORREF* back, int subItem = 0)
{
    NMLVCUSTOMDRAW draw{};
    draw.iSubItem = subItem;
    draw.nmcd.dwDrawStage = stage;
    draw.nmcd.hdc = dc;
    draw.nmcd.rc = rect;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(std::max(item, 0));
    if (entry != nullptr) {
        draw.nmcd.uItemState = (entry->state & LVIS_SELECTED) ? CDIS_SELECTED : 0;
        draw.nmcd.lItemlParam = entry->param;
    }
    draw.clrText = *text;
    draw.clrTextBk = *back;
    const LRESULT answer = ControlSupport::Notify(window, &draw.nmcd.hdr, NM_CUSTOMDRAW);
    *text = draw.clrText;
    *back = draw.clrTextBk;
    return answer;
}

// One cell's check box (column 0 of a list with check boxes) and text.
void PaintCell(HWND window, HDC dc, const ListState& state, const Item& entry, size_t column, RECT cell, COLORREF text)
{
    if (column == 0 && (state.exStyle & LVS_EX_CHECKBOXES)) {
        // The box is measured from a row starting at x = 0, as in HitItem, not from the cell, so
        // the drawn box and the clickable one match.
        const RECT box = CheckRect(RECT{0, cell.top, Client(window).right, cell.bottom});
        const bool checked = (entry.state & LVIS_STATEIMAGEMASK) == kChecked;
        ControlSupport::Fill(dc, box, checked ? DarkPalette::accent : DarkPalette::background);
        ControlSupport::Frame(dc, box, checked ? DarkPalette::accent : DarkPalette::border);
        if (checked) {
            RECT mark = box;
            InflateRect(&mark, -3, -3);
            ControlSupport::Fill(dc, mark, DarkPalette::text);
        }
        // Text starts after the box: 4 + 13 is 17, and the padding brings it to 23.
        cell.left = box.right;
    }
    const std::wstring& label = column < entry.texts.size() ? entry.texts[column] : std::wstring();
    cell.left += kPadding;
    cell.right -= 2;
    const int format = state.columns[column].format;
    const UINT align = format == LVCFMT_CENTER ? DT_CENTER : format == LVCFMT_RIGHT ? DT_RIGHT : DT_LEFT;
    ControlSupport::Text(dc, window, label, cell, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, text);
}

// Draws a row in the order the parent may step in: item, then each cell, then the item's end. The
// parent is asked only if it wanted item notifications at the start of the paint, and about cells
// only if it wanted those for this row. The colours are shared by the row's cells, so a text
// colour set for one cell stays for the next unless the parent sets it again.
void PaintRow(HWND window, HDC dc, const ListState& state, int item, bool notifyItems)
{
    const Item& entry = state.items[static_cast<size_t>(item)];
    RECT row = RowRect(window, state, item);
    const bool selected = (entry.state & LVIS_SELECTED) != 0;
    COLORREF text = DarkPalette::text;
    COLORREF back = selected ? DarkPalette::accentDark : DarkPalette::surface;
    LRESULT answer = CDRF_DODEFAULT;
    if (notifyItems)
        answer = CustomDraw(window, dc, CDDS_ITEMPREPAINT, item, row, &entry, &text, &back);
    if (!(answer & CDRF_SKIPDEFAULT)) {
        // The background is filled once for the whole row, before any cell, with the colour the
        // item stage left.
        ControlSupport::Fill(dc, row, back);
        const bool notifySubItems = notifyItems && (answer & CDRF_NOTIFYSUBITEMDRAW) != 0;
        int x = 0;
        for (size_t column = 0; column < state.columns.size(); ++column) {
            const int width = state.columns[column].width;
            RECT cell{x, row.top, x + width, row.bottom};
            x += width;
            const int subItem = static_cast<int>(column);
            LRESULT cellAnswer = CDRF_DODEFAULT;
            if (notifySubItems)
                cellAnswer = CustomDraw(window, dc, CDDS_ITEMPREPAINT | CDDS_SUBITEM, item, cell, &entry, &text, &back,
                                        subItem);
            // A column of zero width is still announced to the parent but not painted.
            if (width > 0 && !(cellAnswer & CDRF_SKIPDEFAULT))
                PaintCell(window, dc, state, entry, column, cell, text);
            if (cellAnswer & CDRF_NOTIFYPOSTPAINT)
                CustomDraw(window, dc, CDDS_ITEMPOSTPAINT | CDDS_SUBITEM, item, cell, &entry, &text, &back, subItem);
        }
    }
    // Sent even when the parent drew the row itself and skipped the default drawing, provided it
    // asked for it.
    if (notifyItems && (answer & CDRF_NOTIFYPOSTPAINT))
        CustomDraw(window, dc, CDDS_ITEMPOSTPAINT, item, row, &entry, &text, &back);
}

void Paint(HWND window, ListState& state)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    const RECT client = Client(window);
    ControlSupport::Fill(dc, client, DarkPalette::surface);
    COLORREF text = DarkPalette::text;
    COLORREF back = DarkPalette::surface;
    const LRESULT prepaint = CustomDraw(window, dc, CDDS_PREPAINT, -1, client, nullptr, &text, &back);
    const int header = HeaderHeight(window);
    // One row more than fits whole, so that a row cut off by the bottom edge is drawn too.
    const int last = std::min(static_cast<int>(state.items.size()), state.top + PerPage(window) + 1);
    for (int item = state.top; item < last; ++item)
        PaintRow(window, dc, state, item, (prepaint & CDRF_NOTIFYITEMDRAW) != 0);
    if (header > 0) {
        ControlSupport::Fill(dc, RECT{0, 0, client.right, header}, DarkPalette::raised);
        int x = 0;
        for (const Column& column : state.columns) {
            if (column.width > 0) {
                ControlSupport::Text(dc, window, column.text, RECT{x + kPadding, 0, x + column.width - 2, header},
                                     DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, DarkPalette::text);
                ControlSupport::Fill(dc, RECT{x + column.width - 1, 3, x + column.width, header - 3}, DarkPalette::border);
            }
            x += column.width;
        }
    }
    // Drawn after the rows because they run the full width beneath it.
    if (NeedsBar(window, state)) {
        const int track = client.bottom - header;
        const int count = static_cast<int>(state.items.size());
        // The thumb takes the share of the track that the page takes of the rows: a track of 176
        // with 8 of 20 rows shown gives 70. It is never under 12 pixels.
        const int thumb = std::max(12, track * PerPage(window) / count);
        // The offset spreads the rest of the track over the possible tops: with 12 as the last
        // top, top 6 gives 106 * 6 / 12 = 53, and top 12 puts the thumb at the very bottom.
        const int offset = (track - thumb) * state.top / std::max(1, count - PerPage(window));
        ControlSupport::Fill(dc, RECT{client.right - kBarWidth, header, client.right, client.bottom}, DarkPalette::background);
        ControlSupport::Fill(dc, RECT{client.right - kBarWidth + 2, header + offset, client.right - 2, header + offset + thumb},
                             DarkPalette::border);
    }
    if (prepaint & CDRF_NOTIFYPOSTPAINT)
        CustomDraw(window, dc, CDDS_POSTPAINT, -1, client, nullptr, &text, &back);
    EndPaint(window, &paint);
}

// Fills only the fields named in the mask. A sub-item without a text gives an empty string, and an
// invalid row returns FALSE without touching the structure.
LRESULT GetItem(const ListState& state, LVITEMW* item)
{
    if (item == nullptr || !Valid(state, item->iItem))
        return FALSE;
    const Item& entry = state.items[static_cast<size_t>(item->iItem)];
    if ((item->mask & LVIF_TEXT) && item->pszText != nullptr && item->cchTextMax > 0) {
        const std::wstring text = static_cast<size_t>(item->iSubItem) < entry.texts.size() && item->iSubItem >= 0
                                      ? entry.texts[static_cast<size_t>(item->iSubItem)]
                                      : std::wstring();
        // One place is kept for the terminating null: a buffer of 5 takes 4 characters of a longer
        // text.
        const size_t count = std::min<size_t>(text.size(), static_cast<size_t>(item->cchTextMax) - 1);
        std::copy_n(text.data(), count, item->pszText);
        item->pszText[count] = 0;
    }
    // Only the state bits the caller asked for in stateMask are returned.
    if (item->mask & LVIF_STATE)
        item->state = entry.state & item->stateMask;
    if (item->mask & LVIF_PARAM)
        item->lParam = entry.param;
    if (item->mask & LVIF_IMAGE)
        item->iImage = entry.image;
    return TRUE;
}

LRESULT SetItem(HWND window, ListState& state, const LVITEMW* item)
{
    if (item == nullptr || !Valid(state, item->iItem) || item->iSubItem < 0)
        return FALSE;
    Item& entry = state.items[static_cast<size_t>(item->iItem)];
    if (item->mask & LVIF_TEXT) {
        // Setting sub-item 2 on a row that has one text grows the list to three and leaves the
        // middle one empty.
        if (entry.texts.size() <= static_cast<size_t>(item->iSubItem))
            entry.texts.resize(static_cast<size_t>(item->iSubItem) + 1);
        entry.texts[static_cast<size_t>(item->iSubItem)] = item->pszText != nullptr ? item->pszText : L"";
    }
    if (item->mask & LVIF_PARAM)
        entry.param = item->lParam;
    if (item->mask & LVIF_IMAGE)
        entry.image = item->iImage;
    InvalidateRect(window, nullptr, TRUE);
    // The state comes last because it may notify the parent, and the message carries the item's
    // param, which must already be the new one.
    if (item->mask & LVIF_STATE)
        SetState(window, state, item->iItem, item->state, item->stateMask);
    return TRUE;
}

// An index past the end appends, and the index really used is returned. The new row's state is
// stored directly, so no LVN_ITEMCHANGED is sent for it.
LRESULT InsertItem(HWND window, ListState& state, const LVITEMW* item)
{
    if (item == nullptr || item->iItem < 0)
        return -1;
    const int at = std::min(item->iItem, static_cast<int>(state.items.size()));
    Item entry;
    entry.texts.push_back((item->mask & LVIF_TEXT) && item->pszText != nullptr ? item->pszText : L"");
    entry.param = (item->mask & LVIF_PARAM) ? item->lParam : 0;
    entry.image = (item->mask & LVIF_IMAGE) ? item->iImage : 0;
    entry.state = (state.exStyle & LVS_EX_CHECKBOXES) ? kUnchecked : 0;
    // The caller's state is laid over the unchecked default, so a row can be inserted already
    // checked when stateMask covers the state image bits.
    if (item->mask & LVIF_STATE)
        entry.state = (entry.state & ~item->stateMask) | (item->state & item->stateMask);
    state.items.insert(state.items.begin() + at, std::move(entry));
    // The anchor follows its row when a new one goes in at or before it.
    if (state.anchor >= at)
        ++state.anchor;
    InvalidateRect(window, nullptr, TRUE);
    return at;
}

// The search starts after the given row, so -1 starts at the first. With both flags a row must be
// selected and focused; with neither the next row is the answer. There is no wrap: -1 means none
// is left.
LRESULT NextItem(const ListState& state, int start, UINT flags)
{
    for (int i = start + 1; i < static_cast<int>(state.items.size()); ++i) {
        const UINT itemState = state.items[static_cast<size_t>(i)].state;
        if ((flags & LVNI_SELECTED) && !(itemState & LVIS_SELECTED))
            continue;
        if ((flags & LVNI_FOCUSED) && !(itemState & LVIS_FOCUSED))
            continue;
        return i;
    }
    return -1;
}

void ExtendedStyle(HWND window, ListState& state, WPARAM mask, LPARAM style)
{
    // A mask of 0 replaces the whole style; otherwise only the masked bits change, so a mask of
    // LVS_EX_CHECKBOXES with style 0 removes just the check boxes.
    const DWORD changeMask = mask != 0 ? static_cast<DWORD>(mask) : 0xFFFFFFFF;
    const DWORD old = state.exStyle;
    state.exStyle = (old & ~changeMask) | (static_cast<DWORD>(style) & changeMask);
    // Rows that existed before check boxes were turned on have no state image and get the
    // unchecked one; a row that already has one keeps it. The parent is not notified of this.
    if ((state.exStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES)) {
        for (Item& item : state.items) {
            if ((item.state & LVIS_STATEIMAGEMASK) == 0)
                item.state |= kUnchecked;
        }
    }
    InvalidateRect(window, nullptr, TRUE);
}

void Click(HWND window, ListState& state, UINT message, WPARAM keys, POINT point)
{
    SetFocus(window);
    UINT flags = 0;
    const int item = HitItem(window, state, point, &flags);
    // The bar lies over the rows, so the hit item is ignored here and the parent gets no click
    // message.
    if (NeedsBar(window, state) && point.x >= Client(window).right - kBarWidth && point.y >= HeaderHeight(window)) {
        const RECT first = RowRect(window, state, state.top);
        // A press in the upper half of the track goes a page up, one in the lower half a page
        // down: with a header of 24 and a client height of 200 the split is at y = 112.
        ScrollTo(window, state, state.top + (point.y < first.top + (Client(window).bottom - first.top) / 2 ? -1 : 1) * PerPage(window));
        return;
    }
    // Only a single left press on the box toggles it, and it leaves the selection alone. A right
    // press or a double-click there selects the row like any other part.
    if (message == WM_LBUTTONDOWN && flags == LVHT_ONITEMSTATEICON) {
        const UINT checked = (state.items[static_cast<size_t>(item)].state & LVIS_STATEIMAGEMASK) == kChecked;
        SetState(window, state, item, checked ? kUnchecked : kChecked, LVIS_STATEIMAGEMASK);
    } else if (item >= 0) {
        // An empty area clears the selection only on a plain left press, so a missed Ctrl or Shift
        // click does not lose it.
        Select(window, state, item, keys);
    } else if (message == WM_LBUTTONDOWN && !(keys & (MK_CONTROL | MK_SHIFT))) {
        Select(window, state, -1, 0);
    }
    // Sent after the check or selection has changed, so the parent's handler reads the new state.
    if (message == WM_LBUTTONDOWN)
        Activate(window, NM_CLICK, item, point);
    else if (message == WM_LBUTTONDBLCLK)
        Activate(window, NM_DBLCLK, item, point);
}

} // namespace

void ListViewControl::Register()
{
    // Without CS_DBLCLKS Windows would send a second plain press in place of WM_LBUTTONDBLCLK, and
    // NM_DBLCLK would not be sent.
    ControlSupport::RegisterControlClass(WC_LISTVIEW, Procedure, CS_DBLCLKS, IDC_ARROW);
}

LRESULT ListViewControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    const auto state = States().Open(window, message, wParam, lParam, &result);
    if (state == nullptr)
        return result;
    // Meaningful only for the mouse button messages; other messages use lParam for something else.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_PAINT:
        Paint(window, *state);
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself, so erasing first would only cause flicker.
        return 1;
    case WM_SIZE:
        // A taller window holds more rows, which can leave the old top beyond the new last one.
        ScrollTo(window, *state, state->top);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        Click(window, *state, message, wParam, point);
        return 0;
    case WM_RBUTTONUP: {
        UINT flags = 0;
        Activate(window, NM_RCLICK, HitItem(window, *state, point, &flags), point);
        return 0;
    }
    case WM_MOUSEWHEEL:
        // One wheel notch is 120 and moves three rows: +120 lowers the top by 3, -240 raises it by
        // 6.
        ScrollTo(window, *state, state->top - GET_WHEEL_DELTA_WPARAM(wParam) / 120 * 3);
        return 0;
    case WM_VSCROLL: {
        const int code = LOWORD(wParam);
        // The new top may go out of range here, such as the row count for SB_BOTTOM, since
        // ScrollTo limits it. Codes not listed keep the current top.
        int top = state->top;
        if (code == SB_LINEUP)
            --top;
        else if (code == SB_LINEDOWN)
            ++top;
        else if (code == SB_PAGEUP)
            top -= PerPage(window);
        else if (code == SB_PAGEDOWN)
            top += PerPage(window);
        else if (code == SB_THUMBPOSITION || code == SB_THUMBTRACK)
            top = static_cast<short>(HIWORD(wParam));
        else if (code == SB_TOP)
            top = 0;
        else if (code == SB_BOTTOM)
            top = static_cast<int>(state->items.size());
        ScrollTo(window, *state, top);
        return 0;
    }
    case WM_KEYDOWN: {
        // With no focused row this is -1, so both Down and Up go to row 0. In an empty list the
        // check on next stops either key.
        const int focused = static_cast<int>(NextItem(*state, -1, LVNI_FOCUSED));
        int next = focused;
        if (wParam == VK_DOWN)
            next = std::min(focused + 1, static_cast<int>(state->items.size()) - 1);
        else if (wParam == VK_UP)
            next = std::max(focused - 1, 0);
        else if (wParam == VK_SPACE && Valid(*state, focused) && (state->exStyle & LVS_EX_CHECKBOXES)) {
            const bool checked = (state->items[static_cast<size_t>(focused)].state & LVIS_STATEIMAGEMASK) == kChecked;
            SetState(window, *state, focused, checked ? kUnchecked : kChecked, LVIS_STATEIMAGEMASK);
        }
        if (next != focused && Valid(*state, next)) {
            // No modifier keys are passed on, so the arrows move a single selection and the anchor
            // with it.
            Select(window, *state, next, 0);
            SendMessage(window, LVM_ENSUREVISIBLE, static_cast<WPARAM>(next), FALSE);
        }
        return 0;
    }
    case WM_GETDLGCODE:
        // Without this a dialog would use the arrow keys to move between its controls.
        return DLGC_WANTARROWS;
    case LVM_GETITEMCOUNT:
        return static_cast<LRESULT>(state->items.size());
    case LVM_INSERTCOLUMNW: {
        const auto* column = reinterpret_cast<const LVCOLUMNW*>(lParam);
        if (column == nullptr)
            return -1;
        // An index past the end appends the column, and the place really taken is returned.
        const size_t at = std::min<size_t>(wParam, state->columns.size());
        Column made;
        made.text = (column->mask & LVCF_TEXT) && column->pszText != nullptr ? column->pszText : L"";
        made.width = (column->mask & LVCF_WIDTH) ? column->cx : 60;
        made.format = (column->mask & LVCF_FMT) ? column->fmt : LVCFMT_LEFT;
        state->columns.insert(state->columns.begin() + static_cast<std::ptrdiff_t>(at), made);
        InvalidateRect(window, nullptr, TRUE);
        return static_cast<LRESULT>(at);
    }
    case LVM_DELETECOLUMN:
        if (wParam >= state->columns.size())
            return FALSE;
        state->columns.erase(state->columns.begin() + static_cast<std::ptrdiff_t>(wParam));
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    case LVM_SETCOLUMNWIDTH:
        if (wParam >= state->columns.size())
            return FALSE;
        state->columns[wParam].width = static_cast<int>(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))));
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    case LVM_GETCOLUMNWIDTH:
        return wParam < state->columns.size() ? state->columns[wParam].width : 0;
    case LVM_INSERTITEMW:
        return InsertItem(window, *state, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_SETITEMW:
        return SetItem(window, *state, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETITEMW:
        return GetItem(*state, reinterpret_cast<LVITEMW*>(lParam));
    case LVM_SETITEMTEXTW: {
        auto* item = reinterpret_cast<LVITEMW*>(lParam);
        if (item == nullptr)
            return FALSE;
        // Works on a copy, so the caller's structure keeps its own mask and index.
        LVITEMW text = *item;
        text.mask = LVIF_TEXT;
        text.iItem = static_cast<int>(wParam);
        return SetItem(window, *state, &text);
    }
    case LVM_GETITEMTEXTW: {
        auto* item = reinterpret_cast<LVITEMW*>(lParam);
        if (item == nullptr)
            return 0;
        // Here the caller's own structure is changed, because GetItem reads the request from it
        // and writes the text through it.
        item->mask = LVIF_TEXT;
        item->iItem = static_cast<int>(wParam);
        return GetItem(*state, item) && item->pszText != nullptr ? static_cast<LRESULT>(std::wcslen(item->pszText)) : 0;
    }
    case LVM_DELETEITEM: {
        const int item = static_cast<int>(wParam);
        if (!Valid(*state, item))
            return FALSE;
        state->items.erase(state->items.begin() + item);
        if (state->anchor >= item)
            --state->anchor;
        // With fewer rows the top may have to move back. ScrollTo does nothing if it still fits,
        // hence the separate repaint.
        ScrollTo(window, *state, state->top);
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
    case LVM_DELETEALLITEMS:
        state->items.clear();
        state->anchor = -1;
        ScrollTo(window, *state, 0);
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    case LVM_SETITEMSTATE: {
        const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
        if (item == nullptr)
            return FALSE;
        const int index = static_cast<int>(static_cast<intptr_t>(static_cast<int>(wParam)));
        // Index -1 applies the change to every row, as in Windows; each row that really changes
        // sends its own notification.
        if (index == -1) {
            for (int i = 0; i < static_cast<int>(state->items.size()); ++i)
                SetState(window, *state, i, item->state, item->stateMask);
            return TRUE;
        }
        if (!Valid(*state, index))
            return FALSE;
        SetState(window, *state, index, item->state, item->stateMask);
        return TRUE;
    }
    case LVM_GETITEMSTATE: {
        const int item = static_cast<int>(wParam);
        return wParam <= 0x7FFFFFFF && Valid(*state, item) ? state->items[static_cast<size_t>(item)].state & static_cast<UINT>(lParam) : 0;
    }
    case LVM_GETNEXTITEM:
        return NextItem(*state, static_cast<int>(wParam), static_cast<UINT>(lParam));
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(state->items.begin(), state->items.end(),
                             [](const Item& item) { return (item.state & LVIS_SELECTED) != 0; });
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        // Read before the change, since the message answers with the previous style.
        const DWORD old = state->exStyle;
        ExtendedStyle(window, *state, wParam, lParam);
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return state->exStyle;
    case LVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect == nullptr || !Valid(*state, static_cast<int>(wParam)))
            return FALSE;
        // The caller passes the wanted part in the left field, so it must be read before the
        // rectangle is overwritten.
        const int code = rect->left;
        *rect = RowRect(window, *state, static_cast<int>(wParam));
        if (code == LVIR_LABEL && !state->columns.empty())
            rect->right = rect->left + state->columns[0].width;
        return TRUE;
    }
    case LVM_GETSUBITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        // On input the top field holds the sub-item and the left field the part wanted; both are
        // read before the result replaces them.
        const int subItem = rect != nullptr ? rect->top : -1;
        if (rect == nullptr || !Valid(*state, static_cast<int>(wParam)) || subItem < 0 ||
            subItem >= static_cast<int>(state->columns.size()))
            return FALSE;
        const int code = rect->left;
        *rect = RowRect(window, *state, static_cast<int>(wParam));
        // Sub-item 0's bounds are the whole row, as the item's are.
        if (subItem == 0 && code == LVIR_BOUNDS)
            return TRUE;
        // The left edge is the sum of the widths before it: with columns of 100, 60 and 80,
        // sub-item 2 runs from 160 to 240.
        int left = 0;
        for (int column = 0; column < subItem; ++column)
            left += state->columns[static_cast<size_t>(column)].width;
        rect->left = left;
        rect->right = left + state->columns[static_cast<size_t>(subItem)].width;
        return TRUE;
    }
    case LVM_SETIMAGELIST: {
        if (wParam > LVSIL_STATE)
            return 0;
        const auto list = reinterpret_cast<HIMAGELIST>(lParam);
        const HIMAGELIST old = state->images[wParam];
        state->images[wParam] = list;
        if (wParam == LVSIL_SMALL) {
            int cx = 0;
            int cy = 0;
            // The height is copied now, so painting does not need the list again. A null or
            // destroyed list gives 0, and the rows fall back to the text height.
            state->imageHeight = ImageList_GetIconSize(list, &cx, &cy) ? cy : 0;
            // A new row height changes how many rows fit, so the top is checked again.
            ScrollTo(window, *state, state->top);
            InvalidateRect(window, nullptr, TRUE);
        }
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETSELECTIONMARK:
        return state->anchor;
    case LVM_SETSELECTIONMARK: {
        const int old = state->anchor;
        // An index that is not a row clears the mark.
        state->anchor = Valid(*state, static_cast<int>(lParam)) ? static_cast<int>(lParam) : -1;
        return old;
    }
    case LVM_GETIMAGELIST:
        return wParam <= LVSIL_STATE ? reinterpret_cast<LRESULT>(state->images[wParam]) : 0;
    case LVM_HITTEST: {
        auto* hit = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (hit == nullptr)
            return -1;
        hit->iItem = HitItem(window, *state, hit->pt, &hit->flags);
        hit->iSubItem = 0;
        return hit->iItem;
    }
    case LVM_ENSUREVISIBLE: {
        const int item = static_cast<int>(wParam);
        if (!Valid(*state, item))
            return FALSE;
        // Scrolls no further than needed: a row above becomes the top one, a row below the last
        // whole one. With 8 per page, row 15 sets the top to 8. A row only partly visible at the
        // bottom counts as hidden.
        if (item < state->top)
            ScrollTo(window, *state, item);
        else if (item >= state->top + PerPage(window))
            ScrollTo(window, *state, item - PerPage(window) + 1);
        return TRUE;
    }
    case LVM_SCROLL:
        // The distance is in pixels but the list moves by whole rows: 50 pixels with rows of 22 is
        // two rows.
        ScrollTo(window, *state, state->top + static_cast<int>(lParam) / RowHeight(window));
        return TRUE;
    case LVM_GETTOPINDEX:
        return state->top;
    case LVM_GETCOUNTPERPAGE:
        return PerPage(window);
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
