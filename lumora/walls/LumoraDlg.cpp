// The main window's object: construction, message map, child windows, layout,
// painting and teardown.
#include "lumora/walls/LumoraDlg.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/DialogKeyFilter.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/UiFont.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/foundation/VsceneWindowReply.h"
#include "lumora/foundation/WsceneWindowReply.h"
#include "lumora/settings/PresetWorker.h"
#include "lumora/walls/DeviceInfoThreads.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <thread>
#include <vector>

namespace {

constexpr COLORREF kBackground = RGB(5, 14, 29);
constexpr COLORREF kStatusColour = RGB(150, 150, 150);
// A child that already has a window is destroyed and given this pause before it is made again.
constexpr std::chrono::milliseconds kRecreatePause{100};

// The payload of one posted message type, freed when the message can no longer
// reach its handler.
struct QueuedPayload {
    UINT message;
    void (*free)(WPARAM wParam, LPARAM lParam);
};

// Each row names the parameter that carries the payload and the type it must be deleted as;
// UM_DEVICE_ONLINE_NOTIFY uses wParam, the others lParam. A new message with a heap payload needs
// a row here, or payloads still queued at teardown leak.
const QueuedPayload kQueuedPayloads[] = {
    {UM_VSCENE_EVENT, [](WPARAM, LPARAM lParam) { delete reinterpret_cast<VsceneWindowReply*>(lParam); }},
    {UM_WSCENE2_EVENT, [](WPARAM, LPARAM lParam) { delete reinterpret_cast<WsceneWindowReply*>(lParam); }},
    {UM_DEVICE_ONLINE_NOTIFY, [](WPARAM wParam, LPARAM) { delete reinterpret_cast<std::string*>(wParam); }},
    {UM_DEVICE_DETAIL_REPLY,
     [](WPARAM, LPARAM lParam) { delete reinterpret_cast<std::vector<std::string>*>(lParam); }},
    {UM_DEVICE_INFO_OUTCOME, [](WPARAM, LPARAM lParam) { delete reinterpret_cast<DeviceInfoOutcome*>(lParam); }},
};

} // namespace

