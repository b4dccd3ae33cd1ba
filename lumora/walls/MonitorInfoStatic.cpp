// The monitor chooser's list: row layout, drawing, clicks, drag scrolling, paging.
#include "lumora/walls/MonitorInfoStatic.h"

#include "lumora/foundation/PictureLoading.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UiFont.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/LumoraDlg.h"
#include "lumora/walls/MonitorInfoDlg.h"

#include <unordered_map>

namespace {

// Draws a scrollable column of rows and turns mouse input into scrolling or a selection. Painting
// does more than draw: it lays the rows out from the panel's Entries, storing the rectangles that
// clicks are tested against, and after a Reset it measures the content and sets up the paging
// buttons. ScrollOffset is shared by dragging, paging and layout; a negative value moves the rows
// up. A choice stores the row's name in the main window and posts its index with RebuildCount to
// the panel.
constexpr COLORREF kBackground = RGB(5, 14, 29);
constexpr COLORREF kTextColour = RGB(100, 108, 118);
constexpr COLORREF kSelectedColour = RGB(0, 104, 248);
constexpr int kFontWeight = 3;

} // namespace

BEGIN_MESSAGE_MAP(CMonitorInfoStatic, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void CMonitorInfoStatic::Reset()
{
    Items.clear();
    SelectedIndex = -1;
    ScrollOffset = 0;
    // Zero marks the height as not yet measured, which makes the next paint that has rows measure
    // it and set the buttons again.
    ContentHeight = 0;
    ++RebuildCount;
}

const MonitorItem* CMonitorInfoStatic::RowOf(int i, int rebuild) const
{
    // The count is checked as well as the index: a message about row 3 of rebuild 7 that arrives
    // after a Reset to 8 gets null, even when a new row 3 exists.
    if (rebuild != RebuildCount || i < 0 || i >= static_cast<int>(Items.size()))
        return nullptr;
    return &Items[static_cast<size_t>(i)];
}

void CMonitorInfoStatic::SelectRow(int i)
{
    if (i != SelectedIndex)
        ChooseRow(i);
}

void CMonitorInfoStatic::ChooseRow(int i)
{
    InvalidateRow(SelectedIndex);
    SelectedIndex = i;
    InvalidateRow(i);
    if (i >= 0 && i < static_cast<int>(Items.size()))
        StoreCurrentTitle(Items[static_cast<size_t>(i)].TrueName);
    // An index out of range is posted too, so the receiver has to resolve it through RowOf and
    // accept null.
    if (Panel != nullptr && Panel->GetSafeHwnd() != nullptr)
        Panel->PostMessage(UM_MONITOR_ITEM_CLICKED, static_cast<WPARAM>(i), static_cast<LPARAM>(RebuildCount));
}

void CMonitorInfoStatic::InvalidateRow(int i)
{
    if (i >= 0 && i < static_cast<int>(Items.size()) && GetSafeHwnd() != nullptr)
        InvalidateRect(&Items[static_cast<size_t>(i)].Rect, TRUE);
}

void CMonitorInfoStatic::LayOutRows()
{
    CRect client;
    GetClientRect(&client);
    const int height = static_cast<int>(kRowHeight * theApp.LayoutScale());
    const int gap = static_cast<int>(theApp.LayoutScale());
    // At scale 1 an offset of -122 starts row 0 at 122 above the top and puts row 2 exactly at the
    // top, since height and gap make 61 per row.
    int y = client.top + ScrollOffset;
    if (Panel == nullptr)
        return;
    // The first row of each name, found by name: a zone's thousands of entries
    // are laid out in one pass, not one search of the rows per entry.
    std::unordered_map<std::string, size_t> rowOfName;
    rowOfName.reserve(Items.size());
    for (size_t i = 0; i < Items.size(); ++i)
        rowOfName.emplace(Items[i].DisplayName, i);
    for (const MonitorEntry& entry : Panel->Entries) {
        const CRect rect(client.left, y, client.right, y + height);
        const auto row = rowOfName.find(entry.DisplayName);
        if (row != rowOfName.end()) {
            // On later paints the name is found and just the rectangle changes; TrueName and Kind
            // stay as they were when the row was added.
            Items[row->second].Rect = rect;
        } else if (!entry.DisplayName.empty() && !entry.TrueName.empty()) {
            rowOfName.emplace(entry.DisplayName, Items.size());
            Items.push_back(MonitorItem{rect, entry.TrueName, entry.DisplayName, entry.Kind});
        } else {
            continue;
        }
        y = rect.bottom + gap;
    }
}

void CMonitorInfoStatic::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    OwnedBitmapDC canvas(paint.GetSafeHdc(), client.Width(), client.Height());
    CDC* dc = CDC::FromHandle(canvas.Get());
    dc->FillSolidRect(&client, kBackground);
    const OwnedFont font = MakeUiFont(static_cast<int>(25 * theApp.LayoutScale()), kFontWeight);
    ScopedSelectObject selection(canvas.Get(), font.Get());
    dc->SetBkMode(TRANSPARENT);

    LayOutRows();
    CImage selectedGround;
    for (size_t i = 0; i < Items.size(); ++i) {
        const MonitorItem& row = Items[i];
        const bool selected = static_cast<int>(i) == SelectedIndex;
        // Done ahead of the visibility test, so a selected row scrolled out of view still renews
        // the title at each paint.
        if (selected)
            StoreCurrentTitle(row.TrueName);
        // Rows scrolled out of the list draw nothing.
        if (row.Rect.bottom <= client.top || row.Rect.top >= client.bottom)
            continue;
        if (selected) {
            if (selectedGround.IsNull())
                LoadTransparentImg(selectedGround, theApp.SkinFolder + L"bg_item_select.png");
            if (!selectedGround.IsNull())
                selectedGround.Draw(canvas.Get(), row.Rect);
        }
        dc->SetTextColor(selected ? kSelectedColour : kTextColour);
        const std::wstring text = Utf8ToWide(row.DisplayName);
        CRect measure = row.Rect;
        dc->DrawText(text, &measure, DT_CALCRECT | DT_SINGLELINE);
        CRect place = row.Rect;
        // DT_CALCRECT measured the text without drawing it. In a row 60 high, text 25 high starts
        // (60 - 25) / 2 = 17 below the row's top.
        place.top = row.Rect.top + (row.Rect.Height() - measure.Height()) / 2;
        dc->DrawText(text, &place, DT_CENTER | DT_SINGLELINE);
    }
    ::BitBlt(paint.GetSafeHdc(), 0, 0, client.Width(), client.Height(), canvas.Get(), 0, 0, SRCCOPY);

    if (ContentHeight == 0) {
        ContentHeight = static_cast<int>(static_cast<double>(Items.size()) * kRowPitch * theApp.LayoutScale());
        if (ContentHeight != 0 && Panel != nullptr) {
            // At scale 1 in a list 600 high, 9 rows need 549 and both buttons are hidden; 10 rows
            // need 610, so both show and Down alone is enabled, as the list starts at its top.
            const bool overflow = client.Height() < ContentHeight;
            UpEnabled = 0;
            DownEnabled = overflow ? 1 : 0;
            Panel->UpButton.ShowWindow(overflow ? SW_SHOW : SW_HIDE);
            Panel->DownButton.ShowWindow(overflow ? SW_SHOW : SW_HIDE);
            ApplyButtonStates();
        }
    }
}

