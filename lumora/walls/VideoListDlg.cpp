// The tile strip's base: swipes, paging and the tiles' lifetime.
#include "lumora/walls/VideoListDlg.h"

#include "lumora/foundation/DialogKeyFilter.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/walls/WndStatic.h"
#include "platform/base/Time.h"

#include <cstdlib>

namespace {

constexpr COLORREF kBackground = RGB(5, 14, 29);
// A swipe starts past this distance and pages past kPageSwipe.
constexpr int kSwipeStart = 2;
constexpr int kPageSwipe = 100;
// Lets the moved tiles show before the next input is read.
constexpr DWORD kPagePauseMs = 20;

} // namespace

BEGIN_MESSAGE_MAP(VideoListDlg, CDialog)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

VideoListDlg::VideoListDlg() : CDialog(kTemplateId) {}

VideoListDlg::~VideoListDlg()
{
    // Destroyed here, while this class's handlers still receive messages, so that OnDestroy can
    // clear the strip. The clear below covers a strip without a window.
    if (m_hWnd != nullptr)
        DestroyWindow();
    Tiles.clear();
}

BOOL VideoListDlg::Create(CWnd* parent)
{
    return CDialog::Create(kTemplateId, parent);
}

BOOL VideoListDlg::PreTranslateMessage(MSG* message)
{
    return FilterEnterEscape(this, message);
}

void VideoListDlg::ResetStrip()
{
    // The two swipe points are set equal afterwards, which makes the swipe offset 0: a page turn
    // by button then moves exactly one strip width.
    ResetLayout();
    StripDragging = 0;
    StripPressPoint = CPoint(0, 0);
    StripLastPoint = CPoint(0, 0);
}

void VideoListDlg::ResetLayout()
{
    TilePageRect = CRect();
    TileRect = CRect();
    // These point into Tiles, so they must be dropped whenever the tiles are deleted.
    FirstTile = nullptr;
    LastTile = nullptr;
    MoreTiles = 0;
    CanPageLeft = 0;
    FirstPageTiles = 0;
    FirstVisible = 0;
    EndVisible = 0;
}

void VideoListDlg::ClearStrip()
{
    // Every preview stops before its window goes: a play thread must not draw into
    // a window that is being destroyed.
    for (const auto& tile : Tiles) {
        tile->Preview.StopPreview();
        tile->PreviewStarted = 0;
    }
    // A second pass, so that no window goes before all previews have stopped. The tile objects are
    // deleted last, after their windows.
    for (const auto& tile : Tiles) {
        if (tile->GetSafeHwnd() != nullptr)
            tile->DestroyWindow();
    }
    Tiles.clear();
    ResetLayout();
    if (m_hWnd != nullptr)
        Invalidate();
}

CRect VideoListDlg::TileRectInStrip(const CWndStatic& tile) const
{
    CRect rect;
    tile.GetWindowRect(&rect);
    ScreenToClient(&rect);
    return rect;
}

void VideoListDlg::EnableParentButton(int id, BOOL enable) const
{
    if (CWnd* parent = GetParent())
        if (CWnd* button = parent->GetDlgItem(id))
            button->EnableWindow(enable);
}

void VideoListDlg::NotifyParent(UINT message) const
{
    // Posted, so the parent handles it after the tiles have moved, although PageLeft and PageRight
    // notify before they shift.
    if (CWnd* parent = GetParent())
        parent->PostMessage(message, 0, 0);
}

void VideoListDlg::PageLeft(int pages)
{
    if (FirstTile == nullptr) {
        EnableParentButton(kLeftButtonId, FALSE);
        return;
    }
    CRect client;
    GetClientRect(&client);
    // The default shift undoes the swipe: tiles dragged 50 to the left move 50 back to the right.
    int shift = StripPressPoint.x - StripLastPoint.x;
    if (CanPageLeft != 0 && pages != 0) {
        // The swipe already covered part of the page. With a width of 900 and a swipe of 150 to
        // the right, 750 remain. If the first tile now stands at -740, it ends at 10, inside the
        // left edge, so there is no further page that way.
        shift = client.Width() - (StripLastPoint.x - StripPressPoint.x);
        if (client.left < TileRectInStrip(*FirstTile).left + shift) {
            EnableParentButton(kLeftButtonId, FALSE);
            CanPageLeft = 0;
        }
        MoreTiles = 1;
        NotifyParent(UM_TXLIST_PAGED_LEFT);
    }
    ShiftTiles(shift);
}

