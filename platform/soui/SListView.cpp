/*
 * Turns an adapter's items into child panels and stacks them from the top. CreateChildren only
 * stores the item template, so it has to run before SetAdapter, which hands that template to the
 * adapter for each panel. Panels are rebuilt only by another SetAdapter call.
 */
#include "platform/soui/SListView.h"

#include "platform/soui/SAttr.h"
#include "platform/soui/SItemPanel.h"

namespace SOUI {

void SListView::SetAdapter(std::shared_ptr<SAdapterBase> adapter)
{
    m_adapter = std::move(adapter);
    // The old panels and the selection belong to the previous adapter's items, so both go even
    // when the new adapter is null.
    DestroyAllChildren();
    m_sel = -1;
    if (!m_adapter)
        return;
    const int count = m_adapter->getCount();
    for (int i = 0; i < count; ++i) {
        auto* panel = new SItemPanel(this, i);
        InsertChild(panel);
        m_adapter->getView(i, panel, m_template.root());
    }
    UpdateChildrenPosition();
}

void SListView::SetSel(int index)
{
    // An index outside the adapter's items, or any index without an adapter, clears the selection
    // to -1.
    m_sel = m_adapter && index >= 0 && index < m_adapter->getCount() ? index : -1;
    Invalidate();
}

void SListView::OnItemClick(int index)
{
    if (m_onClick)
        m_onClick(index);
}

BOOL SListView::CreateChildren(SXmlNode node)
{
    m_template.load_copy(node.child(L"template"));
    return TRUE;
}

void SListView::UpdateChildrenPosition()
{
    const RECT client = GetClientRect();
    for (int i = 0; i < GetChildrenCount(); ++i) {
        // At height 30, item 2 spans 60 to 90 below the client top.
        const LONG top = client.top + i * m_itemHeight;
        GetChild(i)->Move(RECT{client.left, top, client.right, top + m_itemHeight});
    }
}

HRESULT SListView::SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading)
{
    if (name == L"itemHeight") {
        int height = 0;
        if (!SAttr::ReadInt(value, &height) || height <= 0)
            return AfterAttribute(name, value, loading, E_FAIL);
        m_itemHeight = height;
        return AfterAttribute(name, value, loading, Taken(loading));
    }
    return SWindow::SetAttribute(name, value, loading);
}

} // namespace SOUI
