// Window classes, creating and destroying windows, the tree, styles, text,
// visibility and enabling.
#include "platform/ui/Backend.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/TimerTable.h"
#include "platform/ui/WindowClassTable.h"
#include "platform/ui/WindowProcedures.h"
#include "platform/ui/WindowTree.h"

#include <cstdio>
#include <cwchar>
#include <utility>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// A Window pointer from the tree holds only while its mutex is locked. The functions here release
// the mutex before SendMessage: off the UI thread that call waits for the UI thread, which may
// itself need the mutex.
WindowTree& Tree() { return WindowTree::Instance(); }

std::shared_ptr<Surface> MakeSurface(int width, int height)
{
    auto surface = std::make_shared<Surface>(width, height);
    // The listener captures nothing, so it stays valid however long the surface outlives its
    // window.
    surface->SetDamageListener([] { MessageQueue::Instance().Wake(); });
    return surface;
}

// Asks the window for its client area after its rectangle changed.
RECT CalculateClient(HWND window, const RECT& rect)
{
    // The first rectangle goes in as the window and comes back as the client area in the same
    // coordinates, so the window's origin is subtracted. For a window at (100,50) an answer of
    // (104,74,736,526) gives (4,24,636,476). An untouched rectangle makes the whole window client
    // area.
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = rect;
    SendMessage(window, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    RECT client = params.rgrc[0];
    OffsetRect(&client, -rect.left, -rect.top);
    return client;
}

// Takes down a window and its descendants, depth first: each child is completely gone before its
// parent gets WM_NCDESTROY. Works on handles and looks the window up again after each message, as
// a handler may destroy other windows.
void DestroyTree(HWND window)
{
    // From here on posts to the window fail, so whatever its WM_NCDESTROY finds
    // still queued is all that will ever be queued for it.
    {
        Lock lock(Tree().Mutex());
        if (Window* found = Tree().Get(window))
            found->destroying = true;
    }
    SendMessage(window, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        // The handles are copied because the child list shrinks as the children go and handlers
        // may change it.
        Lock lock(Tree().Mutex());
        if (Window* found = Tree().Get(window))
            for (const auto& child : found->children)
                children.push_back(child->handle);
    }
    for (HWND child : children)
        DestroyTree(child);
    SendMessage(window, WM_NCDESTROY, 0, 0);
    bool wasTopLevel = false;
    {
        Lock lock(Tree().Mutex());
        Window* found = Tree().Get(window);
        // A sibling's handler may already have destroyed this child after the parent copied its
        // list. The messages above then reached nothing, and the cleanup has been done.
        if (found == nullptr)
            return;
        // Read before Unlink, because IsTopLevel goes by the parent link.
        wasTopLevel = found->IsTopLevel();
        Tree().Unlink(found);
        found->surface.reset();
        Tree().Erase(window);
    }
    // Timers and input state refer to the window by handle and are cleared apart from the tree, so
    // that none is left for a handle that no longer exists.
    TimerTable::Instance().KillAll(window);
    InputRouter::Instance().Forget(window);
    if (wasTopLevel)
        Backend::Get().TopLevelDestroyed(window);
}

// Minimising applies to top-level windows only (the backend iconifies them). Every
// show but the one that keeps the window as it is restores one: a flag left set
// would hide the window from everything that asks whether it shows.
bool ChangeMinimised(Window& window, int command)
{
    // The caller holds the tree lock. SW_HIDE leaves the flag alone, so a minimised window that is
    // hidden still counts as iconic until a later show clears it.
    if (!window.IsTopLevel() || command == SW_HIDE || command == SW_SHOWNA)
        return false;
    // With style 0x10C00000, SW_MINIMIZE gives 0x30C00000 and a later SW_SHOW gives 0x10C00000
    // again. An unchanged style returns false, which spares ShowWindow a call to the backend.
    const DWORD wanted = command == SW_MINIMIZE ? (window.style | WS_MINIMIZE) : (window.style & ~WS_MINIMIZE);
    if (wanted == window.style)
        return false;
    window.style = wanted;
    return true;
}

} // namespace

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass)
{
    static ATOM next = 0xC000;
    if (windowClass == nullptr || !WindowClassTable::Instance().Register(*windowClass))
        return 0;
    // The functions here find classes by name, so the atom serves only as a non-zero sign of
    // success.
    return next++;
}

