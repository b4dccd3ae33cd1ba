// The wall canvas: construction, the message map, painting and the base behaviour
// of the wall interface.
#include "lumora/walls/TVWallDlg.h"

#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/DialogKeyFilter.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/VideoDlg.h"
#include "lumora/walls/WndStatic.h"
#include "platform/gdi/GdiScoped.h"
#include "platform/mfc/PaintDC.h"
#include "platform/mfc/WinApp.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Within this many pixels on every edge a registered window replaces another.
constexpr int kDuplicateTolerance = 2;
// How far beyond a cell its highlight frame may be drawn.
constexpr int kHighlightMargin = 5;

const COLORREF kFramePen = RGB(20, 87, 162);
const COLORREF kTextColour = RGB(150, 150, 150);

// PtInRect leaves out the right and bottom edges, so a point on the line between two cells belongs
// to neither.
bool Contains(const CRect& cell, POINT point) { return cell.PtInRect(point); }

} // namespace

BEGIN_MESSAGE_MAP(CTVWallDlg, CDialog)
ON_MESSAGE(UM_WALL_CLOSE_WINDOW, &CTVWallDlg::OnCloseWindowMessage)
ON_MESSAGE(UM_WALL_CLOSE_ALL, &CTVWallDlg::OnCloseAllMessage)
ON_MESSAGE(UM_WALL_WINDOW_DROPPED, &CTVWallDlg::OnWindowDropped)
ON_MESSAGE(UM_WALL_WINDOW_DBLCLK, &CTVWallDlg::OnWindowDblClk)
ON_MESSAGE(UM_WALL_REDRAW, &CTVWallDlg::OnRedraw)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONUP()
ON_WM_HELPINFO()
END_MESSAGE_MAP()

CTVWallDlg::CTVWallDlg(CWnd* parent) : CDialog(TemplateId, parent) {}

CTVWallDlg::~CTVWallDlg()
{
    // The pane owns the windows in both lists. Those waiting for a posted close message are freed
    // here, since that message no longer reaches a pane that is gone.
    RxRecords.clear();
    CloseAllWindows();
    for (CVideoDlg* window : m_awaitingClose)
        FreeWindow(window);
    m_awaitingClose.clear();
}

BOOL CTVWallDlg::Create(CWnd* parent) { return CDialog::Create(TemplateId, parent); }

BOOL CTVWallDlg::PreTranslateMessage(MSG* message) { return FilterEnterEscape(this, message); }

// ---- The wall interface ----------------------------------------------------------

std::vector<CRect> CTVWallDlg::GetScreenCells()
{
    std::vector<CRect> cells;
    // Besides giving an empty list, this keeps the divisions below from dividing by zero. Callers
    // have to cope with having no cells.
    if (Rows <= 0 || Columns <= 0)
        return cells;
    CRect client;
    GetClientRect(&client);
    const int cw = client.Width() / Columns;
    const int ch = client.Height() / Rows;
    // The cells come row by row, so cell (i, j) is at index i * Columns + j. One pixel is left
    // between neighbours: a client width of 302 with three columns gives cw = 100 and the spans 0
    // to 100, 101 to 201 and 202 to 302.
    for (int i = 0; i < Rows; ++i)
        for (int j = 0; j < Columns; ++j)
            cells.emplace_back(client.left + j * (cw + 1), client.top + i * (ch + 1), client.left + (j + 1) * cw + j,
                               client.top + (i + 1) * ch + i);
    return cells;
}

CRect CTVWallDlg::GetScreenRectByName(const std::string& name)
{
    // Only the name of the last drop is known here, and it is given the first cell; any other name
    // gets an empty rectangle.
    if (name != DroppedTxName)
        return CRect();
    const std::vector<CRect> cells = GetScreenCells();
    return cells.empty() ? CRect() : cells.front();
}

void CTVWallDlg::DrawBackground(CDC*) {}

void CTVWallDlg::EmptyHook(int) {}

