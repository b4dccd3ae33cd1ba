#pragma once
// The monitor chooser (template 172): the main window's list of the zone's
// receivers, multiview devices and video walls, with a title and two paging
// buttons. A rebuild reads the zone lists; timer 1 then selects the first row,
// which reaches the main window as UM_MONITOR_ITEM_SELECTED. UI thread only.
#include "lumora/foundation/PngButton.h"
#include "lumora/walls/MonitorInfoStatic.h"
#include "platform/mfc/Afx.h"

#include <vector>

class CMonitorInfoDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 172;
    static constexpr UINT kUpId = 1030;
    static constexpr UINT kDownId = 1031;
    static constexpr UINT_PTR kSelectTimer = 1;
    static constexpr UINT kSelectTimerMs = 500;

    CMonitorInfoDlg() : CDialog(kTemplateId) {}

    // The list's place: the client area less the title and button bands.
    CRect ListRect() const;

    CMonitorInfoStatic List;
    std::vector<MonitorEntry> Entries;
    CPngButton UpButton;
    CPngButton DownButton;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    // Enter and Esc are swallowed, so the paging buttons' keyboard neither hides the
    // chooser nor pages it.
    BOOL PreTranslateMessage(MSG* message) override;
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnTimer(UINT_PTR id);
    void OnBtnUp();
    void OnBtnDown();
    LRESULT OnRebuild(WPARAM wParam, LPARAM lParam);
    LRESULT OnItemClicked(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
