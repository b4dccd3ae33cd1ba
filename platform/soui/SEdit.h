#pragma once
// A single-line edit (tag "edit") on the editing core shared with the platform's
// edit control: text, caret, selection, clipboard, mask, digit filter and limit.
// Text arrives as WM_CHAR from the backend's text events, so any input method's
// characters (Chinese included) go in; a subclass wraps the WM_CHAR path by taking
// WM_CHAR in its ProcessSwndMessage and passing it on to SEdit's.
// Attributes: cueText (grey hint while empty, translated), password, passwordChar,
// number (digits only), maxBuf (length limit), readOnly, transparent (no
// background), align (style), margin (text inset), mouseRelay.
// The edit's text is never translated, and never logged.
#include "platform/soui/SWindow.h"
#include "platform/ui/controls/EditCore.h"

namespace SOUI {

class SEdit : public SWindow {
    SOUI_CLASS_NAME(SEdit, SWindow, L"edit")
public:
    SEdit();

    std::wstring GetWindowText(BOOL raw = FALSE) const override { return m_core.text; }
    void SetWindowText(const std::wstring& text) override;
    std::wstring GetCueText() const { return m_cueText; }
    void SetCueText(const std::wstring& text);
    // Windows' EM_SETSEL rules.
    void SetSel(int start, int end);
    void GetSel(int* start, int* end) const;
    void ReplaceSel(const std::wstring& text);
    BOOL IsPassword() const { return m_core.mask != 0; }

    UINT OnGetDlgCode() override { return DLGC_WANTCHARS_ARROWS; }
    HRESULT SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading) override;

protected:
    static constexpr UINT DLGC_WANTCHARS_ARROWS = 0x0081;

    void OnPaint(IRenderTarget* rt) override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnLButtonDblClk(UINT flags, POINT point) override;
    void OnMouseMove(UINT flags, POINT point) override;
    void OnLButtonUp(UINT flags, POINT point) override;
    BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    BOOL OnChar(UINT character, UINT repeat, UINT flags) override;

private:
    int TextWidth(const std::wstring& text, size_t length) const;
    int TextLeft() const;
    size_t IndexAt(POINT point) const;
    void CaretMoved();

    EditCore m_core;
    std::wstring m_cueText;
    bool m_digitsOnly = false;
    bool m_readOnly = false;
    bool m_transparent = false;
    bool m_selecting = false;
    int m_scrollX = 0;
};

} // namespace SOUI
