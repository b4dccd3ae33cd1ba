// Default processing of window messages.
#include "platform/gdi/GdiScoped.h"
#include "platform/ui/Backend.h"
#include "platform/ui/GestureTable.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ScopedGetDC.h"
#include "platform/ui/WindowProcedures.h"
#include "platform/ui/WindowTree.h"

#include <algorithm>
#include <cwchar>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

WindowTree& Tree() { return WindowTree::Instance(); }

// A copy of a window's state, so that callers can draw and send messages after the tree's mutex
// has been released.
struct Snapshot {
    DWORD style = 0;
    // In screen coordinates, while `client` is relative to this rectangle's top left corner.
    RECT window{};
    RECT client{};
    HBRUSH background = nullptr;
    HCURSOR cursor = nullptr;
    HWND parent = nullptr;
    std::wstring text;
};

// Copies the fields under the tree's mutex. An unknown handle gives false and leaves `out`
// untouched, so callers must check the result first.
bool Take(HWND handle, Snapshot* out)
{
    Lock lock(Tree().Mutex());
    Window* window = Tree().Get(handle);
    if (window == nullptr)
        return false;
    out->style = window->style;
    const POINT origin = Tree().ScreenOrigin(window);
    out->window = RECT{origin.x, origin.y, origin.x + window->Width(), origin.y + window->Height()};
    out->client = window->client;
    out->background = window->windowClass ? window->windowClass->background : nullptr;
    out->cursor = window->windowClass ? window->windowClass->cursor : nullptr;
    out->parent = window->parent != nullptr ? window->parent->handle : nullptr;
    out->text = window->text;
    return true;
}

// Tests from the inside out: client area, sizing frame, caption, then plain border. The point
// arrives in screen coordinates and is moved into window coordinates: screen x 150 in a window
// starting at 100 becomes 50.
LRESULT HitTest(HWND handle, LPARAM lParam)
{
    Snapshot window;
    if (!Take(handle, &window))
        return HTNOWHERE;
    const int x = GET_X_LPARAM(lParam) - window.window.left;
    const int y = GET_Y_LPARAM(lParam) - window.window.top;
    const int width = window.window.right - window.window.left;
    const int height = window.window.bottom - window.window.top;
    if (x < 0 || y < 0 || x >= width || y >= height)
        return HTNOWHERE;
    if (PtInRect(&window.client, POINT{x, y}))
        return HTCLIENT;
    // The frame is tested before the caption, so the topmost rows of a title bar resize the window
    // instead of moving it. Corners are settled before plain sides. With a frame of 4 and a width
    // of 200, x from 196 to 199 is the right edge.
    if (window.style & WS_THICKFRAME) {
        const int frame = GetSystemMetrics(SM_CXFRAME);
        const bool left = x < frame;
        const bool right = x >= width - frame;
        const bool top = y < frame;
        const bool bottom = y >= height - frame;
        if (top)
            return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (bottom)
            return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
    }
    // WS_CAPTION is made of two style bits, so the whole mask is compared; a window with only a
    // border must not count as having a caption.
    if ((window.style & WS_CAPTION) == WS_CAPTION && y < window.client.top)
        return HTCAPTION;
    return HTBORDER;
}

HBRUSH ClassBrush(HBRUSH background)
{
    // A class may name a system colour as (HBRUSH)(COLOR_x + 1).
    const uintptr_t value = reinterpret_cast<uintptr_t>(background);
    // The value 6 gives system colour 5. Zero has to stay null, because WM_ERASEBKGND takes a null
    // brush to mean there is nothing to erase with.
    if (value != 0 && value <= 31)
        return GetSysColorBrush(static_cast<int>(value - 1));
    return background;
}

