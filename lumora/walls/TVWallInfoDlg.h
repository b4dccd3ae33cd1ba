#pragma once
// The side panel of a wall pane (template 143), a child of the wall-pane host.
#include "lumora/walls/WallLayoutItem.h"
#include "platform/mfc/Afx.h"

#include <string>
#include <vector>

class CTVWallLMDlg;
class CTVWallLMMSceneDlg;
class CSingleScreenLMDlg;

class CTVWallInfoDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 143;

    // The panel of `pane` (null for the panels of other pane classes); the builders
    // create it with the host as parent.
    CTVWallInfoDlg(CTVWallLMDlg* pane, CWnd* parent) : CDialog(kTemplateId, parent), WallPane(pane) {}

    // Replaces Title; nothing is redrawn.
    void SetTitle(const std::wstring& title) { Title = title; }

    // Exactly one pane pointer is set, by the builder that made the panel; the panel
    // does not own its pane.
    CTVWallLMDlg* WallPane = nullptr;
    CTVWallLMMSceneDlg* MScenePane = nullptr;
    CSingleScreenLMDlg* SingleScreenPane = nullptr;
    // The wall-host page of the panel.
    int PageNumber = 0;
    // The display unit's name: the wall name, the receiver's or the multiview device's trueName.
    std::wstring Title;
    // The layouts filed in the panel by kind; the builders search them for a wall's panel.
    std::vector<WallLayoutItem> SceneLayouts;
    std::vector<WallLayoutItem> VSceneLayouts;
    std::vector<WallLayoutItem> WScene2Layouts;
    // Every wall layout in filing order: what the layout list shows and applies.
    std::vector<WallLayoutItem> Layouts;
    std::vector<MSceneLayoutItem> MSceneLayouts;
    // DisplayDevKind: 0 for a video-wall pane whatever its layouts, 1 a single screen,
    // 3 or 5 (the record's kind) a multiview device.
    int Kind = e_DevKind_Scene;
};
