// The main window's user check, its connection thread and the connection result.
#include "lumora/walls/LumoraDlg.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/dataop/LogoDownloadJob.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/CustomMessageBox.h"
#include "lumora/foundation/HttpHelpers.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextFormat.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserCheckUrl.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"

int VerifyRetryBudget = 3;

namespace {

std::wstring Translated(const wchar_t* key)
{
    return CLanguageTable::GetInstance()->Translate(key);
}

// What the connection thread works with: its own copies, so the UI thread may
// change the settings while it connects.
struct ConnectJob {
    HWND Window = nullptr;
    std::wstring ServerAddress;
};

} // namespace

// What the user-check thread works with: the window outlives it (a close cancels
// and joins it), and its result goes to the window's handle as it was at the start.
struct CLumoraDlg::UserCheckJob {
    CLumoraDlg* Owner = nullptr;
    HWND Window = nullptr;
    LPARAM Number = 0;
};

bool CLumoraDlg::VerifyPassword(const std::atomic<bool>* cancel)
{
    const SettingsValues values = CSettingsDocument::GetInstance()->GetValues();
    if (values.ZoneID.empty()) {
        CAppLogFile::GetInstance()->Print("user check refused: no zone log-in is stored");
        return false;
    }
    std::string url;
    if (!BuildUserCheckUrl(WideToUtf8(values.IP), WideToUtf8(values.ZoneID), WideToUtf8(values.ZonePwd), url)) {
        CAppLogFile::GetInstance()->Print("user check refused: the server address is not a plain host");
        return false;
    }
    return SendUserCheck(url, VerifyRetryBudget, cancel);
}

void CLumoraDlg::StartUserCheck(bool startUp)
{
    StopUserCheck();
    m_userCheckCancel = false;
    m_userCheckAtStartUp = startUp;
    ++m_userCheckNumber;
    if (CSettingsDocument::GetInstance()->GetValues().ZoneID.empty()) {
        CAppLogFile::GetInstance()->Print("no user check: no zone log-in is stored");
        PostMessage(UM_USER_CHECK_RESULT, kUserCheckNoZoneLogin, m_userCheckNumber);
        return;
    }
    auto job = std::make_unique<UserCheckJob>(UserCheckJob{this, m_hWnd, m_userCheckNumber});
    HANDLE thread = CreateThread(nullptr, 0, &CLumoraDlg::UserCheckThread, job.get(), 0, nullptr);
    if (thread == nullptr) {
        CAppLogFile::GetInstance()->Print("the user check could not be started");
        PostMessage(UM_USER_CHECK_RESULT, 0, m_userCheckNumber);
        return;
    }
    job.release();
    m_userCheckThread = thread;
}

// Only this thread touches the retry budget while it runs: a check is joined before
// the next starts.
DWORD CLumoraDlg::UserCheckThread(LPVOID parameter)
{
    const std::unique_ptr<UserCheckJob> job(static_cast<UserCheckJob*>(parameter));
    const bool accepted = job->Owner->VerifyPassword(&job->Owner->m_userCheckCancel);
    if (!job->Owner->m_userCheckCancel)
        ::PostMessage(job->Window, UM_USER_CHECK_RESULT, accepted ? 1 : 0, job->Number);
    return 0;
}

void CLumoraDlg::StopUserCheck()
{
    if (m_userCheckThread == nullptr)
        return;
    m_userCheckCancel = true;
    WaitPumpingSent(m_userCheckThread, INFINITE);
    CloseHandle(m_userCheckThread);
    m_userCheckThread = nullptr;
}

LRESULT CLumoraDlg::OnUserCheckResult(WPARAM wParam, LPARAM lParam)
{
    if (lParam != m_userCheckNumber)
        return 0;
    StopUserCheck();
    if (wParam == 1) {
        ConnectCenterDevice();
        if (m_userCheckAtStartUp) {
            LogoButton.ShowWindow(SW_HIDE);
            SettingButton.ShowWindow(SW_HIDE);
            MinButton.ShowWindow(SW_HIDE);
            CloseButton.ShowWindow(SW_HIDE);
            Invalidate();
        }
        return 0;
    }
    const wchar_t* text = wParam == kUserCheckNoZoneLogin ? L"USER_CHECK_NO_ZONE_LOGIN" : L"USER_AUTHENTICATION_ERROR";
    ShowCustomMessageBox(Translated(text), Translated(L"ERROR"), 1, this);
    return 0;
}

