#pragma once
// The page tree of the settings window (form view of template 157). A page's
// number is its item's image index. Selecting a guarded page asks the settings
// password once per unlock; the connection and version items lock again.
#include "platform/mfc/Afx.h"

class CDlgSettingNew;

class CDlgSettingLeft : public CFormView {
    DECLARE_DYNCREATE(CDlgSettingLeft)

public:
    static constexpr UINT kTemplateId = 157;
    static constexpr int kTree = 1051;
    static constexpr int kTreeTop = 23;

    CDlgSettingLeft() : CFormView(kTemplateId) {}

    void OnInitialUpdate() override;

    CTreeCtrl Tree;
    HTREEITEM LastItem = nullptr;
    HTREEITEM ConnectionItem = nullptr;
    CDlgSettingNew* SettingsWindow = nullptr;
    bool Unlocked = false;
    // Set while the selection handler runs, whose prompts and boxes run nested
    // loops and whose fall-back changes the selection itself.
    static inline int SelectionBusy = 0;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    void OnSize(UINT type, int cx, int cy);
    void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void PlaceTree();
    // Posts a page request to the page area; nothing when the window, its
    // splitter or the pane is missing.
    void PostToPages(UINT message, WPARAM wParam);
    // Shows or runs the guarded page; the caller has unlocked.
    void ActOnGuardedPage(int page);
    void ResetAllSettings();
    void FallBack();
};
