#pragma once
// A tab control (tag "tabctrl"): pages from <page> elements, tab heads in a title
// band on one side, one page shown. Selecting another page (by a click or by the
// program) fires EventTabSelChanged (11001) once; selecting the present page fires
// nothing. Attributes: tabWidth, tabHeight, tabAlign (top, left, bottom, right),
// tabSkin, iconSkin, icon-x, icon-y, text-x, text-y (-1: not set), tabInterSkin,
// tabInterSize (gap between tabs), tabPos (offset of the first tab), frameSkin,
// vertical (vertical titles), drawFocusRect, cursel (-1: none).
#include "platform/soui/STabPage.h"
#include "platform/soui/SWindow.h"

#include <vector>

namespace SOUI {

class STabCtrl : public SWindow {
    SOUI_CLASS_NAME(STabCtrl, SWindow, L"tabctrl")
public:
    enum { AlignTop = 0, AlignLeft = 1, AlignBottom = 2, AlignRight = 3 };

    STabCtrl();

    int GetItemCount() const { return static_cast<int>(m_lstPages.size()); }
    STabPage* GetItem(int index) const;
    int GetCurSel() const { return m_nCurrentPage; }
    // False for an index out of range; -1 hides every page.
    bool SetCurSel(int index);
    // Inserts a page made from the element (a <page> or another page tag) at the
    // index (-1: last); returns its index, or -1.
    int InsertItem(SXmlNode page, int index = -1);
    bool RemoveItem(int index);
    void RemoveAllItems();
    // False for an index past the last page.
    bool SetItemTitle(int index, const std::wstring& title);

    // The band that holds the tab heads.
    RECT GetTitleRect() const;
    // A tab head's rectangle, clipped to the title band; false when there is none.
    virtual BOOL GetItemRect(int index, RECT& rect) const;
    BOOL CreateChildren(SXmlNode node) override;
    void UpdateChildrenPosition() override;
    HRESULT SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading) override;

protected:
    void OnPaint(IRenderTarget* rt) override;
    // One tab head: state 0 normal, 1 hover, 2 selected.
    virtual void DrawItem(IRenderTarget* rt, const RECT& rect, int index, DWORD state);
    // A tab's title in its rectangle by text-x, text-y and the vertical setting.
    void DrawItemTitle(IRenderTarget* rt, const RECT& rect, const std::wstring& title);
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnMouseMove(UINT flags, POINT point) override;
    void OnMouseLeave() override;
    int HitTest(POINT point) const;
    RECT PageRect() const;
    bool IsVertical() const { return m_nTabAlign == AlignLeft || m_nTabAlign == AlignRight; }

    int m_nTabWidth = 100;
    int m_nTabHeight = 30;
    int m_nTabAlign = AlignTop;
    SSkinObjBase* m_pSkinTab = nullptr;
    SSkinObjBase* m_pSkinIcon = nullptr;
    SSkinObjBase* m_pSkinTabInter = nullptr;
    SSkinObjBase* m_pSkinFrame = nullptr;
    POINT m_ptIcon{0, 0};
    POINT m_ptText{-1, -1};
    int m_nTabInterSize = 0;
    int m_nTabPos = 0;
    bool m_bVertText = false;
    bool m_bDrawFocusRect = true;
    int m_nCurrentPage = 0;
    int m_nHoverTabItem = -1;
    std::vector<STabPage*> m_lstPages;
};

} // namespace SOUI
