/*
 * Wraps the combo box calls that pass text or item data, turning them into CB_ messages.
 */
#include "platform/mfc/ComboBox.h"

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_COMBOBOX, L"", style, rect, parent, id);
}

int CComboBox::AddString(const std::wstring& text)
{
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

int CComboBox::InsertString(int index, const std::wstring& text)
{
    return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str())));
}

void CComboBox::GetLBText(int index, std::wstring& text) const
{
    const int length = GetLBTextLen(index);
    // A negative length is the control's error reply, as for an index out of range, and gives an
    // empty string.
    if (length < 0) {
        text.clear();
        return;
    }
    // The extra character is room for the terminator the control writes, which the resize below
    // drops: a length of 5 takes a buffer of 6.
    text.assign(static_cast<size_t>(length) + 1, L'\0');
    SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
}

int CComboBox::SetItemData(int index, DWORD_PTR data)
{
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
