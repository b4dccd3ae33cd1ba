// The host window: creation from a layout, the kit's message handling, focus,
// capture, hover and the timeline.
#include "platform/soui/SHostWnd.h"

#include "platform/soui/SApplication.h"
#include "platform/soui/SAttr.h"
#include "platform/soui/SLogManager.h"
#include "platform/soui/SXmlDoc.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/DarkPalette.h"

#include <algorithm>

namespace SOUI {

namespace {

// Only a WM_TIMER with this id reaches Tick; DefHostMessage leaves other timer ids to
// DefWindowProcW.
constexpr UINT_PTR kTimelineTimer = 0x534F;

} // namespace

// The host is the root of its own tree, so it is its own host too.
SHostWnd::SHostWnd(const std::wstring& layoutName) : m_layoutName(layoutName) { SetHost(this); }

// The derived part is already gone here, so WM_DESTROY reaches this class's virtual methods and no
// override. A derived class that must see it has to destroy the window earlier.
SHostWnd::~SHostWnd()
{
    if (::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
}

HWND SHostWnd::Create(HWND owner, DWORD style, DWORD exStyle, int x, int y, int width, int height)
{
    // A second call while the window lives returns it and reads no layout again.
    if (::IsWindow(m_hWnd))
        return m_hWnd;
    SApplication& app = SApplication::getSingleton();
    SXmlDoc layout;
    if (!m_layoutName.empty() && !app.LoadXmlDocment(layout, m_layoutName)) {
        SLogManager::Info(L"host layout not loaded: " + m_layoutName);
        return nullptr;
    }
    const SXmlNode top = layout.root();
    // The host's attributes come before the window because CreateWindowExW below needs the width,
    // height and title they set.
    for (const auto& [name, value] : top.attributes()) {
        SetAttribute(name, app.GetUiDef().Resolve(value), TRUE);
    }
    // A size of zero or less falls back to the layout: with a layout width of 400, width 0 gives
    // 400 and width 300 gives 300.
    const int w = width > 0 ? width : m_layoutSize.cx;
    const int h = height > 0 ? height : m_layoutSize.cy;
    // WS_VISIBLE is removed so that the window stays hidden until ShowWindow. The last argument,
    // this, comes back in WM_NCCREATE, where HostProcedure ties the window to the object.
    m_hWnd = CreateWindowExW(exStyle, app.GetHostClassName().c_str(), tr(m_title).c_str(), style & ~WS_VISIBLE, x,
                             y, w, h, owner, nullptr, app.GetInstance(), this);
    if (m_hWnd == nullptr)
        return nullptr;
    const SXmlNode root = top.child(L"root");
    if (top)
        SWindow::InitFromXml(root ? root : top);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // A WM_SIZE sent during creation came before the controls existed, so the finished tree is
    // laid out here.
    Move(client);
    return m_hWnd;
}

HRESULT SHostWnd::SetAttribute(const std::wstring& name, const std::wstring& value, BOOL loading)
{
    if (name == L"width" || name == L"height") {
        int length = 0;
        // Unreadable or negative lengths are refused and leave m_layoutSize as it was.
        if (!SAttr::ReadInt(value, &length) || length < 0)
            return E_FAIL;
        (name == L"width" ? m_layoutSize.cx : m_layoutSize.cy) = length;
    } else if (name == L"title") {
        // The untranslated text is kept; tr is applied each time it is handed to the platform
        // window.
        m_title = value;
        if (::IsWindow(m_hWnd))
            SetWindowTextW(m_hWnd, tr(value).c_str());
    } else if (name == L"trCtx") {
        m_trCtx = value;
    } else if (name == L"translucent") {
        m_translucent = SAttr::Bool(value);
    } else if (name == L"resizable" || name == L"appWnd" || name == L"minsize" || name == L"wndType" ||
               name == L"smallIcon" || name == L"bigIcon" || name == L"toolWindow") {
        // Window-manager hints: read and kept by the platform window's style.
    } else {
        return SWindow::SetAttribute(name, value, loading);
    }
    return AfterAttribute(name, value, loading, Taken(loading));
}

BOOL SHostWnd::DestroyWindow() { return ::IsWindow(m_hWnd) ? ::DestroyWindow(m_hWnd) : FALSE; }

BOOL SHostWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }

// Half of the free space goes on each side: a window 400 wide on an area from 0 to 1920 gets left
// (1920 - 400) / 2 = 760. A window larger than the area starts before its edge.
void SHostWnd::CenterWindow(HWND relative)
{
    RECT area{};
    if (relative != nullptr && ::IsWindow(relative))
        ::GetWindowRect(relative, &area);
    else
        ::GetWindowRect(GetDesktopWindow(), &area);
    RECT own{};
    ::GetWindowRect(m_hWnd, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    SetWindowPos(m_hWnd, nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Finds the host through GWLP_USERDATA, which is filled at WM_NCCREATE and cleared at
// WM_NCDESTROY. Neither of these two messages reaches ProcessWindowMessage.
LRESULT SHostWnd::HostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* host = static_cast<SHostWnd*>(create->lpCreateParams);
        SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(host));
        // Set before CreateWindowExW returns, so that handlers of WM_CREATE and other early
        // messages can already use m_hWnd.
        host->m_hWnd = window;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    auto* host = reinterpret_cast<SHostWnd*>(GetWindowLongPtr(window, GWLP_USERDATA));
    // Messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, have no host yet.
    if (host == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtr(window, GWLP_USERDATA, 0);
        // With the handle null, IsWindow is false and Create can make a new window for the same
        // object.
        host->m_hWnd = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (host->ProcessWindowMessage(window, message, wParam, lParam, result))
        return result;
    return host->DefHostMessage(message, wParam, lParam);
}

LRESULT SHostWnd::DefHostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        Move(RECT{0, 0, LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam))});
        return 0;
    case WM_ERASEBKGND:
        // Claims the erase as done; Paint fills the background itself, which avoids a flash
        // between the two.
        return 1;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
        OnMouseMessage(message, wParam, lParam);
        return 0;
    case WM_MOUSELEAVE:
        // A leave request ends once it is delivered, so the next WM_MOUSEMOVE has to ask again.
        m_trackingLeave = false;
        if (m_capture == nullptr)
            SetHover(nullptr, 0, POINT{-1, -1});
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture. Only the capture taken by a button press is
        // dropped here, not one set through SetCaptureSwnd.
        if (m_implicitCapture && reinterpret_cast<HWND>(lParam) != m_hWnd) {
            m_implicitCapture = false;
            m_capture = nullptr;
        }
        return 0;
    case WM_SETCURSOR:
        if (m_hover != nullptr) {
            POINT point{};
            GetCursorPos(&point);
            ScreenToClient(m_hWnd, &point);
            if (m_hover->OnSetCursor(point))
                return TRUE;
        }
        return DefWindowProcW(m_hWnd, message, wParam, lParam);
    case WM_KEYDOWN:
        if (!OnKeyEvent(message, wParam, lParam))
            OnUnconsumedKey(static_cast<UINT>(wParam));
        return 0;
    case WM_KEYUP:
    case WM_CHAR:
    case WM_IME_STARTCOMPOSITION:
        return ToFocused(message, wParam, lParam);
    case WM_TIMER:
        if (wParam == kTimelineTimer) {
            Tick();
            return 0;
        }
        return DefWindowProcW(m_hWnd, message, wParam, lParam);
    case WM_CLOSE:
        OnKitClose();
        return 0;
    case WM_DESTROY:
        if (!m_timeline.empty())
            KillTimer(m_hWnd, kTimelineTimer);
        // Emptied before the children go, so that a handler unregistered during their destruction
        // is no longer found and the timer is not stopped twice.
        m_timeline.clear();
        DestroyAllChildren();
        // Messages can still arrive between WM_DESTROY and WM_NCDESTROY, and they must not reach a
        // destroyed control.
        m_focus = m_capture = m_hover = nullptr;
        if (SApplication::getSingleton().GetMainWnd() == m_hWnd)
            PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(m_hWnd, message, wParam, lParam);
    }
}

