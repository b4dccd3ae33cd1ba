/*
 * Connects window input and painting to m_core, which holds the text, caret and selection anchor.
 * Handlers that edit or move the caret change the core first and then call CaretMoved, which
 * scrolls the caret into view and repaints. Widths are measured on the core's shown text, so a
 * masked edit is measured by what it displays. TextLeft combines alignment and scrolling for both
 * painting and hit testing, which keeps clicks in line with the drawn characters.
 */
#include "platform/soui/SEdit.h"

#include "platform/soui/SAttr.h"
#include "platform/soui/SSkinObjBase.h"
#include "platform/ui/controls/DarkPalette.h"
#include "platform/ui/controls/EditControl.h"

#include <algorithm>

namespace SOUI {

namespace {

constexpr UINT kHome = 0x24;
constexpr UINT kEnd = 0x23;

} // namespace

SEdit::SEdit()
{
    SetFocusable(TRUE);
    SWindow::SetAttribute(L"margin", L"3", TRUE);
    GetStyle().SetTextAlign(DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

void SEdit::SetWindowText(const std::wstring& text)
{
    m_core.SetText(text);
    // A scroll offset from the old text could push a shorter new one out of view.
    m_scrollX = 0;
    Invalidate();
}

void SEdit::SetCueText(const std::wstring& text)
{
    m_cueText = text;
    Invalidate();
}

void SEdit::SetSel(int start, int end)
{
    m_core.SetSel(start, end);
    CaretMoved();
}

void SEdit::GetSel(int* start, int* end) const
{
    // Either pointer may be null when the caller wants only one end.
    if (start != nullptr)
        *start = static_cast<int>(m_core.SelStart());
    if (end != nullptr)
        *end = static_cast<int>(m_core.SelEnd());
}

void SEdit::ReplaceSel(const std::wstring& text)
{
    m_core.Replace(text);
    CaretMoved();
}

HRESULT SEdit::SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading)
{
    int number = 0;
    if (name == L"cueText") {
        m_cueText = value;
    } else if (name == L"password") {
        // This and passwordChar write the same mask, so the one set last wins, and a false value
        // here also clears a passwordChar.
        m_core.mask = SAttr::Bool(value) ? EditControl::kMask : 0;
    } else if (name == L"passwordChar") {
        m_core.mask = value.empty() ? 0 : value[0];
    } else if (name == L"number") {
        m_digitsOnly = SAttr::Bool(value);
    } else if (name == L"maxBuf") {
        // An unreadable or negative limit is refused and the old one stays; 0 lifts the limit.
        if (!SAttr::ReadInt(value, &number) || number < 0)
            return AfterAttribute(name, value, loading, E_FAIL);
        m_core.limit = number == 0 ? EditCore::kNoLimit : static_cast<size_t>(number);
    } else if (name == L"readOnly") {
        m_readOnly = SAttr::Bool(value);
    } else if (name == L"transparent") {
        m_transparent = SAttr::Bool(value);
    } else if (name == L"text") {
        m_core.SetText(value);
    } else {
        return SWindow::SetAttribute(name, value, loading);
    }
    return AfterAttribute(name, value, loading, Taken(loading));
}

int SEdit::TextWidth(const std::wstring& text, size_t length) const
{
    if (length == 0)
        return 0;
    // Measuring also happens outside painting, on clicks and caret moves, so it uses a screen DC.
    // The old font must be selected back before the DC is released.
    HDC dc = ::GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, const_cast<SEdit*>(this)->GetStyle().GetTextFont(0));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(std::min(length, text.size())), &size);
    SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return size.cx;
}

// Left edge of the text in host coordinates, after alignment and scrolling.
int SEdit::TextLeft() const
{
    const RECT client = GetClientRect();
    const std::wstring shown = m_core.Shown();
    const int width = TextWidth(shown, shown.size());
    const int room = client.right - client.left;
    const UINT align = const_cast<SEdit*>(this)->GetStyle().GetTextAlign();
    int offset = 0;
    // Alignment counts only while the text is narrower than the room: 40 in a room of 100 is
    // shifted by 30 when centred and by 60 when right-aligned. Wider text starts at the left and
    // relies on scrolling.
    if (width < room && (align & DT_CENTER))
        offset = (room - width) / 2;
    else if (width < room && (align & DT_RIGHT))
        offset = room - width;
    return client.left + offset - m_scrollX;
}

size_t SEdit::IndexAt(POINT point) const
{
    const std::wstring shown = m_core.Shown();
    const int x = point.x - TextLeft();
    for (size_t column = 0; column < shown.size(); ++column) {
        // A character's midpoint decides which side of it the caret goes to. With two characters
        // 10 wide, x = 4 gives index 0, x = 5 gives 1 and x = 15 gives 2.
        if (x < (TextWidth(shown, column) + TextWidth(shown, column + 1)) / 2)
            return column;
    }
    return shown.size();
}

void SEdit::CaretMoved()
{
    const RECT client = GetClientRect();
    const int room = std::max<int>(1, client.right - client.left);
    const int caretX = TextWidth(m_core.Shown(), m_core.caret);
    // Scrolls only as far as needed. In a room of 100, a caret at 130 sets the scroll to 30;
    // moving it to 60 changes nothing, and moving it to 20 sets the scroll to 20.
    if (caretX - m_scrollX > room)
        m_scrollX = caretX - room;
    if (caretX < m_scrollX)
        m_scrollX = caretX;
    Invalidate();
}

