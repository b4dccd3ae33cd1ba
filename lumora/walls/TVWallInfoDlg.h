#pragma once
// The side panel of a wall pane (template 143), a child of the wall-pane host.
#include "lumora/foundation/PngButton.h"
#include "lumora/walls/TVInfoStatic.h"
#include "lumora/walls/WallLayoutItem.h"
#include "platform/mfc/Afx.h"

#include <memory>
#include <string>
#include <vector>

class CTVWallLMDlg;
struct PanelLife;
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

    // The owner-drawn list of the layouts, and the paging and quick-preset buttons.
    CTVInfoStatic LayoutList;
    CPngButton UpButton;
    CPngButton DownButton;
    CPngButton PresetButtons[3];

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;

    // UTF-16 group name of the first multiview layout; empty for other panels.
    std::wstring GetGroupName() const;
    // Removes the first multiview layout of that device and name; false when none.
    bool RemoveMSceneLayout(const std::string& deviceName, const std::string& layoutName);
    // Fixes (lock != 0) or frees the windows of the layout the pane shows.
    void ApplyLayoutLock(int lock);
    // The lock picture of a custom multiview layout: locks or frees that layout's
    // record, and the pane's windows when the pane shows it, and tells the user;
    // nothing goes to the device. False when the panel was retired meanwhile.
    bool LockCustomLayout(const std::string& layoutName, bool locked);
    // Draws the button of quick preset `slot` (1 to 3) pressed and bold when the slot
    // holds a stored value; a mark is never taken back.
    void MarkStoredPreset(int slot);

    // The host's clean-up: hides the panel and its pane at once and deletes both
    // (the panel takes the pane over) as soon as no handler of the panel or its
    // list runs a modal loop or a synchronous send; never use the panel after it.
    void Retire();

    // Held by a panel or list handler around each modal loop or synchronous send: a
    // retirement during it is deferred, and Retired() tells the handler to stop.
    class ModalGuard {
    public:
        explicit ModalGuard(CTVWallInfoDlg* panel);
        ~ModalGuard();
        ModalGuard(const ModalGuard&) = delete;
        ModalGuard& operator=(const ModalGuard&) = delete;
        bool Retired() const;

    private:
        std::shared_ptr<PanelLife> m_life;
    };

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    LRESULT OnApplyLayoutItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnLayoutLockToggle(WPARAM wParam, LPARAM lParam);
    LRESULT OnLayoutItemUpdate(WPARAM wParam, LPARAM lParam);
    LRESULT OnPresetSaved(WPARAM wParam, LPARAM lParam);
    LRESULT OnPanelIgnored(WPARAM wParam, LPARAM lParam);
    void OnBtnUp();
    void OnBtnDown();
    void OnBtnPreset1();
    void OnBtnPreset2();
    void OnBtnPreset3();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnHelpInfo(HELPINFO* info);

    DECLARE_MESSAGE_MAP()

private:
    void ApplyWallLayout(size_t index, bool user);
    void ApplyMSceneLayout(size_t index, bool user);
    void DrawHeading();
    void PageList(bool down);
    CRect ListRect() const;
    void OpenPreset(int number);
    // Resets the pane's windows, highlight and names for a new layout.
    void ResetWallPane(bool clearScreenMap);
    void PostLayoutApplied();
    void LockMSceneLayout(const std::string& layoutName, bool locked);
    void ShowLockNotice(bool locked);

    static std::shared_ptr<PanelLife> NewPanelLife(CTVWallInfoDlg* panel);
    std::shared_ptr<PanelLife> m_life = NewPanelLife(this);
};
