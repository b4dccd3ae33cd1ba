#pragma once
// The base of an encoder tile strip (template 129): a child of the main window that
// holds a row of encoder tiles wider than itself. The user swipes it, or pages it
// with the main window's encoder-left and encoder-right buttons (1013, 1016); each
// page turn is posted to the parent, which restarts the previews of the tiles that
// came into view. The tile builders of the derived strip fill the layout fields.
//
// Everything runs on the UI thread.
#include "platform/mfc/Dialog.h"
#include "platform/mfc/Rect.h"

#include <climits>
#include <memory>
#include <vector>

class CWndStatic;

class VideoListDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 129;
    // The parent's paging buttons.
    static constexpr int kLeftButtonId = 1013;
    static constexpr int kRightButtonId = 1016;

    VideoListDlg();
    ~VideoListDlg() override;

    // New tiles are placed from the strip's start again: cursors and paging state
    // cleared, both swipe points (0, 0).
    void ResetStrip();
    // Stops the tiles' previews, destroys and deletes every tile and clears the
    // layout fields and the visible page.
    void ClearStrip();
    // One page towards the start (left) or the end (right) with pages != 0; with 0,
    // or when there is no page that way, only the tiles' swipe offset is undone.
    void PageLeft(int pages);
    void PageRight(int pages);

    int TileCount() const { return static_cast<int>(Tiles.size()); }

    using CDialog::Create;
    BOOL Create(CWnd* parent);
    BOOL PreTranslateMessage(MSG* message) override;

    // Layout of the tile builders.
    CRect TilePageRect;
    CRect TileRect;
    // Not owned: the tiles reaching farthest left and right.
    CWndStatic* FirstTile = nullptr;
    CWndStatic* LastTile = nullptr;
    // 1 while tiles lie beyond the right edge, or the left edge.
    int MoreTiles = 0;
    int CanPageLeft = 0;
    // Tiles among the row strip's first six.
    int FirstPageTiles = 0;
    // The visible page: the index of its first tile and one past its last.
    int FirstVisible = 0;
    int EndVisible = 0;
    // Swipe state.
    int StripDragging = 0;
    CPoint StripPressPoint{INT_MAX, INT_MAX};
    CPoint StripLastPoint{INT_MAX, INT_MAX};
    // In building order.
    std::vector<std::unique_ptr<CWndStatic>> Tiles;

protected:
    DECLARE_MESSAGE_MAP()

    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnDestroy();
    BOOL OnHelpInfo(HELPINFO* info);

    // A tile's window rectangle in the strip's client coordinates.
    CRect TileRectInStrip(const CWndStatic& tile) const;
    // The parent's paging button of that id.
    void EnableParentButton(int id, BOOL enable) const;

private:
    void ResetLayout();
    // Moves every tile right by `shift` in one batch, redrawing what they uncover.
    void ShiftTiles(int shift);
    void NotifyParent(UINT message) const;
};
