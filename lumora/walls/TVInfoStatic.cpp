// The layout list: rows from the panel's layouts, painting, presses, drag scrolling.
#include "lumora/walls/TVInfoStatic.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/PictureLoading.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UiFont.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/TVWallInfoDlg.h"
#include "lumora/walls/SingleScreenLMDlg.h"
#include "lumora/walls/TVWallLMDlg.h"

#include "platform/base/Time.h"

#include <cmath>

namespace {

constexpr COLORREF ListColour = RGB(5, 14, 29);
constexpr COLORREF TextColour = RGB(100, 108, 118);
constexpr COLORREF SelectedTextColour = RGB(0, 104, 248);

// The selection picture is shared by every list and dropped while no row is selected.
CImage& SelectionPicture()
{
    // Never freed: it would outlive the drawing layer's tables at exit.
    static CImage* picture = new CImage;
    return *picture;
}

// An icon rectangle stays empty until its picture has been drawn, so a press cannot hit an icon
// that is not on screen.
bool Contains(const CRect& rect, CPoint point) { return !rect.IsRectEmpty() && rect.PtInRect(point); }

} // namespace

BEGIN_MESSAGE_MAP(CTVInfoStatic, CStatic)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CTVInfoStatic::SelectItem(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= Items.size())
        return;
    MoveSelection(index);
    SelectionShown = 1;
    // Clearing the flag makes the next press wait for the full interval again, unless something
    // sets the flag before then; OnLButtonUp tests both.
    theApp.LayoutActionReady = 0;
    ApplyLayoutByName(Items[index].Name, 1);
}

// The name is looked up in the panel's own list, not in Items, and the position found there does
// two jobs: it marks the row and travels as the message's WPARAM. Items therefore has to keep the
// order of the panel's list. A name that the search does not find posts nothing from the search.
void CTVInfoStatic::ApplyLayoutByName(const std::string& name, LPARAM lParam)
{
    if (m_panel == nullptr || m_panel->GetSafeHwnd() == nullptr)
        return;
    if (name.empty() || TextEquals(TrimText(name), "null", false)) {
        MoveSelection(0);
        m_panel->PostMessage(UM_APPLY_LAYOUT_ITEM, 0, lParam);
    }
    auto post = [&](size_t index) {
        MoveSelection(static_cast<int>(index));
        m_panel->PostMessage(UM_APPLY_LAYOUT_ITEM, index, lParam);
    };
    switch (Kind) {
    case e_DevKind_Scene:
        for (size_t i = 0; i < m_panel->Layouts.size(); ++i)
            if (m_panel->Layouts[i].LayoutName == name)
                return post(i);
        break;
    case e_DevKind_SingleScreen:
        Selected = 0;
        Invalidate();
        break;
    case e_DevKind_MSceneTile:
    case e_DevKind_MSceneOverlay:
        for (size_t i = 0; i < m_panel->MSceneLayouts.size(); ++i)
            if (m_panel->MSceneLayouts[i].LayoutName == name)
                return post(i);
        break;
    default:
        break;
    }
}

// The row that loses the selection is repainted with the one that gains it, or it
// keeps its selected picture until something repaints the whole list.
void CTVInfoStatic::MoveSelection(int index)
{
    // Either index may lie outside Items: Selected starts at -1, and after a deletion the new
    // index can name a custom row that the next paint has yet to add back. Such an index is stored
    // all the same, just without a repaint.
    for (const int row : {Selected, index})
        if (row >= 0 && static_cast<size_t>(row) < Items.size() && GetSafeHwnd() != nullptr)
            InvalidateRect(&Items[static_cast<size_t>(row)].RowRect);
    Selected = index;
}

void CTVInfoStatic::UpdateScrollButtons()
{
    CRect client;
    GetClientRect(&client);
    // ScrollOffset is zero at the top of the list and negative once it has been scrolled. With a
    // client height of 300 and a content height of 610, offset 0 allows Down (300 < 610), while
    // offset -310 does not (610 < 610 is false) and allows Up.
    CanScrollUp = ScrollOffset < 0 ? 1 : 0;
    CanScrollDown = client.Height() - ScrollOffset < ContentHeight ? 1 : 0;
    if (m_panel == nullptr)
        return;
    m_panel->UpButton.EnableWindow(CanScrollUp);
    m_panel->DownButton.EnableWindow(CanScrollDown);
}