BEGIN_MESSAGE_MAP(CLumoraDlg, CDialog)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_HELPINFO()
    ON_WM_SYSCOMMAND()
    ON_WM_QUERYDRAGICON()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_COMMAND(1008, &CLumoraDlg::OnIgnoredCommand)
    ON_COMMAND(1015, &CLumoraDlg::OnIgnoredCommand)
    ON_COMMAND(1017, &CLumoraDlg::OnIgnoredCommand)
    ON_MESSAGE(UM_CONNECT_RESULT, &CLumoraDlg::OnConnectResult)
    ON_MESSAGE(UM_USER_CHECK_RESULT, &CLumoraDlg::OnUserCheckResult)
    ON_MESSAGE(UM_LINK_STATE, &CLumoraDlg::OnLinkState)
    ON_MESSAGE(UM_DEVICE_JSON_READY, &CLumoraDlg::OnDeviceJsonReady)
    ON_MESSAGE(UM_SCENE_JSON_READY, &CLumoraDlg::OnSceneJsonReady)
    ON_MESSAGE(UM_MSCENE_JSON_READY, &CLumoraDlg::OnMsceneJsonReady)
    ON_MESSAGE(UM_VSCENE_JSON_READY, &CLumoraDlg::OnVsceneJsonReady)
    ON_MESSAGE(UM_WSCENE2_JSON_READY, &CLumoraDlg::OnWscene2JsonReady)
    ON_MESSAGE(UM_ZONE_JSON_READY, &CLumoraDlg::OnZoneJsonReady)
    ON_MESSAGE(UM_LOGO_DOWNLOADED, &CLumoraDlg::OnLogoDownloaded)
    ON_MESSAGE(UM_DEVICE_DETAIL_REPLY, &CLumoraDlg::OnDeviceDetailReply)
    ON_MESSAGE(UM_TXLIST_PAGED_RIGHT, &CLumoraDlg::OnTxStripPagedRight)
    ON_MESSAGE(UM_TXLIST_PAGED_LEFT, &CLumoraDlg::OnTxStripPagedLeft)
    ON_MESSAGE(UM_WALL_WINDOW_CLOSED, &CLumoraDlg::OnWallWindowClosed)
    ON_MESSAGE(UM_SETTINGS_CHANGED, &CLumoraDlg::OnSettingsChanged)
    ON_MESSAGE(UM_SELECT_TX_GROUP, &CLumoraDlg::OnSelectTxGroup)
    ON_MESSAGE(UM_MATRIX_SET_REPLY, &CLumoraDlg::OnMatrixSetReply)
    ON_MESSAGE(UM_DEVICE_ONLINE_NOTIFY, &CLumoraDlg::OnDeviceOnlineNotify)
    ON_MESSAGE(UM_DEVICE_INFO_OUTCOME, &CLumoraDlg::OnDeviceInfoOutcome)
    ON_MESSAGE(UM_SETTINGS_CLOSED, &CLumoraDlg::OnSettingsClosed)
    ON_BN_CLICKED(IDC_LUMORA_BACK, &CLumoraDlg::OnBtnBack)
    ON_BN_CLICKED(IDC_LUMORA_SETTING, &CLumoraDlg::OnBtnSettings)
    ON_BN_CLICKED(IDC_LUMORA_VIDEOLIST_LEFT, &CLumoraDlg::OnBtnTilesLeft)
    ON_BN_CLICKED(IDC_LUMORA_VIDEOLIST_RIGHT, &CLumoraDlg::OnBtnTilesRight)
    ON_BN_CLICKED(IDC_LUMORA_CLOSE, &CLumoraDlg::OnBtnClose)
    ON_BN_CLICKED(IDC_LUMORA_MIN, &CLumoraDlg::OnBtnMinimize)
    ON_MESSAGE(UM_MONITOR_ITEM_SELECTED, &CLumoraDlg::OnMonitorItemSelected)
    ON_MESSAGE(UM_REBUILD_WALLS, &CLumoraDlg::OnRebuildWalls)
    ON_MESSAGE(UM_PARAM_INFO, &CLumoraDlg::OnParamInfo)
    ON_MESSAGE(UM_PARAM_SET_REPLY, &CLumoraDlg::OnParamSetReply)
    ON_MESSAGE(UM_WALL_HOST_PAGE_FORWARD, &CLumoraDlg::OnWallHostPageForward)
    ON_MESSAGE(UM_WALL_HOST_PAGE_BACK, &CLumoraDlg::OnWallHostPageBack)
    ON_BN_CLICKED(IDC_LUMORA_TVWALL_LEFT, &CLumoraDlg::OnBtnWallLeft)
    ON_BN_CLICKED(IDC_LUMORA_TVWALL_RIGHT, &CLumoraDlg::OnBtnWallRight)
    ON_MESSAGE(UM_MATRIX_INFO, &CLumoraDlg::OnMatrixInfo)
    ON_MESSAGE(UM_MSCENE_CHANGED, &CLumoraDlg::OnMsceneChanged)
    ON_MESSAGE(UM_LAYOUT_APPLIED, &CLumoraDlg::OnLayoutApplied)
    ON_MESSAGE(UM_VSCENE_LAYOUT_JSON_REPLY, &CLumoraDlg::OnVsceneLayoutJsonReply)
    ON_MESSAGE(UM_WSCENE2_JSON_REPLY, &CLumoraDlg::OnWscene2JsonReply)
    ON_MESSAGE(UM_CLOSE_ALL_WALL_WINDOWS, &CLumoraDlg::OnCloseAllWallWindows)
    ON_MESSAGE(UM_REQUEST_PARAMS, &CLumoraDlg::OnRequestParams)
    ON_MESSAGE(UM_MSCENE_LAYOUT_CHOSEN, &CLumoraDlg::OnMSceneLayoutChosen)
    ON_BN_CLICKED(IDC_LUMORA_ENVIRO_CALL, &CLumoraDlg::OnBtnEnviroCall)
    ON_BN_CLICKED(IDC_LUMORA_TX_FULLSCREEN, &CLumoraDlg::OnBtnTxFullScreen)
    ON_BN_CLICKED(IDC_LUMORA_POWER_ON, &CLumoraDlg::OnBtnPowerOn)
    ON_BN_CLICKED(IDC_LUMORA_POWER_OFF, &CLumoraDlg::OnBtnPowerOff)
    ON_MESSAGE(UM_PRESET_SAVE, &CLumoraDlg::OnPresetSave)
    ON_MESSAGE(UM_PRESET_RECALL, &CLumoraDlg::OnPresetRecall)
    ON_BN_CLICKED(IDC_LUMORA_PRESET1, &CLumoraDlg::OnBtnRecentPreset)
    ON_BN_CLICKED(IDC_LUMORA_PRESET2, &CLumoraDlg::OnBtnPresetOne)
    ON_BN_CLICKED(IDC_LUMORA_PRESET3, &CLumoraDlg::OnBtnMorePresets)
    ON_BN_CLICKED(IDC_LUMORA_PRESET, &CLumoraDlg::OnBtnCapturePreset)
    ON_MESSAGE(UM_VSCENE_EVENT, &CLumoraDlg::OnVsceneEvent)
    ON_MESSAGE(UM_WSCENE2_EVENT, &CLumoraDlg::OnWscene2Event)