void SEdit::OnPaint(IRenderTarget* rt)
{
    const RECT rect = GetWindowRect();
    if (GetBkgndSkin() != nullptr || GetStyle().GetBkgndColor(StyleState()) != CLR_INVALID) {
        DrawBkgnd(rt);
    } else if (!m_transparent) {
        rt->FillSolidRect(rect, DarkPalette::surface);
        rt->DrawRectangle(rect, IsFocused() ? DarkPalette::accent : DarkPalette::border);
    }
    const RECT client = GetClientRect();
    SPainter painter;
    BeforePaint(rt, painter);
    // Scrolled text reaches beyond the client area on either side; the clip keeps it off the
    // border and must be popped before AfterPaint.
    rt->PushClipRect(client);
    const std::wstring shown = m_core.Shown();
    if (shown.empty() && !m_cueText.empty()) {
        // The previous colour is put back because the caret below is drawn in the target's text
        // colour.
        const COLORREF color = rt->SetTextColor(DarkPalette::dimText);
        DrawText(rt, tr(m_cueText), client, GetStyle().GetTextAlign());
        rt->SetTextColor(color);
    }
    const int left = TextLeft();
    // The selection is filled before the text is drawn, so the characters stay visible on top of
    // it.
    if (IsFocused() && m_core.HasSelection()) {
        rt->FillSolidRect(RECT{left + TextWidth(shown, m_core.SelStart()), client.top,
                               left + TextWidth(shown, m_core.SelEnd()), client.bottom},
                          DarkPalette::accentDark);
    }
    // Drawn left-aligned because TextLeft has already applied the style's alignment; using that
    // here would shift the text twice.
    if (!shown.empty())
        DrawText(rt, shown, RECT{left, client.top, left + TextWidth(shown, shown.size()) + 1, client.bottom},
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (IsFocused() && !m_readOnly) {
        const int x = left + TextWidth(shown, m_core.caret);
        TEXTMETRICW metrics{};
        GetTextMetricsW(rt->GetDC(), &metrics);
        // Centres the caret vertically: a font 16 high in a client area of 20 starts 2 pixels
        // down.
        const int top = client.top + (client.bottom - client.top - metrics.tmHeight) / 2;
        rt->FillSolidRect(RECT{x, top, x + 1, top + metrics.tmHeight}, rt->GetTextColor());
    }
    rt->PopClip();
    AfterPaint(rt, painter);
}

void SEdit::OnLButtonDown(UINT flags, POINT point)
{
    SWindow::OnLButtonDown(flags, point);
    const size_t index = IndexAt(point);
    m_core.caret = index;
    // With Shift held the anchor stays, so the click extends the selection from there.
    if (!(flags & MK_SHIFT))
        m_core.anchor = index;
    m_selecting = true;
    CaretMoved();
}

void SEdit::OnLButtonDblClk(UINT flags, POINT point)
{
    m_core.SetSel(0, -1);
    CaretMoved();
}

void SEdit::OnMouseMove(UINT flags, POINT point)
{
    // A drag must have started in this edit, and the button must still be down; the second test
    // covers a release that never arrived here.
    if (!m_selecting || !(flags & MK_LBUTTON))
        return;
    // Only the caret follows the mouse; the anchor from the press marks the other end of the
    // selection.
    m_core.caret = IndexAt(point);
    CaretMoved();
}

void SEdit::OnLButtonUp(UINT flags, POINT point)
{
    SWindow::OnLButtonUp(flags, point);
    m_selecting = false;
}

BOOL SEdit::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    if (key == VK_LEFT || key == VK_RIGHT || key == kHome || key == kEnd) {
        // The key counts as handled even when the core offers no target.
        if (const auto target = m_core.Target(key, control, shift, false)) {
            m_core.caret = *target;
            if (!shift)
                m_core.anchor = *target;
            CaretMoved();
        }
        return TRUE;
    }
    if (key == VK_DELETE) {
        if (!m_readOnly)
            m_core.Delete();
        CaretMoved();
        return TRUE;
    }
    // Plain character keys go unhandled here, and their text comes in through OnChar.
    if (!control)
        return FALSE;
    if (key == 'A')
        m_core.SetSel(0, -1);
    else if (key == 'C')
        m_core.Copy();
    else if (key == 'X' && !m_readOnly)
        m_core.Cut();
    else if (key == 'V' && !m_readOnly)
        m_core.Paste();
    else
        return FALSE;
    CaretMoved();
    return TRUE;
}

BOOL SEdit::OnChar(UINT character, UINT repeat, UINT flags)
{
    const auto typed = static_cast<wchar_t>(character);
    // Tab, Enter and Esc stay with the host and its dialog keys.
    if (typed == L'\t' || typed == L'\r' || typed == L'\x1b')
        return FALSE;
    // Ctrl combinations also produce control characters; they are swallowed here, since OnKeyDown
    // deals with the shortcuts.
    if (m_readOnly || GetKeyState(VK_CONTROL) < 0)
        return TRUE;
    if (m_core.Char(typed, false, m_digitsOnly) == EditCore::Outcome::Changed)
        CaretMoved();
    return TRUE;
}

} // namespace SOUI
