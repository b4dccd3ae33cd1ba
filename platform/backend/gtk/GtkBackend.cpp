/*
 * Shows the program's own window tree on an X desktop, with one GtkTopLevel for each top-level
 * window. A change reported on the UI thread is reconciled with the tree at once; one from another
 * thread waits in m_pending until the UI thread runs BetweenPasses. That pass also runs deferred
 * changes, moves embedded GTK widgets along with their windows, and passes activation and cursor
 * on to GTK, in an order that matters. m_mutex guards m_pending and the desktop size, while the
 * window, widget and cursor maps have no lock and belong to the UI thread. Message boxes and the
 * clipboard go to GTK directly.
 */
#include "platform/backend/gtk/GtkBackend.h"

#include "platform/base/CodePage.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WindowTree.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// The low four bits of a message box type choose the buttons and the next four the icon: MB_YESNO
// | MB_ICONWARNING is 0x34, which splits into 0x04 and 0x30.
constexpr UINT kButtonsMask = 0x0000000F;
constexpr UINT kIconMask = 0x000000F0;

// The themed cursor's name, and the X cursor font's shape where no theme has it.
struct CursorName {
    HCURSOR cursor;
    const char* name;
    GdkCursorType shape;
};

const CursorName kCursorNames[] = {
    {IDC_ARROW, "default", GDK_LEFT_PTR},
    {IDC_IBEAM, "text", GDK_XTERM},
    {IDC_WAIT, "wait", GDK_WATCH},
    {IDC_SIZENWSE, "nwse-resize", GDK_BOTTOM_RIGHT_CORNER},
    {IDC_SIZENESW, "nesw-resize", GDK_BOTTOM_LEFT_CORNER},
    {IDC_SIZEWE, "ew-resize", GDK_SB_H_DOUBLE_ARROW},
    {IDC_SIZENS, "ns-resize", GDK_SB_V_DOUBLE_ARROW},
    {IDC_SIZEALL, "move", GDK_FLEUR},
    {IDC_HAND, "pointer", GDK_HAND2},
    {IDC_CROSS, "crosshair", GDK_CROSSHAIR},
    {IDC_HELP, "help", GDK_QUESTION_ARROW},
};

// Gives the size of one monitor, not of the whole desktop: the primary one, else the first. The
// root window's size serves when GDK reports no monitor at all.
SIZE MonitorSize()
{
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr)
        monitor = gdk_display_get_monitor(display, 0);
    if (monitor == nullptr) {
        GdkScreen* screen = gdk_display_get_default_screen(display);
        return SIZE{gdk_window_get_width(gdk_screen_get_root_window(screen)),
                    gdk_window_get_height(gdk_screen_get_root_window(screen))};
    }
    GdkRectangle geometry{};
    gdk_monitor_get_geometry(monitor, &geometry);
    return SIZE{geometry.width, geometry.height};
}

// This helper and the three below hold the tree's lock just long enough to copy an answer out, so
// no Window pointer outlives the lock. An unknown handle counts as not top-level.
bool IsTopLevelWindow(HWND handle)
{
    auto& tree = WindowTree::Instance();
    std::lock_guard<std::recursive_mutex> lock(tree.Mutex());
    const Window* window = tree.Get(handle);
    return window != nullptr && window->IsTopLevel();
}

HWND OwnerOf(HWND handle)
{
    auto& tree = WindowTree::Instance();
    std::lock_guard<std::recursive_mutex> lock(tree.Mutex());
    const Window* window = tree.Get(handle);
    return window != nullptr ? window->owner : nullptr;
}

std::wstring WindowText(HWND handle)
{
    auto& tree = WindowTree::Instance();
    std::lock_guard<std::recursive_mutex> lock(tree.Mutex());
    const Window* window = tree.Get(handle);
    return window != nullptr ? window->text : std::wstring();
}

std::vector<HWND> OwnedBy(HWND handle)
{
    auto& tree = WindowTree::Instance();
    std::lock_guard<std::recursive_mutex> lock(tree.Mutex());
    return tree.OwnedBy(handle);
}

