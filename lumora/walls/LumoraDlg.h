#pragma once
// The Lumora page: the console's main window, made by InitLumora as a child of the
// host's area. It owns every other console window as a member, the 18 skinned
// buttons of its template and the state that the start-up chain, the reply
// handlers, the wall panes, the tiles and the preset threads share. Everything
// here runs on the UI thread unless a member says otherwise.
//
// The class is written in several files, one per concern:
//   LumoraDlg.cpp            construction, message map, layout, painting, teardown
//   LumoraDlgConnection.cpp  user check, connection thread and its result
//   LumoraDlgStartup.cpp     start-up settings, the request chain, timer 0
//   LumoraDlgViews.cpp       emptying the views, the optional buttons
//   LumoraDlgButtons.cpp     skins, places and handlers of the buttons
//   LumoraDlgStrips.cpp      the encoder tile strips
//   LumoraDlgOnline.cpp      routing changes, encoders online and offline
//   LumoraDlgWalls.cpp       the panes of the chosen display unit, group rebuilds
//   LumoraDlgSync.cpp        window events and routing of other consoles on the walls
//   LumoraDlgNotifications.cpp  wall notifications, JSON replies, buttons 1050 and 1051
//   LumoraDlgPresets.cpp     quick preset save and recall on the preset worker
//   LumoraDlgGroupPresets.cpp   the group preset buttons 1032 to 1034 and 1037
//
// Buttons (template 102): id, template text, member
//   1001 "Back" BackButton             1002 "LOGO" LogoButton
//   1003 "Setting" SettingButton       1030 "Min" MinButton
//   1014 "Close" CloseButton           1012 "TvWallLeft" TvWallLeftButton
//   1011 "TvWallRight" TvWallRightButton
//   1013 "VideoListLeft" VideoListLeftButton
//   1016 "VideoListRight" VideoListRightButton
//   1031 "ALL" AllButton               1050 "EnviroCall" EnviroCallButton
//   1051 "TxFullScreen" TxFullScreenButton
//   1036 "PowerOff" PowerOffButton     1035 "PowerOn" PowerOnButton
//   1034 "Preset3" Preset3Button       1033 "Preset2" Preset2Button
//   1032 "Preset1" Preset1Button       1037 "Preset" PresetButton
#include "lumora/foundation/PngButton.h"
#include "lumora/foundation/SettingsValues.h"
#include "lumora/settings/DlgSettingNew.h"
#include "lumora/settings/EnvironmentDlg.h"
#include "lumora/walls/DisplayWndListLWDlg.h"
#include "lumora/walls/MonitorInfoDlg.h"
#include "lumora/walls/TxTileEntry.h"
#include "lumora/walls/VideoListLWDlg.h"
#include "lumora/walls/WarningDlg.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class CDisplayDev;
class CPresetWorker;
class CTVWallLMDlg;
class CLMDevice;
class CWinThread;
class CWndStatic;
class DeviceInfoThreads;

// Retries the user checks of this process have left: three when the library is
// loaded, spent by failed checks and never given back.
extern int VerifyRetryBudget;

// Control ids of template 102.
enum : UINT {
    IDC_LUMORA_BACK = 1001,
    IDC_LUMORA_LOGO = 1002,
    IDC_LUMORA_SETTING = 1003,
    IDC_LUMORA_TVWALL_RIGHT = 1011,
    IDC_LUMORA_TVWALL_LEFT = 1012,
    IDC_LUMORA_VIDEOLIST_LEFT = 1013,
    IDC_LUMORA_CLOSE = 1014,
    IDC_LUMORA_VIDEOLIST_RIGHT = 1016,
    IDC_LUMORA_MIN = 1030,
    IDC_LUMORA_ALL = 1031,
    IDC_LUMORA_PRESET1 = 1032,
    IDC_LUMORA_PRESET2 = 1033,
    IDC_LUMORA_PRESET3 = 1034,
    IDC_LUMORA_POWER_ON = 1035,
    IDC_LUMORA_POWER_OFF = 1036,
    IDC_LUMORA_PRESET = 1037,
    IDC_LUMORA_ENVIRO_CALL = 1050,
    IDC_LUMORA_TX_FULLSCREEN = 1051,
};

class CLumoraDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 102;
    static constexpr UINT_PTR kStartupTimer = 0;
    static constexpr UINT kStartupTimerMs = 500;
    static constexpr int kServerPort = 23000;
    // Unscaled: the tile strip, and the function row under it (a gap of 10 and the
    // buttons' 111).
    static constexpr int kStripHeight = 197;
    static constexpr int kFunctionRowHeight = 121;

    // The host area in the parent's client coordinates.
    CLumoraDlg(int left, int top, int right, int bottom);
    ~CLumoraDlg() override;

    // ---- Start-up and connection -------------------------------------------------
    // True when the control server accepted the stored zone log-in (HTTP 200).
    // Blocks the calling thread for the time of the requests; once `cancel` turns
    // true the request under way ends, false comes back and no retry is spent.
    // Without a stored zone id nothing is asked: false.
    bool VerifyPassword(const std::atomic<bool>* cancel = nullptr);
    // Runs the user check on a worker, so the window keeps painting and a close ends
    // the check at once; a check still running is cancelled first. The result comes
    // as UM_USER_CHECK_RESULT: an accepted check connects (the start-up's also hides
    // the Logo, Setting, Min and Close buttons), a refused one is shown in the
    // console's own message box. Without a stored zone id no check starts: the box
    // says that the zone log-in is missing.
    void StartUserCheck(bool startUp);
    // Tears the views and the data down and starts the connection thread. While an
    // attempt runs, a request for another address waits for its result.
    void ConnectCenterDevice();
    // 0 connecting, -1 failed, 1 connected (also before the first connection).
    int GetConnectState() const;

    // ---- Layout -------------------------------------------------------------------
    int LayoutTxStrip(int showCommand);
    int LayoutMonitorChooser();
    int LayoutWallHost(int showCommand);
    // The bottom edge of the row strip, and of the full-screen grid: the function row
    // starts under it.
    int TxStripBottom() const;

    // ---- Views and buttons ----------------------------------------------------------
    void ClearViews();
    void ClearTxTiles();
    void RefreshOptionalButtons(int showCommand);
    // Pictures, captions and places of the eighteen buttons (LumoraDlgButtons.cpp).
    void ApplySkins();
    // The strip of the window's top edge where the status text is drawn.
    CRect StatusRect() const;
    // Where the status text is drawn: the strip, above the wall host.
    CRect StatusTextRect() const;

    // ---- Tile strips (LumoraDlgStrips.cpp) -------------------------------------------
    // Rebuilds the row from the zone's encoders; returns the model's encoder count.
    int RebuildTxStrip();
    void RebuildGroupedTxStrip();
    void ShowGroupOnStrip(const std::wstring& group);
    void ShowGroupOnFullStrip();
    void ShowAllOnFullStrip();
    void RedrawStripArrows();

    // ---- Wall sync (LumoraDlgSync.cpp) -------------------------------------------------
    // A window event of another console: encoder "null" closes the receiver's windows
    // (kinds 0, 1) or the named window (3, 4, 5, 7) on every pane; otherwise the
    // encoder's online tile mirrors it. 1 when something was done.
    int ApplyWindowEvent(int kind, const std::string& encoder, const std::string& target, const std::string& window,
                         int flag);
    // Every panel's pane shows the model's routing and windows again.
    void SyncWallsWithModel();
    // ---- Presets and display power (LumoraDlgPower.cpp) ------------------------------
    // Asks, then switches every display of the shown walls on or off.
    void SwitchDisplayPower(bool on);
    // Asks before overwriting a stored slot, then queues a capture that stores under
    // `slot` and tells the panels shown now. -1 does nothing.
    void SavePreset(int slot);
    // 1032 enabled for a stored recent preset; 1033 captioned and enabled by the
    // group's preset number 1 (LumoraDlgGroupPresets.cpp).
    void RefreshRecentPresetButton();

    // ---- Members (shared with the console's other windows) --------------------------
    CEnvironmentDlg EnvironmentDialog;
    CDlgSettingNew SettingsWindow;
    CWarningDlg WarningBox;
    CVideoListLWDlg TxStrip;
    CVideoListLWDlg TxFullStrip;
    CMonitorInfoDlg MonitorChooser;
    CDisplayWndListLWDlg WallHost;

    CPngButton BackButton;
    CPngButton LogoButton;
    CPngButton SettingButton;
    CPngButton MinButton;
    CPngButton CloseButton;
    CPngButton TvWallLeftButton;
    CPngButton TvWallRightButton;
    CPngButton VideoListLeftButton;
    CPngButton VideoListRightButton;
    CPngButton AllButton;
    CPngButton EnviroCallButton;
    CPngButton TxFullScreenButton;
    CPngButton PowerOffButton;
    CPngButton PowerOnButton;
    CPngButton Preset3Button;
    CPngButton Preset2Button;
    CPngButton Preset1Button;
    CPngButton PresetButton;

    std::vector<std::unique_ptr<TxTileEntry>> TxTiles;
    std::wstring StatusText;
    int Connecting = 0;
    int PresetRequestPending = 0;
    int RefreshAfterReply = 0;
    // 0 start or after Back, 1 walls of a group shown, 2 full-screen encoder strip.
    int ViewMode = 0;
    HICON AppIcon = nullptr;
    std::wstring CurrentGroup;
    int TxFullScreenActive = 0;
    RECT InitialRect{0, 0, 0, 0};
    int ZoneReplyHandled = 0;
    int StartupChainArmed = 0;
    // The slot of the last save or recall request. No thread reads it: each job
    // carries its own slot.
    int PresetSlot = 0;
    // Auto-reset; set by the reply handlers, waited on by worker threads.
    HANDLE VsceneLayoutEvent = nullptr;
    HANDLE Wscene2Event = nullptr;
    HANDLE DeviceDetailEvent = nullptr;
    std::string DeviceInfoName;
    int DeviceInfoOnline = 0;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    // Enter and Esc are swallowed: whichever button has the keyboard, neither may
    // end the page nor press the button.
    BOOL PreTranslateMessage(MSG* message) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    // ---- Window handlers ------------------------------------------------------------
    int OnCreate(CREATESTRUCT* create);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    BOOL OnHelpInfo(HELPINFO* info);
    void OnSysCommand(UINT id, LPARAM lParam);
    HCURSOR OnQueryDragIcon();
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    void OnIgnoredCommand();

    // ---- Connection and start-up chain ----------------------------------------------
    LRESULT OnConnectResult(WPARAM wParam, LPARAM lParam);
    LRESULT OnUserCheckResult(WPARAM wParam, LPARAM lParam);
    LRESULT OnLinkState(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeviceJsonReady(WPARAM wParam, LPARAM lParam);
    LRESULT OnSceneJsonReady(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsceneJsonReady(WPARAM wParam, LPARAM lParam);
    LRESULT OnVsceneJsonReady(WPARAM wParam, LPARAM lParam);
    LRESULT OnWscene2JsonReady(WPARAM wParam, LPARAM lParam);
    LRESULT OnZoneJsonReady(WPARAM wParam, LPARAM lParam);
    LRESULT OnLogoDownloaded(WPARAM wParam, LPARAM lParam);

    // ---- Wall notifications and online notices (heap payloads, freed here) ---------
    LRESULT OnVsceneEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnWscene2Event(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeviceOnlineNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeviceDetailReply(WPARAM wParam, LPARAM lParam);

    // ---- Tile strips and online encoders (LumoraDlgStrips.cpp, LumoraDlgOnline.cpp) ---
    LRESULT OnTxStripPagedRight(WPARAM wParam, LPARAM lParam);
    LRESULT OnTxStripPagedLeft(WPARAM wParam, LPARAM lParam);
    LRESULT OnWallWindowClosed(WPARAM wParam, LPARAM lParam);
    LRESULT OnSettingsChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnSelectTxGroup(WPARAM wParam, LPARAM lParam);
    LRESULT OnMatrixSetReply(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeviceInfoOutcome(WPARAM wParam, LPARAM lParam);

    // ---- Wall panes (LumoraDlgWalls.cpp) ---------------------------------------------
    // wParam the chooser row, lParam the chooser's rebuild count when it was chosen.
    LRESULT OnMonitorItemSelected(WPARAM wParam, LPARAM lParam);
    // wParam the page to show; lParam 0 from a settings change, 1 after a preset.
    LRESULT OnRebuildWalls(WPARAM wParam, LPARAM lParam);
    // Each panel applies the layout the server reports for its display unit.
    LRESULT OnParamInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnParamSetReply(WPARAM wParam, LPARAM lParam);
    LRESULT OnWallHostPageForward(WPARAM wParam, LPARAM lParam);
    LRESULT OnWallHostPageBack(WPARAM wParam, LPARAM lParam);
    void OnBtnWallLeft();
    void OnBtnWallRight();

    // ---- Wall sync and notifications (LumoraDlgSync.cpp, LumoraDlgNotifications.cpp) --
    LRESULT OnMatrixInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnMsceneChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnLayoutApplied(WPARAM wParam, LPARAM lParam);
    LRESULT OnVsceneLayoutJsonReply(WPARAM wParam, LPARAM lParam);
    LRESULT OnWscene2JsonReply(WPARAM wParam, LPARAM lParam);
    // Sent by the receive thread; answered while the UI thread serves sent messages.
    LRESULT OnCloseAllWallWindows(WPARAM wParam, LPARAM lParam);
    LRESULT OnRequestParams(WPARAM wParam, LPARAM lParam);
    LRESULT OnMSceneLayoutChosen(WPARAM wParam, LPARAM lParam);
    void OnBtnEnviroCall();
    void OnBtnTxFullScreen();

    // ---- Buttons (LumoraDlgButtons.cpp) ---------------------------------------------
    LRESULT OnSettingsClosed(WPARAM wParam, LPARAM lParam);
    void OnBtnBack();
    void OnBtnSettings();
    void OnBtnTilesLeft();
    void OnBtnTilesRight();
    void OnBtnClose();
    void OnBtnMinimize();
    void OnBtnPowerOn();
    void OnBtnPowerOff();
    void OnBtnRecentPreset();
    void OnBtnPresetOne();
    void OnBtnMorePresets();
    void OnBtnCapturePreset();

    // ---- Quick presets (LumoraDlgPresets.cpp), sent by the preset popup ---------------
    LRESULT OnPresetSave(WPARAM wParam, LPARAM lParam);
    LRESULT OnPresetRecall(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void BuildWallPanes(const std::vector<std::shared_ptr<const CDisplayDev>>& list);
    // The one video-wall pane shown, or null when none or several panes are.
    CTVWallLMDlg* SingleWallPane() const;

    // ---- Our own helpers --------------------------------------------------------------
    static UINT ConnectThread(LPVOID window);
    struct UserCheckJob;
    static DWORD UserCheckThread(LPVOID job);
    // Cancels the running user check and waits (serving sent messages) for its end.
    void StopUserCheck();
    void RedrawStatus();
    // Redraws an area of the status strip at once, around the child windows that reach into it.
    void RedrawAroundPanes(const CRect& area);
    void ShowConnectFailure();
    void StartLogoDownload();
    // Waits (serving sent messages) for the connection and logo threads to end.
    void JoinConnectThread();
    void JoinLogoThread();
    // Sends a chain line; a line that cannot go out is logged.
    void SendChainLine(const std::string& line);
    // Removes what is still queued for the destroyed window and frees the payloads
    // that were meant for it.
    void DrainQueuedPayloads(HWND window);
    void DestroyChild(CDialog& child);
    // Drops the queued preset jobs, ends the running one and joins the worker: before
    // the client or the window goes.
    void StopPresetJobs();
    bool AskToApplyPreset(const std::wstring& name);
    void SendGroupPreset(const std::wstring& value);

    void ShowChosenDisplayAgain();
    void SkinButton(CPngButton& button, const wchar_t* normal, const wchar_t* pressed, const wchar_t* disabled,
                    const wchar_t* caption, int x, int y);
    // The power buttons and the ALL target by the settings.
    void ShowRowBySettings(const SettingsValues& values);

    // ---- Tile strips and online encoders ------------------------------------------------
    TxTileEntry& AddTxTileEntry(const CLMDevice& encoder);
    void AddStripTile(const CLMDevice& encoder);
    void AddFullStripTile(const CLMDevice& encoder);
    void ShowFullScreenButtonByTiles();
    static void StopHiddenPreview(CWndStatic& tile);
    static void ShowTileOfPage(CWndStatic& tile);
    // Starts the previews of the full-screen grid's tiles on the page shown and stops
    // the others.
    void PlayShownGridPage();
    static void StartGridTilePreview(CWndStatic& tile);
    CWndStatic* FindStripTile(const std::string& trueName) const;
    void SetStripPreviewsPaused(bool paused);
    // Brings the walls in line with the model after a routing reply the settings follow.
    void FollowRoutingReply(WPARAM wParam);

    std::unique_ptr<DeviceInfoThreads> m_deviceInfo;
    std::unique_ptr<CPresetWorker> m_presetWorker;
    CWinThread* m_connectThread = nullptr;
    // The address of the running connection attempt, and whether another address
    // was asked for while it runs.
    std::wstring m_connectingAddress;
    bool m_reconnectPending = false;
    HANDLE m_logoThread = nullptr;
    // The user check: its thread, the flag its request polls, the number of the
    // latest check and whether that one is the start-up's.
    HANDLE m_userCheckThread = nullptr;
    std::atomic<bool> m_userCheckCancel{false};
    LPARAM m_userCheckNumber = 0;
    bool m_userCheckAtStartUp = false;
    HWND m_drainWindow = nullptr;
};

// Reloads the settings file and copies what the console works with into theApp.
void LoadStartupSettings();