void VideoListDlg::PageRight(int pages)
{
    if (LastTile == nullptr) {
        EnableParentButton(kRightButtonId, FALSE);
        return;
    }
    CRect client;
    GetClientRect(&client);
    // Counted towards the left here, hence the minus sign in the final ShiftTiles call.
    int shift = StripLastPoint.x - StripPressPoint.x;
    if (MoreTiles != 0 && pages != 0) {
        // With a width of 900 and a swipe from 600 to 450, 900 - 150 = 750 remain. A last tile
        // whose right edge is at 1600 ends at 850, short of the edge at 900, so this was the last
        // page.
        shift = client.Width() + (StripLastPoint.x - StripPressPoint.x);
        if (TileRectInStrip(*LastTile).right - shift < client.right) {
            EnableParentButton(kRightButtonId, FALSE);
            MoreTiles = 0;
        }
        CanPageLeft = 1;
        NotifyParent(UM_TXLIST_PAGED_RIGHT);
    }
    ShiftTiles(-shift);
}

void VideoListDlg::ShiftTiles(int shift)
{
    if (Tiles.empty() || shift == 0)
        return;
    HDWP batch = BeginDeferWindowPos(static_cast<int>(Tiles.size()));
    for (const auto& tile : Tiles) {
        const CRect rect = TileRectInStrip(*tile);
        InvalidateRect(&rect, TRUE);
        // The call may return a different batch handle, so the result must replace the old one.
        // SWP_NOSIZE makes it ignore the width and height.
        batch = DeferWindowPos(batch, tile->GetSafeHwnd(), nullptr, rect.left + shift, rect.top, rect.Width(),
                               rect.Height(), SWP_NOZORDER | SWP_NOSIZE);
    }
    EndDeferWindowPos(batch);
    UpdateWindow();
    Sleep(kPagePauseMs);
}

void VideoListDlg::OnLButtonDown(UINT flags, CPoint point)
{
    StripPressPoint = point;
    StripLastPoint = point;
    CDialog::OnLButtonDown(flags, point);
}

void VideoListDlg::OnMouseMove(UINT flags, CPoint point)
{
    if ((flags & MK_LBUTTON) != 0 && StripLastPoint.x != INT_MAX) {
        if (StripDragging == 0) {
            const int dx = point.x - StripLastPoint.x;
            const int dy = point.y - StripLastPoint.y;
            // Squares are compared to avoid a root: (2, 0) gives 4 and does not start the swipe,
            // (2, 1) gives 5 and does. StripLastPoint stays at the press until then, so small
            // moves add up.
            if (dx * dx + dy * dy > kSwipeStart * kSwipeStart) {
                StripDragging = 1;
                SetCapture();
            }
        }
        if (StripDragging != 0 && !Tiles.empty()) {
            // Tiles follow the horizontal part alone; vertical movement can start a swipe but does
            // not shift them.
            const int step = point.x - StripLastPoint.x;
            HDWP batch = BeginDeferWindowPos(static_cast<int>(Tiles.size()));
            for (const auto& tile : Tiles) {
                const CRect rect = TileRectInStrip(*tile);
                batch = DeferWindowPos(batch, tile->GetSafeHwnd(), HWND_BOTTOM, rect.left + step, rect.top,
                                       rect.Width(), rect.Height(), SWP_NOSIZE | SWP_SHOWWINDOW);
            }
            EndDeferWindowPos(batch);
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            // Advances just when the tiles moved, so its distance from the press equals their
            // offset, which the paging methods rely on.
            StripLastPoint = point;
        }
    }
    CDialog::OnMouseMove(flags, point);
}

void VideoListDlg::OnLButtonUp(UINT flags, CPoint point)
{
    if (StripLastPoint.x != INT_MAX && StripPressPoint.x != INT_MAX) {
        // Uses the last point the tiles followed, not the release point. A travel of 150 pages
        // left and -150 pages right; 50 or -50 moves the tiles back, and so does exactly 100.
        const int travel = StripLastPoint.x - StripPressPoint.x;
        if (travel > kPageSwipe)
            PageLeft(1);
        else if (travel >= kSwipeStart)
            PageRight(0);
        else if (-travel > kPageSwipe)
            PageRight(1);
        else if (-travel >= kSwipeStart)
            PageLeft(0);
    }
    StripDragging = 0;
    // Cleared after paging, which reads both points. Equal values still give an offset of 0 for
    // the paging buttons.
    StripPressPoint = CPoint(INT_MAX, INT_MAX);
    StripLastPoint = CPoint(INT_MAX, INT_MAX);
    ReleaseCapture();
    CDialog::OnLButtonUp(flags, point);
}

BOOL VideoListDlg::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kBackground);
    return TRUE;
}

void VideoListDlg::OnDestroy()
{
    // Runs before the base handler, while the tile windows still exist, since a parent gets this
    // message before its children are destroyed.
    ClearStrip();
    CDialog::OnDestroy();
}

BOOL VideoListDlg::OnHelpInfo(HELPINFO*)
{
    return FALSE;
}
