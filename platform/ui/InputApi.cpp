// Capture, focus, activation, cursors, keyboard state and mouse tracking.
#include "platform/ui/Backend.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WindowTree.h"

namespace {

// Climbs the parents until there is none; a top-level window is its own answer, and a dead handle
// gives null.
HWND TopLevelOf(HWND window)
{
    if (!IsWindow(window))
        return nullptr;
    while (const HWND parent = WindowTree::ParentOf(window))
        window = parent;
    return window;
}

} // namespace

// A handle that is not a window releases the capture instead of failing.
HWND SetCapture(HWND window) { return InputRouter::Instance().SetCapture(IsWindow(window) ? window : nullptr); }

BOOL ReleaseCapture()
{
    // Through the router, so the window losing the capture gets WM_CAPTURECHANGED.
    InputRouter::Instance().SetCapture(nullptr);
    return TRUE;
}

HWND GetCapture() { return InputRouter::Instance().Capture(); }

HWND SetFocus(HWND window)
{
    // Null is allowed and takes the focus from everyone. A dead or disabled window is refused and
    // the focus stays where it was.
    if (window != nullptr && (!IsWindow(window) || !IsWindowEnabled(window)))
        return nullptr;
    return InputRouter::Instance().SetFocus(window);
}

HWND GetFocus() { return InputRouter::Instance().Focus(); }

HWND SetActiveWindow(HWND window)
{
    if (window != nullptr && !IsWindow(window))
        return nullptr;
    return InputRouter::Instance().SetActive(window);
}

HWND GetActiveWindow() { return InputRouter::Instance().Active(); }

BOOL SetForegroundWindow(HWND window)
{
    // A child may be passed: its top-level window is activated, then raised.
    const HWND top = TopLevelOf(window);
    if (top == nullptr)
        return FALSE;
    InputRouter::Instance().SetActive(top);
    Backend::Get().RaiseTopLevel(top);
    return TRUE;
}

HWND GetForegroundWindow() { return InputRouter::Instance().Active(); }

BOOL FlashWindow(HWND window, BOOL invert)
{
    const HWND top = TopLevelOf(window);
    if (top == nullptr)
        return FALSE;
    // The result tells whether the window was active before the flash, so it is read first.
    const bool active = InputRouter::Instance().Active() == top;
    Backend::Get().FlashTopLevel(top, invert != FALSE);
    return active ? TRUE : FALSE;
}

// The identifier is itself the cursor, so nothing is loaded.
HCURSOR LoadCursorW(HINSTANCE, HCURSOR id) { return id; }

HCURSOR SetCursor(HCURSOR cursor) { return InputRouter::Instance().SetCursor(cursor); }

HCURSOR GetCursor() { return InputRouter::Instance().Cursor(); }

BOOL GetCursorPos(POINT* point)
{
    if (point == nullptr)
        return FALSE;
    *point = InputRouter::Instance().CursorPos();
    return TRUE;
}

SHORT GetKeyState(int virtualKey) { return InputRouter::Instance().KeyState(virtualKey); }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track)
{
    if (track == nullptr || !InputRouter::Instance().Track(*track))
        return FALSE;
    // A leave asked for while the mouse is already elsewhere comes at once.
    if ((track->dwFlags & TME_LEAVE) && !(track->dwFlags & TME_CANCEL)) {
        const HWND under = InputRouter::Instance().WindowAt(InputRouter::Instance().CursorPos());
        if (under != track->hwndTrack) {
            // Cancels only the leave, so a hover asked for in the same call stays pending. Without
            // this, CheckLeave would post a second WM_MOUSELEAVE at the next mouse move.
            TRACKMOUSEEVENT cancel{sizeof cancel, TME_CANCEL | TME_LEAVE, track->hwndTrack, 0};
            InputRouter::Instance().Track(cancel);
            PostMessage(track->hwndTrack, WM_MOUSELEAVE, 0, 0);
        }
    }
    // A new hover changes what NextHoverDue returns, so a waiting queue has to look again.
    MessageQueue::Instance().Wake();
    return TRUE;
}
