// The start-up settings and the request chain that loads the zone after a
// connection: each reply handler sends the next request while the chain is armed,
// the zone reply ends it and timer 0 hands over to the monitor chooser.
#include "lumora/walls/LumoraDlg.h"

#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"

void LoadStartupSettings()
{
    // The host may have written a new server address or zone since the library started.
    CSettingsDocument* settings = CSettingsDocument::GetInstance();
    settings->Load(theApp.DataFolder);
    const SettingsValues values = settings->GetValues();
    theApp.ServerAddress = values.IP;
    theApp.AutoSwitch = 0;
    theApp.TimeOut = values.TimeOut;
}

void CLumoraDlg::SendChainLine(const std::string& line)
{
    if (CLWNetClient::GetInstance()->SendCommand(line.c_str()) == 0)
        CAppLogFile::GetInstance()->Print("start-up request not sent: %s", line.c_str());
}

LRESULT CLumoraDlg::OnDeviceJsonReady(WPARAM, LPARAM)
{
    if (StartupChainArmed == 0)
        return 1;
    WallHost.ShowWindow(SW_SHOW);
    TxStrip.ShowWindow(SW_SHOW);
    MonitorChooser.ShowWindow(SW_SHOW);
    // The host now covers part of the status strip; the text moves above it.
    RedrawStatus();
    SendChainLine("config get scenejsonstring");
    return 0;
}

LRESULT CLumoraDlg::OnSceneJsonReady(WPARAM, LPARAM)
{
    if (StartupChainArmed == 0)
        return 1;
    SendChainLine(TrimText(std::string("mscene getjson ")));
    return 0;
}

LRESULT CLumoraDlg::OnMsceneJsonReady(WPARAM, LPARAM)
{
    if (StartupChainArmed == 0)
        return 1;
    SendChainLine(TrimText(std::string("vscene getjson ")));
    return 0;
}

LRESULT CLumoraDlg::OnVsceneJsonReady(WPARAM, LPARAM)
{
    if (StartupChainArmed == 0)
        return 1;
    SendChainLine("wscene2 getjson");
    return 0;
}

LRESULT CLumoraDlg::OnWscene2JsonReady(WPARAM, LPARAM)
{
    if (StartupChainArmed == 0)
        return 1;
    ZoneReplyHandled = 0;
    SetTimer(kStartupTimer, kStartupTimerMs, nullptr);
    const std::wstring zoneId = CSettingsDocument::GetInstance()->GetValues().ZoneID;
    SendChainLine("zone get " + WideToUtf8(zoneId));
    return 0;
}

LRESULT CLumoraDlg::OnZoneJsonReady(WPARAM, LPARAM)
{
    if (StartupChainArmed == 0)
        return 1;
    RebuildTxStrip();
    ZoneReplyHandled = 1;
    StartupChainArmed = 0;
    return 0;
}

// Timer 0 ticks on without effect while the zone reply has not come.
void CLumoraDlg::OnTimer(UINT_PTR id)
{
    if (id == kStartupTimer && ZoneReplyHandled != 0) {
        ZoneReplyHandled = 0;
        KillTimer(kStartupTimer);
        if (MonitorChooser.GetSafeHwnd() != nullptr)
            MonitorChooser.SendMessage(UM_MONITOR_REBUILD, 0, 0);
        Invalidate();
    }
    CDialog::OnTimer(id);
}

LRESULT CLumoraDlg::OnLogoDownloaded(WPARAM wParam, LPARAM)
{
    theApp.LogoPath = (wParam == 1 ? theApp.DataFolder : theApp.SkinFolder) + L"logo.png";
    CRect client;
    GetClientRect(&client);
    LogoButton.MoveWindow(static_cast<int>(client.left + 150 * theApp.LayoutScale()),
                          static_cast<int>(client.top - 5 * theApp.LayoutScale()),
                          static_cast<int>(100 * theApp.LayoutScale()), static_cast<int>(100 * theApp.LayoutScale()),
                          TRUE);
    LogoButton.LoadImages(theApp.LogoPath.c_str(), theApp.LogoPath.c_str(), nullptr);
    if (TxStrip.GetSafeHwnd() != nullptr)
        TxStrip.Invalidate();
    return 0;
}
