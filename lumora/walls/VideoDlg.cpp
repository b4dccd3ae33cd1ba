// The wall window: press, drag, release, border sizing, pinch zoom, double click
// and focus, each handed to the pane that holds the window.
#include "lumora/walls/VideoDlg.h"

#include "lumora/foundation/DialogKeyFilter.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/walls/TVWallDlg.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/WndStatic.h"
#include "platform/base/DebugOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Width of the sizing borders of a free window.
constexpr int kBorder = 3;
// A press must move farther than this before the window follows it.
constexpr double kDragThreshold = 2.0;
// Pinch distance changes below this add up until they reach it.
constexpr long long kZoomStep = 2;

// Marks a point as unset. It equals the initial value of the press and drag points in the class,
// so a window that was not pressed looks the same as one whose press is finished.
const CPoint kNoPoint{INT_MAX, INT_MAX};

// Every wall window and ghost alive, so that a tile that goes can let go of those
// that name it. Never freed: a window may outlive the process's static objects.
std::vector<CVideoDlg*>& LiveWindows()
{
    static auto* windows = new std::vector<CVideoDlg*>;
    return *windows;
}

} // namespace

BEGIN_MESSAGE_MAP(CVideoDlg, CDialog)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_NCHITTEST()
ON_WM_SETCURSOR()
ON_WM_NCLBUTTONDOWN()
ON_WM_NCLBUTTONUP()
ON_WM_SIZING()
ON_WM_EXITSIZEMOVE()
ON_MESSAGE(WM_GESTURE, &CVideoDlg::OnGesture)
ON_WM_KILLFOCUS()
ON_WM_ERASEBKGND()
ON_WM_NCPAINT()
END_MESSAGE_MAP()

CVideoDlg::CVideoDlg(std::string cellName, std::string screenName, std::string windowName, int kind)
    : CDialog(TemplateId, nullptr), CellName(std::move(cellName)), ScreenName(std::move(screenName)),
      WindowName(std::move(windowName)), Kind(kind)
{
    // Ghosts and wall windows register alike here, before an owner tile can be set, so ForgetTile
    // finds whichever of them names a tile later.
    LiveWindows().push_back(this);
}

CVideoDlg::~CVideoDlg()
{
    std::vector<CVideoDlg*>& live = LiveWindows();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    OutputDebugStringA("!!!CVideoDlg::~CVideoDlg()\n");
}

// Compares addresses without reading the tile, so a tile may call it while it is being torn down.
// The loop runs to the end because several windows can name the same tile.
void CVideoDlg::ForgetTile(const CWndStatic* tile)
{
    for (CVideoDlg* window : LiveWindows())
        if (window->OwnerTile == tile)
            window->OwnerTile = nullptr;
}

BOOL CVideoDlg::Create(CWnd* parent) { return CDialog::Create(TemplateId, parent); }

BOOL CVideoDlg::PreTranslateMessage(MSG* message) { return FilterEnterEscape(this, message); }

std::string CVideoDlg::GetOwnerTrueName() const { return OwnerTile != nullptr ? OwnerTile->TrueName : std::string(); }

// FromHandlePermanent finds objects already attached to a handle and makes no temporary wrapper,
// so the cast sees the real class of the parent. Callers must expect null: it marks a ghost
// outside the panes.
CTVWallDlg* CVideoDlg::WallPane() const
{
    const HWND parent = ::GetParent(m_hWnd);
    auto* pane = dynamic_cast<CTVWallDlg*>(parent != nullptr ? CWnd::FromHandlePermanent(parent) : nullptr);
    return pane != nullptr && pane->Tag == WallPaneTag ? pane : nullptr;
}

void CVideoDlg::OnLButtonDown(UINT, CPoint point)
{
    // The press is kept twice. The client point serves the drag threshold, the screen point the
    // movement, since client coordinates shift along with the window itself.
    PressClientPoint = point;
    CPoint screen = point;
    ClientToScreen(&screen);
    LastDragPoint = PressPoint = screen;
    if (Resizable) {
        if (::GetParent(m_hWnd) == nullptr)
            return;
        CRect client;
        GetClientRect(&client);
        // Without SWP_NOZORDER the null handle means the top of the z-order; the size passed is
        // the present one, so this just raises the window.
        SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOMOVE);
        NoteGestureStart();
        if (CTVWallDlg* pane = WallPane())
            pane->RaiseWindow(ScreenName, WindowName, 0);
    }
    if (Kind == e_DevKind_WScene2)
        if (auto* wall = dynamic_cast<CTVWallLMDlg*>(WallPane()))
            wall->RaiseWscene2Window(WindowName);
}