int CTVWallDlg::RestoreWindows(const std::vector<RxWindowRecord>& records)
{
    // A record belongs to this wall only if the number and both names agree; the others are passed
    // over, and the result is 1 either way.
    for (const RxWindowRecord& record : records)
        if (record.WallNumber == WallNumbers[0] && record.WallNames[0] == WallNames[0] &&
            record.WallNames[1] == WallNames[1])
            OpenRxWindow(record.Row, record.Column, record.DeviceNumber, record.DeviceName, record.WallNumber);
    return 1;
}

void CTVWallDlg::DeleteObjects() { RxRecords.clear(); }

void CTVWallDlg::CloseWindow(CVideoDlg* window)
{
    // A window whose handle is already gone is left alone and stays listed; OnCloseWindowMessage
    // deals with that case itself.
    if (window == nullptr || !::IsWindow(window->m_hWnd))
        return;
    // The window leaves the list before it is destroyed, so nothing that runs during DestroyWindow
    // finds it there.
    Windows.erase(std::remove(Windows.begin(), Windows.end(), window), Windows.end());
    FreeWindow(window);
}

void CTVWallDlg::CloseAllWindows()
{
    // The front is read anew on every round instead of using an iterator, which the erase would
    // invalidate. All entries of the same pointer are removed together, so a window listed twice
    // is freed once.
    while (!Windows.empty()) {
        CVideoDlg* window = Windows.front();
        Windows.erase(std::remove(Windows.begin(), Windows.end(), window), Windows.end());
        FreeWindow(window);
    }
}

int CTVWallDlg::ClearSources(CVideoDlg*)
{
    if (ScreenNames.empty())
        return 0;
    // The command names every screen of the pane, whichever window was passed in: screens A and B
    // give "NULL A B ".
    std::string text = "NULL ";
    for (const std::string& name : ScreenNames)
        text += name + " ";
    return CLWNetClient::GetInstance()->MatrixSet(text.c_str());
}

void CTVWallDlg::OnCanvasLButtonDown(UINT, int, int) {}

void CTVWallDlg::OnCanvasLButtonDblClk(UINT, int, int) {}

void CTVWallDlg::DropAtPoint(int x, int y)
{
    // The point arrives in screen coordinates, while the cells are in client coordinates.
    POINT point{x, y};
    ScreenToClient(&point);
    const std::vector<CRect> cells = GetScreenCells();
    if (cells.empty())
        return;
    for (const CRect& cell : cells) {
        if (!Contains(cell, point))
            continue;
        // The highlight frame reaches beyond its cell, so both the old and the new cell are
        // invalidated with the margin: a cell from 101 to 201 is repainted from 96 to 206. Without
        // it, bits of the old frame would stay on screen.
        CRect old = Highlight;
        old.InflateRect(kHighlightMargin, kHighlightMargin);
        InvalidateRect(&old);
        Highlight = cell;
        CRect chosen = Highlight;
        chosen.InflateRect(kHighlightMargin, kHighlightMargin);
        InvalidateRect(&chosen);
        break;
    }
    OnCellChosen(Highlight, 0);
}

void CTVWallDlg::OnCellChosen(CRect, int) {}

CRect CTVWallDlg::GetDropRect(const std::string&) { return CRect(); }

int CTVWallDlg::DropWindow(CVideoDlg* window, int left, int top, int right, int bottom, int, int)
{
    if (window == nullptr)
        return 0;
    CRect rect(left, top, right, bottom);
    ScreenToClient(&rect);
    const std::vector<CRect> cells = GetScreenCells();
    // The centre of the dropped window decides the cell, not the mouse position or the largest
    // overlap.
    const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    for (const CRect& cell : cells) {
        if (!Contains(cell, centre))
            continue;
        window->Resizable = 0;
        // Windows expects the change from WS_POPUP to WS_CHILD before SetParent. From then on
        // positions are relative to the pane, which is why the cell can be passed to MoveWindow as
        // it is.
        window->ModifyStyle(WS_POPUP | WS_CHILD, WS_CHILD);
        window->SetParent(this);
        OnCellChosen(cell, 0);
        // Passing 0 adds the window to the pane's list, which makes the pane its owner, and sends
        // away a window already in that cell.
        RegisterWindow(cell, window, 0);
        if (::IsWindow(window->m_hWnd)) {
            window->MoveWindow(&cell, TRUE);
            window->ShowWindow(SW_SHOW);
        }
        return 1;
    }
    // Outside all cells a live window is destroyed and deleted, so the caller must not use the
    // pointer after a result of 0.
    CloseWindow(window);
    return 0;
}

