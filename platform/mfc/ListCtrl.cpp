/*
 * Translates list-view calls into LVM_ messages. Most methods fill a zeroed structure with the
 * item, column or text and send it, so the control holds all the data and the class caches
 * nothing. Check marks are built on item states, and the selection iterator on GetNextItem.
 */
#include "platform/mfc/ListCtrl.h"

#include <vector>

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_LISTVIEW, L"", style, rect, parent, id);
}

int CListCtrl::InsertColumn(int column, const std::wstring& heading, int format, int width)
{
    LVCOLUMNW info{};
    // A negative width leaves LVCF_WIDTH out of the mask, so the control ignores cx and uses its
    // own default.
    info.mask = LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0);
    info.fmt = format;
    info.cx = width;
    // The structure wants a writable pointer, but inserting only reads the text.
    info.pszText = const_cast<wchar_t*>(heading.c_str());
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info)));
}

BOOL CListCtrl::SetColumnWidth(int column, int width)
{
    // The width travels in the low 16 bits, so the special width -1 is sent as 0xFFFF.
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(width, 0)));
}

int CListCtrl::InsertItem(int item, const std::wstring& text)
{
    LVITEMW info{};
    info.mask = LVIF_TEXT;
    info.iItem = item;
    info.pszText = const_cast<wchar_t*>(text.c_str());
    return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CListCtrl::SetItemText(int item, int subItem, const std::wstring& text)
{
    LVITEMW info{};
    info.iSubItem = subItem;
    info.pszText = const_cast<wchar_t*>(text.c_str());
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info)));
}

// The control reports only how much it copied, so a full buffer may mean cut text. The loop
// retries with four times the room, 256, 1024, 4096, until at least one element is spare.
std::wstring CListCtrl::GetItemText(int item, int subItem) const
{
    std::vector<wchar_t> buffer(256);
    for (;;) {
        LVITEMW info{};
        info.iSubItem = subItem;
        info.pszText = buffer.data();
        info.cchTextMax = static_cast<int>(buffer.size());
        const auto length = static_cast<size_t>(
            SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info)));
        // With 256 elements a length of 254 is accepted, while 255 fills the buffer up to its
        // terminator and is asked again.
        if (length + 1 < buffer.size())
            return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 4);
    }
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data)
{
    LVITEMW info{};
    info.mask = LVIF_PARAM;
    info.iItem = item;
    info.lParam = static_cast<LPARAM>(data);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&info)));
}

DWORD_PTR CListCtrl::GetItemData(int item) const
{
    // Zeroed first, so the result is 0 when the control fills nothing in.
    LVITEMW info{};
    info.mask = LVIF_PARAM;
    info.iItem = item;
    SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info));
    return static_cast<DWORD_PTR>(info.lParam);
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    LVITEMW info{};
    // Only bits set in the mask change; the item's other states stay.
    info.state = state;
    info.stateMask = mask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&info)));
}

UINT CListCtrl::GetItemState(int item, UINT mask) const
{
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(item), static_cast<LPARAM>(mask)));
}

BOOL CListCtrl::SetCheck(int item, BOOL check)
{
    // A check box is a state image, 1 for unchecked and 2 for checked, stored from bit 12 up:
    // checking sends 0x2000, clearing sends 0x1000.
    return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}

BOOL CListCtrl::GetCheck(int item) const
{
    // Shifting undoes that placement: 0x2000 >> 12 is 2, so checked. An item without a state image
    // gives 0 and counts as unchecked.
    return (GetItemState(item, LVIS_STATEIMAGEMASK) >> 12) == 2 ? TRUE : FALSE;
}

DWORD CListCtrl::SetExtendedStyle(DWORD style)
{
    // The zero mask makes the given value replace the whole extended style, so callers must
    // include the styles they want to keep.
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
}

int CListCtrl::GetNextItem(int item, UINT flags) const
{
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(item), static_cast<LPARAM>(flags)));
}

// A POSITION is the item index plus one, which keeps item 0 distinct from the null that means no
// selection.
POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    const int first = GetNextItem(-1, LVNI_SELECTED);
    return first >= 0 ? reinterpret_cast<POSITION>(static_cast<intptr_t>(first) + 1) : nullptr;
}

// Returns the item at the position and advances it to the next selected one, or to null at the
// end. With items 0 and 3 selected, position 1 returns 0 and becomes 4, then 4 returns 3 and
// becomes null. Callers must stop at null, which would decode to item -1.
int CListCtrl::GetNextSelectedItem(POSITION& position) const
{
    const int item = static_cast<int>(reinterpret_cast<intptr_t>(position)) - 1;
    // The next item is looked up before returning, so deselecting or deleting the returned item
    // does not update the stored position.
    const int next = GetNextItem(item, LVNI_SELECTED);
    position = next >= 0 ? reinterpret_cast<POSITION>(static_cast<intptr_t>(next) + 1) : nullptr;
    return item;
}

BOOL CListCtrl::GetItemRect(int item, LPRECT rect, UINT code) const
{
    if (rect == nullptr)
        return FALSE;
    // The message reads the wanted part of the item from `left` before overwriting the rectangle.
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(rect)));
}

BOOL CListCtrl::GetSubItemRect(int item, int subItem, int area, CRect& rect) const
{
    // On input `left` carries the area and `top` the column. The local copy keeps the caller's
    // rectangle unchanged on failure.
    RECT asked{area, subItem, 0, 0};
    if (!SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&asked)))
        return FALSE;
    rect = asked;
    return TRUE;
}

// A null list detaches the current one. The control receives the bare handle, while the CImageList
// object still destroys it, so that object must outlive its use here.
HIMAGELIST CListCtrl::SetImageList(CImageList* list, int kind)
{
    return reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(kind),
                                                    reinterpret_cast<LPARAM>(list != nullptr ? list->m_hImageList : nullptr)));
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const
{
    LVHITTESTINFO info{};
    info.pt = point;
    const int item = HitTest(&info);
    // The flags tell which part was hit, and are given even when no item was.
    if (flags != nullptr)
        *flags = info.flags;
    return item;
}

int CListCtrl::HitTest(LVHITTESTINFO* info) const
{
    return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}

BOOL CListCtrl::EnsureVisible(int item, BOOL partialOk)
{
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), partialOk));
}
