/*
 * Turns raw input events into window messages and keeps the input state behind them: capture,
 * focus, active window, cursor, buttons, mouse tracking and a running move or resize. Translate
 * records the event first, then finds the target by capture, hit test or focus and fills in one
 * message, or feeds the event to the drag and yields none. BeginMoveSize starts that drag when a
 * press on the frame reaches the default window procedure. The mutex is not recursive and is
 * released before messages are sent, because window procedures call back into the router.
 */
#include "platform/ui/InputRouter.h"

#include "platform/ui/GestureTable.h"
#include "platform/ui/UiClock.h"
#include "platform/ui/WindowTree.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr int kHoverDefault = 400;

// Walks down to the deepest visible, enabled window under the point. The caller must hold the
// tree's mutex, since the walk uses bare Window pointers.
Window* ChildAt(Window* window, POINT screen, WindowTree& tree)
{
    for (;;) {
        const POINT origin = tree.ScreenOrigin(window);
        // A child's rect is relative to its parent's client area, not to the parent's corner. With
        // the window at 100,100 and its client area at 4,30, screen point 150,160 becomes 46,30.
        const POINT inClient{screen.x - origin.x - window->client.left, screen.y - origin.y - window->client.top};
        // A point on the window's own frame belongs to it; children are looked for only inside the
        // client area.
        if (!PtInRect(&window->client, POINT{screen.x - origin.x, screen.y - origin.y}))
            return window;
        Window* found = nullptr;
        // The last child lies on top, so the search runs backwards.
        for (auto it = window->children.rbegin(); it != window->children.rend(); ++it) {
            Window* child = it->get();
            // A disabled child is passed over, and the input falls to a sibling below it or to the
            // parent.
            if ((child->style & WS_VISIBLE) == 0 || (child->style & WS_DISABLED))
                continue;
            if (!PtInRect(&child->rect, inClient))
                continue;
            // The region is in the child's own coordinates; a point outside it goes through to
            // what lies beneath.
            if (child->windowRegion &&
                !child->windowRegion->Contains(inClient.x - child->rect.left, inClient.y - child->rect.top))
                continue;
            found = child;
            break;
        }
        if (found == nullptr)
            return window;
        window = found;
    }
}

// Relies on the eight sizing codes being consecutive, from 10 to 17.
bool IsSizingCode(LRESULT hit) { return hit >= HTLEFT && hit <= HTBOTTOMRIGHT; }

// MouseMessage adds 1 to this value for the release and 2 for the double click, so it must be the
// first of the three.
UINT DownMessage(InputEvent::Button button)
{
    switch (button) {
    case InputEvent::Button::Right:
        return WM_RBUTTONDOWN;
    case InputEvent::Button::Middle:
        return 0x0207;
    default:
        return WM_LBUTTONDOWN;
    }
}

} // namespace

InputRouter& InputRouter::Instance()
{
    static InputRouter& router = *new InputRouter();
    return router;
}

HWND InputRouter::WindowAt(POINT screen) const
{
    auto& tree = WindowTree::Instance();
    // Held for the whole walk; only the handle leaves the function, as the pointers may not
    // outlive the lock.
    std::lock_guard<std::recursive_mutex> lock(tree.Mutex());
    const auto& tops = tree.TopLevels();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* top = it->get();
        if ((top->style & WS_VISIBLE) == 0 || !PtInRect(&top->rect, screen))
            continue;
        if (top->windowRegion && !top->windowRegion->Contains(screen.x - top->rect.left, screen.y - top->rect.top))
            continue;
        // A disabled top-level window stops the search instead of being skipped, so a click on it
        // does not reach the window behind.
        if (top->style & WS_DISABLED)
            return nullptr;
        return ChildAt(top, screen, tree)->handle;
    }
    return nullptr;
}