// Fills the four strips around the client area, then lays the caption bar and title over the top
// strip. The bar's colour depends on the router's active window, which is why WM_NCACTIVATE asks
// for a repaint.
void PaintFrame(HWND handle)
{
    Snapshot window;
    if (!Take(handle, &window))
        return;
    const bool active = InputRouter::Instance().Active() == handle;
    const ScopedGetDC windowDc(handle, true);
    HDC dc = windowDc.Get();
    const int width = window.window.right - window.window.left;
    const int height = window.window.bottom - window.window.top;
    const OwnedBrush frame(CreateSolidBrush(RGB(0x3C, 0x3C, 0x3C)));
    const RECT top{0, 0, width, window.client.top};
    const RECT bottom{0, window.client.bottom, width, height};
    const RECT left{0, 0, window.client.left, height};
    const RECT right{window.client.right, 0, width, height};
    for (const RECT& part : {top, bottom, left, right})
        FillRect(dc, &part, frame.Get());
    if ((window.style & WS_CAPTION) == WS_CAPTION) {
        const int border = window.client.left;
        // The bar is inset by the left border's width so the frame stays visible around it. With
        // client.left 4, client.top 30 and a width of 200 it covers 4,4 to 196,30.
        RECT caption{border, border, width - border, window.client.top};
        const OwnedBrush bar(CreateSolidBrush(active ? RGB(0x1F, 0x4E, 0x79) : RGB(0x5A, 0x5A, 0x5A)));
        FillRect(dc, &caption, bar.Get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        // Moved only after the bar is filled, so the text is indented but the colour is not.
        caption.left += 6;
        DrawTextW(dc, window.text.c_str(), -1, &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
}

// Opposite edges and opposite corners share a cursor. Codes that do not resize, the caption among
// them, get the arrow.
HCURSOR SizingCursor(LRESULT hit)
{
    switch (hit) {
    case HTLEFT:
    case HTRIGHT:
        return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM:
        return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return IDC_SIZENESW;
    default:
        return IDC_ARROW;
    }
}

} // namespace

// Window procedures end here for messages they leave alone. The tree's mutex is never held while
// another message is sent, since that runs other window procedures. Messages without a case return
// 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (create != nullptr && create->lpszName != nullptr) {
            Lock lock(Tree().Mutex());
            if (Window* found = Tree().Get(window))
                found->text = create->lpszName;
        }
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
        // A nonzero wParam means lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the
        // window's; otherwise it points to a single RECT. Either way the window rectangle is
        // replaced in place by the client rectangle.
        if (wParam) {
            auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
            params->rgrc[0] = DefaultClientRect(style, params->rgrc[0]);
        } else if (auto* rect = reinterpret_cast<RECT*>(lParam)) {
            *rect = DefaultClientRect(style, *rect);
        }
        return 0;
    }
    case WM_NCHITTEST:
        return HitTest(window, lParam);
    case WM_NCLBUTTONDOWN:
        // wParam holds the hit code that InputRouter::MouseMessage put there; the router ignores
        // codes that neither move nor resize.
        InputRouter::Instance().BeginMoveSize(window, static_cast<LRESULT>(wParam));
        return 0;
    case WM_NCPAINT:
        PaintFrame(window);
        return 0;
    case WM_NCACTIVATE: {
        Lock lock(Tree().Mutex());
        if (Window* found = Tree().Get(window))
            found->frameNeedsPaint = true;
        MessageQueue::Instance().Wake();
        return TRUE;
    }
    case WM_ERASEBKGND: {
        Snapshot snapshot;
        if (!Take(window, &snapshot))
            return 0;
        // A class without a brush returns 0, which tells the sender that the background was not
        // erased.
        HBRUSH brush = ClassBrush(snapshot.background);
        if (brush == nullptr)
            return 0;
        // Drawing starts at 0,0 in client coordinates, so only the size of the client rectangle is
        // used.
        const RECT client{0, 0, snapshot.client.right - snapshot.client.left,
                          snapshot.client.bottom - snapshot.client.top};
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_SETTEXT: {
        const auto* text = reinterpret_cast<const wchar_t*>(lParam);
        // Read under the lock and used after it, so the backend is called without the tree's
        // mutex.
        bool topLevel = false;
        {
            Lock lock(Tree().Mutex());
            Window* found = Tree().Get(window);
            if (found == nullptr)
                return FALSE;
            // A null text clears the title.
            found->text = text != nullptr ? text : L"";
            found->frameNeedsPaint = true;
            topLevel = found->IsTopLevel();
        }
        if (topLevel)
            Backend::Get().TopLevelChanged(window);
        MessageQueue::Instance().Wake();
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<wchar_t*>(lParam);
        if (buffer == nullptr || wParam == 0)
            return 0;
        Snapshot snapshot;
        if (!Take(window, &snapshot))
            return 0;
        // wParam counts the terminating zero too. With room for 5, a title of 6 characters is cut
        // to min(6, 4) = 4 characters plus the zero, and 4 is returned.
        const size_t count = std::min<size_t>(snapshot.text.size(), wParam - 1);
        std::wmemcpy(buffer, snapshot.text.data(), count);
        buffer[count] = 0;
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH: {
        Snapshot snapshot;
        return Take(window, &snapshot) ? static_cast<LRESULT>(snapshot.text.size()) : 0;
    }
    case WM_SETCURSOR: {
        Snapshot snapshot;
        if (!Take(window, &snapshot))
            return FALSE;
        // Ancestors are asked first, and one that returns TRUE keeps its cursor. When all of them
        // fall through to this default, the outermost sets its cursor first and the window under
        // the mouse sets its own last, so the innermost wins.
        if (snapshot.parent != nullptr && SendMessage(snapshot.parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        // The low word is signed: without the cast to SHORT, a negative hit code would turn into a
        // large positive one.
        const LRESULT hit = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        if (hit == HTCLIENT)
            SetCursor(snapshot.cursor != nullptr ? snapshot.cursor : IDC_ARROW);
        else
            SetCursor(SizingCursor(hit));
        return FALSE;
    }
    case WM_CLOSE:
        // A window that wants to stay open must handle WM_CLOSE itself and not pass it on.
        DestroyWindow(window);
        return 0;
    case WM_SYSCOMMAND:
        // Win32 keeps the low four bits of the command for itself, so they are masked off: 0xF032
        // compares as 0xF030.
        if ((wParam & 0xFFF0) == SC_MINIMIZE)
            ShowWindow(window, SW_MINIMIZE);
        else if ((wParam & 0xFFF0) == SC_MAXIMIZE)
            ShowWindow(window, SW_MAXIMIZE);
        else if ((wParam & 0xFFF0) == SC_RESTORE)
            ShowWindow(window, SW_RESTORE);
        return 0;
    case WM_CANCELMODE:
        if (GetCapture() == window)
            ReleaseCapture();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            // Focus already inside the window is left alone, so activating it does not take the
            // keys from one of its children.
            HWND focus = GetFocus();
            if (focus != window && !IsChild(window, focus))
                SetFocus(window);
        }
        return 0;
    case WM_MOUSEWHEEL: {
        // The wheel climbs one parent at a time until a procedure handles it; a window without a
        // parent ends the climb with 0.
        const HWND parent = WindowTree::ParentOf(window);
        return parent != nullptr ? SendMessage(parent, message, wParam, lParam) : 0;
    }
    case WM_GESTURE:
        // The handle belongs to the receiver of the message. A procedure that handles WM_GESTURE
        // without passing it on must close it, or the entry stays in the table.
        CloseGestureInfoHandle(reinterpret_cast<HGESTUREINFO>(lParam));
        return 0;
    default:
        return 0;
    }
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return procedure != nullptr ? procedure(window, message, wParam, lParam)
                                : DefWindowProcW(window, message, wParam, lParam);
}