END_MESSAGE_MAP()

CLumoraDlg::CLumoraDlg(int left, int top, int right, int bottom)
    : CDialog(kTemplateId), InitialRect{left, top, right, bottom}, m_deviceInfo(std::make_unique<DeviceInfoThreads>())
{
    // The events are auto-reset and start unsignalled. The first two must exist before the preset
    // worker is made, since it is given their handles.
    VsceneLayoutEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    Wscene2Event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    DeviceDetailEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    m_presetWorker = std::make_unique<CPresetWorker>(std::vector<HANDLE>{VsceneLayoutEvent, Wscene2Event});
}

CLumoraDlg::~CLumoraDlg()
{
    // Destroying the window here, while this class's members and overrides are still in force,
    // lets OnDestroy and PostNcDestroy run in full. In the base destructor the overrides would no
    // longer be reached.
    if (m_hWnd != nullptr)
        DestroyWindow();
    // A window that failed to be made still may have started nothing; the joins
    // below are no-ops then.
    StopUserCheck();
    JoinConnectThread();
    JoinLogoThread();
    // The worker holds two of the event handles closed below, so it has to go first.
    m_presetWorker.reset();
    // Cleared only if it still points to this object, so another main window set since is left
    // alone.
    if (theApp.m_pMainWnd == this)
        theApp.m_pMainWnd = nullptr;
    CloseHandle(VsceneLayoutEvent);
    CloseHandle(Wscene2Event);
    CloseHandle(DeviceDetailEvent);
}

void CLumoraDlg::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    // Each DDX_Control ties a template control to its member the first time the exchange runs,
    // which is during the base OnInitDialog. Before that the button members have no window.
    DDX_Control(exchange, IDC_LUMORA_BACK, BackButton);
    DDX_Control(exchange, IDC_LUMORA_LOGO, LogoButton);
    DDX_Control(exchange, IDC_LUMORA_SETTING, SettingButton);
    DDX_Control(exchange, IDC_LUMORA_MIN, MinButton);
    DDX_Control(exchange, IDC_LUMORA_CLOSE, CloseButton);
    DDX_Control(exchange, IDC_LUMORA_TVWALL_LEFT, TvWallLeftButton);
    DDX_Control(exchange, IDC_LUMORA_TVWALL_RIGHT, TvWallRightButton);
    DDX_Control(exchange, IDC_LUMORA_VIDEOLIST_LEFT, VideoListLeftButton);
    DDX_Control(exchange, IDC_LUMORA_VIDEOLIST_RIGHT, VideoListRightButton);
    DDX_Control(exchange, IDC_LUMORA_ALL, AllButton);
    DDX_Control(exchange, IDC_LUMORA_ENVIRO_CALL, EnviroCallButton);
    DDX_Control(exchange, IDC_LUMORA_TX_FULLSCREEN, TxFullScreenButton);
    DDX_Control(exchange, IDC_LUMORA_POWER_OFF, PowerOffButton);
    DDX_Control(exchange, IDC_LUMORA_POWER_ON, PowerOnButton);
    DDX_Control(exchange, IDC_LUMORA_PRESET3, Preset3Button);
    DDX_Control(exchange, IDC_LUMORA_PRESET2, Preset2Button);
    DDX_Control(exchange, IDC_LUMORA_PRESET1, Preset1Button);
    DDX_Control(exchange, IDC_LUMORA_PRESET, PresetButton);
}