// Asks the window under the point what part was hit, by a message sent without the tree's mutex.
// If the whole chain of parents is transparent, the empty Hit makes the caller drop the event.
InputRouter::Hit InputRouter::HitTest(POINT screen)
{
    HWND candidate = WindowAt(screen);
    // A window answering HTTRANSPARENT lets its parent take the input.
    while (candidate != nullptr) {
        const LRESULT code = SendMessage(candidate, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        if (code != HTTRANSPARENT)
            return Hit{candidate, code};
        candidate = WindowTree::ParentOf(candidate);
    }
    return Hit{};
}

// Takes no lock, because MouseMessage and TakeHover call it with m_mutex held and locking it twice
// would hang. The indexes follow the order of InputEvent::Button.
WPARAM InputRouter::MouseKeys() const
{
    WPARAM keys = 0;
    if (m_buttons[0])
        keys |= MK_LBUTTON;
    if (m_buttons[1])
        keys |= MK_RBUTTON;
    if (m_buttons[2])
        keys |= MK_MBUTTON;
    if (m_shift)
        keys |= MK_SHIFT;
    if (m_control)
        keys |= MK_CONTROL;
    return keys;
}

// Ends the tracking once the mouse is over another window, or over none. It is cleared before the
// message is posted, so one request gives one WM_MOUSELEAVE and a pending hover goes with it.
void InputRouter::CheckLeave(HWND target)
{
    HWND tracked = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_tracked == nullptr || m_tracked == target || (m_trackFlags & TME_LEAVE) == 0)
            return;
        tracked = m_tracked;
        m_tracked = nullptr;
        m_trackFlags = 0;
    }
    PostMessage(tracked, WM_MOUSELEAVE, 0, 0);
}

bool InputRouter::MouseMessage(const InputEvent& event, MSG* out)
{
    HWND capture = Capture();
    // A captured mouse skips the hit test and counts as client input even outside the window, so
    // client coordinates can be negative.
    Hit hit = capture != nullptr ? Hit{capture, HTCLIENT} : HitTest(event.screen);
    CheckLeave(hit.window);
    if (hit.window == nullptr)
        return false;

    UINT message = WM_MOUSEMOVE;
    if (event.kind == InputEvent::Kind::ButtonDown)
        message = DownMessage(event.button);
    else if (event.kind == InputEvent::Kind::ButtonUp)
        message = DownMessage(event.button) + 1;
    // Sent before the mouse message is handed out. The low word carries the hit code that
    // DefWindowProcW picks the cursor by.
    SendMessage(hit.window, WM_SETCURSOR, reinterpret_cast<WPARAM>(hit.window), MAKELPARAM(int(hit.code), int(message)));

    // A press activates the top-level window first, so the target is already active when it gets
    // the button message.
    if (event.kind == InputEvent::Kind::ButtonDown) {
        HWND top = WindowTree::TopLevelHandle(hit.window);
        if (top != Active())
            SetActive(top);
    }

    // On the frame only moves and the left button give messages; the rest is dropped. These carry
    // the hit code and screen coordinates, and never count towards a double click.
    if (hit.code != HTCLIENT) {
        if (event.kind == InputEvent::Kind::ButtonDown && event.button == InputEvent::Button::Left) {
            *out = MSG{hit.window, WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit.code),
                       MAKELPARAM(event.screen.x, event.screen.y), 0, event.screen};
            return true;
        }
        if (event.kind == InputEvent::Kind::ButtonUp && event.button == InputEvent::Button::Left) {
            *out = MSG{hit.window, WM_NCLBUTTONUP, static_cast<WPARAM>(hit.code),
                       MAKELPARAM(event.screen.x, event.screen.y), 0, event.screen};
            return true;
        }
        if (event.kind == InputEvent::Kind::MouseMove) {
            *out = MSG{hit.window, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit.code),
                       MAKELPARAM(event.screen.x, event.screen.y), 0, event.screen};
            return true;
        }
        return false;
    }

    POINT client = event.screen;
    ScreenToClient(hit.window, &client);
    const ULONGLONG now = UiClock::Instance().Now();
    if (event.kind == InputEvent::Kind::ButtonDown) {
        bool doubleClick = false;
        {
            // The tree's mutex comes before m_mutex. Code that needs both must keep this order, or
            // two threads could block each other.
            std::lock_guard<std::recursive_mutex> treeLock(WindowTree::Instance().Mutex());
            Window* window = WindowTree::Instance().Get(hit.window);
            const bool wantsDouble = window != nullptr && window->windowClass && (window->windowClass->style & CS_DBLCLKS);
            std::lock_guard<std::mutex> lock(m_mutex);
            // Two presses are as far apart as they were made: a UI thread that falls
            // behind handles them later and closer together, or further apart.
            const bool bothMade = event.madeAt != 0 && m_lastDownMadeAt != 0;
            // Subtracting in 32 bits survives the source's clock wrapping round: from 0xFFFFFFF0
            // to 0x10 is 32 ms. Without both stamps the handling times are compared instead.
            const uint64_t apart = bothMade ? static_cast<uint32_t>(event.madeAt - m_lastDownMadeAt)
                                            : now - m_lastDownTime;
            // Needs a class with CS_DBLCLKS and the same window and button. The second press may
            // be up to 2 pixels off each way: from x 100, 102 still counts and 103 does not.
            doubleClick = wantsDouble && m_lastDownValid && m_lastDownWindow == hit.window &&
                          m_lastDownButton == event.button && apart <= GetDoubleClickTime() &&
                          std::abs(event.screen.x - m_lastDownPos.x) <= 2 &&
                          std::abs(event.screen.y - m_lastDownPos.y) <= 2;
            // A double click ends the sequence, so a third press is a plain press.
            m_lastDownValid = !doubleClick;
            m_lastDownWindow = hit.window;
            m_lastDownButton = event.button;
            m_lastDownTime = now;
            m_lastDownMadeAt = event.madeAt;
            m_lastDownPos = event.screen;
        }
        // The double click replaces the second press: 0x0201 becomes 0x0203.
        if (doubleClick)
            message += 2;
    }
    WPARAM keys = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        keys = MouseKeys();
        // Each move over the tracked window restarts the wait, so a hover means the mouse has
        // rested for the full time.
        if (event.kind == InputEvent::Kind::MouseMove && m_tracked == hit.window)
            m_hoverStart = now;
    }
    *out = MSG{hit.window, message, keys, MAKELPARAM(client.x, client.y), static_cast<DWORD>(now), event.screen};
    return true;
}

