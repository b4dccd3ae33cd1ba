#pragma once
// The monitor chooser's list: one owner-drawn row per display unit of the zone,
// scrolled by dragging or by the panel's Up and Down buttons. A click selects a
// row; the panel hears of it by its index and the list's rebuild count, never by
// a pointer into the rows, which move when the row vector grows. UI thread only.
#include "platform/mfc/Afx.h"

#include <climits>
#include <string>
#include <vector>

class CMonitorInfoDlg;

// MonitorEntryKind.
enum : int { e_MonitorReceiver = 0, e_MonitorMultiview = 2, e_MonitorVideoWall = 3 };

struct MonitorEntry {
    std::string TrueName;
    // The aliasName of a receiver or multiview device (empty when none), the wall's name again.
    std::string DisplayName;
    int Kind = e_MonitorReceiver;
};

struct MonitorItem {
    CRect Rect;
    std::string TrueName;
    // Rows are matched to entries by it.
    std::string DisplayName;
    int Kind = e_MonitorReceiver;
};

class CMonitorInfoStatic : public CStatic {
public:
    // Unscaled row height and row pitch.
    static constexpr int kRowHeight = 60;
    static constexpr int kRowPitch = 61;
    // A press must move farther than this before the list scrolls.
    static constexpr int kDragStart = 2;

    // Empties the rows and the selection for a new set of entries; messages about
    // rows of before are ignored from here on.
    void Reset();
    // Nothing when i is already selected; else ChooseRow (i).
    void SelectRow(int i);
    // Selects row i as a click does: repaints the row that loses the selection and
    // the one that gains it, makes its trueName the wall host's current title and
    // posts UM_MONITOR_ITEM_CLICKED (i, rebuild count) to the panel, also when i was
    // selected already, so a click on the highlighted row shows its panes again
    // after anything emptied the wall host.
    void ChooseRow(int i);
    void PageUp();
    void PageDown();
    // Row i of the rebuild `rebuild`; null when the rows changed since or i is out of range.
    const MonitorItem* RowOf(int i, int rebuild) const;

    CMonitorInfoDlg* Panel = nullptr;
    std::vector<MonitorItem> Items;
    int ScrollOffset = 0;
    int SelectedIndex = -1;
    int ContentHeight = 0;
    int UpEnabled = 0;
    int DownEnabled = 0;
    int DragScrolling = 0;
    CPoint ScrollPressPoint{INT_MAX, INT_MAX};
    // Counts the rebuilds; carried by the click and selection messages.
    int RebuildCount = 0;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // Places the entries' rows from the current offset, adding rows for new names.
    void LayOutRows();
    // The panel's buttons follow UpEnabled and DownEnabled.
    void ApplyButtonStates();
    void InvalidateRow(int i);
    void StoreCurrentTitle(const std::string& trueName) const;
};