BOOL CLumoraDlg::OnInitDialog()
{
    theApp.m_pMainWnd = this;
    // The base call runs DoDataExchange, so it must come before the first use of a button member,
    // such as TxFullScreenButton below.
    CDialog::OnInitDialog();
    CJsonDataManager::GetInstance();
    SetIcon(AppIcon, TRUE);
    SetIcon(AppIcon, FALSE);

    // The rectangle is the host's, in its client coordinates: the window becomes
    // the host's child right after this, so it is taken as it is.
    SetWindowPos(nullptr, InitialRect.left, InitialRect.top, InitialRect.right - InitialRect.left,
                 InitialRect.bottom - InitialRect.top, SWP_NOZORDER);
    TxFullScreenButton.ShowWindow(SW_SHOW);

    // The strip is made and placed first because LayoutMonitorChooser and LayoutWallHost measure
    // its window to find the height left for the walls.
    DestroyChild(TxStrip);
    TxStrip.Create(CVideoListLWDlg::kTemplateId, this);
    LayoutTxStrip(SW_HIDE);
    DestroyChild(MonitorChooser);
    MonitorChooser.Create(CMonitorInfoDlg::kTemplateId, this);
    LayoutMonitorChooser();
    DestroyChild(WallHost);
    WallHost.Create(CDisplayWndListLWDlg::kTemplateId, this);
    LayoutWallHost(SW_HIDE);
    ApplySkins();

    LoadStartupSettings();
    StartUserCheck(true);
    return TRUE;
}

BOOL CLumoraDlg::PreTranslateMessage(MSG* message) { return FilterEnterEscape(this, message); }

void CLumoraDlg::DestroyChild(CDialog& child)
{
    // A child without a window returns at once, so a first creation costs no delay. Only a
    // repeated one blocks the UI thread for kRecreatePause.
    if (child.GetSafeHwnd() == nullptr)
        return;
    child.DestroyWindow();
    std::this_thread::sleep_for(kRecreatePause);
}

LRESULT CLumoraDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // These three mouse messages get the default handling first, with its result dropped, and then
    // go through the message map like the others.
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
        DefWindowProc(message, wParam, lParam);
    return CDialog::WindowProc(message, wParam, lParam);
}

int CLumoraDlg::OnCreate(CREATESTRUCT* create)
{
    return CDialog::OnCreate(create) == -1 ? -1 : 0;
}

// ---- Layout -------------------------------------------------------------------------

// The function row stands under the strip, inside the window.
int CLumoraDlg::TxStripBottom() const
{
    CRect client;
    GetClientRect(&client);
    // The scaled height of the function row is taken off the client's bottom; LayoutTxStrip uses
    // the result as the strip's lower edge.
    return static_cast<int>(client.bottom - kFunctionRowHeight * theApp.LayoutScale());
}

int CLumoraDlg::LayoutTxStrip(int showCommand)
{
    CRect client;
    GetClientRect(&client);
    // The same inset at both sides keeps the strip centred: at scale 1 a client 1920 wide gives
    // 167 to 1753.
    const int left = static_cast<int>(client.left + 167 * theApp.LayoutScale());
    const int right = static_cast<int>(client.right - 167 * theApp.LayoutScale());
    const int bottom = TxStripBottom();
    const int top = static_cast<int>(client.bottom - (kStripHeight + kFunctionRowHeight) * theApp.LayoutScale());
    TxStrip.MoveWindow(left, top, right - left, bottom - top, TRUE);
    TxStrip.ShowWindow(showCommand);
    TxStrip.UpdateWindow();
    return 0;
}

namespace {

// The block [chooser c][m][walls w][m][side panels c], centred above the strip.
struct WallBlock {
    int margin = 0;
    // Kept as a double so that fractions of the two columns are added before the result is cut to
    // whole pixels.
    double column = 0;
    int wallWidth = 0;
    int wallHeight = 0;
    int top = 0;
    int chooserLeft = 0;
};

WallBlock MeasureWallBlock(const CRect& client, int stripHeight)
{
    WallBlock block;
    const int width = client.Width();
    const int height = client.Height();
    block.margin = static_cast<int>(25 * theApp.LayoutScale());
    block.column = 275 * theApp.LayoutScale();
    const int m = block.margin;
    const double c = block.column;
    // Starts from the full height left between two margins and derives a 16:9 width from it. A
    // client of 1920 by 1080 with a strip height of 200 at scale 1 gives 830 and 1475.
    int h = height - stripHeight - 2 * m;
    int w = 16 * h / 9;
    // If the walls with both columns and margins are too wide, the width decides instead. In the
    // same example 1475 + 600 exceeds 1920, so w becomes 1320 and h 742.
    if (w + 2 * (m + c) > width) {
        w = static_cast<int>(width - 2 * (m + c));
        h = 9 * w / 16;
    }
    block.wallWidth = w;
    block.wallHeight = h;
    // Spare height is split evenly above and below, plus the top margin: (1080 - 742 - 200 - 50) /
    // 2 + 25 = 69. The left edge is centred in the same way and comes to 0 here.
    block.top = (height - h - stripHeight - 2 * m) / 2 + m;
    block.chooserLeft = static_cast<int>((width - w - 2 * (m + c)) / 2);
    return block;
}

// The walls stand above the strip and the function row under it.
int StripHeight(const CWnd& strip)
{
    // Takes the strip's real window height, so LayoutTxStrip must have run before this value means
    // anything.
    CRect rect;
    strip.GetWindowRect(&rect);
    return rect.Height() + static_cast<int>(CLumoraDlg::kFunctionRowHeight * theApp.LayoutScale());
}

} // namespace