// False means there is nothing to deliver: a drag used the event up, or no window wanted it.
bool InputRouter::Translate(const InputEvent& event, MSG* out)
{
    {
        // The state is brought up to date before routing, since window procedures asked along the
        // way may read the keys or the cursor position. The block ends the lock, which
        // MouseMessage takes again.
        std::lock_guard<std::mutex> lock(m_mutex);
        const int button = static_cast<int>(event.button);
        switch (event.kind) {
        case InputEvent::Kind::MouseMove:
        case InputEvent::Kind::Wheel:
            m_cursorPos = event.screen;
            break;
        case InputEvent::Kind::ButtonDown:
            m_cursorPos = event.screen;
            m_buttons[button] = true;
            break;
        case InputEvent::Kind::ButtonUp:
            m_cursorPos = event.screen;
            m_buttons[button] = false;
            break;
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp:
            if (event.key == VK_SHIFT)
                m_shift = event.kind == InputEvent::Kind::KeyDown;
            if (event.key == VK_CONTROL)
                m_control = event.kind == InputEvent::Kind::KeyDown;
            break;
        default:
            break;
        }
    }

    switch (event.kind) {
    case InputEvent::Kind::MouseMove:
        // While a window is being dragged, moves change its rectangle and reach no window as mouse
        // messages.
        if (m_moveSize != nullptr) {
            MoveSizeTo(event.screen);
            return false;
        }
        return MouseMessage(event, out);
    case InputEvent::Kind::ButtonDown:
        return MouseMessage(event, out);
    case InputEvent::Kind::ButtonUp:
        // The release position is applied before the drag ends. Other buttons still go through as
        // usual.
        if (m_moveSize != nullptr && event.button == InputEvent::Button::Left) {
            MoveSizeTo(event.screen);
            EndMoveSize();
            return false;
        }
        return MouseMessage(event, out);
    case InputEvent::Kind::Wheel: {
        // The focused window gets the wheel wherever the mouse is; the window under the cursor is
        // used only when nothing has the focus.
        HWND target = Focus() != nullptr ? Focus() : HitTest(event.screen).window;
        if (target == nullptr)
            return false;
        *out = MSG{target, WM_MOUSEWHEEL, MAKEWPARAM(int(MouseKeys()), event.wheelDelta),
                   MAKELPARAM(event.screen.x, event.screen.y), 0, event.screen};
        return true;
    }
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
    case InputEvent::Kind::Char: {
        // Without a focused window the keys go to the active one; with neither they are dropped.
        HWND target = Focus() != nullptr ? Focus() : Active();
        if (target == nullptr)
            return false;
        const UINT message = event.kind == InputEvent::Kind::KeyDown ? WM_KEYDOWN
                             : event.kind == InputEvent::Kind::KeyUp ? WM_KEYUP
                                                                     : WM_CHAR;
        const WPARAM value = event.kind == InputEvent::Kind::Char ? static_cast<WPARAM>(event.character) : event.key;
        // As in Win32, a release has the top two bits set over a repeat count of 1.
        const LPARAM flags = event.kind == InputEvent::Kind::KeyUp ? static_cast<LPARAM>(0xC0000001) : 1;
        *out = MSG{target, message, value, flags, 0, CursorPos()};
        return true;
    }
    case InputEvent::Kind::Gesture: {
        const POINT at{event.gesture.ptsLocation.x, event.gesture.ptsLocation.y};
        HWND target = event.gesture.hwndTarget != nullptr ? event.gesture.hwndTarget : HitTest(at).window;
        // A target named by the event may be gone by now. This comes before GestureTable::Add, so
        // a dropped gesture leaves no entry that nobody would close.
        if (target == nullptr || !IsWindow(target))
            return false;
        GESTUREINFO info = event.gesture;
        info.cbSize = sizeof info;
        info.hwndTarget = target;
        *out = MSG{target, WM_GESTURE, info.dwID, reinterpret_cast<LPARAM>(GestureTable::Instance().Add(info)), 0, at};
        return true;
    }
    }
    return false;
}

