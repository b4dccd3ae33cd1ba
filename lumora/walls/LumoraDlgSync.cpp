// The main window keeps the wall windows in step with the server: window events of
// other consoles become tile mirrors or closes, and the whole row follows the
// model's routing and layouts after a routing reply of another console.
#include "lumora/walls/LumoraDlg.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/SingleScreenLMDlg.h"
#include "lumora/walls/TVWallInfoDlg.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/TVWallLMMSceneDlg.h"
#include "lumora/walls/VideoDlg.h"
#include "lumora/walls/WndStatic.h"

namespace {

// Stands for "no source" and makes ApplyWindowEvent close windows. An empty encoder is something
// else: SyncWallsWithModel skips such an event.
constexpr char kNull[] = "null";

// One call of ApplyWindowEvent, held as data. Kinds 0 and 1 find their windows by the receiver in
// target; kinds 3, 4, 5 and 7 find them by window name, and their target may be a fixed dummy
// word.
struct WindowEvent {
    int kind;
    std::string encoder;
    std::string target;
    std::string window;
};

// Turns an empty source into the word that closes the window, so a window that lost its source on
// the server does not keep the old picture here.
std::string OrNull(const std::string& encoder)
{
    return encoder.empty() ? kNull : encoder;
}

// The events that bring one panel's pane in step with the model.
std::vector<WindowEvent> EventsOfPanel(const CTVWallInfoDlg& panel)
{
    std::vector<WindowEvent> events;
    CJsonDataManager* model = CJsonDataManager::GetInstance();
    if (panel.Kind == e_DevKind_Scene && panel.WallPane != nullptr) {
        // The pane's own kind decides the family, as a scene panel can hold a scene, a vscene or
        // an fscene.
        const CTVWallLMDlg& pane = *panel.WallPane;
        if (pane.WallKind == e_DevKind_Scene) {
            if (const auto scene = model->FindScene(pane.WallName.c_str()))
                for (const auto& cell : scene->rxCells)
                    events.push_back({0, model->GetRoutedTx(cell.second.c_str()), cell.second, ""});
        } else if (pane.WallKind == e_DevKind_VScene) {
            if (const auto vscene = model->FindVSceneByName(pane.WallName.c_str())) {
                // The shared pointer keeps the record alive; the lock guards its screens and
                // windows while they are read.
                CriticalSectionLock lock(model->VSceneLock);
                for (const auto& screen : vscene->screens) {
                    // A screen with "RX_" in its name stands for a receiver and gives one event.
                    // Other screens give one event for each of their windows.
                    if (screen->name.find("RX_") == std::string::npos) {
                        for (const auto& window : screen->windows)
                            events.push_back({4, window->tx, "vscene_rx_dummy", window->name});
                        continue;
                    }
                    // The receiver is that of the first cell whose key occurs in the screen's
                    // name. With no such cell the target stays empty and SyncWallsWithModel drops
                    // the event.
                    std::string receiver;
                    for (const auto& cell : vscene->rxCells) {
                        if (screen->name.find(cell.first) != std::string::npos) {
                            receiver = cell.second;
                            break;
                        }
                    }
                    events.push_back({1, screen->tx, receiver, ""});
                }
            }
        } else if (pane.WallKind == e_DevKind_WScene2) {
            if (const auto fscene = model->FindFScene(pane.WallName)) {
                CriticalSectionLock lock(model->FSceneLock);
                for (const auto& window : fscene->windows)
                    events.push_back({fscene->kind, OrNull(window->tx), "fscene_rx_dummy", window->name});
            }
        }
    } else if (panel.Kind == e_DevKind_SingleScreen && panel.SingleScreenPane != nullptr) {
        const std::string& receiver = panel.SingleScreenPane->RxName;
        events.push_back({1, OrNull(model->GetRoutedTx(receiver.c_str())), receiver, ""});
    } else if ((panel.Kind == e_DevKind_MSceneTile || panel.Kind == e_DevKind_MSceneOverlay) &&
               panel.MScenePane != nullptr) {
        const CTVWallLMMSceneDlg& pane = *panel.MScenePane;
        if (const auto mscene = model->FindMScene(pane.DeviceTrueName, pane.DeviceLayoutName)) {
            CriticalSectionLock lock(model->MSceneLock);
            for (const auto& window : mscene->windows)
                events.push_back({mscene->kind, OrNull(window->tx), pane.DeviceTrueName, window->name});
        }
    }
    return events;
}

} // namespace