void SHostWnd::Paint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_hWnd, &paint);
    {
        // The inner scope ends the render target's life before EndPaint, after which the device
        // context may no longer be used.
        SRenderTarget rt(dc);
        rt.FillSolidRect(paint.rcPaint, DarkPalette::background);
        PaintTree(&rt);
    }
    EndPaint(m_hWnd, &paint);
}

void SHostWnd::InvalidateHostRect(const RECT& rect)
{
    if (::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, &rect, FALSE);
}

LRESULT SHostWnd::ToFocused(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_focus == nullptr || m_focus->IsDisabled(TRUE))
        return 0;
    return m_focus->SendSwndMessage(message, wParam, lParam);
}

BOOL SHostWnd::OnKeyEvent(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The focused control has the first claim on every key, Tab included; the focus moves only
    // when it leaves Tab unhandled.
    SWindow* focus = m_focus;
    if (focus != nullptr && !focus->IsDisabled(TRUE)) {
        BOOL handled = FALSE;
        focus->SendSwndMessage(message, wParam, lParam, &handled);
        if (handled)
            return TRUE;
    }
    if (message != WM_KEYDOWN || wParam != VK_TAB)
        return FALSE;
    // m_focus is read again because the handler above may have moved the focus or destroyed the
    // control.
    if (m_focus != nullptr && m_focus->OnGetDlgCode() == SC_WANTALLKEYS)
        return FALSE;
    // GetKeyState sets the high bit while a key is down, which makes the value negative: Shift+Tab
    // goes backwards.
    MoveFocus(GetKeyState(VK_SHIFT) < 0);
    return TRUE;
}

