#pragma once
// The owner-drawn layout list inside a wall side panel: one row per layout of the
// panel's display unit, the selected one marked. Presses become requests to the panel
// (apply, lock); a multiview overlay list also creates and deletes custom layouts.
// Presses are rate-limited by OperateLayoutIntervalTime unless LayoutActionReady is set.
//
// Everything runs on the UI thread.
#include "platform/mfc/Afx.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

class CTVWallInfoDlg;
class CVSceneInfo;

struct LayoutListItem {
    CRect RowRect;
    // Where the icons were last drawn; empty when never drawn.
    CRect LockRect;
    CRect DeleteRect;
    // UTF-8; rows are matched by it.
    std::string Name;
    // 0 an ordinary layout, 1 the entry that creates a custom layout, 2 a custom layout.
    int Type = 0;
    bool Locked = false;
    // The vscene record of a wall list's vscene row; only passed on in lock messages.
    std::shared_ptr<CVSceneInfo> Ref;
};

class CTVInfoStatic : public CStatic {
public:
    // Selects the row and asks the panel to apply it as the user's choice; an index
    // outside Items changes nothing.
    void SelectItem(int index);
    // Asks the panel to apply the named layout; lParam 1 for the user, 0 to follow the
    // control server. "NULL" and "" also apply row 0.
    void ApplyLayoutByName(const std::string& name, LPARAM lParam);
    // Enables the panel's Up and Down buttons by the offset and content height.
    void UpdateScrollButtons();
    // Set by the panel that owns the list.
    void SetPanel(CTVWallInfoDlg* panel) { m_panel = panel; }

    int Dragging = 0;
    int PressX = INT_MAX;
    int PressY = INT_MAX;
    int Kind = 0;
    std::vector<LayoutListItem> Items;
    int ScrollOffset = 0;
    int Selected = -1;
    int SelectionShown = 1;
    DWORD LastClickTick = 0;
    CRect ClientRect;
    int ContentHeight = 0;
    int Rebuild = 0;
    int CanScrollUp = 0;
    int CanScrollDown = 0;

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    void DrawList(CDC* dc);
    void DrawLayoutItem(CDC* dc, LayoutListItem& row, bool selected, int kind);
    void UpdateRows();
    void UpdateContentHeight();
    void RedrawNow();
    void MoveSelection(int index);
    // How a press ended: the walk of the rows goes on, the press is done, or the
    // press is over without its tick (the panel may be gone: touch nothing).
    enum class PressEnd { Continue, Done, Abandoned };
    PressEnd PressRow(size_t index, CPoint point);
    // The "group||device||name" key of a custom layout.
    std::string CustomLayoutKey(const std::string& name) const;
    // The layout names the device has, in the panel and in the model.
    std::vector<std::string> TakenLayoutNames() const;
    void StoreLock(const LayoutListItem& row);
    // The index of the panel's multiview layout of that name; -1 when none.
    int LayoutRow(const std::string& layoutName) const;
    PressEnd CreateCustomLayout();
    PressEnd DeleteCustomLayout(size_t index);

    CTVWallInfoDlg* m_panel = nullptr;
};
