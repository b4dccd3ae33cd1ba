/*
 * Paints a list row by its selection and hover state and reports completed clicks. The list
 * decides which row is selected; the panel only compares its own index with that, so the list
 * pointer must be valid whenever it paints or is clicked.
 */
#include "platform/soui/SItemPanel.h"

#include "platform/soui/SListView.h"
#include "platform/soui/StockEvents.h"
#include "platform/ui/controls/DarkPalette.h"

namespace SOUI {

SItemPanel::SItemPanel(SListView* list, int index) : m_list(list), m_index(index)
{
    GetEventSet()->addEvent(EventItemPanelClick::EventID, L"on_itempanel_click");
}

SWindow* SItemPanel::SwndFromPoint(POINT point)
{
    const RECT rect = GetWindowRect();
    return PtInRect(&rect, point) ? this : nullptr;
}

void SItemPanel::OnPaint(IRenderTarget* rt)
{
    // Selection wins over hover.
    if (m_list->GetSel() == m_index)
        rt->FillSolidRect(GetWindowRect(), DarkPalette::accentDark);
    else if (GetState() & WndState_Hover)
        rt->FillSolidRect(GetWindowRect(), DarkPalette::raised);
    SWindow::OnPaint(rt);
}

void SItemPanel::OnLButtonUp(UINT flags, POINT point)
{
    const bool pressed = (GetState() & WndState_PushDown) != 0;
    SWindow::OnLButtonUp(flags, point);
    const RECT rect = GetWindowRect();
    if (!pressed || !PtInRect(&rect, point))
        return;
    EventItemPanelClick evt(this);
    // Set before firing, so that the event stays with the panel's own subscribers.
    evt.bubbleUp = false;
    FireEvent(evt);
    m_list->OnItemClick(m_index);
}

} // namespace SOUI