// Tab order is the tree order, each parent before its children. The list is built anew on each
// call, so it follows changes in the tree.
void SHostWnd::MoveFocus(bool backwards)
{
    std::vector<SWindow*> order;
    const auto collect = [&order](SWindow* window, const auto& self) -> void {
        for (int i = 0; i < window->GetChildrenCount(); ++i) {
            SWindow* child = window->GetChild(i);
            // Skips the whole subtree: children of a hidden control are not reached.
            if (!child->IsVisible())
                continue;
            if (child->IsFocusable())
                order.push_back(child);
            self(child, self);
        }
    };
    collect(this, collect);
    if (order.empty())
        return;
    // Both directions wrap. With three controls, forward from index 2 gives (2 + 1) % 3 = 0 and
    // backwards from 0 gives 2. Without a focused control in the list, forward starts at the first
    // and backwards at the last.
    const auto at = std::find(order.begin(), order.end(), m_focus);
    size_t next = 0;
    if (at == order.end())
        next = backwards ? order.size() - 1 : 0;
    else if (backwards)
        next = at == order.begin() ? order.size() - 1 : static_cast<size_t>(at - order.begin()) - 1;
    else
        next = (static_cast<size_t>(at - order.begin()) + 1) % order.size();
    SetFocusedSwnd(order[next]);
}

void SHostWnd::SetFocusedSwnd(SWindow* window)
{
    if (window == m_focus)
        return;
    SWindow* before = m_focus;
    // Changed before any message goes out, so that handlers asking GetFocused see the new control.
    m_focus = window;
    if (window != nullptr && ::IsWindow(m_hWnd) && ::GetFocus() != m_hWnd)
        ::SetFocus(m_hWnd);
    // For both focus messages wParam carries an SWindow pointer, not an HWND as on the platform.
    if (before != nullptr)
        before->SendSwndMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(window));
    // The WM_KILLFOCUS handler may have moved the focus or destroyed the window; either changes
    // m_focus, and then no WM_SETFOCUS is sent.
    if (window != nullptr && m_focus == window)
        window->SendSwndMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(before));
}

