/*
 * Wraps the scroll bar window so that callers set its range, page and position on the object.
 */
#pragma once
// A scroll bar control.
#include "platform/mfc/Wnd.h"

class CScrollBar : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // The system call returns the thumb position, so 0 still counts as success.
    BOOL SetScrollInfo(SCROLLINFO* info, BOOL redraw = TRUE) { return ::SetScrollInfo(m_hWnd, SB_CTL, info, redraw) >= 0; }
    BOOL GetScrollInfo(SCROLLINFO* info, UINT mask = SIF_ALL) const;
    int SetScrollPos(int position, BOOL redraw = TRUE);
    int GetScrollPos() const { return static_cast<int>(SendMessage(SBM_GETPOS)); }
    void SetScrollRange(int minimum, int maximum, BOOL redraw = TRUE);
};