void CTVWallDlg::CommitWindowMove(CVideoDlg* window, int x, int y)
{
    // INT_MAX as x stands for having no press point, and then nothing is moved.
    if (x == INT_MAX || window == nullptr)
        return;
    const std::vector<CRect> cells = GetScreenCells();
    const CRect rect = ClientRectOf(window);
    POINT press{x, y};
    ScreenToClient(&press);
    for (const CRect& cell : cells) {
        // The window snaps back into the cell only if the press point and its present centre lie
        // in the same one. Once the centre has crossed into a neighbouring cell, or onto the line
        // between two, the window is discarded.
        if (Contains(cell, press) && Contains(cell, rect.CenterPoint())) {
            window->MoveWindow(&cell, TRUE);
            window->ShowWindow(SW_SHOW);
            return;
        }
    }
    DiscardWindow(window);
}

// Turns the rectangle proposed during sizing into one with the window's aspect ratio inside the
// bounds, and moves the window there. The proposed rectangle is in screen coordinates both ways,
// while the result is in client coordinates. A 0 means that nothing was moved, and the window may
// have been discarded.
int CTVWallDlg::OnWindowSizing(CVideoDlg* window, UINT edge, RECT* proposed, CRect& result)
{
    if (window == nullptr || proposed == nullptr)
        return 0;
    CRect bounds;
    if (ValidateWindowRect(ClientRectOf(window), bounds) == 0) {
        DiscardWindow(window);
        return 0;
    }
    CRect asked(*proposed);
    ScreenToClient(&asked);
    CRect next;
    // One side beyond the bounds is enough to take them whole, along with their shape: with bounds
    // of 400 by 200, a request for 500 by 100 becomes 400 by 200 and the ratio becomes 2.
    if (asked.Height() > bounds.Height() || asked.Width() > bounds.Width() || bounds.Height() <= 0) {
        next = bounds;
        if (bounds.Height() > 0)
            window->AspectRatio = static_cast<float>(bounds.Width()) / static_cast<float>(bounds.Height());
    } else {
        // Bounded by the checks above, so every size below fits an int.
        const double a = window->AspectRatio;
        int width = asked.Width();
        int height = asked.Height();
        switch (edge) {
        case WMSZ_LEFT:
        case WMSZ_RIGHT:
            // Dragging a side edge lets the width lead: at ratio 2 a width of 300 gives a height
            // of 150. The top and bottom edges work the other way round.
            height = static_cast<int>(width / a);
            break;
        case WMSZ_TOP:
        case WMSZ_BOTTOM:
            width = static_cast<int>(height * a);
            break;
        case WMSZ_TOPLEFT:
        case WMSZ_TOPRIGHT:
        case WMSZ_BOTTOMLEFT:
        case WMSZ_BOTTOMRIGHT:
            // A corner enlarges the side that is too short for the ratio. At ratio 2, 300 by 100
            // becomes 300 by 150, and 150 by 100 becomes 200 by 100. The height is tested first
            // because it is the divisor.
            if (height != 0 && static_cast<double>(width) / height > a)
                height = static_cast<int>(width / a);
            else
                width = static_cast<int>(a * height);
            break;
        default:
            width = 0;
            height = 0;
            break;
        }
        // The new size is laid around the centre of the request. Halving whole numbers can lose a
        // pixel: a width of 301 comes out as 300.
        const int cx = (asked.left + asked.right) / 2;
        const int cy = (asked.top + asked.bottom) / 2;
        next = CRect(cx - width / 2, cy - height / 2, cx + width / 2, cy + height / 2);
    }
    if (FitRectToBounds(next) == 0) {
        DiscardWindow(window);
        return 0;
    }
    if (!::IsWindow(window->m_hWnd))
        return 0;
    window->MoveWindow(&next, TRUE);
    window->ShowWindow(SW_SHOW);
    // The caller's rectangle is written back in screen coordinates, the form in which it came in.
    CRect screen = next;
    ClientToScreen(&screen);
    *proposed = screen;
    result = next;
    return 1;
}