// The instance is ignored: a class name counts for the whole process.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    return className != nullptr && WindowClassTable::Instance().Unregister(className) ? TRUE : FALSE;
}

// Extra bytes, instance, icons and menu name come back as zero or null. The class name in the
// result is the caller's own pointer, so it lasts only as long as the caller's string.
BOOL GetClassInfoExW(HINSTANCE, LPCWSTR className, WNDCLASSEXW* out)
{
    if (className == nullptr || out == nullptr)
        return FALSE;
    const auto found = WindowClassTable::Instance().Find(className);
    if (!found)
        return FALSE;
    *out = WNDCLASSEXW{sizeof(WNDCLASSEXW), found->style, found->procedure, 0,      0,
                       nullptr,             nullptr,      found->cursor,    found->background, nullptr,
                       className,           nullptr};
    return TRUE;
}

// Enters the window in the tree first, then sends WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE
// and WM_MOVE, and shows it last. The handle is therefore usable inside every handler. WM_NCCREATE
// and WM_CREATE can refuse the window, which is then destroyed and null returned.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param)
{
    const auto windowClass = className != nullptr ? WindowClassTable::Instance().Find(className) : nullptr;
    if (!windowClass) {
        std::fprintf(stderr, "corvane: CreateWindowEx: unknown window class\n");
        return nullptr;
    }
    // Must precede the first SendMessage below, which is a direct call only on the UI thread.
    MessageQueue::Instance().ClaimUiThread();
    // The default is looked for in x and in width only, and each decides for its partner: a
    // default x with y 200 gives (0,0), a default width with height 100 gives 640 by 480.
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    if (width == CW_USEDEFAULT) {
        width = 640;
        height = 480;
    }
    // A null parent is how the tree marks a top-level window, so the desktop is turned into null.
    if (parent == WindowTree::Desktop())
        parent = nullptr;

    auto window = std::make_shared<Window>();
    window->windowClass = windowClass;
    window->procedure = windowClass->procedure;
    // WS_VISIBLE is held back for the ShowWindow call at the end. If it were set already,
    // ShowWindow would see no change and return without WM_SHOWWINDOW, painting or activation.
    window->style = style & ~WS_VISIBLE;
    window->exStyle = exStyle;
    window->text = windowName != nullptr ? windowName : L"";
    window->rect = RECT{x, y, x + width, y + height};
    // A stand-by value, the whole window, for handlers that ask before WM_NCCALCSIZE has been
    // answered.
    window->client = RECT{0, 0, width, height};
    HWND handle = nullptr;
    bool topLevel = true;
    {
        Lock lock(Tree().Mutex());
        Window* parentWindow = parent != nullptr ? Tree().Get(parent) : nullptr;
        // Nothing has been added to the tree or the backend yet, so there is nothing to undo.
        if (parent != nullptr && parentWindow == nullptr)
            return nullptr;
        // Only a child keeps menuOrId, as its control id. Without WS_CHILD the owner becomes the
        // parent's top-level window: a dialog opened with a button as its parent is owned by the
        // frame around that button. WS_CHILD without a parent gives an ownerless top-level window.
        if ((style & WS_CHILD) && parentWindow != nullptr) {
            topLevel = false;
            window->id = reinterpret_cast<LONG_PTR>(menuOrId);
        } else if (parentWindow != nullptr) {
            window->owner = Tree().TopLevelOf(parentWindow)->handle;
            parentWindow = nullptr;
        }
        if (topLevel)
            window->surface = MakeSurface(width, height);
        handle = Tree().Add(window);
        Tree().Link(window, parentWindow);
    }
    // Comes before WM_NCCREATE, so the backend already knows the window when its handlers run.
    if (topLevel)
        Backend::Get().TopLevelCreated(handle);

    // Size and position stand in reverse order in this structure: height, width, y, x. The style
    // is the one the caller passed, so handlers see WS_VISIBLE here although the window does not
    // carry it yet.
    CREATESTRUCTW create{param,  instance, menuOrId,  parent,    height, width,
                         y,      x,        static_cast<LONG>(style), windowName, className, exStyle};
    // Refusing still sends WM_DESTROY and WM_NCDESTROY, through DestroyWindow, so a procedure must
    // cope with those after a failed WM_NCCREATE.
    if (!SendMessage(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        DestroyWindow(handle);
        return nullptr;
    }
    const RECT client = CalculateClient(handle, RECT{x, y, x + width, y + height});
    {
        Lock lock(Tree().Mutex());
        if (Window* found = Tree().Get(handle))
            found->client = client;
    }
    if (SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // A WM_CREATE handler may destroy its own window and still return 0; the caller must not get a
    // dead handle.
    if (!IsWindow(handle))
        return nullptr;
    SendMessage(handle, WM_SIZE, 0, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    // WM_MOVE carries the client area's corner, not the window's: x 100 with a client left of 4
    // sends 104.
    SendMessage(handle, WM_MOVE, 0, MAKELPARAM(x + client.left, y + client.top));
    if (style & WS_VISIBLE)
        ShowWindow(handle, SW_SHOW);
    return handle;
}

BOOL DestroyWindow(HWND window)
{
    if (!MessageQueue::Instance().IsUiThread()) {
        std::fprintf(stderr, "corvane: DestroyWindow refused off the UI thread\n");
        return FALSE;
    }
    std::vector<HWND> owned;
    {
        Lock lock(Tree().Mutex());
        Window* found = Tree().Get(window);
        // The flag stops re-entry: a WM_DESTROY handler that calls DestroyWindow on the same
        // window gets FALSE instead of a second round of messages.
        if (found == nullptr || found->destroying)
            return FALSE;
        found->destroying = true;
        // A visible child uncovers part of its parent, which has to be painted again; a top-level
        // window has no parent here to repaint.
        if (!found->IsTopLevel() && (found->style & WS_VISIBLE))
            Tree().InvalidateUncovered(found->parent, found->rect);
        found->style &= ~WS_VISIBLE;
        // Collects direct ownership only; the recursive call finds the next level. If A owns B and
        // B owns C, they go in the order C, B, A.
        for (const auto& top : Tree().TopLevels())
            if (top->owner == window)
                owned.push_back(top->handle);
    }
    for (HWND ownedWindow : owned)
        DestroyWindow(ownedWindow);
    DestroyTree(window);
    MessageQueue::Instance().Wake();
    return TRUE;
}

// Stays TRUE while a window is being destroyed, as DestroyTree erases the handle only after
// WM_NCDESTROY.
BOOL IsWindow(HWND window)
{
    if (window == WindowTree::Desktop())
        return TRUE;
    Lock lock(Tree().Mutex());
    return Tree().Get(window) != nullptr ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND window)
{
    Lock lock(Tree().Mutex());
    Window* found = Tree().Get(window);
    // Starts at the parent, so a window is not its own child, and follows parents at any depth but
    // never owners.
    for (Window* w = found != nullptr ? found->parent : nullptr; w != nullptr; w = w->parent)
        if (w->handle == parent)
            return TRUE;
    return FALSE;
}

// Returns the previous parent, the desktop for a window that was top-level, and null on failure.
// The style bits stay as they are, as being top-level depends on the parent link and not on
// WS_CHILD.
HWND SetParent(HWND window, HWND newParent)
{
    if (newParent == WindowTree::Desktop())
        newParent = nullptr;
    bool wasTopLevel = false;
    bool nowTopLevel = false;
    HWND previous = nullptr;
    {
        Lock lock(Tree().Mutex());
        Window* found = Tree().Get(window);
        Window* parentWindow = newParent != nullptr ? Tree().Get(newParent) : nullptr;
        if (found == nullptr || (newParent != nullptr && parentWindow == nullptr))
            return nullptr;
        // Refuses the window itself or one of its descendants as the new parent. The links would
        // otherwise form a ring, and walks up the parents, such as the one in IsChild, would never
        // end.
        for (Window* w = parentWindow; w != nullptr; w = w->parent)
            if (w == found)
                return nullptr;
        wasTopLevel = found->IsTopLevel();
        previous = wasTopLevel ? WindowTree::Desktop() : found->parent->handle;
        if (!wasTopLevel && (found->style & WS_VISIBLE))
            Tree().InvalidateUncovered(found->parent, found->rect);
        // Done before Unlink, while the parents that give the screen position are still linked. A
        // child at (10,20) in a client area at (300,200) gets a rectangle starting at (310,220).
        // In the other cases the numbers stay and are read in the new parent's client coordinates.
        if (!wasTopLevel && parentWindow == nullptr) {
            // Becoming top-level keeps the window where it is on the screen.
            const POINT screen = Tree().ScreenOrigin(found);
            found->rect = RECT{screen.x, screen.y, screen.x + found->Width(), screen.y + found->Height()};
        }
        // This reference keeps the window alive between leaving one list and entering the other.
        std::shared_ptr<Window> kept = Tree().Unlink(found);
        Tree().Link(kept, parentWindow);
        nowTopLevel = parentWindow == nullptr;
        // A window that becomes a child gives up its own surface and draws into its
        // new parent's from now on.
        if (nowTopLevel && !found->surface)
            found->surface = MakeSurface(found->Width(), found->Height());
        else if (!nowTopLevel)
            found->surface.reset();
        Tree().InvalidateAll(found, true);
    }
    // The backend hears only of a change between child and top-level; a move from one parent to
    // another concerns the tree alone.
    if (wasTopLevel && !nowTopLevel)
        Backend::Get().TopLevelDestroyed(window);
    if (!wasTopLevel && nowTopLevel)
        Backend::Get().TopLevelCreated(window);
    MessageQueue::Instance().Wake();
    return previous;
}

HWND GetParent(HWND window)
{
    Lock lock(Tree().Mutex());
    Window* found = Tree().Get(window);
    if (found == nullptr)
        return nullptr;
    if (found->parent != nullptr)
        return found->parent->handle;
    // An owner is reported only for a WS_POPUP window; for other owned windows GetWindow with
    // GW_OWNER finds it.
    return (found->style & WS_POPUP) ? found->owner : nullptr;
}

HWND GetAncestor(HWND window, UINT kind)
{
    Lock lock(Tree().Mutex());
    Window* found = Tree().Get(window);
    if (found == nullptr)
        return nullptr;
    if (kind == GA_PARENT)
        return found->parent != nullptr ? found->parent->handle : nullptr;
    if (kind == GA_ROOT)
        return Tree().TopLevelOf(found)->handle;
    return nullptr;
}

HWND GetWindow(HWND window, UINT command)
{
    Lock lock(Tree().Mutex());
    Window* found = Tree().Get(window);
    return found != nullptr && command == GW_OWNER ? found->owner : nullptr;
}

HWND GetDesktopWindow()
{
    // Called for its effect, as the result is dropped: the backend is there before the caller uses
    // the desktop handle.
    Backend::Get();
    return WindowTree::Desktop();
}

// 0 can mean an unknown window, an unknown index or a stored zero. Styles pass through the signed
// LONG, so one with WS_POPUP comes back negative: test its bits, don't compare its size.
LONG_PTR GetWindowLongPtr(HWND window, int index)
{
    Lock lock(Tree().Mutex());
    Window* found = Tree().Get(window);
    if (found == nullptr)
        return 0;
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(found->procedure);
    case GWLP_ID:
        return found->id;
    case GWL_STYLE:
        return static_cast<LONG>(found->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(found->exStyle);
    case GWLP_USERDATA:
        return found->userData;
    default:
        return 0;
    }
}

// Only stores the value and sends the window no message. Changing WS_VISIBLE this way neither
// paints nor sends WM_SHOWWINDOW; ShowWindow does that.
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value)
{
    bool topLevel = false;
    LONG_PTR previous = 0;
    {
        Lock lock(Tree().Mutex());
        Window* found = Tree().Get(window);
        if (found == nullptr)
            return 0;
        topLevel = found->IsTopLevel();
        switch (index) {
        case GWLP_WNDPROC:
            // The previous procedure is what a subclassing caller must keep and hand to
            // CallWindowProcW for messages it doesn't handle itself.
            previous = reinterpret_cast<LONG_PTR>(found->procedure);
            found->procedure = reinterpret_cast<WNDPROC>(value);
            break;
        case GWLP_ID:
            previous = std::exchange(found->id, value);
            break;
        case GWL_STYLE:
            previous = static_cast<LONG>(found->style);
            found->style = static_cast<DWORD>(value);
            break;
        case GWL_EXSTYLE:
            previous = static_cast<LONG>(found->exStyle);
            found->exStyle = static_cast<DWORD>(value);
            break;
        case GWLP_USERDATA:
            previous = std::exchange(found->userData, value);
            break;
        default:
            return 0;
        }
    }
    if (topLevel && (index == GWL_STYLE || index == GWL_EXSTYLE))
        Backend::Get().TopLevelChanged(window);
    return previous;
}

// Cuts the value to a LONG, so pointers kept in the window need GetWindowLongPtr on 64-bit
// systems.
LONG GetWindowLong(HWND window, int index) { return static_cast<LONG>(GetWindowLongPtr(window, index)); }

LONG SetWindowLong(HWND window, int index, LONG value)
{
    // Styles are unsigned bit sets; keep them from sign-extending.
    const LONG_PTR wide = (index == GWL_STYLE || index == GWL_EXSTYLE) ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                                                                       : value;
    return static_cast<LONG>(SetWindowLongPtr(window, index, wide));
}

int GetDlgCtrlID(HWND window) { return static_cast<int>(GetWindowLongPtr(window, GWLP_ID)); }

BOOL SetWindowTextW(HWND window, LPCWSTR text)
{
    if (!IsWindow(window))
        return FALSE;
    return static_cast<BOOL>(SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : L"")));
}