void CVideoDlg::OnMouseMove(UINT flags, CPoint point)
{
    // A button pressed elsewhere and held while the pointer enters leaves PressClientPoint unset,
    // so it cannot start a drag.
    if ((flags & MK_LBUTTON) == 0 || PressClientPoint == kNoPoint)
        return;
    if (!Dragging) {
        const double dx = point.x - PressClientPoint.x;
        const double dy = point.y - PressClientPoint.y;
        // From a press at (10, 10), a move to (12, 10) is a distance of 2.0 and does nothing; (12,
        // 11) is about 2.24 and starts the drag. The window stays put on that message.
        // LastDragPoint still holds the press, so the next move makes up the distance.
        if (std::sqrt(dx * dx + dy * dy) > kDragThreshold) {
            Dragging = 1;
            SetCapture();
        }
        return;
    }
    CPoint screen = point;
    ClientToScreen(&screen);
    CRect rect;
    GetWindowRect(&rect);
    // Moves by the change since the last message: from (500, 300) to (507, 298) shifts the
    // rectangle by 7 and -2.
    rect.OffsetRect(screen.x - LastDragPoint.x, screen.y - LastDragPoint.y);
    // MoveWindow expects parent client coordinates for a child but screen coordinates for a pop-up
    // such as a ghost.
    if (GetStyle() & WS_CHILD)
        GetParent()->ScreenToClient(&rect);
    MoveWindow(&rect, TRUE);
    LastDragPoint = screen;
    if (Kind == e_DevKind_WScene2)
        if (auto* wall = dynamic_cast<CTVWallLMDlg*>(WallPane()))
            wall->ShowSnapPreview(rect);
}

void CVideoDlg::OnLButtonUp(UINT, CPoint)
{
    CTVWallDlg* pane = WallPane();
    if (pane == nullptr) {
        // EndGhost deletes this object, so nothing may follow it but the return.
        if (OwnerTile != nullptr)
            EndGhost();
        return;
    }
    if (Kind == e_DevKind_WScene2)
        if (auto* wall = dynamic_cast<CTVWallLMDlg*>(pane))
            wall->HideSnapPreview();
    // A local copy, because after the messages below the object may be gone and its members
    // unreadable.
    const HWND self = m_hWnd;
    // Sent for a plain click as well as for a drag, and before the move is committed. The
    // coordinates are the press in screen pixels, 16 bits each.
    pane->SendMessage(UM_WALL_WINDOW_DROPPED, reinterpret_cast<WPARAM>(this), MAKELPARAM(PressPoint.x, PressPoint.y));
    // A pane may close the window while it takes the drop.
    if (!::IsWindow(self))
        return;
    if (Dragging) {
        if (PressPoint.x != INT_MAX) {
            const CPoint press = PressPoint;
            // Cleared before the commit, so that a release handled while the pane is still working
            // finds no press and does not commit the same move twice.
            PressPoint = kNoPoint;
            pane->CommitWindowMove(this, press.x, press.y);
            if (!::IsWindow(self))
                return;
        }
        Dragging = 0;
        LastDragPoint = kNoPoint;
        if (::GetCapture() == self)
            ::ReleaseCapture();
    }
    PressClientPoint = kNoPoint;
}

void CVideoDlg::OnLButtonDblClk(UINT, CPoint point)
{
    // The point is in this window's client coordinates, unlike the drop message, which carries
    // screen coordinates.
    if (CTVWallDlg* pane = WallPane())
        pane->SendMessage(UM_WALL_WINDOW_DBLCLK, reinterpret_cast<WPARAM>(this), MAKELPARAM(point.x, point.y));
}

LRESULT CVideoDlg::OnNcHitTest(CPoint point)
{
    if (!Resizable)
        return Default();
    CRect rect;
    GetWindowRect(&rect);
    // The point and the rectangle are both in screen coordinates. With left 100 and right 400, x
    // up to 103 counts as the left border and x from 397 as the right.
    const bool left = point.x <= rect.left + kBorder;
    const bool right = point.x >= rect.right - kBorder;
    const bool top = point.y <= rect.top + kBorder;
    const bool bottom = point.y >= rect.bottom - kBorder;
    // Corners come before sides, because a corner point also passes both side tests and would
    // otherwise size in one direction.
    if (left && top)
        return HTTOPLEFT;
    if (right && top)
        return HTTOPRIGHT;
    if (left && bottom)
        return HTBOTTOMLEFT;
    if (right && bottom)
        return HTBOTTOMRIGHT;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    if (top)
        return HTTOP;
    if (bottom)
        return HTBOTTOM;
    return Default();
}

BOOL CVideoDlg::OnSetCursor(CWnd*, UINT hitTest, UINT)
{
    HCURSOR cursor = IDC_ARROW;
    // The hit code is a signed 16-bit value; the cast through short turns 0xFFFE back into -2,
    // which falls to the default arrow.
    switch (static_cast<LRESULT>(static_cast<short>(hitTest))) {
    case HTLEFT:
    case HTRIGHT:
        cursor = IDC_SIZEWE;
        break;
    case HTTOP:
    case HTBOTTOM:
        cursor = IDC_SIZENS;
        break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        cursor = IDC_SIZENWSE;
        break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        cursor = IDC_SIZENESW;
        break;
    default:
        break;
    }
    ::SetCursor(::LoadCursor(nullptr, cursor));
    return TRUE;
}

void CVideoDlg::OnNcLButtonDown(UINT, CPoint)
{
    NcButtonDown = 1;
    // Must come before Default, which runs the system's sizing loop and returns after the
    // rectangle has already changed.
    NoteGestureStart();
    Default();
}