int CTVWallDlg::OnWindowZoom(double factor, CVideoDlg* window, CPoint centre, CRect& result)
{
    if (window == nullptr)
        return 0;
    const CRect current = ClientRectOf(window);
    CRect bounds;
    if (ValidateWindowRect(current, bounds) == 0) {
        DiscardWindow(window);
        return 0;
    }
    // Taking the bounds also takes over their ratio, so later zooming keeps that shape. The height
    // test avoids a division by zero.
    const auto takeBounds = [&] {
        if (bounds.Height() > 0)
            window->AspectRatio = static_cast<float>(bounds.Width()) / static_cast<float>(bounds.Height());
        return bounds;
    };
    CRect next;
    if (current.Height() > bounds.Height() || current.Width() > bounds.Width()) {
        next = takeBounds();
    } else {
        POINT at = centre;
        ScreenToClient(&at);
        // The height follows from the stored ratio, not from the current height. A width of 200, a
        // factor of 1.5 and a ratio of 2 give 300 by 150, which around (400, 300) spans 250 to 550
        // and 225 to 375.
        const double width = current.Width() * factor;
        const double height = width / window->AspectRatio;
        // Compared as doubles first: a size beyond the bounds (or not a number) never
        // reaches an int conversion.
        if (!(std::isfinite(width) && std::isfinite(height)) || !(height <= bounds.Height()) ||
            !(width <= bounds.Width())) {
            next = takeBounds();
        } else {
            next = CRect(static_cast<int>(at.x - width * 0.5), static_cast<int>(at.y - height * 0.5),
                         static_cast<int>(at.x + width * 0.5), static_cast<int>(at.y + height * 0.5));
        }
    }
    if (FitRectToBounds(next) == 0) {
        DiscardWindow(window);
        return 0;
    }
    if (!::IsWindow(window->m_hWnd))
        return 0;
    // With nullptr as the window to insert after and no SWP_NOZORDER, the zoomed window also comes
    // to the top of its siblings.
    window->SetWindowPos(nullptr, next.left, next.top, next.Width(), next.Height(), SWP_SHOWWINDOW);
    result = next;
    return 1;
}

int CTVWallDlg::CommitWindowResize(CVideoDlg* window, const CRect& rect)
{
    return window != nullptr && !rect.IsRectEmpty() ? 1 : 0;
}

int CTVWallDlg::CanAcceptDrop(int, int, int, int) { return AcceptDrop; }

std::vector<CRect> CTVWallDlg::GetScreenRects() { return {}; }

void CTVWallDlg::OnWindowDoubleClick(CVideoDlg*, LPARAM) {}

// This version knows no bounds. With its answer of 0, OnWindowSizing and OnWindowZoom discard the
// window and FitRectToBounds leaves its rectangle unchanged.
int CTVWallDlg::ValidateWindowRect(const CRect&, CRect&) { return 0; }

int CTVWallDlg::RegisterWindow(const CRect& rect, CVideoDlg* window, int listed)
{
    // A refused window is not added to the list, so it stays the caller's to free.
    if (rect.IsRectEmpty() || window == nullptr)
        return 0;
    if (listed == 0)
        Windows.push_back(window);
    for (auto it = Windows.begin(); it != Windows.end(); ++it) {
        CVideoDlg* other = *it;
        if (other == window)
            continue;
        const CRect place = ClientRectOf(other);
        // All four edges must be close. Against a window at (100, 100, 200, 200), the rectangle
        // (101, 98, 202, 200) replaces it, while one edge that is three pixels off lets both stay.
        if (std::abs(place.left - rect.left) <= kDuplicateTolerance &&
            std::abs(place.top - rect.top) <= kDuplicateTolerance &&
            std::abs(place.right - rect.right) <= kDuplicateTolerance &&
            std::abs(place.bottom - rect.bottom) <= kDuplicateTolerance) {
            // The replaced window moves to the waiting list, so it stays owned until the posted
            // message frees it, and code still running with its pointer is not left with a deleted
            // object. The erase invalidates the iterator, so the loop must end here; one call
            // replaces at most one window.
            Windows.erase(it);
            m_awaitingClose.push_back(other);
            PostMessage(UM_WALL_CLOSE_WINDOW, reinterpret_cast<WPARAM>(other), 0);
            break;
        }
    }
    return 1;
}