void CTVInfoStatic::OnLButtonDown(UINT flags, CPoint point)
{
    // The press only records where it began. The row is chosen on release, when it is known
    // whether the mouse was dragged in between.
    PressX = point.x;
    PressY = point.y;
    Default();
}

// The second press of a double-click does nothing by itself; its release still reaches
// OnLButtonUp, where the interval test decides.
void CTVInfoStatic::OnLButtonDblClk(UINT, CPoint) {}

void CTVInfoStatic::OnLButtonUp(UINT, CPoint point)
{
    // A release that ends a drag picks no row. INT_MAX in PressX makes OnMouseMove ignore movement
    // until the next press records a point.
    if (Dragging) {
        ReleaseCapture();
        Dragging = 0;
        PressX = PressY = INT_MAX;
        return;
    }
    const DWORD now = GetTickCount();
    // The subtraction is unsigned, so it stays right when the tick counter wraps: a last click at
    // 0xFFFFFFF0 and a release at 5 give 21 ms. The elapsed time must be greater than the
    // interval; an equal one is still refused.
    if (!(now - LastClickTick > static_cast<DWORD>(theApp.OperateLayoutIntervalTime) || theApp.LayoutActionReady != 0))
        return;
    for (size_t i = 0; i < Items.size(); ++i) {
        if (!Items[i].RowRect.PtInRect(point))
            continue;
        if (m_panel == nullptr) {
            Default();
            return;
        }
        // PressRow can run a dialog or call into the panel, so its answer decides what may still
        // be used. Abandoned returns at once because this object may no longer exist, and even
        // writing LastClickTick would touch it. Done leaves the loop because Items may have been
        // rebuilt, which makes the index meaningless.
        const PressEnd end = PressRow(i, point);
        if (end == PressEnd::Abandoned)
            return;
        if (end == PressEnd::Done)
            break;
    }
    // A press that hit no row also gets here and starts the interval anew.
    LastClickTick = now;
}

CTVInfoStatic::PressEnd CTVInfoStatic::PressRow(size_t index, CPoint point)
{
    LayoutListItem& row = Items[index];
    // The create entry is tested first because it stands for no layout: it must not be selected or
    // applied like the rows below it.
    if (row.Type == 1)
        return CreateCustomLayout();
    if (Contains(row.LockRect, point)) {
        // A custom layout's lock is one of its settings: it is neither applied to the
        // device nor selected, which would apply it.
        if (row.Type == 2) {
            // The lock is flipped before StoreLock, which writes the value it finds in the row.
            // The false answer of LockCustomLayout becomes Abandoned, so nothing of the list is
            // used after it.
            row.Locked = !row.Locked;
            StoreLock(row);
            Invalidate();
            return m_panel->LockCustomLayout(row.Name, row.Locked) ? PressEnd::Continue : PressEnd::Abandoned;
        }
        // SelectItem posts the apply request before the lock message is posted below. Both go to
        // the same window, so the panel handles the layout first and its lock second.
        SelectItem(static_cast<int>(index));
        row.Locked = !row.Locked;
        m_panel->PostMessage(UM_LAYOUT_LOCK_TOGGLE, 0, row.Locked ? 1 : 0);
        Invalidate();
        return PressEnd::Continue;
    }
    // The icons lie inside the row, so both are tested before the press counts as one on the row
    // itself.
    if (Contains(row.DeleteRect, point))
        return DeleteCustomLayout(index);
    SelectItem(static_cast<int>(index));
    if (row.Type == 2)
        m_panel->PostMessage(UM_LAYOUT_ITEM_UPDATE, 0, row.Locked ? 1 : 0);
    return PressEnd::Continue;
}

