#pragma once
// One item of a list view: a container built from the list's item template. A click
// fires EventItemPanelClick (10007) to the panel's subscribers (it does not bubble
// to the host), then tells the list.
#include "platform/soui/SWindow.h"

namespace SOUI {

class SListView;

class SItemPanel : public SWindow {
    SOUI_CLASS_NAME(SItemPanel, SWindow, L"itempanel")
public:
    SItemPanel(SListView* list, int index);
    int GetItemIndex() const { return m_index; }
    // The panel takes the mouse over its whole area: its children only show the item.
    SWindow* SwndFromPoint(POINT point) override;

protected:
    void OnPaint(IRenderTarget* rt) override;
    void OnLButtonUp(UINT flags, POINT point) override;

private:
    SListView* m_list;
    int m_index;
};

} // namespace SOUI