bool InputRouter::TakeHover(ULONGLONG now, MSG* out)
{
    HWND window = nullptr;
    POINT cursor{0, 0};
    WPARAM keys = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // With a start of 1000 and a wait of 400, 1399 is too early and 1400 gives the hover.
        if (m_tracked == nullptr || (m_trackFlags & TME_HOVER) == 0 || now < m_hoverStart + m_hoverTime)
            return false;
        window = m_tracked;
        cursor = m_cursorPos;
        keys = MouseKeys();
        // A hover is reported once per request; a leave asked for as well stays pending.
        m_trackFlags &= ~TME_HOVER;
        if (m_trackFlags == 0)
            m_tracked = nullptr;
    }
    POINT client = cursor;
    ScreenToClient(window, &client);
    *out = MSG{window, WM_MOUSEHOVER, keys, MAKELPARAM(client.x, client.y), static_cast<DWORD>(now), cursor};
    return true;
}

// The moment from which TakeHover succeeds, so a waiting loop can tell how long to sleep; empty
// when no hover is pending.
std::optional<ULONGLONG> InputRouter::NextHoverDue() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_tracked == nullptr || (m_trackFlags & TME_HOVER) == 0)
        return std::nullopt;
    return m_hoverStart + m_hoverTime;
}

// Only one window is tracked at a time, and a request for another takes over without a word to the
// first.
bool InputRouter::Track(const TRACKMOUSEEVENT& track)
{
    if (!IsWindow(track.hwndTrack))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (track.dwFlags & TME_CANCEL) {
        if (m_tracked == track.hwndTrack) {
            // Drops only the kinds named. A cancel for a window that is not tracked changes
            // nothing and still succeeds.
            m_trackFlags &= ~(track.dwFlags & (TME_HOVER | TME_LEAVE));
            if (m_trackFlags == 0)
                m_tracked = nullptr;
        }
        return true;
    }
    // Requests for the same window add up: a leave followed by a hover keeps both.
    if (m_tracked != track.hwndTrack)
        m_trackFlags = 0;
    m_tracked = track.hwndTrack;
    m_trackFlags |= track.dwFlags & (TME_HOVER | TME_LEAVE);
    if (track.dwFlags & TME_HOVER) {
        m_hoverTime = track.dwHoverTime == HOVER_DEFAULT ? kHoverDefault : track.dwHoverTime;
        m_hoverStart = UiClock::Instance().Now();
    }
    return true;
}

HWND InputRouter::SetCapture(HWND window)
{
    HWND previous = nullptr;
    {
        // The new capture is stored before the old window hears of it, so its handler already sees
        // the new state. Setting the same window again sends nothing.
        std::lock_guard<std::mutex> lock(m_mutex);
        previous = m_capture;
        m_capture = window;
    }
    if (previous != nullptr && previous != window)
        SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return previous;
}

HWND InputRouter::Capture() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_capture;
}

HWND InputRouter::SetFocus(HWND window)
{
    HWND previous = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        previous = m_focus;
        // Nothing changes and no messages go out, so setting the focus again from inside a focus
        // handler does not loop.
        if (previous == window)
            return previous;
        m_focus = window;
    }
    // The loser is told before the winner, and GetFocus already gives the new window in both
    // handlers.
    if (previous != nullptr && IsWindow(previous))
        SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    if (window != nullptr)
        SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND InputRouter::Focus() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_focus;
}

// Works like SetFocus: state first, then the old window, then the new. The default WM_ACTIVATE
// handling moves the focus into the new window, so this call can change the focus too.
HWND InputRouter::SetActive(HWND window)
{
    HWND previous = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        previous = m_active;
        if (previous == window)
            return previous;
        m_active = window;
    }
    if (previous != nullptr && IsWindow(previous)) {
        SendMessage(previous, WM_NCACTIVATE, FALSE, 0);
        SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
    }
    if (window != nullptr) {
        SendMessage(window, WM_NCACTIVATE, TRUE, 0);
        SendMessage(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous));
    }
    return previous;
}