void CTVInfoStatic::OnMouseMove(UINT flags, CPoint point)
{
    if ((flags & MK_LBUTTON) == 0 || PressX == INT_MAX)
        return;
    if (!Dragging) {
        const double dx = point.x - PressX;
        const double dy = point.y - PressY;
        // A movement of up to two pixels still counts as a click: (1, 1) is a distance of about
        // 1.41 and does not start a drag, (2, 1) is about 2.24 and does. The press point is not
        // moved here, so the next move scrolls by the whole distance since the press. Capture
        // keeps the moves coming when the mouse leaves the list.
        if (std::sqrt(dx * dx + dy * dy) > 2.0) {
            Dragging = 1;
            SetCapture();
        }
        return;
    }
    // Until a paint has measured the content there is nothing to compare the offset with.
    if (ContentHeight == 0)
        return;
    GetClientRect(&ClientRect);
    const int dy = point.y - PressY;
    if (dy > 0) {
        if (ScrollOffset < 0) {
            ScrollOffset += dy;
            CanScrollUp = CanScrollDown = 1;
        } else {
            CanScrollUp = 0;
        }
    } else if (ClientRect.Height() - ScrollOffset > ContentHeight) {
        CanScrollDown = 0;
    } else {
        ScrollOffset += dy;
        CanScrollUp = CanScrollDown = 1;
    }
    if (m_panel != nullptr) {
        m_panel->UpButton.EnableWindow(CanScrollUp);
        m_panel->DownButton.EnableWindow(CanScrollDown);
    }
    // The press point follows the mouse, so each scroll step adds just the distance since the
    // previous one.
    PressX = point.x;
    PressY = point.y;
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

BOOL CTVInfoStatic::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, ListColour);
    // TRUE tells Windows that the background is done, so the static control does not fill it in
    // its own colour.
    return TRUE;
}

void CTVInfoStatic::OnPaint()
{
    {
        // The inner block ends the CPaintDC, and with it the paint cycle, before Default passes
        // the same message to the static control.
        CPaintDC dc(this);
        const OwnedPen pen(CreatePen(PS_SOLID, 2, RGB(60, 60, 60)));
        const ScopedSelectObject selection(dc, pen.Get());
        DrawList(&dc);
        // This has to follow DrawList: for an overlay list the height is counted from Items, which
        // DrawList has just brought up to date.
        UpdateContentHeight();
        if (SelectionShown == 0 && Selected >= 0 && static_cast<size_t>(Selected) < Items.size()) {
            InvalidateRect(&Items[Selected].RowRect);
            SelectionShown = 1;
        }
    }
    Default();
}

// Brings Items in line with the panel's list and places the rows. It adds and moves rows but
// removes none, so code that takes a layout away must erase its row itself. The panel must be set,
// because it is used here without a test.
void CTVInfoStatic::UpdateRows()
{
    std::vector<std::pair<std::string, const MSceneLayoutItem*>> source;
    switch (Kind) {
    case e_DevKind_Scene:
        for (const WallLayoutItem& item : m_panel->Layouts)
            source.emplace_back(item.LayoutName, nullptr);
        break;
    case e_DevKind_SingleScreen:
        if (m_panel->SingleScreenPane != nullptr)
            for (const std::string& name : m_panel->SingleScreenPane->LayoutNames)
                source.emplace_back(name, nullptr);
        break;
    case e_DevKind_MSceneTile:
    case e_DevKind_MSceneOverlay:
        // The address points into the panel's vector, which is not changed before the function
        // ends.
        for (const MSceneLayoutItem& item : m_panel->MSceneLayouts)
            source.emplace_back(item.LayoutName, &item);
        break;
    default:
        return;
    }
    CRect window;
    GetWindowRect(&window);
    ScreenToClient(&window);
    const float scale = theApp.LayoutScale();
    // At scale 1, with the window's top at 0 and an offset of -61, row 0 spans -61 to -1 and row 1
    // starts at 0: 60 pixels of row and one of gap.
    int top = ScrollOffset + window.top;
    auto place = [&](const std::string& name, int type, bool locked) {
        const int bottom = static_cast<int>(top + 60 * scale);
        const CRect rect(window.left, top, window.right, bottom);
        top = static_cast<int>(bottom + scale);
        // A known name keeps its row, including its lock state and icon rectangles, and gets a new
        // place only. Type and Locked are taken from the source just when the row is first added.
        for (LayoutListItem& row : Items)
            if (row.Name == name) {
                row.RowRect = rect;
                return;
            }
        LayoutListItem row;
        row.RowRect = rect;
        row.Name = name;
        row.Type = type;
        row.Locked = locked;
        Items.push_back(row);
    };
    for (const auto& entry : source) {
        // Custom layouts are told apart in the overlay list alone; elsewhere the same entry
        // becomes an ordinary row. The null test comes before the pointer is used, and a false
        // result also keeps the Locked read below from happening.
        const bool custom = Kind == e_DevKind_MSceneOverlay && entry.second != nullptr && entry.second->Custom;
        place(entry.first, custom ? 2 : 0, custom && entry.second->Locked);
    }
    if (Kind == e_DevKind_MSceneOverlay) {
        const int bottom = static_cast<int>(top + 60 * scale);
        const CRect rect(window.left, top, window.right, bottom);
        // The create entry must stay last. A test of the last row is enough because
        // CreateCustomLayout takes the entry off before a new layout's row can be appended behind
        // it.
        if (!Items.empty() && Items.back().Type == 1) {
            Items.back().RowRect = rect;
        } else {
            LayoutListItem create;
            create.RowRect = rect;
            create.Type = 1;
            create.Name = WideToUtf8(CLanguageTable::GetInstance()->Translate(L"UI_CUSTOMIZE_LAYOUT"));
            Items.push_back(create);
        }
    }
    if (Kind == e_DevKind_Scene) {
        CJsonDataManager& model = *CJsonDataManager::GetInstance();
        // Row i is taken to be layout i, and the double bound covers lists of different length. A
        // vscene whose record is not found keeps the Ref it had.
        for (size_t i = 0; i < Items.size() && i < m_panel->Layouts.size(); ++i) {
            const WallLayoutItem& layout = m_panel->Layouts[i];
            if (layout.Kind != e_DevKind_VScene) {
                Items[i].Ref = nullptr;
                continue;
            }
            if (auto record = model.FindVScene(layout.WallName, layout.LayoutName))
                Items[i].Ref = record;
        }
    }
}