int CLumoraDlg::LayoutMonitorChooser()
{
    CRect client;
    GetClientRect(&client);
    const WallBlock block = MeasureWallBlock(client, StripHeight(TxStrip));
    // The Back button stands over the chooser's top-left corner and is never hidden:
    // the chooser starts under it and keeps its bottom in line with the walls.
    CRect back;
    // Without a button window the rectangle stays empty with a bottom of 0, and the block's own
    // top is used.
    if (BackButton.GetSafeHwnd() != nullptr) {
        BackButton.GetWindowRect(&back);
        ScreenToClient(&back);
    }
    // With a block top of 69, a wall height of 742 and a button ending at 90, the chooser starts
    // at 90 and is 69 + 742 - 90 = 721 high, so it still ends at 811.
    const int top = std::max(block.top, back.bottom);
    MonitorChooser.MoveWindow(block.chooserLeft, top, static_cast<int>(block.column),
                              block.top + block.wallHeight - top, TRUE);
    // Hides the chooser on every layout, with no show command to pass in, so a caller that wants
    // it visible has to show it afterwards.
    MonitorChooser.ShowWindow(SW_HIDE);
    return 0;
}

int CLumoraDlg::LayoutWallHost(int showCommand)
{
    CRect client;
    GetClientRect(&client);
    const WallBlock block = MeasureWallBlock(client, StripHeight(TxStrip));
    const int left = block.chooserLeft + static_cast<int>(block.column) + block.margin;
    // The host spans the walls, a margin and the side panel column. With a wall width of 1320 at
    // scale 1 it is 1620 wide; CDisplayWndListLWDlg::WallBox takes the same 300 off again and gets
    // back a 1320 by 742 box.
    const int width = static_cast<int>(block.wallWidth + block.margin + block.column);
    WallHost.MoveWindow(left, block.top, width, block.wallHeight, TRUE);
    WallHost.ShowWindow(showCommand);
    return 0;
}

// At scale 1 in a client 1920 wide the strip runs from 400 to 1670 and is 70 high. The side insets
// differ, so its centre is not the window's centre.
CRect CLumoraDlg::StatusRect() const
{
    CRect client;
    GetClientRect(&client);
    return CRect(static_cast<int>(client.left + 400 * theApp.LayoutScale()), client.top,
                 static_cast<int>(client.right - 250 * theApp.LayoutScale()),
                 static_cast<int>(client.top + 70 * theApp.LayoutScale()));
}

// The part of the status strip that the wall host leaves uncovered.
CRect CLumoraDlg::StatusTextRect() const
{
    CRect status = StatusRect();
    if (WallHost.GetSafeHwnd() != nullptr && WallHost.IsWindowVisible()) {
        CRect host;
        WallHost.GetWindowRect(&host);
        ScreenToClient(&host);
        // Only a host whose top lies inside the strip shortens it: a top of 69 cuts a bottom of 70
        // to 69. A host that starts below the strip leaves it whole.
        if (host.top > status.top && host.top < status.bottom)
            status.bottom = host.top;
    }
    return status;
}

void CLumoraDlg::RedrawStatus()
{
    // Redraws the full strip, not StatusTextRect, so text drawn earlier at another height is
    // erased too.
    RedrawAroundPanes(StatusRect());
}