HWND InputRouter::Active() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_active;
}

HCURSOR InputRouter::SetCursor(HCURSOR cursor)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_cursor, cursor);
}

HCURSOR InputRouter::Cursor() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cursor;
}

POINT InputRouter::CursorPos() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_cursorPos;
}

// Only Shift, Control and the left and right mouse buttons are known; other keys read as up. A
// pressed key sets the top bit, which makes the SHORT negative.
SHORT InputRouter::KeyState(int key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    bool down = false;
    if (key == VK_SHIFT)
        down = m_shift;
    else if (key == VK_CONTROL)
        down = m_control;
    else if (key == 0x01)
        down = m_buttons[0];
    else if (key == 0x02)
        down = m_buttons[1];
    return down ? static_cast<SHORT>(0x8000) : 0;
}

void InputRouter::BeginMoveSize(HWND window, LRESULT hit)
{
    if (hit != HTCAPTION && !IsSizingCode(hit))
        return;
    RECT rect{};
    if (!GetWindowRect(window, &rect))
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The button may have been released before this press was handled; a drag started then
        // would have no release to end it. A drag already running is not replaced.
        if (!m_buttons[0] || m_moveSize != nullptr)
            return;
        m_moveSize = window;
        m_moveSizeHit = hit;
        // MoveSizeTo measures from this fixed start and not from the last step, so rounding by a
        // handler or the size limit does not add up.
        m_moveSizeStart = m_cursorPos;
        m_moveSizeRect = rect;
    }
    SendMessage(window, WM_ENTERSIZEMOVE, 0, 0);
}

void InputRouter::MoveSizeTo(POINT screen)
{
    const HWND window = m_moveSize;
    const int dx = screen.x - m_moveSizeStart.x;
    const int dy = screen.y - m_moveSizeStart.y;
    RECT rect = m_moveSizeRect;
    const LRESULT hit = m_moveSizeHit;
    if (hit == HTCAPTION) {
        // The handler of WM_MOVING may change the rectangle through the pointer, and the changed
        // one is used below.
        OffsetRect(&rect, dx, dy);
        SendMessage(window, WM_MOVING, 0, reinterpret_cast<LPARAM>(&rect));
    } else {
        // An edge stops 1 pixel short of the opposite one. Dragging the left edge of 100..300 by
        // 250 gives min(350, 299) = 299.
        if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT)
            rect.left = std::min<LONG>(rect.left + dx, rect.right - 1);
        if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT)
            rect.right = std::max<LONG>(rect.right + dx, rect.left + 1);
        if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT)
            rect.top = std::min<LONG>(rect.top + dy, rect.bottom - 1);
        if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT)
            rect.bottom = std::max<LONG>(rect.bottom + dy, rect.top + 1);
        // Turns hit codes into the WM_SIZING edge numbers: 10 (left) becomes 1 and 17 (bottom
        // right) becomes 8.
        SendMessage(window, WM_SIZING, static_cast<WPARAM>(hit - 9), reinterpret_cast<LPARAM>(&rect));
    }
    // The handler may have destroyed the window during the message.
    if (!IsWindow(window)) {
        m_moveSize = nullptr;
        return;
    }
    // The rectangle is in screen coordinates, but a child is placed relative to its parent's
    // client area.
    POINT topLeft{rect.left, rect.top};
    if (HWND parent = WindowTree::ParentOf(window))
        ScreenToClient(parent, &topLeft);
    SetWindowPos(window, nullptr, topLeft.x, topLeft.y, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void InputRouter::EndMoveSize()
{
    // Cleared before the message, so the handler finds no drag running.
    const HWND window = std::exchange(m_moveSize, nullptr);
    if (window != nullptr && IsWindow(window))
        SendMessage(window, WM_EXITSIZEMOVE, 0, 0);
}

// Drops what the router holds on a window, without sending messages. A running drag just stops,
// with no WM_EXITSIZEMOVE, and the next press cannot pair with an earlier one into a double click.
void InputRouter::Forget(HWND window)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_capture == window)
        m_capture = nullptr;
    if (m_focus == window)
        m_focus = nullptr;
    if (m_active == window)
        m_active = nullptr;
    if (m_tracked == window) {
        m_tracked = nullptr;
        m_trackFlags = 0;
    }
    if (m_lastDownWindow == window)
        m_lastDownValid = false;
    if (m_moveSize == window)
        m_moveSize = nullptr;
}
