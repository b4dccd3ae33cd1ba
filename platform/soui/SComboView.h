#pragma once
// A drop-down combo view (tag "comboview"): shows the description of its selected
// item (translated in the host's context); a click drops its list view down in a
// popup, where a click on an item selects it, closes the popup and fires
// EventCBSelChange (19000). Selecting by the program fires it too, only on a change.
// <comboview dropHeight="200"><liststyle itemHeight="30"><template>..</template></liststyle></comboview>
#include "platform/soui/SListView.h"
#include "platform/soui/SWindow.h"

#include <memory>

namespace SOUI {

class SDropDownWnd;

class SComboView : public SWindow {
    SOUI_CLASS_NAME(SComboView, SWindow, L"comboview")
public:
    SComboView();
    ~SComboView() override;

    SListView* GetListView() const { return m_list; }
    int GetCurSel() const { return m_list->GetSel(); }
    // False for an index out of range (-1 clears the selection).
    bool SetCurSel(int index);
    std::wstring GetWindowText(BOOL raw = FALSE) const override;
    void DropDown();
    void CloseUp();
    bool IsDropped() const;

    BOOL CreateChildren(SXmlNode node) override;
    HRESULT SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading) override;

protected:
    void OnPaint(IRenderTarget* rt) override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnDestroy() override { CloseUp(); }

private:
    friend class SDropDownWnd;
    void TakeBackList();

    // Owned while the list is not shown in the popup (then the popup's tree holds it).
    std::unique_ptr<SListView> m_ownedList;
    SListView* m_list = nullptr;
    std::unique_ptr<SDropDownWnd> m_dropDown;
    int m_dropHeight = 200;
};

} // namespace SOUI
