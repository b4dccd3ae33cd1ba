/*
 * Switches the page area between its kinds of page. A posted or sent message reaches an OnShow
 * handler, which calls the matching Show method; that one reuses the page if it is already open,
 * or else destroys the open one, builds the new one through MakePage and places it. The page
 * pointers are the only record of what is open, so a non-null pointer must mean a page with a
 * window. Fixed-size pages make the view scroll, while group pages are fitted to the view.
 */
#include "lumora/settings/DlgSettingRight.h"

#include "lumora/foundation/UserMessages.h"
#include "lumora/settings/AdvancedSettingsDlg.h"
#include "lumora/settings/DlgConnSetting.h"
#include "lumora/settings/DlgRXEnviron.h"
#include "lumora/settings/DlgTXEnviron.h"
#include "lumora/settings/DlgVersion.h"

namespace {

constexpr int kConnectionPage = 3;
constexpr int kAddressPage = 6;

// Takes the pointer by reference so that the slot is null afterwards, which makes a second call
// harmless. The window goes before the object that wraps it.
template <typename Page>
void DestroyPage(Page*& page)
{
    if (page == nullptr)
        return;
    if (page->GetSafeHwnd() != nullptr)
        page->DestroyWindow();
    delete page;
    page = nullptr;
}

// Makes the page as a child of `parent` into `slot`; false, and nothing kept,
// when its window cannot be made.
template <typename Page, typename... Arguments>
bool MakePage(Page*& slot, CWnd* parent, Arguments... arguments)
{
    // The arguments go to the constructor because Create already runs the page's OnInitDialog.
    slot = new Page(arguments...);
    if (slot->Create(Page::kTemplateId, parent))
        return true;
    DestroyPage(slot);
    return false;
}

} // namespace

// Lets the framework create the view from its runtime class, hence the constructor without
// arguments and the settable SettingsWindow pointer.
IMPLEMENT_DYNCREATE(CDlgSettingRight, CFormView)

BEGIN_MESSAGE_MAP(CDlgSettingRight, CFormView)
ON_MESSAGE(UM_SHOW_CONNECTION_PAGE, &CDlgSettingRight::OnShowConnectionPage)
ON_MESSAGE(UM_SHOW_VERSION_PAGE, &CDlgSettingRight::OnShowVersionPage)
ON_MESSAGE(UM_SHOW_ADVANCED_PAGE, &CDlgSettingRight::OnShowAdvancedPage)
ON_MESSAGE(UM_SHOW_RX_GROUP_PAGE, &CDlgSettingRight::OnShowRxGroupPage)
ON_MESSAGE(UM_SHOW_TX_GROUP_PAGE, &CDlgSettingRight::OnShowTxGroupPage)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgSettingRight::~CDlgSettingRight()
{
    DestroyPages();
}

void CDlgSettingRight::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    ShowConnPage(kConnectionPage);
}

// The pages go while the view's window still exists; the destructor's later call then finds only
// null slots.
void CDlgSettingRight::OnDestroy()
{
    DestroyPages();
    CFormView::OnDestroy();
}

void CDlgSettingRight::DestroyPages()
{
    DestroyPage(ConnPage);
    DestroyPage(VersionPage);
    DestroyPage(AdvancedPage);
    DestroyPage(RxGroupPage);
    DestroyPage(TxGroupPage);
}

void CDlgSettingRight::PlacePage(CDialog& page)
{
    // Child positions count from the visible corner, so a view still scrolled down would put the
    // page at the wrong place.
    ScrollToPosition(CPoint(0, 0));
    page.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    page.ShowWindow(SW_SHOW);
    CRect client;
    page.GetClientRect(&client);
    SetScrollSizes(MM_TEXT, CSize(client.Width(), client.Height()));
}

void CDlgSettingRight::PlaceGroupPage(CDialog& page)
{
    CRect client;
    GetClientRect(&client);
    SetScrollSizes(MM_TEXT, CSize(client.Width(), client.Height()));
    page.MoveWindow(0, kGroupPageTop, client.Width(), client.Height());
    page.ShowWindow(SW_SHOW);
}

void CDlgSettingRight::ShowConnPage(int page)
{
    if (ConnPage != nullptr) {
        // An open page is kept and only its address box changes: a request for page 6 enables it,
        // any other number disables it.
        ConnPage->GetDlgItem(CDlgConnSetting::kAddress)->EnableWindow(page == kAddressPage);
        return;
    }
    DestroyPages();
    // After a failure the slot is null and the area stays empty, so the next request tries again.
    if (!MakePage(ConnPage, this, page))
        return;
    // Set after Create, so the page's OnInitDialog cannot use it yet.
    ConnPage->SettingsWindow = SettingsWindow;
    PlacePage(*ConnPage);
}

void CDlgSettingRight::ShowVersionPage()
{
    if (VersionPage != nullptr)
        return;
    DestroyPages();
    if (MakePage(VersionPage, this))
        PlacePage(*VersionPage);
}

void CDlgSettingRight::ShowAdvancedPage(int page)
{
    if (AdvancedPage != nullptr) {
        AdvancedPage->ShowPage(page);
        return;
    }
    DestroyPages();
    if (MakePage(AdvancedPage, this, page))
        PlacePage(*AdvancedPage);
}

void CDlgSettingRight::ShowRxGroupPage()
{
    if (RxGroupPage == nullptr) {
        DestroyPages();
        if (!MakePage(RxGroupPage, this))
            return;
        ScrollToPosition(CPoint(0, 0));
    }
    // Runs for an already open page too, which refits it to the present size of the view.
    PlaceGroupPage(*RxGroupPage);
}

void CDlgSettingRight::ShowTxGroupPage()
{
    if (TxGroupPage == nullptr) {
        DestroyPages();
        if (!MakePage(TxGroupPage, this))
            return;
        ScrollToPosition(CPoint(0, 0));
    }
    PlaceGroupPage(*TxGroupPage);
}

LRESULT CDlgSettingRight::OnShowConnectionPage(WPARAM wParam, LPARAM)
{
    ShowConnPage(static_cast<int>(wParam));
    return 0;
}

LRESULT CDlgSettingRight::OnShowVersionPage(WPARAM, LPARAM)
{
    ShowVersionPage();
    return 0;
}

LRESULT CDlgSettingRight::OnShowAdvancedPage(WPARAM wParam, LPARAM)
{
    ShowAdvancedPage(static_cast<int>(wParam));
    return 0;
}

LRESULT CDlgSettingRight::OnShowRxGroupPage(WPARAM, LPARAM)
{
    ShowRxGroupPage();
    return 0;
}

LRESULT CDlgSettingRight::OnShowTxGroupPage(WPARAM, LPARAM)
{
    ShowTxGroupPage();
    return 0;
}
