// Keeping the tiles in step with the server: routing changes of other consoles,
// encoders coming online or going offline, and their device details.
#include "lumora/walls/LumoraDlg.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/Trace.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/DeviceInfoThreads.h"
#include "lumora/walls/WndStatic.h"

#include <cstdio>
#include <memory>

namespace {

constexpr char kDeviceInfoRequest[] = "config get device info ";

} // namespace

CWndStatic* CLumoraDlg::FindStripTile(const std::string& trueName) const
{
    for (const auto& tile : TxStrip.Tiles) {
        if (tile->TrueName == trueName)
            return tile.get();
    }
    return nullptr;
}

void CLumoraDlg::SetStripPreviewsPaused(bool paused)
{
    for (const auto& tile : TxStrip.Tiles)
        tile->Preview.SetPaused(paused);
}

LRESULT CLumoraDlg::OnMatrixSetReply(WPARAM wParam, LPARAM)
{
    // A group preset was applied: the walls are built again, the status line kept.
    if (RefreshAfterReply != 0) {
        RefreshAfterReply = 0;
        OnRebuildWalls(static_cast<WPARAM>(WallHost.CurrentPage), 1);
    }
    if (PresetRequestPending != 0) {
        PresetRequestPending = 0;
        return 0;
    }
    FollowRoutingReply(wParam);
    return 0;
}

void CLumoraDlg::FollowRoutingReply(WPARAM wParam)
{
    if (CSettingsDocument::GetInstance()->GetValues().sync == 0 || wParam == 0)
        return;
    for (const auto& tile : TxStrip.Tiles) {
        if (tile->Visible == 0 && tile->PreviewStarted != 0) {
            tile->Preview.StopPreview();
            tile->PreviewStarted = 0;
        }
    }
    // The play threads stay out of the tile and wall windows while the walls are redrawn.
    SetStripPreviewsPaused(true);
    SyncWallsWithModel();
    theApp.LayoutActionReady = 1;
    SetStripPreviewsPaused(false);
}

LRESULT CLumoraDlg::OnDeviceOnlineNotify(WPARAM wParam, LPARAM lParam)
{
    const std::unique_ptr<std::string> name(reinterpret_cast<std::string*>(wParam));
    if (name == nullptr)
        return 1;
    DeviceInfoName = *name;
    DeviceInfoOnline = lParam != 0 ? 1 : 0;
    if (CJsonDataManager::GetInstance()->FindTransmitter(name->c_str()) == nullptr)
        return 0;
    CWndStatic* tile = FindStripTile(*name);
    if (tile == nullptr)
        return 0;
    tile->Online = DeviceInfoOnline;
    if (DeviceInfoOnline == 0) {
        tile->Preview.StopPreview();
        tile->PreviewStarted = 0;
        tile->PostMessage(UM_TILE_REDRAW, 0, 0);
        return 0;
    }
    // The wait is in place before the request goes out, so an early reply counts.
    m_deviceInfo->Start(*name, m_hWnd);
    if (CLWNetClient::GetInstance()->SendCommand((kDeviceInfoRequest + *name).c_str()) == 0)
        CAppLogFile::GetInstance()->Print("device info request not sent: %s", name->c_str());
    return 0;
}

LRESULT CLumoraDlg::OnDeviceDetailReply(WPARAM, LPARAM lParam)
{
    const std::unique_ptr<std::vector<std::string>> names(reinterpret_cast<std::vector<std::string>*>(lParam));
    TraceText("@@@ !!!recv get device detail response\r\n");
    if (names != nullptr)
        m_deviceInfo->DetailArrived(*names);
    return 0;
}

LRESULT CLumoraDlg::OnDeviceInfoOutcome(WPARAM, LPARAM lParam)
{
    const std::unique_ptr<DeviceInfoOutcome> outcome(reinterpret_cast<DeviceInfoOutcome*>(lParam));
    if (outcome == nullptr)
        return 1;
    // The strip may have been rebuilt, or the encoder gone offline, while the thread waited.
    CWndStatic* tile = FindStripTile(outcome->TrueName);
    const auto encoder = CJsonDataManager::GetInstance()->FindTransmitter(outcome->TrueName.c_str());
    if (tile == nullptr || encoder == nullptr || !encoder->online)
        return 0;
    tile->StartPreview(outcome->StreamUrl);
    tile->PreviewStarted = 1;
    return 0;
}