// The word "null" as encoder closes the matching windows; another name is mirrored through its
// strip tile. Closing returns 1 even if nothing matched. 0 means that the strip has no online tile
// of that name.
int CLumoraDlg::ApplyWindowEvent(int kind, const std::string& encoder, const std::string& target,
                                 const std::string& window, int flag)
{
    if (encoder == kNull) {
        // The event does not say which pane it concerns, so the panes are searched in turn, over a
        // copy of the list.
        const std::vector<CTVWallDlg*> panes = WallHost.Panes;
        for (CTVWallDlg* pane : panes) {
            std::vector<CVideoDlg*> closing;
            if (kind == 0 || kind == 1) {
                // Mirrored windows and those a user dropped on a cell carry the cell's receiver.
                for (CVideoDlg* shown : pane->Windows)
                    if (!target.empty() && shown->CellName == target)
                        closing.push_back(shown);
            } else if (kind == 3 || kind == 4 || kind == 5 || kind == 7) {
                // Within a pane the search ends at the first window of that name, while the
                // receiver match above collects several.
                for (CVideoDlg* shown : pane->Windows) {
                    if (!window.empty() && shown->WindowName == window) {
                        closing.push_back(shown);
                        break;
                    }
                }
            }
            // The closes are posted, not done here, so they run after this method and the pane's
            // window list does not change under these loops.
            for (CVideoDlg* shown : closing)
                pane->PostMessage(UM_WALL_CLOSE_WINDOW, reinterpret_cast<WPARAM>(shown), 0);
            if (!closing.empty())
                pane->Invalidate();
        }
        return 1;
    }
    CWndStatic* tile = nullptr;
    for (const auto& candidate : TxStrip.Tiles) {
        if (candidate->TrueName == encoder && candidate->Online != 0) {
            tile = candidate.get();
            break;
        }
    }
    if (tile == nullptr)
        return 0;
    // A tile that is not on the shown page may have no stream yet. It is started before the event
    // is mirrored, and only for encoders of the zone.
    if (tile->PreviewStarted == 0 && CJsonDataManager::GetInstance()->IsZoneTransmitter(tile->TrueName)) {
        // Playing for the walls does not put the tile on the strip's page.
        const int visible = tile->Visible;
        ShowTileOfPage(*tile);
        tile->Visible = visible;
    }
    tile->MirrorWindowEvent(target, window, flag != 0 ? 1 : 0);
    return 1;
}

// Each panel's events are gathered into a list first, so the model's locks are released again
// before ApplyWindowEvent touches windows and previews. Events without an encoder or a target have
// no window to act on and are passed over.
void CLumoraDlg::SyncWallsWithModel()
{
    const std::vector<CTVWallInfoDlg*> panels = WallHost.Panels;
    for (const CTVWallInfoDlg* panel : panels)
        for (const WindowEvent& event : EventsOfPanel(*panel))
            if (!event.encoder.empty() && !event.target.empty())
                ApplyWindowEvent(event.kind, event.encoder, event.target, event.window, 0);
}

LRESULT CLumoraDlg::OnMatrixInfo(WPARAM wParam, LPARAM)
{
    // The flag is cleared with the first reply it holds back, so the reply after that reaches the
    // walls again.
    if (PresetRequestPending != 0) {
        // The preset capture takes this reply; the walls are left alone.
        PresetRequestPending = 0;
        SavePreset(-1);
        return 0;
    }
    FollowRoutingReply(wParam);
    return 0;
}

LRESULT CLumoraDlg::OnMsceneChanged(WPARAM, LPARAM)
{
    // Posted, so the layout change is handled from the message loop after this handler has
    // returned.
    PostMessage(UM_LAYOUT_APPLIED, 0, 0);
    return 0;
}