void CVideoDlg::OnSizing(UINT edge, LPRECT rect)
{
    Default();
    if (CTVWallDlg* pane = WallPane())
        pane->OnWindowSizing(this, edge, rect, ResultRect);
}

void CVideoDlg::OnExitSizeMove()
{
    // The sizing loop swallows the button release; commit through one of our own.
    if (NcButtonDown) {
        // Posted, not sent, so that OnNcLButtonUp commits after this message is finished.
        // HTNOWHERE keeps the default handling from acting on a border.
        PostMessage(WM_NCLBUTTONUP, HTNOWHERE, 0);
        NcButtonDown = 0;
    }
    Default();
}

void CVideoDlg::OnNcLButtonUp(UINT, CPoint)
{
    CTVWallDlg* pane = WallPane();
    if (pane == nullptr)
        return;
    const HWND self = m_hWnd;
    // The pane may close the window during the commit, hence the check on the copied handle before
    // Default.
    pane->CommitWindowResize(this, ResultRect);
    if (::IsWindow(self))
        Default();
}

LRESULT CVideoDlg::OnGesture(WPARAM, LPARAM lParam)
{
    const auto handle = reinterpret_cast<HGESTUREINFO>(lParam);
    CTVWallDlg* pane = WallPane();
    if (!Resizable || Kind == e_DevKind_WScene2 || pane == nullptr)
        return 1;
    GESTUREINFO info{};
    info.cbSize = sizeof info;
    if (GetGestureInfo(handle, &info)) {
        if (info.dwID == GID_END) {
            OutputDebugStringA("!!!DecodeGesture:GID_END\n");
            // The end of the gesture carries no size of its own; what is committed is the
            // rectangle left by the last zoom step.
            pane->CommitWindowResize(this, ResultRect);
        } else if (info.dwID == GID_ZOOM) {
            // For a zoom, the argument is the distance between the two fingers.
            const auto distance = static_cast<UINT>(info.ullArguments);
            CPoint location(info.ptsLocation.x, info.ptsLocation.y);
            ScreenToClient(&location);
            if (info.dwFlags == GF_BEGIN) {
                SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
                NoteGestureStart();
                pane->RaiseWindow(ScreenName, WindowName, 0);
                CRect rect;
                GetWindowRect(&rect);
                // Fixed for the whole pinch, in screen coordinates, so that each step scales about
                // the same point even as the window changes.
                ZoomCentre = rect.CenterPoint();
                GestureDistance = distance;
                GesturePoint = location;
            } else if (std::llabs(static_cast<long long>(distance) - static_cast<long long>(GestureDistance)) >=
                       kZoomStep) {
                // After a distance of 0 there is no factor to apply; the step only
                // becomes the new reference.
                if (GestureDistance != 0)
                    pane->OnWindowZoom(static_cast<double>(distance) / GestureDistance, this, ZoomCentre, ResultRect);
                // The reference moves on a step, not on every message. From 200, a distance of 201
                // is ignored; 202 gives the factor 202 / 200 = 1.01 and becomes the reference.
                // Factors are therefore relative to the previous step, not to the start.
                GestureDistance = distance;
                GesturePoint = location;
            }
        }
    }
    // The message does not go on to the default handler, which would close the handle, so it is
    // closed here, even when reading it failed.
    CloseGestureInfoHandle(handle);
    return 0;
}

void CVideoDlg::OnKillFocus(CWnd* newWindow)
{
    Default();
    // A null window means that no window was named as taking the focus. The notice is posted, so
    // the tile reacts after the focus change is over.
    if (newWindow == nullptr && OwnerTile != nullptr && ::IsWindow(OwnerTile->m_hWnd))
        OwnerTile->PostMessage(UM_TILE_GHOST_LOST_FOCUS, reinterpret_cast<WPARAM>(this), 0);
}

// Reports the background as erased, so that no fill flickers under the preview picture.
BOOL CVideoDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CVideoDlg::OnNcPaint() {}

// Needs a non-null OwnerTile, which OnLButtonUp checks. The preview lets go of the window handle
// first, while it is still valid.
void CVideoDlg::EndGhost()
{
    CWndStatic* tile = OwnerTile;
    tile->Preview.DetachWindow(m_hWnd);
    tile->Dragging = 0;
    if (tile->Ghost == this)
        tile->Ghost = nullptr;
    // Set before DestroyWindow, because PostNcDestroy runs inside that call and reads it.
    m_freeOnDestroy = true;
    // The object frees itself when its window is gone; nothing of it is touched after.
    ::DestroyWindow(m_hWnd);
}

void CVideoDlg::NoteGestureStart()
{
    // Without a parent the rectangle stays in screen coordinates.
    GetWindowRect(&GestureStartRect);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&GestureStartRect);
}

void CVideoDlg::PostNcDestroy()
{
    // Deletes just the ghosts that went through EndGhost; any other window remains its owner's to
    // delete.
    if (m_freeOnDestroy)
        delete this;
}
