/*
 * Creates a scroll bar control and reads or moves it through messages and the SB_CTL scroll calls.
 */
#include "platform/mfc/ScrollBar.h"

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(WC_SCROLLBAR, L"", style, rect, parent, id);
}

BOOL CScrollBar::GetScrollInfo(SCROLLINFO* info, UINT mask) const
{
    if (info == nullptr)
        return FALSE;
    // The mask argument replaces what the caller left in fMask; the other fields, cbSize included,
    // go through as they came.
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, SB_CTL, info);
}

int CScrollBar::SetScrollPos(int position, BOOL redraw)
{
    return static_cast<int>(SendMessage(SBM_SETPOS, static_cast<WPARAM>(position), redraw));
}

void CScrollBar::SetScrollRange(int minimum, int maximum, BOOL redraw)
{
    SCROLLINFO info{sizeof info, SIF_RANGE, minimum, maximum, 0, 0, 0};
    ::SetScrollInfo(m_hWnd, SB_CTL, &info, redraw);
}
