// The main window's wall notifications: window changes of other consoles carried
// onto the one video-wall pane shown, the JSON replies a preset capture waits for,
// the close-all before the receive thread replaces wall records, the parameter
// request after it, a chosen custom multiview layout, and buttons 1050 and 1051.
#include "lumora/walls/LumoraDlg.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/Trace.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/foundation/VsceneWindowReply.h"
#include "lumora/foundation/WsceneWindowReply.h"
#include "lumora/walls/TVWallInfoDlg.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/WallBuildList.h"

#include <cstdio>

namespace {

constexpr char kDummyCell[] = "dummy";

} // namespace

CTVWallLMDlg* CLumoraDlg::SingleWallPane() const
{
    if (WallHost.Panes.size() != 1)
        return nullptr;
    return dynamic_cast<CTVWallLMDlg*>(WallHost.Panes.front());
}

LRESULT CLumoraDlg::OnLayoutApplied(WPARAM, LPARAM)
{
    SyncWallsWithModel();
    return 0;
}

LRESULT CLumoraDlg::OnVsceneEvent(WPARAM wParam, LPARAM lParam)
{
    const std::unique_ptr<VsceneWindowReply> reply(reinterpret_cast<VsceneWindowReply*>(lParam));
    if (reply == nullptr)
        return 1;
    CTVWallLMDlg* pane = SingleWallPane();
    if (pane == nullptr)
        return 1;
    switch (static_cast<VsceneReplyKind>(wParam)) {
    case VsceneReplyKind::ScreenChangeTx:
        TraceText("recv vscene screen changetx event\n");
        break;
    case VsceneReplyKind::WindowChangeTx:
        TraceText("recv vscene window changetx event\n");
        pane->ApplyVsceneWindowChangeTx(reply.get());
        ApplyWindowEvent(e_DevKind_VScene, reply->Source, kDummyCell, reply->Window, 1);
        break;
    case VsceneReplyKind::WindowOpen:
        TraceText("recv vscene window open event\n");
        pane->OnVsceneWindowOpened(reply.get());
        ApplyWindowEvent(e_DevKind_VScene, reply->Source, kDummyCell, reply->Window, 1);
        break;
    case VsceneReplyKind::WindowClose:
        TraceText("recv vscene window close event\n");
        ApplyWindowEvent(e_DevKind_VScene, "null", kDummyCell, reply->Window, 0);
        pane->ApplyVsceneWindowClose(reply.get());
        break;
    case VsceneReplyKind::WindowAdjust: {
        TraceText("recv vscene window adjust event\n");
        std::string source;
        pane->ApplyVsceneWindowAdjust(reply.get(), source);
        ApplyWindowEvent(e_DevKind_VScene, source, kDummyCell, reply->Window, 1);
        break;
    }
    case VsceneReplyKind::WindowMove:
        TraceText("recv vscene window move event\n");
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CLumoraDlg::OnWscene2Event(WPARAM wParam, LPARAM lParam)
{
    const std::unique_ptr<WsceneWindowReply> reply(reinterpret_cast<WsceneWindowReply*>(lParam));
    if (reply == nullptr)
        return 1;
    CTVWallLMDlg* pane = SingleWallPane();
    if (pane == nullptr)
        return 1;
    switch (static_cast<WsceneReplyKind>(wParam)) {
    case WsceneReplyKind::WindowOpen:
        TraceText("recv wscene2 window open event\n");
        pane->OnWscene2WindowOpened(reply.get());
        ApplyWindowEvent(e_DevKind_WScene2, reply->Source, kDummyCell, reply->Window, 1);
        break;
    case WsceneReplyKind::WindowClose:
        TraceText("recv wcene2 window close event\n");
        ApplyWindowEvent(e_DevKind_WScene2, "null", kDummyCell, reply->Window, 0);
        pane->ApplyWscene2WindowClose(reply->Window);
        break;
    case WsceneReplyKind::WindowAdjust: {
        TraceText("recv wscene2 window adjust event\n");
        std::string source;
        pane->ApplyWscene2WindowAdjust(reply.get(), source);
        ApplyWindowEvent(e_DevKind_WScene2, source, kDummyCell, reply->Window, 1);
        break;
    }
    default:
        break;
    }
    return 0;
}

// Set, not pulsed: the capture thread resets the event before it sends its request,
// so a reply handled before it waits still releases it.
LRESULT CLumoraDlg::OnVsceneLayoutJsonReply(WPARAM, LPARAM)
{
    TraceText("@@@ !!!recv vscene layout json string response\r\n");
    SetEvent(VsceneLayoutEvent);
    return 0;
}

LRESULT CLumoraDlg::OnWscene2JsonReply(WPARAM, LPARAM)
{
    TraceText("@@@ !!!recv wscene2 json string response\r\n");
    SetEvent(Wscene2Event);
    return 0;
}

LRESULT CLumoraDlg::OnCloseAllWallWindows(WPARAM, LPARAM)
{
    const std::vector<CTVWallInfoDlg*> panels = WallHost.Panels;
    for (const CTVWallInfoDlg* panel : panels)
        if (panel->WallPane != nullptr && panel->WallPane->GetSafeHwnd() != nullptr)
            panel->WallPane->SendMessage(UM_WALL_CLOSE_ALL, 0, 0);
    return 0;
}

LRESULT CLumoraDlg::OnRequestParams(WPARAM, LPARAM)
{
    if (WallHost.CurrentTitle.empty())
        return 1;
    CLWNetClient::GetInstance()->ParamGet(WideToUtf8(WallHost.CurrentTitle).c_str());
    return 0;
}

LRESULT CLumoraDlg::OnMSceneLayoutChosen(WPARAM wParam, LPARAM lParam)
{
    const std::unique_ptr<CMSceneInfo> copy(reinterpret_cast<CMSceneInfo*>(wParam));
    const auto* item = reinterpret_cast<const CustomLayoutItem*>(lParam);
    if (copy == nullptr || item == nullptr)
        return 1;
    if (auto custom = BuildCustomLayoutRecord(copy.get(), item)) {
        WallHost.BuildWallPane(custom.get());
        CJsonDataManager::GetInstance()->AddMScene(std::move(custom));
    }
    return 0;
}

// The page is keyed as the button's visibility is: by the receiver group whose walls
// the host shows, never by the encoder group of the strip.
void CLumoraDlg::OnBtnEnviroCall()
{
    EnvironmentDialog.Address = CfgGetEnviroUrl(WallHost.ReceiverGroupName);
    EnvironmentDialog.DoModal();
}

void CLumoraDlg::OnBtnTxFullScreen()
{
    WallHost.ClearHost();
    ClearTxTiles();

    CRect client;
    GetClientRect(&client);
    for (CPngButton* button : {&VideoListLeftButton, &VideoListRightButton}) {
        CRect rect;
        button->GetWindowRect(&rect);
        ScreenToClient(&rect);
        const int top = (client.Height() - rect.Height() / 2) / 2;
        button->MoveWindow(rect.left, top, rect.Width(), rect.bottom - top, TRUE);
        button->EnableWindow(FALSE);
    }

    TvWallLeftButton.ShowWindow(SW_HIDE);
    TvWallRightButton.ShowWindow(SW_HIDE);
    WallHost.ShowWindow(SW_HIDE);
    TxStrip.ShowWindow(SW_HIDE);
    // The grid spans the chooser's column; Back shows the chooser again.
    MonitorChooser.ShowWindow(SW_HIDE);
    // Without the host the status text takes the whole strip: the line drawn above
    // the host goes.
    RedrawStatus();
    RefreshOptionalButtons(SW_SHOW);
    TxFullScreenButton.ShowWindow(SW_HIDE);

    DestroyChild(TxFullStrip);
    TxFullStrip.Create(CVideoListLWDlg::kTemplateId, this);
    // Between the status strip and the function row, which stay readable and usable
    // in this view: the grid ends where the row strip ends.
    const CRect strip(static_cast<int>(client.left + theApp.LayoutScale() * 167), StatusRect().bottom,
                      static_cast<int>(client.right - theApp.LayoutScale() * 167), TxStripBottom());
    TxFullStrip.MoveWindow(&strip, TRUE);
    TxFullStrip.ShowWindow(SW_SHOW);
    TxFullStrip.UpdateWindow();
    RedrawStripArrows();

    if (!CSettingsDocument::GetInstance()->GetTXGroupList().empty())
        ShowGroupOnFullStrip();
    else
        ShowAllOnFullStrip();
    TxStrip.ClearStrip();
    ViewMode = 2;
}