void CTVInfoStatic::DrawList(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // Locals are destroyed in reverse order, so each selection object goes before the font or
    // bitmap it was given, and the memory DC goes last. Keep the declarations in this order.
    OwnedMemoryDC memory(dc->GetSafeHdc());
    const OwnedBitmap bitmap(CreateCompatibleBitmap(dc->GetSafeHdc(), client.Width(), client.Height()));
    const ScopedSelectObject bitmapSelection(memory.Get(), bitmap.Get());
    CDC* offscreen = CDC::FromHandle(memory.Get());
    offscreen->FillSolidRect(&client, ListColour);
    const OwnedFont font = MakeUiFont(static_cast<int>(25 * theApp.LayoutScale()), 3);
    const ScopedSelectObject fontSelection(memory.Get(), font.Get());
    offscreen->SetTextColor(TextColour);
    offscreen->SetBkMode(TRANSPARENT);
    // Without a panel the rows keep the places they had and are drawn from there.
    if (m_panel != nullptr)
        UpdateRows();
    for (size_t i = 0; i < Items.size(); ++i) {
        // A wall list can mix layout kinds, and the kind decides which icon a row gets, so it is
        // read per layout there. In the other lists every row has the kind of the list.
        const int kind = Kind == e_DevKind_Scene && m_panel != nullptr && i < m_panel->Layouts.size()
                             ? m_panel->Layouts[i].Kind
                             : Kind;
        DrawLayoutItem(offscreen, Items[i], static_cast<int>(i) == Selected, kind);
    }
    dc->BitBlt(0, 0, client.Width(), client.Height(), offscreen, 0, 0, SRCCOPY);
}