int GetWindowTextW(HWND window, LPWSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    // Leaves an empty string, not old contents, when the window is gone or its procedure writes
    // nothing.
    buffer[0] = 0;
    return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND window) { return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0)); }

// Restoring and maximising first settle flags and place, then go on to the common showing code
// below. The result tells whether the window was visible before, not whether the call succeeded.
BOOL ShowWindow(HWND window, int command)
{
    // Without a window manager nothing takes the window off the screen (nor gives
    // it back): it stays shown as it is.
    if (command == SW_MINIMIZE && !Backend::Get().Iconifies())
        command = SW_SHOWNOACTIVATE;
    if (command == SW_RESTORE && IsWindow(window)) {
        std::optional<RECT> before;
        {
            Lock lock(Tree().Mutex());
            Window* found = Tree().Get(window);
            if (found == nullptr)
                return FALSE;
            found->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            // The swap also empties restoreRect, so a second SW_RESTORE doesn't move the window
            // again. A window that was only minimised has no saved place and stays where it is.
            before.swap(found->restoreRect);
        }
        if (before)
            SetWindowPos(window, nullptr, before->left, before->top, before->right - before->left,
                         before->bottom - before->top, SWP_NOZORDER | SWP_NOACTIVATE);
        Backend::Get().TopLevelChanged(window);
        command = SW_SHOWNORMAL;
    }
    if (command == SW_MAXIMIZE && IsWindow(window)) {
        {
            Lock lock(Tree().Mutex());
            Window* found = Tree().Get(window);
            if (found == nullptr)
                return FALSE;
            // Only the first maximise saves the place. A window at (100,100,740,580) maximised
            // twice still goes back there; saving again would replace it with the maximised
            // rectangle.
            if ((found->style & WS_MAXIMIZE) == 0)
                found->restoreRect = found->rect;
        }
        RECT area{0, 0, 0, 0};
        if (const HWND parent = WindowTree::ParentOf(window))
            GetClientRect(parent, &area);
        else
            area = RECT{0, 0, Backend::Get().DesktopSize().cx, Backend::Get().DesktopSize().cy};
        // SetWindowLong is used because it also tells the backend about a top-level window. The
        // flag is set before the resize, so whatever reacts to the new size already finds the
        // window maximised.
        SetWindowLong(window, GWL_STYLE, GetWindowLong(window, GWL_STYLE) | static_cast<LONG>(WS_MAXIMIZE));
        SetWindowPos(window, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const bool show = command != SW_HIDE;
    bool wasVisible = false;
    bool topLevel = false;
    bool minimisedChanged = false;
    {
        Lock lock(Tree().Mutex());
        Window* found = Tree().Get(window);
        if (found == nullptr)
            return FALSE;
        wasVisible = (found->style & WS_VISIBLE) != 0;
        topLevel = found->IsTopLevel();
        minimisedChanged = ChangeMinimised(*found, command);
    }
    // Covers a window that stays visible while its minimised flag changes. If visibility changes
    // as well, the single backend call further down reports both.
    if (minimisedChanged && wasVisible == show) {
        Backend::Get().TopLevelChanged(window);
        MessageQueue::Instance().Wake();
    }
    if (wasVisible == show)
        return wasVisible ? TRUE : FALSE;
    // Sent before WS_VISIBLE changes, so a handler still sees the old state. It may also destroy
    // the window, hence the new lookup after it.
    SendMessage(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    {
        Lock lock(Tree().Mutex());
        Window* found = Tree().Get(window);
        if (found == nullptr)
            return FALSE;
        if (show) {
            found->style |= WS_VISIBLE;
            Tree().InvalidateAll(found, true);
        } else {
            found->style &= ~WS_VISIBLE;
            if (!found->IsTopLevel())
                Tree().InvalidateUncovered(found->parent, found->rect);
        }
    }
    if (topLevel) {
        Backend::Get().TopLevelChanged(window);
        // Activates only a top-level window that was hidden until now; SW_SHOW on one already
        // visible has returned above.
        if (show && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_MINIMIZE)
            InputRouter::Instance().SetActive(window);
    }
    MessageQueue::Instance().Wake();
    return wasVisible ? TRUE : FALSE;
}

BOOL IsIconic(HWND window)
{
    Lock lock(Tree().Mutex());
    const Window* found = Tree().Get(window);
    return found != nullptr && (found->style & WS_MINIMIZE) != 0 ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window)
{
    Lock lock(Tree().Mutex());
    Window* found = Tree().Get(window);
    return found != nullptr && Tree().IsVisible(found) ? TRUE : FALSE;
}

// Returns TRUE if the window was disabled before; FALSE also stands for an unknown window.
BOOL EnableWindow(HWND window, BOOL enable)
{
    bool wasDisabled = false;
    {
        Lock lock(Tree().Mutex());
        Window* found = Tree().Get(window);
        if (found == nullptr)
            return FALSE;
        wasDisabled = (found->style & WS_DISABLED) != 0;
        if (enable)
            found->style &= ~WS_DISABLED;
        else
            found->style |= WS_DISABLED;
    }
    // No change, no WM_ENABLE: enabling an enabled window compares false with false and returns
    // here.
    if (wasDisabled == !enable)
        return wasDisabled ? TRUE : FALSE;
    // A disabled window must not go on receiving keys, so the focus is dropped before it hears of
    // WM_ENABLE.
    if (!enable && InputRouter::Instance().Focus() == window)
        InputRouter::Instance().SetFocus(nullptr);
    SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

// Looks at the window's own flag only; unlike IsWindowVisible it takes no account of the
// ancestors.
BOOL IsWindowEnabled(HWND window)
{
    Lock lock(Tree().Mutex());
    Window* found = Tree().Get(window);
    return found != nullptr && (found->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

// Each window has one hook: a new one replaces the old, and an empty one removes it, as
// PreTranslateChain skips empty hooks.
void SetPreTranslateHook(HWND window, PreTranslateHook hook)
{
    Lock lock(Tree().Mutex());
    if (Window* found = Tree().Get(window))
        found->preTranslate = std::move(hook);
}

bool PreTranslateChain(MSG* message)
{
    // The hooks are copied under the lock and run after it, so a hook may replace itself or
    // destroy its window while running. A hook removed by an earlier one in the same pass
    // therefore still runs, unless the message was swallowed first.
    std::vector<PreTranslateHook> hooks;
    {
        Lock lock(Tree().Mutex());
        for (Window* w = Tree().Get(message->hwnd); w != nullptr; w = w->parent)
            if (w->preTranslate)
                hooks.push_back(w->preTranslate);
    }
    for (const auto& hook : hooks)
        if (hook(message))
            return true;
    return false;
}