// The environment's locale, as GTK would take it, except that the C (POSIX) locale's
// ASCII character set becomes UTF-8: our texts are UTF-8 whatever the locale, and under
// ASCII GTK cannot convert a title beyond Latin-1 for the legacy name property, which
// then keeps the previous title. The other categories stay as the environment says.
void TakeTheLocale()
{
    // Must come before gtk_init_check, which would otherwise set the locale from the environment
    // itself and undo the choice made here.
    gtk_disable_setlocale();
    if (std::setlocale(LC_ALL, "") == nullptr)
        std::fprintf(stderr, "corvane: the C library does not know the locale the environment names; "
                             "the C locale with UTF-8 text is used\n");
    // A null argument only asks for the current setting. If the call above failed, the program
    // still has the C locale it started with, so it gets the UTF-8 character set here as well.
    const char* characters = std::setlocale(LC_CTYPE, nullptr);
    if (characters != nullptr && (std::strcmp(characters, "C") == 0 || std::strcmp(characters, "POSIX") == 0))
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

} // namespace

// Ends the process with kUnavailableExitCode when there is no display, so a caller that gets a
// result has a backend with GTK initialised. The allowed GDK backends and the locale have to be
// settled before gtk_init_check.
std::unique_ptr<Backend> GtkBackend::Open()
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::fprintf(stderr, "corvane: the desktop backend needs an X display and DISPLAY is not set "
                             "(CORVANE_BACKEND=headless runs without one)\n");
        std::exit(kUnavailableExitCode);
    }
    // Windows are placed in screen coordinates, which only X gives to a client.
    gdk_set_allowed_backends("x11");
    TakeTheLocale();
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "corvane: cannot open the X display \"%s\" for the desktop backend\n", display);
        std::exit(kUnavailableExitCode);
    }
    return std::unique_ptr<Backend>(new GtkBackend(MonitorSize()));
}

GtkBackend::GtkBackend(SIZE desktop) : m_desktop(desktop)
{
    // The pass callback and the sleeper functions capture this object, which is why the destructor
    // has to take the sleeper back.
    m_source = std::make_unique<GtkMessageSource>([this] { BetweenPasses(); });
    MessageQueue::Instance().SetUiSleeper(MessageQueue::Sleeper{
        [this](uint64_t seen, std::optional<std::chrono::milliseconds> timeout) { m_source->Sleep(seen, timeout); },
        &GtkMessageSource::Wake, [this] { m_source->Busy(); }});
}

GtkBackend::~GtkBackend()
{
    // Taken back first, so that the queue no longer calls into this object while its windows and
    // cursors are being released.
    MessageQueue::Instance().SetUiSleeper({});
    m_windows.clear();
    for (const auto& [handle, cursor] : m_cursors)
        g_object_unref(cursor);
}

SIZE GtkBackend::DesktopSize() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_desktop;
}

// Creation, destruction and change share one path because Reconcile reads the window's present
// state from the tree and needs no word of what happened.
void GtkBackend::TopLevelCreated(HWND window) { Changed(window); }

void GtkBackend::TopLevelDestroyed(HWND window) { Changed(window); }

void GtkBackend::TopLevelChanged(HWND window) { Changed(window); }

bool GtkBackend::Iconifies() const { return ManagerState::ManagerRuns(); }

void GtkBackend::RaiseTopLevel(HWND window)
{
    // Reconciled first so that a window the tree has just gained already has its GTK window to
    // present. The owned windows are raised afterwards, or the owner would cover them where no
    // window manager runs.
    Reconcile(window);
    if (const auto it = m_windows.find(window); it != m_windows.end())
        gtk_window_present(it->second->Native());
    RaiseOwned(window);
}

void GtkBackend::RaiseOwned(HWND window)
{
    // A window manager keeps them above by their transient-for hint; without one
    // only the order of raises stacks the windows.
    for (HWND owned : OwnedBy(window))
        if (const auto it = m_windows.find(owned); it != m_windows.end())
            it->second->Raise();
}

void GtkBackend::FlashTopLevel(HWND window, bool on)
{
    if (const auto it = m_windows.find(window); it != m_windows.end())
        gtk_window_set_urgency_hint(it->second->Native(), on ? TRUE : FALSE);
}

void GtkBackend::Changed(HWND window)
{
    if (MessageQueue::Instance().IsUiThread()) {
        Reconcile(window);
        return;
    }
    {
        // The set merges repeated changes of a window into one Reconcile.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.insert(window);
    }
    // Without the wake-up, a sleeping UI thread would leave the change pending until something
    // else woke it.
    MessageQueue::Instance().Wake();
}