void CLumoraDlg::ConnectCenterDevice()
{
    // A request for another address than the running attempt's starts once that
    // attempt's result is in; the same address again changes nothing.
    if (Connecting != 0) {
        m_reconnectPending = theApp.ServerAddress != m_connectingAddress;
        return;
    }
    VideoListLeftButton.EnableWindow(FALSE);
    VideoListRightButton.EnableWindow(FALSE);
    TvWallLeftButton.ShowWindow(SW_HIDE);
    TvWallRightButton.ShowWindow(SW_HIDE);
    TxFullScreenButton.ShowWindow(SW_HIDE);
    EnviroCallButton.ShowWindow(SW_HIDE);
    WallHost.ShowWindow(SW_HIDE);
    TxStrip.ShowWindow(SW_HIDE);
    MonitorChooser.ShowWindow(SW_HIDE);
    SettingButton.UserFlag = 0;
    RefreshOptionalButtons(SW_HIDE);
    ClearViews();

    // The client goes only once no thread of ours still works with it.
    StopPresetJobs();
    JoinConnectThread();
    CLWNetClient::ReleaseInstance();
    Connecting = 1;
    m_connectingAddress = theApp.ServerAddress;
    StatusText = Translated(L"NOTIFY_CONN_CENTER_DEV");
    RedrawStatus();

    CJsonDataManager* model = CJsonDataManager::GetInstance();
    model->ClearScenes();
    model->ClearDevices();
    model->ClearGroups();
    model->ClearMScenes();
    model->ClearVScenes();
    model->ClearFScenes();

    auto* job = new ConnectJob{m_hWnd, theApp.ServerAddress};
    CWinThread* thread = AfxBeginThread(&CLumoraDlg::ConnectThread, job, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (thread == nullptr) {
        delete job;
        CAppLogFile::GetInstance()->Print("the connection thread could not be started");
        PostMessage(UM_CONNECT_RESULT, 0, 0);
        return;
    }
    thread->m_bAutoDelete = FALSE;
    m_connectThread = thread;
    thread->ResumeThread();
}

UINT CLumoraDlg::ConnectThread(LPVOID parameter)
{
    std::unique_ptr<ConnectJob> job(static_cast<ConnectJob*>(parameter));
    CLWNetClient* client = CLWNetClient::GetInstance();
    client->ServerAddress = job->ServerAddress;
    client->ServerPort = kServerPort;
    client->OwnerWindow = job->Window;
    const int connected = client->ConnectServer();
    ::PostMessage(job->Window, UM_CONNECT_RESULT, connected == 1 ? 1 : 0, 0);
    return 0;
}

void CLumoraDlg::JoinConnectThread()
{
    if (m_connectThread == nullptr)
        return;
    WaitPumpingSent(m_connectThread->m_hThread, INFINITE);
    delete m_connectThread;
    m_connectThread = nullptr;
}

int CLumoraDlg::GetConnectState() const
{
    if (StatusText == Translated(L"NOTIFY_CONN_CENTER_DEV"))
        return 0;
    if (StatusText == Translated(L"NOTIFY_CONN_CENTER_DEV_FAIL"))
        return -1;
    return 1;
}

LRESULT CLumoraDlg::OnConnectResult(WPARAM wParam, LPARAM)
{
    Connecting = 0;
    // The result of an address that is no longer wanted: no warning box, no
    // chain; the connection asked for meanwhile starts.
    if (m_reconnectPending) {
        m_reconnectPending = false;
        ConnectCenterDevice();
        return 0;
    }
    SettingButton.UserFlag = 1;
    if (wParam == 0) {
        StatusText = Translated(L"NOTIFY_CONN_CENTER_DEV_FAIL");
        RedrawStatus();
        ShowConnectFailure();
        return 0;
    }
    // Connected once the server answers: until then the line keeps saying it connects.
    // An answer that came before this result (a notice pushed at the connect) had no
    // status to change, so the client is asked.
    if (CLWNetClient::GetInstance()->HasAnswered())
        StatusText = Translated(L"NOTIFY_CONN_CENTER_DEV_SUCC");
    TxStrip.FirstVisible = 0;
    TxStrip.EndVisible = 0;
    RedrawWindow();
    StartupChainArmed = 1;
    SendChainLine("config get devicejsonstring");
    StartLogoDownload();
    return 0;
}

// The client reconnects by itself; the status line only stops claiming a link that
// is gone, and claims one only once the server has answered on it. The failed-connection
// heading is used rather than the failed-connect status, which would read as a
// connection that never came and stop the settings from saving the exclusion lists.
LRESULT CLumoraDlg::OnLinkState(WPARAM wParam, LPARAM)
{
    // A lost link of a client released since is no news once a new connection runs.
    if (Connecting != 0)
        return 0;
    const std::wstring lost = Translated(L"DISC_CONN_CENTER_DEV_FAIL");
    if (wParam == 0)
        StatusText = lost;
    else if (StatusText == lost || StatusText == Translated(L"NOTIFY_CONN_CENTER_DEV"))
        StatusText = Translated(L"NOTIFY_CONN_CENTER_DEV_SUCC");
    else
        return 0;
    RedrawStatus();
    return 0;
}

void CLumoraDlg::ShowConnectFailure()
{
    WarningBox.LeftButtonText = Translated(L"UI_RECONNECT");
    WarningBox.RightButtonText = Translated(L"UI_MODIFY_SETTING");
    WarningBox.HeadText = Translated(L"DISC_CONN_CENTER_DEV_FAIL");
    WarningBox.DetailText = Translated(L"NOTIFY_CONN_FAIL_DESC");
    const INT_PTR choice = WarningBox.DoModal();
    if (m_hWnd == nullptr)
        return;
    if (choice == IDOK) {
        if (SettingsWindow.GetSafeHwnd() == nullptr)
            SettingsWindow.DoModal();
    } else if (choice == IDCANCEL) {
        ConnectCenterDevice();
    }
}

void CLumoraDlg::StartLogoDownload()
{
    JoinLogoThread();
    std::unique_ptr<LogoDownloadJob> job = GetLogoHttpSocket();
    job->LogoUrl = FormatText(kLogoUrlFormat, WideToUtf8(theApp.ServerAddress).c_str());
    job->DataFolder = theApp.DataFolder;
    job->NotifyWindow = m_hWnd;
    HANDLE thread = CreateThread(nullptr, 0, &LogoDownloadThread, job.get(), 0, nullptr);
    if (thread == nullptr) {
        CAppLogFile::GetInstance()->Print("the logo download could not be started");
        return;
    }
    job.release();
    m_logoThread = thread;
}

void CLumoraDlg::JoinLogoThread()
{
    if (m_logoThread == nullptr)
        return;
    WaitPumpingSent(m_logoThread, INFINITE);
    CloseHandle(m_logoThread);
    m_logoThread = nullptr;
}
