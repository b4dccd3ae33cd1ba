// The main window's header buttons, its settings page and F5.
#include "tarn/MainDlg.h"

#include "lumora/foundation/SettingsDocument.h"
#include "lumora/vantry/LumoraExports.h"
#include "platform/soui/STabCtrl.h"
#include "platform/soui/StockEvents.h"
#include "tarn/AdminAuth.h"
#include "tarn/LoginDlg.h"
#include "tarn/SWkeWebkit.h"
#include "tarn/SettingsPageActions.h"
#include "tarn/TarnHelpers.h"

using namespace SOUI;

namespace {

// The first two are pages of `tab_switch`, the last two of `tab_setting`; their values coincide,
// so each pair belongs with its own control.
constexpr int kTabsPage = 0;
constexpr int kSettingsPage = 1;
constexpr int kAddressPage = 0;
constexpr int kPasswordPage = 1;

// The -1 for a missing control matches none of the page constants, so F5 then changes nothing.
int SelectedPage(const SWindow* host, const wchar_t* name)
{
    const auto* tabs = host->FindChildByName2<STabCtrl>(name);
    return tabs != nullptr ? tabs->GetCurSel() : -1;
}

void SelectPage(SWindow* host, int page)
{
    if (auto* tabs = host->FindChildByName2<STabCtrl>(L"tab_switch"))
        tabs->SetCurSel(page);
}

} // namespace

void CMainDlg::ShowHeaderButtons(bool settings)
{
    for (const wchar_t* name : {L"btn_logout", L"btn_set", L"btn_min"}) {
        if (SWindow* button = FindChildByName(name))
            button->SetVisible(!settings);
    }
    if (SWindow* back = FindChildByName(L"btn_return"))
        back->SetVisible(settings);
}

void CMainDlg::OnBtnSet()
{
    CAdminAuth check;
    if (check.DoModal() != IDOK)
        return;
    ShowHeaderButtons(true);
    if (!m_layoutReady)
        return;
    // Loaded again before the page is filled, so that it shows what the settings file holds now.
    CSettingsDocument::GetInstance()->Load(GetSettingsFolder());
    CLoginDlg::InitAddressPage(this);
    SelectPage(this, kSettingsPage);
    // The console's window is hidden while the settings page is up. `m_lumoraCurrent` keeps its
    // value, which is how OnBtnReturn knows to show it again.
    if (m_lumoraCurrent)
        ShowLumora(false);
}

void CMainDlg::OnBtnReturn()
{
    ShowHeaderButtons(false);
    if (!m_layoutReady)
        return;
    // A changed address applies when the local tab is next selected.
    if (m_lumoraCurrent)
        ShowLumora(true);
    SelectPage(this, kTabsPage);
}

// No event is fired from here: the log-in window hears of a new address when OnEventNotify next
// shows it.
void CMainDlg::OnBtnSubmitAddr() { SubmitServerAddress(this); }

void CMainDlg::OnCbxLangChange(EventArgs* evt)
{
    if (!m_layoutReady)
        return;
    StoreLanguageChoice(static_cast<EventCBSelChange*>(evt)->nCurSel);
}

BOOL CMainDlg::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // The root itself focused reaches here from the kit's own key handling.
    if (GetFocused() != this && OnKeyEvent(WM_KEYDOWN, key, MAKELPARAM(repeat, flags)))
        return TRUE;
    if (key != VK_F5)
        return FALSE;
    if (SelectedPage(this, L"tab_switch") == kTabsPage) {
        VisitedPage* page = FindPageEntry(SelectedPage(this, L"tab_main"));
        // F5 counts as taken even when no page is found or the page is not a web page; only a web
        // page is loaded again.
        if (page == nullptr || page->entry.type != PageTypeWeb)
            return TRUE;
        m_lumoraCurrent = 0;
        LoadWebView(*page);
    } else if (SelectedPage(this, L"tab_switch") == kSettingsPage) {
        // On the settings page F5 acts as the submit button of the visible tab, with the same
        // checks and boxes.
        const int settings = SelectedPage(this, L"tab_setting");
        if (settings == kAddressPage)
            OnBtnSubmitAddr();
        else if (settings == kPasswordPage)
            CLoginDlg::OnBtnSubmitPwd(this);
    }
    return TRUE;
}