// Brings one window in line with the tree: a handle that is gone or no longer top-level loses its
// GtkTopLevel, a new one gets it, and an existing one is synced. Calling it again without a change
// in between is harmless.
void GtkBackend::Reconcile(HWND window)
{
    const auto it = m_windows.find(window);
    if (!IsTopLevelWindow(window)) {
        if (it != m_windows.end())
            m_windows.erase(it);
        return;
    }
    GtkTopLevel* top = nullptr;
    if (it != m_windows.end()) {
        top = it->second.get();
    } else {
        // Changes that the window hands back are queued in m_deferred and run in BetweenPasses,
        // not inside the call that reports them.
        auto made = std::make_unique<GtkTopLevel>(
            window, [this](std::function<void()> change) { m_deferred.push_back(std::move(change)); },
            [this](GtkWidget* widget) { return NativeOwner(widget); });
        top = made.get();
        m_windows.emplace(window, std::move(made));
        // Forgetting the current cursor makes the next SyncCursor apply it again. Otherwise it
        // would find nothing changed and leave the new window without it.
        m_cursor = nullptr;
    }
    const HWND owner = OwnerOf(window);
    // Stays empty until a window without owner has a title, then keeps that first title even if
    // the window is renamed.
    if (owner == nullptr && m_programTitle.empty())
        m_programTitle = WindowText(window);
    top->Sync(DesktopSize(), NativeOf(owner), ShownTitle(window));
}

std::wstring GtkBackend::ShownTitle(HWND window) const
{
    // An untitled window would show the process's name: it carries its owner's
    // title, or the program's (that of its first titled window without owner).
    for (HWND shown = window; shown != nullptr; shown = OwnerOf(shown)) {
        std::wstring title = WindowText(shown);
        if (!title.empty())
            return title;
    }
    return m_programTitle;
}

GtkWindow* GtkBackend::NativeOf(HWND window) const
{
    const auto it = m_windows.find(window);
    return it != m_windows.end() ? it->second->Native() : nullptr;
}

void GtkBackend::Present(HWND window, const Region& damage)
{
    if (const auto it = m_windows.find(window); it != m_windows.end())
        it->second->Damage(damage);
    m_source->CatchUp();
}

void GtkBackend::BetweenPasses()
{
    // An activation the program asked for reaches the X server before the focus
    // notices read meanwhile are judged: they tell of the server's state before it,
    // and one judged first would take the program's activation back.
    PassOnActivation(true);
    // A change may queue further changes. Taking the whole list out first keeps the loop from
    // walking a vector that grows, and the outer loop runs until none are left.
    while (!m_deferred.empty()) {
        auto changes = std::exchange(m_deferred, {});
        for (auto& change : changes)
            change();
    }
    // Swapped out so that m_mutex is free again before Reconcile, which takes it through
    // DesktopSize; holding this non-recursive mutex across the loop would deadlock.
    std::set<HWND> pending;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        pending.swap(m_pending);
    }
    for (HWND window : pending)
        Reconcile(window);
    // Runs after the windows are reconciled, because the widgets are placed in layers that those
    // windows provide.
    SyncNatives();
    PassOnActivation(false);
    SyncCursor();
}

void GtkBackend::PassOnActivation(bool shownOnly)
{
    const HWND active = InputRouter::Instance().Active();
    if (active == m_lastActive)
        return;
    const auto it = m_windows.find(active);
    // A window this pass has still to show is activated once it is shown.
    if (shownOnly && (it == m_windows.end() || !it->second->Shown()))
        return;
    // Recorded only once the activation is passed on. The early return above leaves the old value,
    // so the second call of the same pass tries again.
    m_lastActive = active;
    // A window that has the focus already, for instance from the user's click, is not activated
    // again.
    if (it != m_windows.end() && !it->second->HasFocus())
        it->second->Present();
    RaiseOwned(active);
}