BOOL CMonitorInfoStatic::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kBackground);
    return TRUE;
}

void CMonitorInfoStatic::OnLButtonDown(UINT flags, CPoint point)
{
    ScrollPressPoint = point;
    CStatic::OnLButtonDown(flags, point);
}

void CMonitorInfoStatic::OnMouseMove(UINT flags, CPoint point)
{
    // INT_MAX means that no press is pending in this list, so a button held down from elsewhere
    // does not scroll it.
    if ((flags & MK_LBUTTON) == 0 || ScrollPressPoint.x == INT_MAX)
        return;
    if (DragScrolling == 0) {
        const int dx = point.x - ScrollPressPoint.x;
        const int dy = point.y - ScrollPressPoint.y;
        // A move by (1, 1) gives 2, within the limit of 4; (2, 1) gives 5 and starts the drag.
        // Capture then keeps the moves and the release coming when the pointer leaves the list.
        if (dx * dx + dy * dy <= kDragStart * kDragStart)
            return;
        DragScrolling = 1;
        SetCapture();
    }
    if (ContentHeight == 0)
        return;
    CRect client;
    GetClientRect(&client);
    const int step = point.y - ScrollPressPoint.y;
    if (step > 0) {
        if (ScrollOffset < 0) {
            ScrollOffset += step;
            UpEnabled = DownEnabled = 1;
        } else {
            UpEnabled = 0;
        }
    } else if (step < 0) {
        if (ContentHeight < client.Height() - ScrollOffset) {
            DownEnabled = 0;
        } else {
            ScrollOffset += step;
            UpEnabled = DownEnabled = 1;
        }
    }
    ApplyButtonStates();
    ScrollPressPoint = point;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CMonitorInfoStatic::OnLButtonUp(UINT flags, CPoint point)
{
    // A release that ends a drag chooses no row; resetting the press point keeps later moves from
    // scrolling until a new press.
    if (DragScrolling != 0) {
        ReleaseCapture();
        DragScrolling = 0;
        ScrollPressPoint = CPoint(INT_MAX, INT_MAX);
        return;
    }
    ScrollPressPoint = CPoint(INT_MAX, INT_MAX);
    for (size_t i = 0; i < Items.size(); ++i) {
        if (Items[i].Rect.PtInRect(point) && !Items[i].TrueName.empty()) {
            ChooseRow(static_cast<int>(i));
            break;
        }
    }
    CStatic::OnLButtonUp(flags, point);
}

void CMonitorInfoStatic::PageUp()
{
    CRect client;
    GetClientRect(&client);
    const int h = client.Height();
    if (h <= 0)
        return;
    const int visible = ContentHeight + ScrollOffset;
    // With content 1220, height 600 and offset -620, 600 is left from the view's top to the
    // content's end, so the offset rises by a page to -20; the next call passes 0 and is cut back
    // to it.
    ScrollOffset = visible / h >= 1 ? ScrollOffset + h : ScrollOffset + visible % h;
    if (ScrollOffset > 0)
        ScrollOffset = 0;
    UpEnabled = ScrollOffset < 0 ? 1 : 0;
    DownEnabled = h - ScrollOffset < ContentHeight ? 1 : 0;
    ApplyButtonStates();
    Invalidate();
}

void CMonitorInfoStatic::PageDown()
{
    CRect client;
    GetClientRect(&client);
    const int h = client.Height();
    if (h <= 0)
        return;
    const int visible = ContentHeight + ScrollOffset;
    // With content 1220 and height 600, offset 0 moves a full page to -600. Then 620 is left, less
    // than two pages, so just the remainder of 20 is added and the view ends at -620, level with
    // the last row, where Down is disabled.
    ScrollOffset = visible / h < 2 ? ScrollOffset - visible % h : ScrollOffset - h;
    if (ContentHeight < h - ScrollOffset)
        ScrollOffset = h - ContentHeight;
    UpEnabled = ScrollOffset < 0 ? 1 : 0;
    DownEnabled = h - ScrollOffset < ContentHeight ? 1 : 0;
    ApplyButtonStates();
    Invalidate();
}

void CMonitorInfoStatic::ApplyButtonStates()
{
    if (Panel == nullptr)
        return;
    if (Panel->UpButton.GetSafeHwnd() != nullptr)
        Panel->UpButton.EnableWindow(UpEnabled != 0);
    if (Panel->DownButton.GetSafeHwnd() != nullptr)
        Panel->DownButton.EnableWindow(DownEnabled != 0);
}

void CMonitorInfoStatic::StoreCurrentTitle(const std::string& trueName) const
{
    if (Panel == nullptr)
        return;
    if (auto* main = dynamic_cast<CLumoraDlg*>(Panel->GetParent()))
        main->WallHost.CurrentTitle = Utf8ToWide(trueName);
}
