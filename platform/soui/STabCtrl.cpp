/*
 * Keeps a list of page windows, shows the one at m_nCurrentPage and draws a strip of tabs for
 * them. GetTitleRect cuts the strip from the client area and PageRect takes the rest, so painting,
 * hit testing and page placement follow from the same numbers. Mouse input goes through HitTest to
 * SetCurSel, which switches pages and fires the change event. During loading the selection is only
 * a stored number, and CreateChildren settles it once the pages exist.
 */
#include "platform/soui/STabCtrl.h"

#include "platform/soui/SApplication.h"
#include "platform/soui/SAttr.h"
#include "platform/soui/SLogManager.h"
#include "platform/soui/SSkinObjBase.h"
#include "platform/soui/StockEvents.h"
#include "platform/ui/controls/DarkPalette.h"

#include <algorithm>

namespace SOUI {

STabCtrl::STabCtrl()
{
    GetEventSet()->addEvent(EventTabSelChanged::EventID, L"on_tab_sel_changed");
    // The default alignment of titles, read back by DrawItemTitle.
    GetStyle().SetTextAlign(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Null for an index out of range, including the -1 that stands for no selection; SetCurSel and
// RemoveItem build on that.
STabPage* STabCtrl::GetItem(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_lstPages[static_cast<size_t>(index)] : nullptr;
}

bool STabCtrl::SetCurSel(int index)
{
    // -1 is accepted and hides the current page without showing another.
    if (index < -1 || index >= GetItemCount())
        return false;
    // Selecting the current page again succeeds without an event or a repaint.
    if (index == m_nCurrentPage)
        return true;
    const int before = m_nCurrentPage;
    if (STabPage* old = GetItem(before))
        old->SetVisible(FALSE);
    m_nCurrentPage = index;
    if (STabPage* page = GetItem(index)) {
        page->SetVisible(TRUE);
        // The page gets the current page area whenever it is shown.
        page->Move(PageRect());
    }
    Invalidate();
    // Fired last, when index and pages already agree, so a handler that asks the control sees the
    // new selection.
    EventTabSelChanged evt(this);
    evt.uOldSel = before;
    evt.uNewSel = index;
    FireEvent(evt);
    return true;
}

int STabCtrl::InsertItem(SXmlNode element, int index)
{
    SWindow* made = SApplication::getSingleton().CreateWindowByName(element.name());
    // The class is checked before the cast; an element that made some other window, or none, is
    // logged and not inserted.
    auto* page = made != nullptr && made->IsClass(STabPage::GetClassName()) ? static_cast<STabPage*>(made) : nullptr;
    if (page == nullptr) {
        delete made;
        SLogManager::Info(L"tab control " + GetName() + L": not a page: " + element.name());
        return -1;
    }
    // A negative or too large index appends.
    if (index < 0 || index > GetItemCount())
        index = GetItemCount();
    // While loading, the selection may name a page that is not there yet, and such a number must
    // not shift: with 2 stored, appending pages 0, 1 and 2 leaves it at 2. Once the page exists,
    // an insertion at or before it moves the index along, from 1 to 2 for a page put in at 0.
    const bool selectedExists = m_nCurrentPage >= 0 && m_nCurrentPage < GetItemCount();
    // Placing the page after its predecessor keeps the order of the child windows equal to that of
    // the tabs.
    SWindow* after = index == 0 ? nullptr : m_lstPages[static_cast<size_t>(index - 1)];
    InsertChild(page, after);
    m_lstPages.insert(m_lstPages.begin() + index, page);
    if (selectedExists && index <= m_nCurrentPage)
        ++m_nCurrentPage;
    page->SetVisible(index == m_nCurrentPage, FALSE);
    page->InitFromXml(element);
    // Repeated after InitFromXml so that the selection decides, whatever the element's attributes
    // did to the visibility.
    page->SetVisible(index == m_nCurrentPage, FALSE);
    page->Move(PageRect());
    Invalidate();
    return index;
}

bool STabCtrl::RemoveItem(int index)
{
    STabPage* page = GetItem(index);
    if (page == nullptr)
        return false;
    // The page leaves the list before it is destroyed, so the list does not hold a dangling
    // pointer meanwhile.
    m_lstPages.erase(m_lstPages.begin() + index);
    DestroyChild(page);
    // Removing the selected page leaves nothing selected, and no event is fired here. Removing
    // page 1 while 3 is selected makes the selection 2, which is the same page.
    if (m_nCurrentPage == index)
        m_nCurrentPage = -1;
    else if (m_nCurrentPage > index)
        --m_nCurrentPage;
    // The tabs behind the gap move up, so the old hover index could mean another tab; the next
    // mouse move finds it again.
    m_nHoverTabItem = -1;
    Invalidate();
    return true;
}

void STabCtrl::RemoveAllItems()
{
    // Going from the end means no remaining page has to shift.
    while (!m_lstPages.empty())
        RemoveItem(GetItemCount() - 1);
    m_nCurrentPage = -1;
}

bool STabCtrl::SetItemTitle(int index, const std::wstring& title)
{
    STabPage* page = GetItem(index);
    if (page == nullptr)
        return false;
    page->SetTitle(title);
    Invalidate();
    return true;
}

// The strip lies along the aligned side, with m_nTabWidth as its extent at left or right and
// m_nTabHeight at top or bottom. The limits keep it within a client area smaller than one tab.
RECT STabCtrl::GetTitleRect() const
{
    RECT title = GetClientRect();
    switch (m_nTabAlign) {
    case AlignLeft:
        title.right = std::min<LONG>(title.right, title.left + m_nTabWidth);
        break;
    case AlignRight:
        title.left = std::max<LONG>(title.left, title.right - m_nTabWidth);
        break;
    case AlignBottom:
        title.top = std::max<LONG>(title.top, title.bottom - m_nTabHeight);
        break;
    default:
        title.bottom = std::min<LONG>(title.bottom, title.top + m_nTabHeight);
        break;
    }
    return title;
}

// The client area without the strip: in a client area 200 high with tabs of 30 at the top, pages
// take 30 to 200.
RECT STabCtrl::PageRect() const
{
    RECT page = GetClientRect();
    const RECT title = GetTitleRect();
    switch (m_nTabAlign) {
    case AlignLeft:
        page.left = title.right;
        break;
    case AlignRight:
        page.right = title.left;
        break;
    case AlignBottom:
        page.bottom = title.top;
        break;
    default:
        page.top = title.bottom;
        break;
    }
    return page;
}

BOOL STabCtrl::GetItemRect(int index, RECT& rect) const
{
    if (index < 0 || index >= GetItemCount())
        return FALSE;
    const RECT title = GetTitleRect();
    rect = RECT{title.left, title.top, title.left + m_nTabWidth, title.top + m_nTabHeight};
    // Tabs advance by their size plus the gap: with width 80, gap 5 and m_nTabPos 10, tab 2 starts
    // 2 * 85 + 10 = 180 from the strip's left edge.
    if (IsVertical())
        OffsetRect(&rect, 0, index * (m_nTabHeight + m_nTabInterSize) + m_nTabPos);
    else
        OffsetRect(&rect, index * (m_nTabWidth + m_nTabInterSize) + m_nTabPos, 0);
    RECT clipped{};
    // A tab outside the strip becomes an empty rectangle and the result is still TRUE, so callers
    // must test for emptiness where it matters. OnPaint does; in HitTest an empty rectangle
    // contains no point.
    IntersectRect(&clipped, &rect, &title);
    rect = clipped;
    return TRUE;
}

BOOL STabCtrl::CreateChildren(SXmlNode node)
{
    for (SXmlNode element = node.first_child(); element; element = element.next_sibling())
        InsertItem(element);
    // A number stored from cursel that names no page becomes no selection.
    if (m_nCurrentPage >= GetItemCount())
        m_nCurrentPage = -1;
    // Applied to all pages because the selection may just have been dropped.
    for (int i = 0; i < GetItemCount(); ++i)
        GetItem(i)->SetVisible(i == m_nCurrentPage, FALSE);
    return TRUE;
}

void STabCtrl::UpdateChildrenPosition()
{
    const RECT page = PageRect();
    for (STabPage* item : m_lstPages)
        item->Move(page);
}

HRESULT STabCtrl::SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading)
{
    int number = 0;
    // Looks the skin up by name at once, so the pool must already hold it. An unknown name leaves
    // the slot null and fails the attribute.
    const auto skin = [&](SSkinObjBase*& slot) {
        slot = SApplication::getSingleton().GetSkinPool().GetSkin(value);
        return slot != nullptr;
    };
    bool readable = true;
    if (name == L"tabWidth" || name == L"tabHeight" || name == L"icon-x" || name == L"icon-y" ||
        name == L"text-x" || name == L"text-y" || name == L"tabInterSize" || name == L"tabPos") {
        readable = SAttr::ReadInt(value, &number);
        if (readable) {
            int& slot = name == L"tabWidth"       ? m_nTabWidth
                        : name == L"tabHeight"    ? m_nTabHeight
                        : name == L"icon-x"       ? reinterpret_cast<int&>(m_ptIcon.x)
                        : name == L"icon-y"       ? reinterpret_cast<int&>(m_ptIcon.y)
                        : name == L"text-x"       ? reinterpret_cast<int&>(m_ptText.x)
                        : name == L"text-y"       ? reinterpret_cast<int&>(m_ptText.y)
                        : name == L"tabInterSize" ? m_nTabInterSize
                                                  : m_nTabPos;
            slot = number;
        }
    } else if (name == L"tabAlign") {
        if (value == L"top")
            m_nTabAlign = AlignTop;
        else if (value == L"left")
            m_nTabAlign = AlignLeft;
        else if (value == L"bottom")
            m_nTabAlign = AlignBottom;
        else if (value == L"right")
            m_nTabAlign = AlignRight;
        else
            readable = false;
    } else if (name == L"tabSkin") {
        readable = skin(m_pSkinTab);
    } else if (name == L"iconSkin") {
        readable = skin(m_pSkinIcon);
    } else if (name == L"tabInterSkin") {
        readable = skin(m_pSkinTabInter);
    } else if (name == L"frameSkin") {
        readable = skin(m_pSkinFrame);
    } else if (name == L"vertical") {
        m_bVertText = SAttr::Bool(value);
    } else if (name == L"drawFocusRect") {
        m_bDrawFocusRect = SAttr::Bool(value);
    } else if (name == L"cursel") {
        readable = SAttr::ReadInt(value, &number);
        // The pages come later during loading and SetCurSel would refuse the index, so the number
        // is only stored and CreateChildren checks it against the page count.
        if (readable && loading)
            m_nCurrentPage = number;
        else if (readable)
            readable = SetCurSel(number);
    } else if (name == L"animateSteps" || name == L"animateType") {
        // Page changes are not animated; the settings are accepted.
    } else {
        return SWindow::SetAttribute(name, value, loading);
    }
    // Sizes and alignment change the page area, so the pages are moved again.
    if (!loading && readable)
        UpdateChildrenPosition();
    return AfterAttribute(name, value, loading, readable ? Taken(loading) : E_FAIL);
}

// Draws the background, then the tabs under a clip of the strip, then the frame around the page
// and the focus mark, between BeforePaint and AfterPaint.
void STabCtrl::OnPaint(IRenderTarget* rt)
{
    DrawBkgnd(rt);
    SPainter painter;
    BeforePaint(rt, painter);
    const RECT title = GetTitleRect();
    rt->PushClipRect(title);
    RECT previous{};
    for (int index = 0; index < GetItemCount(); ++index) {
        RECT rect{};
        if (!GetItemRect(index, rect) || IsRectEmpty(&rect))
            continue;
        if (index > 0 && m_pSkinTabInter != nullptr) {
            // The gap starts where the last drawn tab ended and is as wide as the spacing in the
            // tabs' direction.
            const RECT gap = IsVertical() ? RECT{rect.left, previous.bottom, rect.right, previous.bottom + m_nTabInterSize}
                                          : RECT{previous.right, rect.top, previous.right + m_nTabInterSize, rect.bottom};
            m_pSkinTabInter->DrawByIndex(rt, gap, 0);
        }
        // Selection takes precedence over hover; the number is also the state index of the tab
        // skin.
        const DWORD state = index == m_nCurrentPage ? 2 : index == m_nHoverTabItem ? 1 : 0;
        DrawItem(rt, rect, index, state);
        previous = rect;
    }
    // The clip has to go before the frame is drawn, because the page area lies outside the strip.
    rt->PopClip();
    if (m_pSkinFrame != nullptr)
        m_pSkinFrame->DrawByIndex(rt, PageRect(), 0);
    RECT current{};
    // Without a selection GetItemRect returns FALSE for -1 and no focus frame appears.
    if (IsFocused() && m_bDrawFocusRect && GetItemRect(m_nCurrentPage, current)) {
        InflateRect(&current, -2, -2);
        rt->DrawFocusRect(current);
    }
    AfterPaint(rt, painter);
}

void STabCtrl::DrawItem(IRenderTarget* rt, const RECT& rect, int index, DWORD state)
{
    if (m_pSkinTab != nullptr) {
        m_pSkinTab->DrawByIndex(rt, rect, static_cast<int>(state));
    } else {
        rt->FillSolidRect(rect, state == 2 ? DarkPalette::raised : state == 1 ? DarkPalette::surface
                                                                              : DarkPalette::background);
        if (state == 2)
            rt->FillSolidRect(RECT{rect.left, rect.bottom - 2, rect.right, rect.bottom}, DarkPalette::accent);
    }
    const int styleState = state == 2 ? SwndStyle::kPush : state == 1 ? SwndStyle::kHover : SwndStyle::kNormal;
    // The previous font and colour are kept and put back at the end, so one tab's style does not
    // carry over to the next.
    const HFONT font = rt->SelectFont(GetStyle().GetTextFont(styleState));
    const COLORREF wanted = GetStyle().GetTextColor(styleState);
    // CLR_INVALID means the style sets no colour for this state, and the palette's text colour
    // steps in.
    const COLORREF color = rt->SetTextColor(wanted != CLR_INVALID ? wanted : DarkPalette::text);
    if (m_pSkinIcon != nullptr) {
        const SIZE icon = m_pSkinIcon->GetSkinSize();
        // Horizontally m_ptIcon.x shifts the icon from the centre, while m_ptIcon.y counts from
        // the tab's top: a 16-pixel icon in a tab 100 wide starts at 42 plus the shift.
        const int left = rect.left + (rect.right - rect.left - icon.cx) / 2 + m_ptIcon.x;
        const int top = rect.top + m_ptIcon.y;
        const int own = GetItem(index)->GetIconIndex();
        // A page without an icon index of its own uses its tab index; past the last state the skin
        // draws its first.
        m_pSkinIcon->DrawByIndex(rt, RECT{left, top, left + icon.cx, top + icon.cy}, own >= 0 ? own : index);
    }
    DrawItemTitle(rt, rect, GetItem(index)->GetTitle());
    rt->SelectFont(font);
    rt->SetTextColor(color);
}

// A negative text offset counts as not set, and 0 is a valid position. Two offsets place the text
// at a fixed point, one fixes its own axis and leaves the other to the style's alignment, and none
// uses the alignment alone.
void STabCtrl::DrawItemTitle(IRenderTarget* rt, const RECT& rect, const std::wstring& title)
{
    if (m_bVertText) {
        rt->DrawVerticalText(title, rect, GetStyle().GetTextAlign());
    } else if (m_ptText.x >= 0 && m_ptText.y >= 0) {
        rt->TextOut(rect.left + m_ptText.x, rect.top + m_ptText.y, title);
    } else {
        RECT textRect = rect;
        UINT format = GetStyle().GetTextAlign();
        if (m_ptText.y >= 0) {
            textRect.top += m_ptText.y;
            // With one offset given, the rectangle starts there and the mask reduces the style's
            // format flags.
            format &= 0x8023;
        } else if (m_ptText.x >= 0) {
            textRect.left += m_ptText.x;
            format &= 0x802C;
        }
        rt->DrawText(title, &textRect, format);
    }
}

// Uses the clipped rectangles, so gaps and parts of tabs beyond the strip give -1.
int STabCtrl::HitTest(POINT point) const
{
    for (int index = 0; index < GetItemCount(); ++index) {
        RECT rect{};
        if (GetItemRect(index, rect) && PtInRect(&rect, point))
            return index;
    }
    return -1;
}

void STabCtrl::OnLButtonDown(UINT flags, POINT point)
{
    SWindow::OnLButtonDown(flags, point);
    const int index = HitTest(point);
    // A press in a gap or on the page area keeps the selection.
    if (index >= 0)
        SetCurSel(index);
}

void STabCtrl::OnMouseMove(UINT flags, POINT point)
{
    const int index = HitTest(point);
    // Moves within the same tab end here without a repaint. Leaving the tabs gives -1, which
    // counts as a change and clears the highlight.
    if (index == m_nHoverTabItem)
        return;
    m_nHoverTabItem = index;
    InvalidateRect(GetTitleRect());
}

void STabCtrl::OnMouseLeave()
{
    SWindow::OnMouseLeave();
    // Repaints only if a tab was highlighted.
    if (m_nHoverTabItem >= 0) {
        m_nHoverTabItem = -1;
        InvalidateRect(GetTitleRect());
    }
}

} // namespace SOUI