void SHostWnd::SetCaptureSwnd(SWindow* window)
{
    m_capture = window;
    // Marks the capture as explicit: releasing the left button does not end it, so the caller must
    // pass null to do so.
    m_implicitCapture = false;
    if (window != nullptr && ::GetCapture() != m_hWnd)
        ::SetCapture(m_hWnd);
    else if (window == nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

// Sends WM_MOUSELEAVE to the old control and WM_MOUSEHOVER to the new one, once per change. As in
// SetFocusedSwnd, the field changes first and is checked again before the second message.
void SHostWnd::SetHover(SWindow* window, WPARAM flags, POINT point)
{
    if (window == m_hover)
        return;
    SWindow* before = m_hover;
    m_hover = window;
    if (before != nullptr)
        before->SendSwndMessage(WM_MOUSELEAVE);
    if (window != nullptr && m_hover == window)
        window->SendSwndMessage(WM_MOUSEHOVER, flags, MAKELPARAM(point.x, point.y));
}

void SHostWnd::OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    SWindow* hit = SwndFromPoint(point);
    if (hit != nullptr && hit->IsDisabled(TRUE))
        hit = nullptr;
    if (message == WM_MOUSEMOVE) {
        // During a capture only the capturing control can be hovered, and only while the mouse is
        // over it, so a pressed button loses its hover when the mouse is dragged off.
        SetHover(m_capture == nullptr || m_capture == hit ? hit : nullptr, wParam, point);
        if (!m_trackingLeave) {
            TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
            m_trackingLeave = TrackMouseEvent(&track) != FALSE;
        }
    }
    SWindow* target = m_capture != nullptr ? m_capture : hit;
    if (target == nullptr)
        return;
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        if (::GetFocus() != m_hWnd)
            ::SetFocus(m_hWnd);
        // A press captures the mouse for its control, so that the release reaches it even outside
        // its area or outside the window.
        if (m_capture == nullptr) {
            m_capture = target;
            m_implicitCapture = true;
            ::SetCapture(m_hWnd);
        }
    }
    // OnSwndGone sets this flag when a control goes during the handler. The target may then be
    // dead, so the relay to its parent is skipped, even if it was another control that went.
    m_goneDuringDispatch = false;
    target->SendSwndMessage(message, wParam, lParam);
    if (!m_goneDuringDispatch && target->IsMouseRelay() && target->GetParent() != nullptr)
        target->GetParent()->SendSwndMessage(message, wParam, lParam);
    if (message == WM_LBUTTONUP && m_implicitCapture) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once.
        m_implicitCapture = false;
        m_capture = nullptr;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        // Looked up again because the handler may have changed the tree, and controls other than
        // the captured one got no hover until now.
        SWindow* under = SwndFromPoint(point);
        SetHover(under != nullptr && !under->IsDisabled(TRUE) ? under : nullptr, wParam, point);
    }
}

// Drops every pointer to a control that is going away. No focus, capture or hover message is sent
// to it, unlike in OnSwndHidden.
void SHostWnd::OnSwndGone(SWindow* window)
{
    m_goneDuringDispatch = true;
    if (m_focus == window)
        m_focus = nullptr;
    if (m_capture == window) {
        m_capture = nullptr;
        m_implicitCapture = false;
    }
    if (m_hover == window)
        m_hover = nullptr;
    auto* handler = dynamic_cast<ITimelineHandler*>(window);
    if (handler != nullptr)
        UnregisterTimelineHandler(handler);
}

void SHostWnd::OnSwndHidden(SWindow* window)
{
    // Walks up the parents, so hiding a panel also counts for a focused, captured or hovered
    // control deep inside it. A null pointer is within nothing.
    const auto within = [window](SWindow* probe) {
        for (; probe != nullptr; probe = probe->GetParent()) {
            if (probe == window)
                return true;
        }
        return false;
    };
    if (within(m_focus))
        SetFocusedSwnd(nullptr);
    if (within(m_capture))
        SetCaptureSwnd(nullptr);
    if (within(m_hover))
        SetHover(nullptr, 0, POINT{-1, -1});
}

void SHostWnd::OnFireEvent(EventArgs& evt)
{
    // Raising handled tells later code that the event is taken: SHostDialog ends on IDOK or
    // IDCANCEL only while the count is still 0.
    if (_HandleEvent(&evt))
        ++evt.handled;
}

void SHostWnd::RegisterTimelineHandler(ITimelineHandler* handler)
{
    // A handler is listed at most once, so one unregister call is enough to remove it.
    if (handler == nullptr || std::find(m_timeline.begin(), m_timeline.end(), handler) != m_timeline.end())
        return;
    m_timeline.push_back(handler);
    // The first handler starts the timer and later ones share it.
    if (m_timeline.size() == 1 && ::IsWindow(m_hWnd))
        SetTimer(m_hWnd, kTimelineTimer, kTimelineInterval, nullptr);
}

void SHostWnd::UnregisterTimelineHandler(ITimelineHandler* handler)
{
    const auto found = std::find(m_timeline.begin(), m_timeline.end(), handler);
    if (found == m_timeline.end())
        return;
    m_timeline.erase(found);
    if (m_timeline.empty() && ::IsWindow(m_hWnd))
        KillTimer(m_hWnd, kTimelineTimer);
}

void SHostWnd::Tick()
{
    // OnNextFrame may register or unregister handlers, so the loop runs over a copy. The check
    // against the live list skips one removed during this tick; one added waits for the next.
    const std::vector<ITimelineHandler*> handlers = m_timeline;
    for (ITimelineHandler* handler : handlers) {
        if (std::find(m_timeline.begin(), m_timeline.end(), handler) != m_timeline.end())
            handler->OnNextFrame();
    }
}

} // namespace SOUI
