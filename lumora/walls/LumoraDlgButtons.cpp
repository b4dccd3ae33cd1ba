// The main window's eighteen skinned buttons: pictures, captions and places, the
// optional function row that follows the settings, and the window-level buttons.
#include "lumora/walls/LumoraDlg.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/DeviceInfoThreads.h"
#include "lumora/walls/WndStatic.h"

namespace {

constexpr COLORREF kCaptionColour = RGB(150, 150, 150);
constexpr int kCaptionFont = 18;
constexpr int kCaptionOffset = 72;
constexpr int kAllCaptionOffset = 35;

// How one button is skinned: its pictures (the third may be absent) and caption key.
struct Skin {
    const wchar_t* normal;
    const wchar_t* pressed;
    const wchar_t* disabled;
    const wchar_t* caption;
};

int Truncate(double value)
{
    return static_cast<int>(value);
}

CRect RectIn(const CWnd& parent, const CWnd& child)
{
    CRect rect;
    child.GetWindowRect(&rect);
    parent.ScreenToClient(&rect);
    return rect;
}

} // namespace

void CLumoraDlg::SkinButton(CPngButton& button, const wchar_t* normal, const wchar_t* pressed,
                            const wchar_t* disabled, const wchar_t* caption, int x, int y)
{
    const std::wstring& folder = theApp.SkinFolder;
    const std::wstring disabledPath = disabled != nullptr ? folder + disabled : std::wstring();
    button.LoadImages((folder + normal).c_str(), (folder + pressed).c_str(),
                      disabled != nullptr ? disabledPath.c_str() : nullptr);
    button.SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (caption != nullptr) {
        const int offset = &button == &AllButton ? kAllCaptionOffset : kCaptionOffset;
        button.SetCaption(0, Truncate(offset * theApp.LayoutScale()), 0,
                          CLanguageTable::GetInstance()->Translate(caption), kCaptionColour, kCaptionFont, 0);
    }
}

void CLumoraDlg::ApplySkins()
{
    const double s = theApp.LayoutScale();
    CRect client;
    GetClientRect(&client);
    const CRect host = RectIn(*this, WallHost);
    const CRect strip = RectIn(*this, TxStrip);

    SkinButton(BackButton, L"BACK.png", L"BACK_pre.png", nullptr, nullptr, Truncate(client.left + 30 * s),
               Truncate(client.top + 20 * s));
    // Back has its size only now.
    LayoutMonitorChooser();
    SkinButton(SettingButton, L"set.png", L"set_pre.png", nullptr, nullptr, Truncate(client.right - 251 * s),
               client.top);
    SkinButton(MinButton, L"Min.png", L"Min_pre.png", nullptr, nullptr, Truncate(client.right - 167 * s), client.top);
    SkinButton(CloseButton, L"Close.png", L"Close_pre.png", nullptr, nullptr, Truncate(client.right - 84 * s),
               client.top);
    const int wallArrowY = Truncate((host.bottom - host.top) / 2 - 82 * s + host.top);
    SkinButton(TvWallLeftButton, L"VideoListLeft.png", L"VideoListLeft_pre.png", L"VideoListLeft_disable.png",
               nullptr, Truncate(host.left - 96 * s), wallArrowY);
    SkinButton(TvWallRightButton, L"VideoListRight.png", L"VideoListRight_pre.png", L"VideoListRight_disable.png",
               nullptr, Truncate(host.right + 20 * s), wallArrowY);
    const int stripArrowY = Truncate(((strip.bottom - strip.top) - 163) / 2 * s + strip.top);
    SkinButton(VideoListLeftButton, L"VideoListLeft.png", L"VideoListLeft_pre.png", L"VideoListLeft_disable.png",
               nullptr, Truncate(strip.left - 96 * s), stripArrowY);
    SkinButton(VideoListRightButton, L"VideoListRight.png", L"VideoListRight_pre.png",
               L"VideoListRight_disable.png", nullptr, Truncate(strip.right + 10 * s), stripArrowY);

    // The function row, right to left from under the strip's right end.
    const int rowY = Truncate(strip.bottom + 10 * s);
    int x = Truncate(strip.right - 140 * s);
    SkinButton(PowerOffButton, L"PowerOff.png", L"PowerOff_pre.png", nullptr, L"UI_DSP_OFF", x, rowY);
    const struct {
        CPngButton& button;
        double step;
        Skin skin;
    } row[] = {
        {PowerOnButton, 140, {L"PowerOn.png", L"PowerOn_pre.png", nullptr, L"UI_DSP_ON"}},
        {TxFullScreenButton, 190, {L"TxAll.png", L"TxAll_pre.png", nullptr, L"UI_BTN_FULL_TX"}},
        {Preset3Button, 140, {L"PresetMore.png", L"PresetMore_pre.png", L"PresetMore_pre.png", L"UI_BTN_PRESET_MORE"}},
        {Preset2Button, 140, {L"Preset_1.png", L"Preset_1_pre.png", L"Preset_1_pre.png", L"UI_BTN_PRESET1"}},
        {Preset1Button, 140,
         {L"PresetRecent.png", L"PresetRecent_pre.png", L"PresetRecent_pre.png", L"UI_BTN_PRESET_RECENT"}},
        {PresetButton, 140, {L"Preset.png", L"Preset_pre.png", nullptr, L"UI_PRESET_SAVE"}},
        {EnviroCallButton, 146, {L"CallEnviro.png", L"CallEnviro_pre.png", nullptr, L"UI_BTN_ENVIRO_CTRL"}},
    };
    for (const auto& place : row) {
        x = Truncate(x - 1 - place.step * s);
        SkinButton(place.button, place.skin.normal, place.skin.pressed, place.skin.disabled, place.skin.caption, x,
                   rowY);
    }
    SkinButton(AllButton, L"All.png", L"All_pre.png", nullptr, L"UI_BTN_TO_ALL_SCREENS",
               Truncate(client.left + 167 * s), Truncate(rowY + 5 * s));

    for (CPngButton* arrow : {&TvWallLeftButton, &TvWallRightButton, &VideoListLeftButton, &VideoListRightButton})
        arrow->ShowWindow(SW_HIDE);
    VideoListLeftButton.EnableWindow(FALSE);
    VideoListRightButton.EnableWindow(FALSE);
    PowerOffButton.ShowWindow(SW_HIDE);
    RefreshOptionalButtons(SW_HIDE);
}