void CTVInfoStatic::DrawLayoutItem(CDC* dc, LayoutListItem& row, bool selected, int kind)
{
    CImage& selection = SelectionPicture();
    if (selected) {
        // An unselected row drawn earlier has destroyed the shared picture, so it is loaded on
        // demand. If loading fails, the text colour alone marks the row.
        if (selection.IsNull())
            LoadTransparentImg(selection, theApp.SkinFolder + L"bg_item_select.png");
        if (!selection.IsNull())
            selection.Draw(dc->GetSafeHdc(), row.RowRect);
        dc->SetTextColor(SelectedTextColour);
    } else {
        if (!selection.IsNull())
            selection.Destroy();
        dc->SetTextColor(TextColour);
    }
    const std::wstring name = Utf8ToWide(row.Name);
    CRect text = row.RowRect;
    const CSize size = dc->GetTextExtent(name);
    // DT_CENTER centres horizontally only, so the top is moved by hand: text 24 high in a row of
    // 60 starts 18 pixels down.
    text.top += (row.RowRect.Height() - size.cy) / 2;
    dc->DrawText(name, &text, DT_CENTER);

    const bool ordinary = row.Type == 0;
    auto icon = [&](const wchar_t* file, auto place) {
        CImage picture;
        LoadTransparentImg(picture, theApp.SkinFolder + file);
        // A missing picture gives an empty rectangle. Stored as LockRect or DeleteRect, it makes a
        // press at that spot count as a press on the row.
        if (picture.IsNull())
            return CRect();
        const CPoint at = place(picture.GetWidth(), picture.GetHeight());
        const CRect where(at.x, at.y, at.x + picture.GetWidth(), at.y + picture.GetHeight());
        picture.Draw(dc->GetSafeHdc(), where);
        return where;
    };
    const int left = row.RowRect.left + 20;
    // Both pictures of a custom row are centred on the row as it is scaled, so on a
    // smaller desktop neither reaches into the next row or under the paging buttons.
    auto centredTop = [&](int height) {
        // At scale 1 a picture 20 high starts (60 - 20) / 2 = 20 pixels below the row's top; at
        // scale 0.5 it starts 5 below.
        return row.RowRect.top + static_cast<int>((60 * theApp.LayoutScale() - height) * 0.5);
    };
    if (row.Type == 2 || (ordinary && kind == e_DevKind_VScene)) {
        row.LockRect = icon(row.Locked ? L"lock.png" : L"unlock.png",
                            [&](int, int height) { return CPoint(left, centredTop(height)); });
    }
    if (row.Type == 2) {
        row.DeleteRect = icon(L"delete.png", [&](int width, int height) {
            return CPoint(row.RowRect.right - 20 - width, centredTop(height));
        });
    }
    if (ordinary && kind == e_DevKind_WScene2) {
        // The rectangle is not kept, so this picture is no press target and a press on it selects
        // the row.
        icon(L"wscene2.png", [&](int, int height) {
            return CPoint(left, row.RowRect.top - static_cast<int>((height - 60 * theApp.LayoutScale()) * 0.5));
        });
    }
}

void CTVInfoStatic::UpdateContentHeight()
{
    // The height is measured once and then kept. A zero height, as for an empty list, is measured
    // again at the next paint, and Rebuild forces a new measurement after a custom layout was
    // created or deleted.
    if (ContentHeight != 0 && Rebuild == 0)
        return;
    if (m_panel == nullptr)
        return;
    size_t count = 0;
    switch (Kind) {
    case e_DevKind_Scene:
        count = m_panel->Layouts.size();
        break;
    case e_DevKind_SingleScreen:
        if (m_panel->SingleScreenPane != nullptr)
            count = m_panel->SingleScreenPane->LayoutNames.size();
        break;
    case e_DevKind_MSceneTile:
        count = m_panel->MSceneLayouts.size();
        break;
    case e_DevKind_MSceneOverlay:
        // Items is counted instead of the panel's layouts because the create entry takes up a row
        // too.
        count = Items.size();
        Rebuild = 0;
        break;
    default:
        return;
    }
    // A row takes 61 scaled pixels with its gap, as placed by UpdateRows: ten rows at scale 1 give
    // 610, so a client height of 400 shows the paging buttons.
    ContentHeight = static_cast<int>(static_cast<float>(count) * (61 * theApp.LayoutScale()));
    CRect client;
    GetClientRect(&client);
    const bool paged = client.Height() < ContentHeight;
    m_panel->UpButton.ShowWindow(paged ? SW_SHOW : SW_HIDE);
    m_panel->DownButton.ShowWindow(paged ? SW_SHOW : SW_HIDE);
    if (paged) {
        m_panel->UpButton.EnableWindow(FALSE);
        m_panel->DownButton.EnableWindow(TRUE);
    }
}
