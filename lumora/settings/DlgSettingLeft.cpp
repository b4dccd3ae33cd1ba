/*
 * Fills the page tree and turns each selection into a message posted to the right pane, with a
 * password prompt in front of the guarded pages. Items carry their page number as image index,
 * which the selection handler reads back. LastItem and SelectionBusy filter out repeated and
 * nested selections, while Unlocked remembers an accepted password until the connection or version
 * item is chosen. A prompt that does not succeed returns both panes to the connection page.
 */
#include "lumora/settings/DlgSettingLeft.h"

#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/settings/DlgSettingNew.h"
#include "lumora/settings/DlgSettingRight.h"
#include "lumora/settings/PswInputDlg.h"

namespace {

constexpr int kConnectionPage = 3;
constexpr int kAdvancedPage = 4;
constexpr int kAddressPage = 6;
constexpr int kRxGroupPage = 12;
constexpr int kTxGroupPage = 13;
constexpr int kVersionPage = 20;
constexpr int kResetPage = 25;

// The children of the advanced item, in tree order.
struct TreePage {
    int page;
    const wchar_t* key;
};
constexpr TreePage kAdvancedChildren[] = {
    {5, L"UI_CFG_PSW_EDT"},
    {kAddressPage, L"UI_CFG_CTRLNODEADDRESS"},
    {7, L"UI_CFG_SET_SMART_SRC"},
    {8, L"UI_CFG_SET_ENVIRO"},
    {9, L"UI_CFG_SHOW_USER_PRESETS"},
    {10, L"UI_CFG_SHOW_DISPLAY_ONOFF_BUTTONS"},
    {11, L"UI_CFG_SHOW_TO_ALL_SCREENS"},
    {kRxGroupPage, L"UI_CFG_GROUP_SET"},
    {kTxGroupPage, L"UI_CFG_TX_SET_GROUP"},
    {14, L"UI_CFG_SYNC_SET"},
    {kResetPage, L"UI_CFG_RESET_ALL_SETTINGS"},
};

// Covers 4 to 14 and 25, which leaves 3 and 20 open. A guarded page numbered outside that range
// must be added here.
bool IsGuardedPage(int page)
{
    return (page >= kAdvancedPage && page <= 14) || page == kResetPage;
}

std::wstring Text(const wchar_t* key)
{
    return CLanguageTable::GetInstance()->Translate(key);
}

// Clears the busy flag on every way out of the selection handler.
class BusyScope {
public:
    // The destructor sets 0 rather than the earlier value, so scopes must not nest; the handler's
    // busy test sees to that.
    BusyScope() { CDlgSettingLeft::SelectionBusy = 1; }
    ~BusyScope() { CDlgSettingLeft::SelectionBusy = 0; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

} // namespace

IMPLEMENT_DYNCREATE(CDlgSettingLeft, CFormView)

BEGIN_MESSAGE_MAP(CDlgSettingLeft, CFormView)
ON_WM_SIZE()
ON_NOTIFY(TVN_SELCHANGED, CDlgSettingLeft::kTree, &CDlgSettingLeft::OnTreeSelChanged)
END_MESSAGE_MAP()

void CDlgSettingLeft::DoDataExchange(CDataExchange* exchange)
{
    CFormView::DoDataExchange(exchange);
    DDX_Control(exchange, kTree, Tree);
}

void CDlgSettingLeft::PlaceTree()
{
    // A size message can arrive before DoDataExchange has attached the tree control.
    if (Tree.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    // The strip above the tree stays free: a client height of 400 gives a tree 377 high starting
    // at 23.
    Tree.MoveWindow(0, kTreeTop, client.Width(), client.Height() - kTreeTop);
}

void CDlgSettingLeft::OnSize(UINT type, int cx, int cy)
{
    CFormView::OnSize(type, cx, cy);
    PlaceTree();
}

void CDlgSettingLeft::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    // Makes up for size messages that came before the tree was attached.
    PlaceTree();
    Tree.ModifyStyle(0, WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);

    // No window pointer yet: this selection only becomes the item last handled.
    ConnectionItem = Tree.InsertItem(Text(L"UI_CONN_SET"), kConnectionPage, kConnectionPage);
    Tree.SelectItem(ConnectionItem);
    HTREEITEM advanced = Tree.InsertItem(Text(L"UI_CFG_ADV_SET"), kAdvancedPage, kAdvancedPage);
    for (const TreePage& child : kAdvancedChildren)
        Tree.InsertItem(Text(child.key), child.page, child.page, advanced);
    Tree.Expand(advanced, TVE_EXPAND);
    Tree.InsertItem(Text(L"UI_CFG_VERSION_INFORMATION"), kVersionPage, kVersionPage);
}

void CDlgSettingLeft::PostToPages(UINT message, WPARAM wParam)
{
    if (SettingsWindow == nullptr)
        return;
    // Posting returns at once, so the right pane changes page only after the selection handler has
    // finished.
    if (CDlgSettingRight* right = SettingsWindow->RightView())
        right->PostMessage(message, wParam, 0);
}

void CDlgSettingLeft::OnTreeSelChanged(NMHDR*, LRESULT* result)
{
    *result = 0;
    HTREEITEM selected = Tree.GetSelectedItem();
    if (selected == LastItem || SelectionBusy != 0)
        return;
    BusyScope busy;
    if (selected == nullptr) {
        // With nothing remembered, the next item selected is handled even if it is the one handled
        // before.
        LastItem = nullptr;
        return;
    }
    int page = 0;
    int selectedImage = 0;
    Tree.GetItemImage(selected, page, selectedImage);

    if (page == kConnectionPage || page == kVersionPage) {
        Unlocked = false;
        if (page == kConnectionPage)
            PostToPages(UM_SHOW_CONNECTION_PAGE, kConnectionPage);
        else
            PostToPages(UM_SHOW_VERSION_PAGE, 0);
    } else if (IsGuardedPage(page)) {
        if (!Unlocked) {
            CPswInputDlg prompt(this);
            const INT_PTR answer = prompt.DoModal();
            // Only 1 unlocks. A wrong password (-1) and kCannotOpen each get a message; any other
            // answer, such as a cancelled prompt, falls back silently.
            if (answer != 1) {
                if (answer == -1 || answer == CPswInputDlg::kCannotOpen) {
                    const wchar_t* refusal = answer == -1 ? L"NOTIFY_PSW_ERROR" : L"NOTIFY_PSW_CANNOT_OPEN";
                    MessageBox(m_hWnd, Text(refusal).c_str(), Text(L"NOTIFY").c_str(), MB_OK);
                }
                FallBack();
                // Returning here skips the assignment at the end, which would replace the
                // connection item that FallBack has just recorded.
                return;
            }
            Unlocked = true;
        }
        ActOnGuardedPage(page);
    }
    LastItem = selected;
}

void CDlgSettingLeft::ActOnGuardedPage(int page)
{
    switch (page) {
    case kAddressPage:
        PostToPages(UM_SHOW_CONNECTION_PAGE, kAddressPage);
        break;
    case kRxGroupPage:
        PostToPages(UM_SHOW_RX_GROUP_PAGE, 0);
        break;
    case kTxGroupPage:
        PostToPages(UM_SHOW_TX_GROUP_PAGE, 0);
        break;
    // Resetting is an action, not a page, so the right pane keeps what it shows. The item is then
    // the last one handled, and another must be selected before it can run again.
    case kResetPage:
        ResetAllSettings();
        break;
    default:
        // The remaining guarded pages share one message and pass their number, so page 8 arrives
        // as wParam 8.
        PostToPages(UM_SHOW_ADVANCED_PAGE, static_cast<WPARAM>(page));
        break;
    }
}

// Only the file is reset: the console keeps the values it read until it reads
// the settings again.
void CDlgSettingLeft::ResetAllSettings()
{
    if (MessageBox(m_hWnd, Text(L"NOTIFY_RESET_ALL_SETTINGS").c_str(), Text(L"UI_ATTENTION").c_str(), MB_OKCANCEL) ==
        IDOK)
        CSettingsDocument::GetInstance()->ResetToDefaults();
}

void CDlgSettingLeft::FallBack()
{
    // Posted directly, because the selection change below arrives while the busy flag is set and
    // is ignored.
    PostToPages(UM_SHOW_CONNECTION_PAGE, kConnectionPage);
    LastItem = ConnectionItem;
    Tree.SelectItem(ConnectionItem);
}
