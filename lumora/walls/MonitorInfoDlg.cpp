// The monitor chooser's panel: entries from the zone lists, title, paging buttons,
// and the hand-over of a chosen row to the main window.
#include "lumora/walls/MonitorInfoDlg.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/DialogKeyFilter.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/UiFont.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"

namespace {

// Fills and frames the scrolling row list and passes its selection on. A rebuild message copies
// the zone's names from the shared model into Entries, empties the list and starts a timer. The
// list turns Entries into rows when it paints, so the timer keeps ticking until rows exist and
// then selects the first. A chosen row comes back as a posted message with its index and rebuild
// count, which goes on unchanged to the parent window.
constexpr COLORREF kBackground = RGB(5, 14, 29);
constexpr COLORREF kTitleColour = RGB(250, 250, 250);
constexpr UINT kListId = 0xFFFF;

} // namespace

BEGIN_MESSAGE_MAP(CMonitorInfoDlg, CDialog)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_BN_CLICKED(CMonitorInfoDlg::kUpId, &CMonitorInfoDlg::OnBtnUp)
    ON_BN_CLICKED(CMonitorInfoDlg::kDownId, &CMonitorInfoDlg::OnBtnDown)
    ON_MESSAGE(UM_MONITOR_REBUILD, &CMonitorInfoDlg::OnRebuild)
    ON_MESSAGE(UM_MONITOR_ITEM_CLICKED, &CMonitorInfoDlg::OnItemClicked)
END_MESSAGE_MAP()

void CMonitorInfoDlg::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, kUpId, UpButton);
    DDX_Control(exchange, kDownId, DownButton);
}

CRect CMonitorInfoDlg::ListRect() const
{
    // At scale 1.5 a client area of 300 by 800 gives a side of 15 and a band of 150, so the list
    // spans x 15 to 285 and y 150 to 650.
    CRect client;
    GetClientRect(&client);
    const int side = static_cast<int>(10 * theApp.LayoutScale());
    const int band = static_cast<int>(100 * theApp.LayoutScale());
    return CRect(client.left + side, client.top + band, client.right - side, client.bottom - band);
}

BOOL CMonitorInfoDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Panel must be set before the list paints: without it the list lays out no rows and reaches
    // no buttons. SS_NOTIFY is needed because a static control without it lets mouse input fall
    // through to its parent.
    List.Panel = this;
    List.Create(L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_CENTER, ListRect(), this, kListId);
    return TRUE;
}

BOOL CMonitorInfoDlg::PreTranslateMessage(MSG* message) { return FilterEnterEscape(this, message); }

void CMonitorInfoDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // WM_SIZE can arrive while the dialog is being created, before OnInitDialog has attached the
    // buttons and created the list.
    if (List.GetSafeHwnd() == nullptr || UpButton.GetSafeHwnd() == nullptr)
        return;
    const CRect list = ListRect();
    List.MoveWindow(&list);
    CRect client;
    GetClientRect(&client);
    const int width = static_cast<int>(100 * theApp.LayoutScale());
    const int height = static_cast<int>(50 * theApp.LayoutScale());
    const int top = static_cast<int>(client.bottom - 80 * theApp.LayoutScale());
    const std::wstring& skins = theApp.SkinFolder;
    // At scale 1 in a client area 400 wide, Up covers x 20 to 120 and Down x 280 to 380, both
    // starting 80 above the bottom and so inside the band that ListRect leaves free.
    UpButton.MoveWindow(static_cast<int>(client.left + 20 * theApp.LayoutScale()), top, width, height);
    UpButton.LoadImages((skins + L"up_normal.png").c_str(), (skins + L"up_highlight.png").c_str(),
                        (skins + L"up_disabled.png").c_str());
    DownButton.MoveWindow(static_cast<int>(client.right - 20 * theApp.LayoutScale() - 100 * theApp.LayoutScale()), top,
                          width, height);
    DownButton.LoadImages((skins + L"down_normal.png").c_str(), (skins + L"down_highlight.png").c_str(),
                          (skins + L"down_disabled.png").c_str());
    UpButton.ShowWindow(SW_SHOW);
    DownButton.ShowWindow(SW_SHOW);
}

void CMonitorInfoDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CRect title(static_cast<int>(client.left + 10 * theApp.LayoutScale()), static_cast<int>(30 * theApp.LayoutScale()),
                static_cast<int>(client.right - 10 * theApp.LayoutScale()),
                static_cast<int>(80 * theApp.LayoutScale()));
    const OwnedFont font = MakeUiFont(static_cast<int>(32 * theApp.LayoutScale()), FW_NORMAL);
    ScopedSelectObject selection(dc, font.Get());
    dc.SetTextColor(kTitleColour);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(CLanguageTable::GetInstance()->Translate(L"UI_MONITER_LAYOUT"), &title,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

BOOL CMonitorInfoDlg::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kBackground);
    return TRUE;
}

// The rows and the selection go with the old entries: a row of an earlier zone
// must not stay clickable, and the first row of the new ones must be chosen again.
LRESULT CMonitorInfoDlg::OnRebuild(WPARAM, LPARAM)
{
    Entries.clear();
    CJsonDataManager* model = CJsonDataManager::GetInstance();
    std::vector<std::string> receivers;
    std::vector<std::string> multiview;
    std::vector<std::string> walls;
    {
        // The names are copied under the lock, so the alias lookups and the building of entries
        // run on local lists without holding it.
        CriticalSectionLock lock(model->ZoneLock);
        receivers = model->ZoneRx;
        multiview = model->ZoneMrx;
        walls = model->ZoneVideowall;
    }
    for (const std::string& name : receivers)
        Entries.push_back(MonitorEntry{name, model->GetAliasName(name.c_str()), e_MonitorReceiver});
    for (const std::string& name : multiview)
        Entries.push_back(MonitorEntry{name, model->GetAliasName(name.c_str()), e_MonitorMultiview});
    for (const std::string& name : walls)
        Entries.push_back(MonitorEntry{name, name, e_MonitorVideoWall});
    List.Reset();
    Invalidate();
    if (List.GetSafeHwnd() != nullptr)
        List.Invalidate();
    // Setting a timer under an id already in use replaces it, so a second rebuild within 500 ms
    // restarts the wait rather than adding a timer.
    SetTimer(kSelectTimer, kSelectTimerMs, nullptr);
    return 0;
}

void CMonitorInfoDlg::OnTimer(UINT_PTR id)
{
    if (id == kSelectTimer && !List.Items.empty()) {
        KillTimer(kSelectTimer);
        List.SelectRow(0);
    }
    CDialog::OnTimer(id);
}

LRESULT CMonitorInfoDlg::OnItemClicked(WPARAM wParam, LPARAM lParam)
{
    // Because this is posted, the rows may be rebuilt before the parent handles it; the count in
    // lParam lets RowOf reject such a stale index.
    if (CWnd* main = GetParent())
        main->PostMessage(UM_MONITOR_ITEM_SELECTED, wParam, lParam);
    return 0;
}

void CMonitorInfoDlg::OnBtnUp()
{
    List.PageUp();
}

void CMonitorInfoDlg::OnBtnDown()
{
    List.PageDown();
}