LRESULT CLumoraDlg::OnSettingsClosed(WPARAM, LPARAM)
{
    ShowRowBySettings(CSettingsDocument::GetInstance()->GetValues());
    return 0;
}

void CLumoraDlg::OnBtnSettings()
{
    // The flag is down while a connection attempt runs.
    if (SettingButton.UserFlag == 1)
        SettingsWindow.DoModal();
}

void CLumoraDlg::OnBtnTilesLeft()
{
    (ViewMode == 2 ? TxFullStrip : TxStrip).PageLeft(1);
}

void CLumoraDlg::OnBtnTilesRight()
{
    (ViewMode == 2 ? TxFullStrip : TxStrip).PageRight(1);
}

// The page is a child of the host's window: the host's top-level window is what minimises.
void CLumoraDlg::OnBtnMinimize()
{
    HWND top = m_hWnd;
    while ((::GetWindowLong(top, GWL_STYLE) & WS_CHILD) != 0 && ::GetParent(top) != nullptr)
        top = ::GetParent(top);
    ::ShowWindow(top, SW_MINIMIZE);
}

void CLumoraDlg::OnBtnClose()
{
    CLanguageTable* language = CLanguageTable::GetInstance();
    if (::MessageBoxW(m_hWnd, language->Translate(L"NOTIFY_EXIT_MSGBOX").c_str(),
                      language->Translate(L"NOTIFY").c_str(), MB_OKCANCEL) != IDOK)
        return;
    CloseButton.EnableWindow(FALSE);
    ClearViews();
    // No thread of ours may still read the client or the model when they go.
    m_deviceInfo->StopAll();
    StopPresetJobs();
    CLWNetClient::ReleaseInstance();
    CJsonDataManager* model = CJsonDataManager::GetInstance();
    model->ClearAll();
    {
        CriticalSectionLock lock(model->ZoneLock);
        model->ZoneRx.clear();
        model->ZoneTx.clear();
        model->ZoneMrx.clear();
        model->ZoneVideowall.clear();
    }
    EndDialog(IDOK);
}

void CLumoraDlg::OnBtnBack()
{
    TvWallLeftButton.ShowWindow(SW_HIDE);
    TvWallRightButton.ShowWindow(SW_HIDE);
    // The full-screen view emptied the wall host: leaving it, even with an empty grid,
    // brings back the view it replaced.
    const bool fullScreen = ViewMode == 2 || TxFullStrip.TileCount() > 0;
    if (fullScreen) {
        const CRect strip = RectIn(*this, TxStrip);
        const int top = strip.top + (strip.bottom - strip.top) / 2 - 82;
        VideoListLeftButton.MoveWindow(strip.left - 96, top, 91, strip.bottom - top, TRUE);
        VideoListRightButton.MoveWindow(strip.right + 10, top, 300, strip.bottom - top, TRUE);
        TxFullStrip.ShowWindow(SW_HIDE);
        VideoListRightButton.EnableWindow(FALSE);
        VideoListLeftButton.EnableWindow(FALSE);
        PowerOffButton.ShowWindow(SW_SHOW);
        PowerOnButton.ShowWindow(SW_SHOW);
        AllButton.ShowWindow(SW_SHOW);
        Invalidate();
        TxStrip.ResetStrip();
        LayoutTxStrip(SW_SHOW);
        if (CSettingsDocument::GetInstance()->GetTXGroupList().empty())
            RebuildTxStrip();
        else
            ShowGroupOnStrip(CurrentGroup);
        LayoutWallHost(SW_SHOW);
        TxFullStrip.ClearStrip();
    }
    StatusText = CLanguageTable::GetInstance()->Translate(L"NOTIFY_CONN_CENTER_DEV_SUCC");
    RedrawStatus();
    for (const auto& tile : TxStrip.Tiles) {
        if (tile->Visible == 0 && tile->PreviewStarted != 0) {
            tile->Preview.StopPreview();
            tile->PreviewStarted = 0;
        }
    }
    if (!TxTiles.empty())
        TxFullScreenButton.ShowWindow(SW_SHOW);
    WallHost.Invalidate();
    // The page of before is gone: a parameter request must not name it.
    WallHost.CurrentTitle.clear();
    ViewMode = 0;
    TxFullScreenActive = 0;
    if (fullScreen)
        ShowChosenDisplayAgain();
}

// The chooser's highlighted row is chosen again, as a click on it does: its panes,
// their side panels and the routing and parameter requests come back. While a
// connection attempt runs its rows are of the zone before; the attempt's own chain
// shows the chooser and chooses its first row.
void CLumoraDlg::ShowChosenDisplayAgain()
{
    if (Connecting != 0)
        return;
    MonitorChooser.ShowWindow(SW_SHOW);
    CMonitorInfoStatic& list = MonitorChooser.List;
    if (list.SelectedIndex >= 0)
        list.ChooseRow(list.SelectedIndex);
}
