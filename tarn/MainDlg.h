#pragma once
// Tarn's main window: made hidden at start, top-most and as large as the desktop;
// it owns the log-in window, which it shows at start and after every log-out.
// After a log-in it turns the zone's pages into the tabs of `tab_main`: a web page
// gets a web view, the local page the place on which the console's window is made
// through the console's exports. The header logs out and opens the settings page.
// UI thread only.
#include "platform/soui/SHostWnd.h"
#include "tarn/PageList.h"

#include <memory>
#include <string>
#include <vector>

class CLoginDlg;

class CMainDlg : public SOUI::SHostWnd {
public:
    CMainDlg();
    ~CMainDlg() override;

    int GetID() const override;
    BOOL _HandleEvent(SOUI::EventArgs* evt) override;
    BOOL ProcessWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // A page of the zone as the tabs were built from it, and whether its first
    // selection since that build has been handled.
    struct VisitedPage {
        PageEntry entry;
        bool visited = false;
    };

    // --- The log-in window
    // Shows the log-in window, making it the first time; always true.
    bool OnEventNotify(SOUI::EventArgs* evt);
    // Asks, and on OK shows the log-in window; nothing is released.
    void OnLogout();
    CLoginDlg* GetLoginDlg() const { return m_pLoginDlg.get(); }

    // --- The tabs, after a log-in
    // False, with the tabs and pages as they were, when the page list is empty or a
    // template does not load.
    bool BuildPageTabs();
    bool LoadWebPages();
    bool ShowLumoraPage();
    bool OnTabMainSelChanged(SOUI::EventArgs* evt);
    // The first page of the sorted copy with this index, or null.
    VisitedPage* FindPageEntry(int index);
    // Makes the console's window anew on `lumora_handle`.
    void InitLumoraView();
    bool BuildTabIconSkin();
    const std::vector<VisitedPage>& GetPages() const { return m_pages; }

    // --- The header and the settings page
    void OnBtnSet();
    void OnBtnReturn();
    void OnBtnSubmitAddr();
    void OnCbxLangChange(SOUI::EventArgs* evt);
    // A key for the focused control first; F5 left over acts on the visible page.
    // TRUE when something took the key.
    BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) override;

private:
    BOOL OnCommand(const std::wstring& name);
    using SOUI::SHostWnd::OnSize;
    void OnSize(WPARAM type);
    void OnLoginDone(LRESULT& result);
    void ShowHeaderButtons(bool settings);
    bool LoadWebView(VisitedPage& page);
    void ShowLocalPage(VisitedPage& page);

    std::unique_ptr<CLoginDlg> m_pLoginDlg;
    HWND m_hLoginWnd = nullptr;
    // A copy of the page list sorted by index, with the visits; replaced only by a
    // complete rebuild.
    std::vector<VisitedPage> m_pages;
    // `IP` as it stood when the console's window was last made.
    std::wstring m_strLumoraIp;
    int m_layoutReady = 0;
    // 1 while the selected tab is a local or placeholder page.
    int m_lumoraCurrent = 0;
};

// The page list's sort order: by index, ascending.
bool ComparePageIndex(const PageEntry& a, const PageEntry& b);