int CTVWallDlg::RaiseWindow(const std::string&, const std::string&, int) { return 0; }

int CTVWallDlg::FitRectToBounds(CRect& rect)
{
    CRect bounds;
    if (ValidateWindowRect(rect, bounds) == 0)
        return 0;
    // The rectangle is shifted, never resized. With bounds from 0 to 400, -20 to 100 becomes 0 to
    // 120. The right and bottom edges are handled last and win when it is too large: -50 to 450
    // ends as -100 to 400.
    CRect fitted = rect;
    if (fitted.left < bounds.left)
        fitted.OffsetRect(bounds.left - fitted.left, 0);
    if (fitted.top < bounds.top)
        fitted.OffsetRect(0, bounds.top - fitted.top);
    if (fitted.right > bounds.right)
        fitted.OffsetRect(bounds.right - fitted.right, 0);
    if (fitted.bottom > bounds.bottom)
        fitted.OffsetRect(0, bounds.bottom - fitted.bottom);
    rect = fitted;
    return 1;
}

int CTVWallDlg::AddWindow(CVideoDlg* window)
{
    if (window == nullptr)
        return 0;
    // From here on the pane owns the window and frees it. Unlike RegisterWindow, this does not
    // look for a window in the same place.
    Windows.push_back(window);
    return 1;
}

// ---- Helpers -------------------------------------------------------------------

void CTVWallDlg::DiscardWindow(CVideoDlg* window)
{
    // The sources are cleared at once, but the window is closed by a posted message, because the
    // callers are still in the middle of handling it.
    ClearSources(window);
    PostMessage(UM_WALL_CLOSE_WINDOW, reinterpret_cast<WPARAM>(window), 0);
}

CRect CTVWallDlg::ClientRectOf(CVideoDlg* window) const
{
    CRect rect;
    // A null window or one without a live handle gives an empty rectangle.
    if (window != nullptr && ::IsWindow(window->m_hWnd)) {
        window->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

bool CTVWallDlg::Owns(CVideoDlg* window) const
{
    // The pointers are compared without being followed, so the question may be asked about a
    // window that has already been deleted.
    return std::find(Windows.begin(), Windows.end(), window) != Windows.end() ||
           std::find(m_awaitingClose.begin(), m_awaitingClose.end(), window) != m_awaitingClose.end();
}

void CTVWallDlg::FreeWindow(CVideoDlg* window)
{
    // The preview must be detached first, while m_hWnd still holds the handle; DestroyWindow
    // clears it. The caller is responsible for taking the pointer off its list.
    if (window->OwnerTile != nullptr)
        window->OwnerTile->Preview.DetachWindow(window->m_hWnd);
    window->DestroyWindow();
    delete window;
}

// ---- Messages -------------------------------------------------------------------

LRESULT CTVWallDlg::OnCloseWindowMessage(WPARAM wParam, LPARAM)
{
    auto* window = reinterpret_cast<CVideoDlg*>(wParam);
    // The message is posted: it may name a window closed meanwhile. Only a window the
    // pane still owns is touched.
    if (window == nullptr || !Owns(window))
        return 1;
    const auto waiting = std::find(m_awaitingClose.begin(), m_awaitingClose.end(), window);
    // A replaced window has already left Windows, so it only has to leave the waiting list.
    if (waiting != m_awaitingClose.end()) {
        m_awaitingClose.erase(waiting);
        FreeWindow(window);
    } else if (::IsWindow(window->m_hWnd)) {
        CloseWindow(window);
    } else {
        // The handle is gone but the object still exists. CloseWindow would refuse it, so it is
        // taken off the list and freed here.
        Windows.erase(std::remove(Windows.begin(), Windows.end(), window), Windows.end());
        FreeWindow(window);
    }
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(UM_WALL_WINDOW_CLOSED, 0, 0);
    return 0;
}

LRESULT CTVWallDlg::OnCloseAllMessage(WPARAM, LPARAM)
{
    CloseAllWindows();
    return 0;
}

LRESULT CTVWallDlg::OnWindowDropped(WPARAM wParam, LPARAM lParam)
{
    auto* window = reinterpret_cast<CVideoDlg*>(wParam);
    CWndStatic* tile = window != nullptr ? window->OwnerTile : nullptr;
    // The name has to be set before DropAtPoint, because GetScreenRectByName compares against it
    // while the drop is handled. Without a tile the name becomes empty and the display name keeps
    // its earlier value.
    DroppedTxName = tile != nullptr ? tile->TrueName : std::string();
    if (tile != nullptr)
        DroppedTxDisplayName = tile->DisplayName;
    const int x = LOWORD(static_cast<DWORD_PTR>(lParam));
    // The high word goes through short so that a point above the primary screen keeps its negative
    // y: 0xFFF6 becomes -10.
    const int y = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam)));
    DropAtPoint(x, y);
    return 0;
}

