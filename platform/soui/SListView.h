#pragma once
// A list view (tag "listview"): one item panel per item of its adapter, stacked at
// itemHeight (default 30), built from the <template> child element. It keeps the
// selected index; a click on an item goes to the click handler its owner sets.
#include "platform/soui/SAdapterBase.h"
#include "platform/soui/SWindow.h"
#include "platform/soui/SXmlDoc.h"

#include <functional>
#include <memory>

namespace SOUI {

class SItemPanel;

class SListView : public SWindow {
    SOUI_CLASS_NAME(SListView, SWindow, L"listview")
public:
    // Builds one panel per item, asking the adapter for each view.
    void SetAdapter(std::shared_ptr<SAdapterBase> adapter);
    SAdapterBase* GetAdapter() const { return m_adapter.get(); }
    int GetSel() const { return m_sel; }
    void SetSel(int index);
    int GetItemHeight() const { return m_itemHeight; }
    void SetItemClickHandler(std::function<void(int)> handler) { m_onClick = std::move(handler); }
    void OnItemClick(int index);

    BOOL CreateChildren(SXmlNode node) override;
    void UpdateChildrenPosition() override;
    HRESULT SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading) override;

private:
    std::shared_ptr<SAdapterBase> m_adapter;
    SXmlDoc m_template;
    int m_itemHeight = 30;
    int m_sel = -1;
    std::function<void(int)> m_onClick;
};

} // namespace SOUI
