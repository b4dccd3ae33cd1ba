/*
 * Wraps an edit control as thin message calls: apart from the inherited window handle the class
 * keeps no state, so limits, selection and text are always those of the control itself. The window
 * must exist before these calls, through Create or by subclassing a dialog's control.
 */
#pragma once
// An edit control.
#include "platform/mfc/Wnd.h"

class CEdit : public CWnd {
public:
    using CWnd::Create;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetLimitText(UINT limit) { SendMessage(EM_LIMITTEXT, limit); }
    // Zero asks the control for its largest limit, not for an empty field.
    void LimitText(UINT limit = 0) { SendMessage(EM_LIMITTEXT, limit); }
    UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
    void SetSel(int start, int end, BOOL noScroll = FALSE) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
    void GetSel(int& start, int& end) const;
    void ReplaceSel(const std::wstring& text, BOOL canUndo = FALSE);
    // A zero mask shows the text plainly again.
    void SetPasswordChar(wchar_t mask) { SendMessage(EM_SETPASSWORDCHAR, static_cast<WPARAM>(mask)); }
    wchar_t GetPasswordChar() const { return static_cast<wchar_t>(SendMessage(EM_GETPASSWORDCHAR)); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(readOnly))); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
    void Clear() { SendMessage(WM_CLEAR); }
};
