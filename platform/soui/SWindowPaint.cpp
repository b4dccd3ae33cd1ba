// Layout, invalidation and painting of a windowless control.
#include "platform/soui/SWindow.h"

#include "platform/soui/SHostWnd.h"
#include "platform/soui/SSkinObjBase.h"
#include "platform/ui/controls/DarkPalette.h"

#include <algorithm>

namespace SOUI {

// A margin wider than the window collapses to an empty rectangle at its left or top edge instead
// of an inverted one. A window from 10 to 20 with margins of 8 gives left 18 and right 12, so
// right becomes 18 and the width 0.
RECT SWindow::GetClientRect() const
{
    RECT client{m_rect.left + m_margin.left, m_rect.top + m_margin.top, m_rect.right - m_margin.right,
                m_rect.bottom - m_margin.bottom};
    if (client.right < client.left)
        client.right = client.left;
    if (client.bottom < client.top)
        client.bottom = client.top;
    return client;
}

// The old rectangle is invalidated as well as the new one, so the area the window leaves is
// repainted. WM_SIZE goes out once m_rect is set, so a handler already reads the new geometry, and
// the children are placed after it. An unchanged rectangle still runs the whole sequence.
void SWindow::Move(const RECT& rect)
{
    const RECT before = m_rect;
    m_rect = rect;
    InvalidateRect(before);
    SendSwndMessage(WM_SIZE, 0, MAKELPARAM(rect.right - rect.left, rect.bottom - rect.top));
    UpdateChildrenPosition();
    Invalidate();
}

void SWindow::SetPos(const std::wstring& pos) { SetAttribute(L"pos", pos, FALSE); }

// Recursive through Move, which lays out each child's own children. The order of m_children
// matters: a position may depend on the sibling before, whose m_rect is final by then. Hidden
// children are placed too and serve as the previous sibling.
void SWindow::UpdateChildrenPosition()
{
    const RECT client = GetClientRect();
    const SWindow* previous = nullptr;
    for (SWindow* child : m_children) {
        child->Move(child->m_pos.Compute(client, previous != nullptr ? &previous->m_rect : nullptr,
                                         child->GetDesiredSize()));
        previous = child;
    }
}

// Siblings may be placed relative to this window, so the parent lays out all its children again. A
// window without a parent keeps its own rectangle and only places its children.
void SWindow::Relayout()
{
    if (m_parent != nullptr)
        m_parent->UpdateChildrenPosition();
    else
        UpdateChildrenPosition();
}

// Text and skin share the same area, so the larger extent counts on each axis and the margin is
// added last. Text of 40 x 16 over a skin of 24 x 24 with margins of 2 gives 44 x 28.
SIZE SWindow::GetDesiredSize(int width, int height)
{
    SIZE size{0, 0};
    const std::wstring text = GetWindowText();
    if (!text.empty()) {
        HDC dc = ::GetDC(nullptr);
        // The normal font is measured whatever the state, so hovering or pressing doesn't change
        // the wanted size.
        const HGDIOBJ old = SelectObject(dc, m_style.GetTextFont(0));
        RECT measured{0, 0, width > 0 ? width : 10000, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured,
                  (m_style.GetTextAlign() & ~(DT_END_ELLIPSIS)) | DT_CALCRECT | DT_NOPREFIX);
        SelectObject(dc, old);
        ::ReleaseDC(nullptr, dc);
        size = SIZE{measured.right - measured.left, measured.bottom - measured.top};
    }
    if (m_bkgndSkin != nullptr) {
        const SIZE skin = m_bkgndSkin->GetSkinSize();
        size.cx = std::max(size.cx, skin.cx);
        size.cy = std::max(size.cy, skin.cy);
    }
    size.cx += m_margin.left + m_margin.right;
    size.cy += m_margin.top + m_margin.bottom;
    return size;
}

void SWindow::Invalidate() { InvalidateRect(m_rect); }

// Does nothing for a window without a host or under a hidden ancestor, since neither shows on the
// surface.
void SWindow::InvalidateRect(const RECT& rect)
{
    if (m_host != nullptr && IsVisible(TRUE))
        m_host->InvalidateHostRect(rect);
}

// The window's own visibility is enough here, because the walk never gets below a hidden ancestor.
// Children paint after their parent and in list order, so a later sibling covers an earlier one.
void SWindow::PaintTree(IRenderTarget* rt)
{
    if (!IsVisible())
        return;
    RECT clip{};
    rt->GetClipBox(&clip);
    RECT overlap{};
    if (!IntersectRect(&overlap, &clip, &m_rect))
        return;
    // Cuts the children to this window as well; the PopClip at the end must match it, or the
    // siblings painted next would inherit this clip.
    rt->PushClipRect(m_rect);
    SendSwndMessage(WM_PAINT, reinterpret_cast<WPARAM>(rt));
    // Children of a destroyed-while-painting window are not walked.
    const std::vector<SWindow*> children = m_children;
    for (SWindow* child : children)
        child->PaintTree(rt);
    rt->PopClip();
}

// Walks the children against the paint order, so the one drawn on top is found first. A child's
// part outside its parent is never hit, just as it is never painted. The window's own visibility
// is left to the caller, as the loop does for children.
SWindow* SWindow::SwndFromPoint(POINT point)
{
    if (!PtInRect(&m_rect, point))
        return nullptr;
    for (auto child = m_children.rbegin(); child != m_children.rend(); ++child) {
        if (!(*child)->IsVisible())
            continue;
        if (SWindow* found = (*child)->SwndFromPoint(point))
            return found;
    }
    return this;
}

// The strongest state wins: disabled, also through an ancestor, then pushed, then hovered. A state
// of 0x03, hover and push together, gives kPush.
int SWindow::StyleState() const
{
    if (IsDisabled(TRUE))
        return SwndStyle::kDisable;
    if (m_state & WndState_PushDown)
        return SwndStyle::kPush;
    if (m_state & WndState_Hover)
        return SwndStyle::kHover;
    return SwndStyle::kNormal;
}

void SWindow::BeforePaint(IRenderTarget* rt, SPainter& painter)
{
    const int state = StyleState();
    painter.oldFont = rt->SelectFont(m_style.GetTextFont(state));
    // GetTextColor has already fallen back to the normal colour, so CLR_INVALID means neither is
    // set and the palette decides.
    COLORREF color = m_style.GetTextColor(state);
    if (color == CLR_INVALID)
        color = state == SwndStyle::kDisable ? DarkPalette::dimText : DarkPalette::text;
    painter.oldTextColor = rt->SetTextColor(color);
}

void SWindow::AfterPaint(IRenderTarget* rt, SPainter& painter)
{
    rt->SelectFont(painter.oldFont);
    rt->SetTextColor(painter.oldTextColor);
}

void SWindow::DrawText(IRenderTarget* rt, const std::wstring& text, RECT rect, UINT format)
{
    if (!text.empty())
        rt->DrawText(text, &rect, format);
}

// The colour is filled first and the skin drawn over it, both across the whole window, margin
// included. The style state doubles as the skin's image index.
void SWindow::DrawBkgnd(IRenderTarget* rt)
{
    const int state = StyleState();
    const COLORREF color = m_style.GetBkgndColor(state);
    if (color != CLR_INVALID)
        rt->FillSolidRect(m_rect, color, m_style.GetAlpha());
    if (m_bkgndSkin != nullptr)
        m_bkgndSkin->DrawByIndex(rt, m_rect, state, m_style.GetAlpha());
}

void SWindow::OnPaint(IRenderTarget* rt)
{
    DrawBkgnd(rt);
    const std::wstring text = GetWindowText();
    if (text.empty())
        return;
    SPainter painter;
    BeforePaint(rt, painter);
    DrawText(rt, text, GetClientRect(), m_style.GetTextAlign());
    AfterPaint(rt, painter);
}

} // namespace SOUI