// This window does not clip its children, so its erase paints over any child in the
// area; the wall host clips its panes, so an invalidation that reaches the host never
// reaches them and they would stay erased. The windows that hold windows of their own
// are left out of the area; the buttons have none and repaint with it.
void CLumoraDlg::RedrawAroundPanes(const CRect& area)
{
    OwnedRegion region(CreateRectRgnIndirect(&area));
    for (const CWnd* holder : std::initializer_list<const CWnd*>{&WallHost, &MonitorChooser, &TxStrip, &TxFullStrip}) {
        // A hidden or uncreated window covers nothing, so its area stays in the region and is
        // painted as background.
        if (holder->GetSafeHwnd() == nullptr || !holder->IsWindowVisible())
            continue;
        CRect rect;
        holder->GetWindowRect(&rect);
        ScreenToClient(&rect);
        const OwnedRegion covered(CreateRectRgnIndirect(&rect));
        // Subtracts each holder in turn. Where holders overlap the result is the same in any
        // order.
        CombineRgn(region.Get(), region.Get(), covered.Get(), RGN_DIFF);
    }
    // RDW_UPDATENOW paints before the call returns, so a new status shows even if the caller then
    // keeps the UI thread busy.
    RedrawWindow(nullptr, region.Get(), RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- Painting ---------------------------------------------------------------------

BOOL CLumoraDlg::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // Fills the whole client, children's areas included, which is why partial redraws go through
    // RedrawAroundPanes.
    dc->FillSolidRect(&client, kBackground);
    return TRUE;
}

// The status text sits centred in the strip that a status change invalidates.
void CLumoraDlg::OnPaint()
{
    // Must be constructed even when there is no text: it validates the update region, and without
    // that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (StatusText.empty())
        return;
    const OwnedFont font = MakeUiFont(static_cast<int>(20 * theApp.LayoutScale()));
    // Declared after the font, so it is destroyed first and the font is no longer selected when it
    // is deleted.
    const ScopedSelectObject selection(dc, font.Get());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kStatusColour);
    // Centres the text in the uncovered part only, so the wall host does not hide its lower half.
    CRect status = StatusTextRect();
    dc.DrawText(StatusText, &status, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CLumoraDlg::OnSize(UINT type, int cx, int cy)
{
    // No child is moved here; the positions change only when the Layout methods are called.
    CDialog::OnSize(type, cx, cy);
}

BOOL CLumoraDlg::OnHelpInfo(HELPINFO*)
{
    return FALSE;
}

void CLumoraDlg::OnSysCommand(UINT id, LPARAM lParam)
{
    CDialog::OnSysCommand(id, lParam);
}

HCURSOR CLumoraDlg::OnQueryDragIcon()
{
    return reinterpret_cast<HCURSOR>(AppIcon);
}

// Being in the message map is the whole effect: the three command ids routed here count as handled
// and go no further.
void CLumoraDlg::OnIgnoredCommand() {}

// ---- Payload messages ---------------------------------------------------------------
// Each handler owns its message's heap payload and frees it whatever it does with it.

// ---- Teardown ---------------------------------------------------------------------

void CLumoraDlg::OnDestroy()
{
    // Stopped first, so no new startup tick is raised while the rest is being taken down.
    KillTimer(kStartupTimer);
    // The previews of the tiles stop and the threads that post here end before the
    // window goes, so nothing they started outlives it.
    ClearViews();
    // Joins the device-information threads, so after this none of them can post another outcome.
    // This has to happen before the queue is drained, or a late payload would be missed.
    m_deviceInfo->StopAll();
    StopPresetJobs();
    // From here on the destructor repeats the same stops and joins for a window that never got
    // this far. After this handler they find nothing left to end.
    StopUserCheck();
    JoinConnectThread();
    JoinLogoThread();
    // The handle is saved because MFC has already detached it from the object, leaving m_hWnd
    // null, when PostNcDestroy runs.
    m_drainWindow = m_hWnd;
    CDialog::OnDestroy();
}

void CLumoraDlg::PostNcDestroy()
{
    // Runs at the end of WM_NCDESTROY, the last message the window receives. A payload still
    // queued can no longer reach its handler, so it is freed here.
    DrainQueuedPayloads(m_drainWindow);
    // Cleared so that a later call cannot drain by a stale handle value, which Windows may give to
    // another window.
    m_drainWindow = nullptr;
    CDialog::PostNcDestroy();
}

// Takes the handle as a parameter because the object no longer has one at this point. Null means
// OnDestroy did not run, and there is nothing to drain.
void CLumoraDlg::DrainQueuedPayloads(HWND window)
{
    if (window == nullptr)
        return;
    for (const QueuedPayload& payload : kQueuedPayloads) {
        MSG queued{};
        // The same value as lower and upper filter takes out one message type only and leaves the
        // others queued. PM_REMOVE ensures that each payload is seen, and so freed, once.
        while (PeekMessage(&queued, window, payload.message, payload.message, PM_REMOVE))
            payload.free(queued.wParam, queued.lParam);
    }
}