void GtkBackend::SyncCursor()
{
    const HCURSOR wanted = InputRouter::Instance().Cursor();
    if (wanted == m_cursor)
        return;
    m_cursor = wanted;
    // A reference into the cache, so the cursor made below is stored for later use. A handle
    // missing from the table gets the first row, the arrow.
    GdkCursor*& cursor = m_cursors[wanted];
    if (cursor == nullptr) {
        const CursorName* chosen = &kCursorNames[0];
        for (const auto& known : kCursorNames)
            if (known.cursor == wanted)
                chosen = &known;
        GdkDisplay* display = gdk_display_get_default();
        cursor = gdk_cursor_new_from_name(display, chosen->name);
        if (cursor == nullptr)
            cursor = gdk_cursor_new_for_display(display, chosen->shape);
    }
    for (const auto& [handle, top] : m_windows)
        top->SetCursor(cursor);
}

int GtkBackend::ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type)
{
    // The owner may be a child control, but a GTK dialog needs a top-level parent. Without an
    // owner NativeOf gives null, and the box has no parent.
    const HWND ownerTop = owner != nullptr ? WindowTree::TopLevelHandle(owner) : nullptr;
    GtkMessageType kind = GTK_MESSAGE_OTHER;
    switch (type & kIconMask) {
    case MB_ICONERROR:
        kind = GTK_MESSAGE_ERROR;
        break;
    case MB_ICONQUESTION:
        kind = GTK_MESSAGE_QUESTION;
        break;
    case MB_ICONWARNING:
        kind = GTK_MESSAGE_WARNING;
        break;
    case MB_ICONINFORMATION:
        kind = GTK_MESSAGE_INFO;
        break;
    default:
        break;
    }
    // The text goes in as an argument of "%s", so a percent sign in it is shown as it is and not
    // read as a format.
    GtkWidget* dialog = gtk_message_dialog_new(NativeOf(ownerTop), GTK_DIALOG_MODAL, kind, GTK_BUTTONS_NONE, "%s",
                                               WideToUtf8Bytes(text).c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), WideToUtf8Bytes(caption).c_str());
    // Closing the box answers as its Cancel (or, alone, its OK) button would; a
    // Yes/No box has neither, and stays until a button is chosen.
    int onClose = 0;
    int first = IDOK;
    switch (type & kButtonsMask) {
    case MB_OKCANCEL:
        gtk_dialog_add_buttons(GTK_DIALOG(dialog), "OK", IDOK, "Cancel", IDCANCEL, nullptr);
        onClose = IDCANCEL;
        break;
    case MB_YESNOCANCEL:
        gtk_dialog_add_buttons(GTK_DIALOG(dialog), "Yes", IDYES, "No", IDNO, "Cancel", IDCANCEL, nullptr);
        onClose = IDCANCEL;
        first = IDYES;
        break;
    case MB_YESNO:
        gtk_dialog_add_buttons(GTK_DIALOG(dialog), "Yes", IDYES, "No", IDNO, nullptr);
        gtk_window_set_deletable(GTK_WINDOW(dialog), FALSE);
        first = IDYES;
        break;
    default:
        gtk_dialog_add_buttons(GTK_DIALOG(dialog), "OK", IDOK, nullptr);
        onClose = IDOK;
        break;
    }
    // As on Windows, the first button is the default one.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), first);
    int answer = 0;
    // Button answers are positive, while GTK reports closing as a negative number. Closing an
    // OK/Cancel box turns -4 into IDCANCEL; in a Yes/No box onClose is 0, so the dialog runs
    // again, which also covers the Escape key.
    while (answer <= 0) {
        answer = gtk_dialog_run(GTK_DIALOG(dialog));
        if (answer <= 0)
            answer = onClose;
    }
    gtk_widget_destroy(dialog);
    return answer;
}

void GtkBackend::SetClipboardText(const std::wstring& text)
{
    Backend::SetClipboardText(text);
    // GTK may be used on the UI thread alone, so another thread's text stops at the base class,
    // where ClipboardText looks when called off the UI thread.
    if (!MessageQueue::Instance().IsUiThread())
        return;
    const std::string utf8 = WideToUtf8Bytes(text);
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), utf8.c_str(), static_cast<gint>(utf8.size()));
}

std::wstring GtkBackend::ClipboardText()
{
    if (!MessageQueue::Instance().IsUiThread())
        return Backend::ClipboardText();
    // Waiting for the owner's answer runs a nested main loop, which also serves
    // our message queue.
    gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    if (text == nullptr)
        return {};
    // GTK hands over ownership of the string, so it is converted first and then freed.
    std::wstring result = Utf8BytesToWide(text);
    g_free(text);
    return result;
}