LRESULT CTVWallDlg::OnWindowDblClk(WPARAM wParam, LPARAM lParam)
{
    OnWindowDoubleClick(reinterpret_cast<CVideoDlg*>(wParam), lParam);
    return 0;
}

LRESULT CTVWallDlg::OnRedraw(WPARAM, LPARAM)
{
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 0;
}

void CTVWallDlg::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // The whole canvas is drawn into a kept picture, but only the part that needs
    // painting is cleared and copied: a window dragged over the wall repaints a strip.
    CRect update(paint.m_ps.rcPaint);
    if (update.IsRectEmpty())
        update = client;
    // A new bitmap has no usable content yet, so after a change of size the whole client area is
    // cleared and copied, not just the part asked for.
    if (!m_backBuffer || m_backBufferSize != client.Size()) {
        m_backBuffer.Reset(CreateCompatibleBitmap(paint, client.Width(), client.Height()));
        m_backBufferSize = client.Size();
        update = client;
    }
    CDC memory;
    memory.CreateCompatibleDC(&paint);
    OwnedPen pen(CreatePen(PS_SOLID, 2, kFramePen));
    OwnedFont font(CreateFontW(static_cast<int>(theApp.LayoutScale() * 20), 0, 0, 0, 3, FALSE, FALSE, FALSE,
                               DEFAULT_CHARSET, 0, 0, 0, 0, L"Microsoft YaHei UI Light"));
    // These are declared after the memory DC, the pen and the font, so they are destroyed before
    // them; the order of the declarations must stay.
    ScopedSelectObject selectBitmap(memory, m_backBuffer.Get());
    ScopedSelectObject selectPen(memory, pen.Get());
    ScopedSelectObject selectFont(memory, font.Get());
    memory.FillSolidRect(&update, RGB(0, 0, 0));
    memory.SetTextColor(kTextColour);
    memory.SetBkMode(TRANSPARENT);

    // The order decides what covers what: screens go over the background and overlays over both.
    DrawBackground(&memory);
    DrawScreens(&memory);
    DrawOverlays(&memory);

    paint.BitBlt(update.left, update.top, update.Width(), update.Height(), &memory, update.left, update.top, SRCCOPY);
}

// Nothing is erased because OnPaint covers the area itself; erasing first would make the wall
// flicker.
BOOL CTVWallDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CTVWallDlg::OnLButtonDown(UINT flags, CPoint point)
{
    OnCanvasLButtonDown(flags, point.x, point.y);
    Default();
}

void CTVWallDlg::OnLButtonDblClk(UINT flags, CPoint point)
{
    OnCanvasLButtonDblClk(flags, point.x, point.y);
    Default();
}

void CTVWallDlg::OnLButtonUp(UINT, CPoint point)
{
    // A plain click on the wall runs the same path as a drop, with "NO TX" in place of a source
    // name. The point is converted because DropAtPoint expects screen coordinates.
    DroppedTxName = "NO TX";
    DroppedTxDisplayName = "NO TX";
    ClientToScreen(&point);
    DropAtPoint(point.x, point.y);
    Default();
}

BOOL CTVWallDlg::OnHelpInfo(HELPINFO*) { return FALSE; }
