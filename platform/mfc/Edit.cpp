/*
 * Creates the edit window and wraps the selection messages that need pointers, converting between
 * C++ arguments and message parameters.
 */
#include "platform/mfc/Edit.h"

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_EDIT, L"", style, rect, parent, id);
}

void CEdit::GetSel(int& start, int& end) const
{
    // EM_GETSEL writes DWORDs through both pointers, so it fills locals before the conversion to
    // int.
    DWORD first = 0;
    DWORD last = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
    start = static_cast<int>(first);
    end = static_cast<int>(last);
}

void CEdit::ReplaceSel(const std::wstring& text, BOOL canUndo)
{
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(canUndo), reinterpret_cast<LPARAM>(text.c_str()));
}