// Places a widget or updates its earlier placement. The caller must hold its own reference to the
// widget, because taking it out of a layer drops the layer's reference. False means a null widget
// or a window that does not exist.
bool GtkBackend::PlaceNative(void* widget, const NativePlacement& placement)
{
    auto* native = static_cast<GtkWidget*>(widget);
    if (native == nullptr || !IsWindow(placement.window))
        return false;
    NativeState& state = m_natives[native];
    state.placement = placement;
    // Clearing the remembered layer defeats the nothing-changed test in SyncNative, so a widget in
    // a layer is positioned again even if the placement is the same.
    state.layer = nullptr;
    // Only this widget: the others follow their windows at the next pass, so placing
    // many widgets one after another costs each of them once.
    if (!SyncNative(native, state))
        RemoveNative(native);
    return true;
}

void GtkBackend::RemoveNative(void* widget)
{
    auto* native = static_cast<GtkWidget*>(widget);
    // Erasing does nothing for a widget that was never placed or for null, so no check is needed
    // before it.
    m_natives.erase(native);
    if (GtkWidget* parent = native != nullptr ? gtk_widget_get_parent(native) : nullptr)
        gtk_container_remove(GTK_CONTAINER(parent), native);
}

HWND GtkBackend::NativeOwner(GtkWidget* widget) const
{
    const auto it = m_natives.find(widget);
    return it != m_natives.end() ? it->second.placement.window : nullptr;
}

void GtkBackend::SyncNatives()
{
    // Collected first, because RemoveNative erases from m_natives and would invalidate the loop's
    // iterator.
    std::vector<GtkWidget*> gone;
    for (auto& [native, state] : m_natives)
        if (!SyncNative(native, state))
            gone.push_back(native);
    // A native widget goes with its window.
    for (GtkWidget* native : gone)
        RemoveNative(native);
}

// Returns false only when the window is gone or being destroyed, which tells the caller to remove
// the widget. A window whose GTK window does not exist yet still gives true.
bool GtkBackend::SyncNative(GtkWidget* native, NativeState& state)
{
    ++m_nativeSyncs;
    const NativePlacement& placement = state.placement;
    HWND topHandle = nullptr;
    RECT area{0, 0, 0, 0};
    bool visible = false;
    {
        auto& tree = WindowTree::Instance();
        std::lock_guard<std::recursive_mutex> lock(tree.Mutex());
        Window* window = tree.Get(placement.window);
        if (window != nullptr && !window->destroying) {
            topHandle = tree.TopLevelOf(window)->handle;
            const POINT origin = tree.OriginInSurface(window);
            area = placement.wholeClient ? window->ClientArea() : placement.rect;
            // Moves the area from client to surface coordinates. With the window at (100, 50) and
            // its client area offset by (4, 30), the rectangle (10, 10, 60, 40) becomes (114, 90,
            // 164, 120).
            OffsetRect(&area, origin.x + window->client.left, origin.y + window->client.top);
            visible = tree.IsVisible(window);
        }
    }
    if (topHandle == nullptr)
        return false;
    const auto host = m_windows.find(topHandle);
    GtkWidget* layer = host != m_windows.end() ? GTK_WIDGET(host->second->Layer()) : nullptr;
    GtkWidget* parent = gtk_widget_get_parent(native);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    visible = visible && placement.shown && width > 0 && height > 0;
    // The actual parent is compared along with the remembered state, so a widget that something
    // else took out of its layer is put back.
    if (parent == layer && layer == state.layer && EqualRect(&area, &state.area) && visible == state.visible)
        return true;
    state.layer = layer;
    state.area = area;
    state.visible = visible;
    if (parent != layer && parent != nullptr)
        gtk_container_remove(GTK_CONTAINER(parent), native);
    // The widget stays registered without a parent, and a later pass puts it in once the layer
    // exists.
    if (layer == nullptr)
        return true;
    if (parent != layer)
        gtk_fixed_put(GTK_FIXED(layer), native, area.left, area.top);
    else
        gtk_fixed_move(GTK_FIXED(layer), native, area.left, area.top);
    // An empty or inverted area still asks for one pixel, since GTK reads -1 as the widget's
    // natural size. Such a widget is hidden anyway.
    gtk_widget_set_size_request(native, std::max(1, width), std::max(1, height));
    gtk_widget_set_visible(native, visible);
    return true;
}
