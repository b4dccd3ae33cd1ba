/*
 * Paints the combo field and moves one list view between the combo and its popup. m_list points at
 * the list wherever it is, while m_ownedList is set only when the combo owns it. DropDown hands
 * the list to the popup's tree, and TakeBackList must fetch it before that tree goes away. The
 * selection is kept in the list, and SetCurSel is where a change of it fires the event.
 */
#include "platform/soui/SComboView.h"

#include "platform/soui/SAttr.h"
#include "platform/soui/SDropDownWnd.h"
#include "platform/soui/SHostWnd.h"
#include "platform/soui/StockEvents.h"
#include "platform/ui/controls/DarkPalette.h"

#include <algorithm>

namespace SOUI {

SComboView::SComboView() : m_ownedList(std::make_unique<SListView>()), m_list(m_ownedList.get())
{
    GetEventSet()->addEvent(EventCBSelChange::EventID, L"on_combobox_sel_change");
    GetStyle().SetTextAlign(DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The 24 on the right keeps the text clear of the arrow, which OnPaint draws 16 to 8 pixels
    // from the right edge.
    SWindow::SetAttribute(L"margin", L"6,0,24,0", TRUE);
    m_list->SetItemClickHandler([this](int index) {
        SetCurSel(index);
        // The close is posted because this runs inside the list's own click handling; closing at
        // once would pull the list out of the popup under the running code.
        if (m_dropDown && m_dropDown->IsWindow())
            PostMessage(m_dropDown->m_hWnd, WM_CLOSE, 0, 0);
    });
}

SComboView::~SComboView()
{
    // The list has to be back in m_ownedList before the popup object is deleted, so that it has a
    // single owner.
    CloseUp();
    m_dropDown.reset();
}

bool SComboView::SetCurSel(int index)
{
    // Without an adapter the count is 0, and only -1 is accepted.
    const int count = m_list->GetAdapter() != nullptr ? m_list->GetAdapter()->getCount() : 0;
    if (index < -1 || index >= count)
        return false;
    if (index == m_list->GetSel())
        return true;
    // The list is updated before the event, so a handler that asks for GetCurSel sees the new
    // index.
    m_list->SetSel(index);
    Invalidate();
    EventCBSelChange evt(this);
    evt.nCurSel = index;
    FireEvent(evt);
    return true;
}

std::wstring SComboView::GetWindowText(BOOL raw) const
{
    SAdapterBase* adapter = m_list->GetAdapter();
    const int sel = m_list->GetSel();
    if (adapter == nullptr || sel < 0)
        return L"";
    const std::wstring desc = adapter->getItemDesc(sel);
    return raw ? desc : tr(desc);
}

bool SComboView::IsDropped() const { return m_dropDown && m_dropDown->IsWindow(); }

void SComboView::DropDown()
{
    if (IsDropped() || GetHostWnd() == nullptr || !m_ownedList)
        return;
    m_dropDown = std::make_unique<SDropDownWnd>(this);
    const RECT rect = GetWindowRect();
    POINT corner{rect.left, rect.bottom};
    // The popup is placed in screen coordinates, while the combo's rectangle is relative to the
    // host window.
    ClientToScreen(GetHostHwnd(), &corner);
    const int count = m_list->GetAdapter() != nullptr ? m_list->GetAdapter()->getCount() : 0;
    // With the default limit of 200 and items 30 high, 4 items give 120 and 10 items give 200; an
    // empty list still gives a height of 1.
    const int height = std::max(1, std::min(m_dropHeight, count * m_list->GetItemHeight()));
    // On failure the list has not been released yet, so the combo still owns it.
    if (m_dropDown->Create(GetHostHwnd(), WS_POPUP, WS_EX_TOOLWINDOW, corner.x, corner.y, rect.right - rect.left,
                           height) == nullptr)
        return;
    m_dropDown->SetTranslatorContext(GetHostWnd()->GetTranslatorContext());
    m_dropDown->InsertChild(m_ownedList.release());
    m_dropDown->UpdateChildrenPosition();
    m_dropDown->ShowWindow(SW_SHOW);
}

void SComboView::TakeBackList()
{
    // Does nothing when the list is already back, so CloseUp and the popup's WM_DESTROY may both
    // call it.
    if (m_ownedList || !m_dropDown)
        return;
    m_dropDown->RemoveChild(m_list);
    m_ownedList.reset(m_list);
}

void SComboView::CloseUp()
{
    // The list leaves the popup's tree before the window is destroyed. The popup object itself
    // stays until the next DropDown or the destructor, as this call may come from one of its own
    // methods.
    TakeBackList();
    if (IsDropped())
        m_dropDown->DestroyWindow();
}

BOOL SComboView::CreateChildren(SXmlNode node)
{
    if (SXmlNode style = node.child(L"liststyle"))
        m_list->InitFromXml(style);
    return TRUE;
}

HRESULT SComboView::SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading)
{
    if (name == L"dropHeight") {
        int height = 0;
        if (!SAttr::ReadInt(value, &height) || height <= 0)
            return AfterAttribute(name, value, loading, E_FAIL);
        m_dropHeight = height;
        return AfterAttribute(name, value, loading, Taken(loading));
    }
    if (name == L"dropDown" || name == L"curSel")
        return AfterAttribute(name, value, loading, Taken(loading));
    return SWindow::SetAttribute(name, value, loading);
}

void SComboView::OnPaint(IRenderTarget* rt)
{
    const RECT rect = GetWindowRect();
    if (GetBkgndSkin() != nullptr) {
        DrawBkgnd(rt);
    } else {
        rt->FillSolidRect(rect, DarkPalette::surface);
        rt->DrawRectangle(rect, IsDropped() || (GetState() & WndState_Hover) ? DarkPalette::accent : DarkPalette::border);
    }
    SPainter painter;
    BeforePaint(rt, painter);
    DrawText(rt, GetWindowText(), GetClientRect(), GetStyle().GetTextAlign());
    const int middle = (rect.top + rect.bottom) / 2;
    // Each row is 2 pixels narrower than the one above, 8, 6, 4 and 2 wide, which forms an arrow
    // pointing down.
    for (int row = 0; row < 4; ++row)
        rt->FillSolidRect(RECT{rect.right - 16 + row, middle - 2 + row, rect.right - 8 - row, middle - 1 + row},
                          DarkPalette::text);
    AfterPaint(rt, painter);
}

void SComboView::OnLButtonDown(UINT flags, POINT point)
{
    SWindow::OnLButtonDown(flags, point);
    if (IsDropped())
        CloseUp();
    else
        DropDown();
}

} // namespace SOUI
