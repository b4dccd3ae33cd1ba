#include "platform/backend/gtk/GtkTopLevel.h"

#include "platform/backend/gtk/VirtualKeys.h"
#include "platform/base/CodePage.h"
#include "platform/ui/Imm.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WindowTree.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

void Add(const InputEvent& event) { MessageQueue::Instance().AddInput(event); }

POINT Screen(double x, double y) { return POINT{static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))}; }

struct Snapshot {
    bool exists = false;
    RECT rect{0, 0, 0, 0};
    DWORD style = 0;
    std::shared_ptr<Surface> surface;
};

Snapshot Take(HWND handle)
{
    Snapshot snapshot;
    auto& tree = WindowTree::Instance();
    std::lock_guard<std::recursive_mutex> lock(tree.Mutex());
    const Window* window = tree.Get(handle);
    if (window == nullptr || !window->IsTopLevel())
        return snapshot;
    snapshot.exists = true;
    snapshot.rect = window->rect;
    snapshot.style = window->style;
    snapshot.surface = window->surface;
    return snapshot;
}

InputEvent::Button ButtonOf(guint button)
{
    if (button == 2)
        return InputEvent::Button::Middle;
    return button == 3 ? InputEvent::Button::Right : InputEvent::Button::Left;
}

} // namespace

GtkTopLevel::GtkTopLevel(HWND window, Defer defer, NativeOwner nativeOwner)
    : m_window(window), m_defer(std::move(defer)), m_nativeOwner(std::move(nativeOwner)),
      m_touch([](const InputEvent& event) { Add(event); })
{
    m_widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* native = GTK_WINDOW(m_widget);
    gtk_window_set_decorated(native, FALSE);
    gtk_widget_set_app_paintable(m_widget, TRUE);
    gtk_widget_set_can_focus(m_widget, TRUE);
    gtk_widget_add_events(m_widget, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK |
                                        GDK_STRUCTURE_MASK);
    g_signal_connect(m_widget, "realize", G_CALLBACK(OnRealize), this);
    g_signal_connect(m_widget, "configure-event", G_CALLBACK(OnConfigure), this);
    g_signal_connect(m_widget, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(m_widget, "key-press-event", G_CALLBACK(OnKey), this);
    g_signal_connect(m_widget, "key-release-event", G_CALLBACK(OnKey), this);
    g_signal_connect(m_widget, "focus-in-event", G_CALLBACK(OnFocus), this);
    g_signal_connect(m_widget, "focus-out-event", G_CALLBACK(OnFocus), this);
    g_signal_connect(m_widget, "window-state-event", G_CALLBACK(OnWindowState), this);

    // Our surface takes the pointer; native widgets sit above it on a layer that
    // lets the pointer through wherever it holds none.
    GtkWidget* overlay = gtk_overlay_new();
    m_surface = gtk_drawing_area_new();
    gtk_widget_set_size_request(m_surface, 1, 1);
    gtk_widget_add_events(m_surface, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                         GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_ENTER_NOTIFY_MASK |
                                         GDK_LEAVE_NOTIFY_MASK | GDK_TOUCH_MASK);
    g_signal_connect(m_surface, "draw", G_CALLBACK(OnDraw), this);
    g_signal_connect(m_surface, "button-press-event", G_CALLBACK(OnButton), this);
    g_signal_connect(m_surface, "button-release-event", G_CALLBACK(OnButton), this);
    g_signal_connect(m_surface, "motion-notify-event", G_CALLBACK(OnMotion), this);
    g_signal_connect(m_surface, "scroll-event", G_CALLBACK(OnScroll), this);
    g_signal_connect(m_surface, "enter-notify-event", G_CALLBACK(OnCrossing), this);
    g_signal_connect(m_surface, "leave-notify-event", G_CALLBACK(OnCrossing), this);
    g_signal_connect(m_surface, "touch-event", G_CALLBACK(OnTouch), this);
    m_layer = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(overlay), m_surface);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), m_layer);
    gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(overlay), m_layer, TRUE);
    gtk_container_add(GTK_CONTAINER(m_widget), overlay);
    gtk_widget_show_all(overlay);

    // The input method shows its own pre-edit and candidates beside the caret;
    // the edits only ever receive committed text.
    m_im = gtk_im_multicontext_new();
    gtk_im_context_set_use_preedit(m_im, FALSE);
    g_signal_connect(m_im, "commit", G_CALLBACK(OnCommit), this);
    g_signal_connect(m_im, "preedit-start", G_CALLBACK(OnPreeditStart), this);
}

GtkTopLevel::~GtkTopLevel()
{
    // Native widgets belong to their owners, who may place them elsewhere later.
    GList* natives = gtk_container_get_children(GTK_CONTAINER(m_layer));
    for (GList* item = natives; item != nullptr; item = item->next)
        gtk_container_remove(GTK_CONTAINER(m_layer), GTK_WIDGET(item->data));
    g_list_free(natives);
    g_signal_handlers_disconnect_by_data(m_im, this);
    g_signal_handlers_disconnect_by_data(m_surface, this);
    g_signal_handlers_disconnect_by_data(m_widget, this);
    gtk_im_context_set_client_window(m_im, nullptr);
    g_object_unref(m_im);
    m_managerState.reset();
    gtk_widget_destroy(m_widget);
}

void GtkTopLevel::Sync(SIZE desktop, GtkWindow* owner, const std::wstring& title)
{
    const Snapshot snapshot = Take(m_window);
    if (!snapshot.exists)
        return;
    GtkWindow* native = Native();
    if (gtk_window_get_transient_for(native) != owner) {
        gtk_window_set_transient_for(native, owner);
        gtk_window_set_skip_taskbar_hint(native, owner != nullptr);
    }
    if (title != m_title) {
        m_title = title;
        gtk_window_set_title(native, WideToUtf8Bytes(m_title).c_str());
    }
    if (!EqualRect(&snapshot.rect, &m_placed)) {
        m_placed = snapshot.rect;
        gtk_window_move(native, m_placed.left, m_placed.top);
        gtk_window_resize(native, std::max<LONG>(1, m_placed.right - m_placed.left),
                          std::max<LONG>(1, m_placed.bottom - m_placed.top));
    }
    // A captionless popup that covers the desktop is the console's full-screen form.
    const RECT whole{0, 0, desktop.cx, desktop.cy};
    const bool fullScreen = (snapshot.style & WS_POPUP) != 0 && (snapshot.style & WS_CAPTION) != WS_CAPTION &&
                            EqualRect(&snapshot.rect, &whole);
    if (fullScreen != m_fullScreen) {
        m_fullScreen = fullScreen;
        fullScreen ? gtk_window_fullscreen(native) : gtk_window_unfullscreen(native);
    }
    const bool minimised = (snapshot.style & WS_MINIMIZE) != 0;
    if (minimised != *m_minimised) {
        *m_minimised = minimised;
        m_askedSerial = ManagerState::NextSerial();
        minimised ? gtk_window_iconify(native) : gtk_window_deiconify(native);
    }
    const bool shown = (snapshot.style & WS_VISIBLE) != 0;
    if (shown != m_shown) {
        m_shown = shown;
        shown ? gtk_widget_show(m_widget) : gtk_widget_hide(m_widget);
    }
}

void GtkTopLevel::Damage(const Region& damage) { gtk_widget_queue_draw_region(m_surface, damage.Native()); }

void GtkTopLevel::SetCursor(GdkCursor* cursor)
{
    if (GdkWindow* window = gtk_widget_get_window(m_widget))
        gdk_window_set_cursor(window, cursor);
}

bool GtkTopLevel::HasFocus() const
{
    // Focus that only follows the pointer is no reason to leave the window unpresented.
    return ManagerState::HoldsInputFocus(gtk_widget_get_window(m_widget));
}

void GtkTopLevel::Present()
{
    // Presenting also deiconifies: activation alone never restores a minimised window.
    if (m_shown && !*m_minimised)
        gtk_window_present(Native());
}

void GtkTopLevel::Raise()
{
    if (GdkWindow* window = gtk_widget_get_window(m_widget); window != nullptr && m_shown)
        gdk_window_raise(window);
}

gboolean GtkTopLevel::OnDraw(GtkWidget*, cairo_t* cr, gpointer self)
{
    const Snapshot snapshot = Take(static_cast<GtkTopLevel*>(self)->m_window);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    if (!snapshot.surface)
        return TRUE;
    std::lock_guard<std::mutex> lock(snapshot.surface->Mutex());
    cairo_rectangle(cr, 0, 0, snapshot.surface->Width(), snapshot.surface->Height());
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, snapshot.surface->Cairo(), 0, 0);
    cairo_paint(cr);
    return TRUE;
}

void GtkTopLevel::OnRealize(GtkWidget* widget, gpointer self)
{
    auto* top = static_cast<GtkTopLevel*>(self);
    gtk_im_context_set_client_window(top->m_im, gtk_widget_get_window(widget));
    top->m_managerState = std::make_unique<ManagerState>(
        gtk_widget_get_window(widget), [top](unsigned long serial) { top->OnManagerState(serial); });
}

gboolean GtkTopLevel::OnConfigure(GtkWidget* widget, GdkEventConfigure* event, gpointer self)
{
    auto* top = static_cast<GtkTopLevel*>(self);
    int x = 0;
    int y = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
    const RECT now{x, y, x + event->width, y + event->height};
    if (EqualRect(&now, &top->m_placed))
        return FALSE;
    top->m_placed = now;
    const HWND window = top->m_window;
    top->m_defer([window, now] {
        RECT ours{};
        if (GetWindowRect(window, &ours) && !EqualRect(&ours, &now))
            SetWindowPos(window, nullptr, now.left, now.top, now.right - now.left, now.bottom - now.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    });
    return FALSE;
}

gboolean GtkTopLevel::OnDelete(GtkWidget*, GdkEvent*, gpointer self)
{
    PostMessage(static_cast<GtkTopLevel*>(self)->m_window, WM_CLOSE, 0, 0);
    return TRUE;
}

void GtkTopLevel::MoveTo(POINT screen)
{
    if (screen.x == m_pointer.x && screen.y == m_pointer.y)
        return;
    m_pointer = screen;
    InputEvent event;
    event.kind = InputEvent::Kind::MouseMove;
    event.screen = screen;
    Add(event);
}

gboolean GtkTopLevel::OnButton(GtkWidget*, GdkEventButton* event, gpointer self)
{
    // Double clicks are found by the platform from the single presses; touch
    // arrives as touch events, not as the pointer GDK emulates from it.
    if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE)
        return TRUE;
    if (gdk_event_get_pointer_emulated(reinterpret_cast<GdkEvent*>(event)) || event->button > 3)
        return TRUE;
    auto* top = static_cast<GtkTopLevel*>(self);
    // A click on our surface takes the keys back from a native widget.
    if (event->type == GDK_BUTTON_PRESS && gtk_window_get_focus(top->Native()) != nullptr)
        gtk_window_set_focus(top->Native(), nullptr);
    const POINT screen = Screen(event->x_root, event->y_root);
    top->MoveTo(screen);
    InputEvent input;
    input.kind = event->type == GDK_BUTTON_PRESS ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
    input.screen = screen;
    input.button = ButtonOf(event->button);
    input.madeAt = event->time;
    Add(input);
    return TRUE;
}

gboolean GtkTopLevel::OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self)
{
    if (!gdk_event_get_pointer_emulated(reinterpret_cast<GdkEvent*>(event)))
        static_cast<GtkTopLevel*>(self)->MoveTo(Screen(event->x_root, event->y_root));
    return TRUE;
}

gboolean GtkTopLevel::OnScroll(GtkWidget*, GdkEventScroll* event, gpointer self)
{
    // A wheel that reports smooth deltas also sends notches GDK marks as emulated.
    if (gdk_event_get_pointer_emulated(reinterpret_cast<GdkEvent*>(event)))
        return TRUE;
    constexpr int kNotch = 120;
    int delta = 0;
    if (event->direction == GDK_SCROLL_UP)
        delta = kNotch;
    else if (event->direction == GDK_SCROLL_DOWN)
        delta = -kNotch;
    else if (event->direction == GDK_SCROLL_SMOOTH)
        delta = static_cast<int>(std::lround(-event->delta_y * kNotch));
    if (delta == 0)
        return TRUE;
    auto* top = static_cast<GtkTopLevel*>(self);
    const POINT screen = Screen(event->x_root, event->y_root);
    top->MoveTo(screen);
    InputEvent input;
    input.kind = InputEvent::Kind::Wheel;
    input.screen = screen;
    input.wheelDelta = delta;
    Add(input);
    return TRUE;
}

gboolean GtkTopLevel::OnCrossing(GtkWidget*, GdkEventCrossing* event, gpointer self)
{
    // Moving into a child GDK window is no crossing of ours; leaving reports the
    // pointer where it left, outside the window, so hover tracking ends.
    if (event->detail == GDK_NOTIFY_INFERIOR || event->mode != GDK_CROSSING_NORMAL)
        return FALSE;
    static_cast<GtkTopLevel*>(self)->MoveTo(Screen(event->x_root, event->y_root));
    return FALSE;
}

void GtkTopLevel::AddText(const std::wstring& text)
{
    for (const wchar_t character : text) {
        InputEvent event;
        event.kind = InputEvent::Kind::Char;
        event.character = character;
        Add(event);
    }
}

void GtkTopLevel::PlaceInputMethod()
{
    RECT caret{};
    const HWND focus = InputRouter::Instance().Focus();
    if (focus == nullptr || !GetWindowRect(focus, &caret))
        return;
    // The focused window's own place for the composition: its caret's area.
    COMPOSITIONFORM form{};
    if (ImmGetCompositionWindow(ImmGetContext(focus), &form) && form.dwStyle != CFS_DEFAULT) {
        RECT placed = form.rcArea;
        if (placed.bottom <= placed.top)
            placed = RECT{form.ptCurrentPos.x, form.ptCurrentPos.y, form.ptCurrentPos.x + 1, form.ptCurrentPos.y + 1};
        POINT corner{placed.left, placed.top};
        ClientToScreen(focus, &corner);
        caret = RECT{corner.x, corner.y, corner.x + (placed.right - placed.left), corner.y + (placed.bottom - placed.top)};
    }
    const GdkRectangle area{caret.left - m_placed.left, caret.top - m_placed.top,
                            std::max<int>(1, form.dwStyle != CFS_DEFAULT ? caret.right - caret.left : 1),
                            caret.bottom - caret.top};
    gtk_im_context_set_cursor_location(m_im, &area);
}

HWND GtkTopLevel::FocusedNative() const
{
    for (GtkWidget* widget = gtk_window_get_focus(Native()); widget != nullptr && widget != m_widget;
         widget = gtk_widget_get_parent(widget))
        if (const HWND owner = m_nativeOwner ? m_nativeOwner(widget) : nullptr)
            return owner;
    return nullptr;
}

gboolean GtkTopLevel::OnKey(GtkWidget*, GdkEventKey* event, gpointer self)
{
    auto* top = static_cast<GtkTopLevel*>(self);
    const UINT key = VirtualKeys::FromEvent(event);
    // A native widget with the focus takes the key from GTK itself, unless the
    // filters of its window's chain (a dialog's PreTranslateMessage) swallow it.
    if (const HWND owner = top->FocusedNative()) {
        if (event->type == GDK_KEY_PRESS && key != 0) {
            MSG message{owner, WM_KEYDOWN, key, 1, static_cast<DWORD>(event->time), POINT{0, 0}};
            if (PreTranslateChain(&message))
                return TRUE;
        }
        return FALSE;
    }
    InputEvent input;
    if (event->type == GDK_KEY_RELEASE) {
        gtk_im_context_filter_keypress(top->m_im, event);
        if (key != 0) {
            input.kind = InputEvent::Kind::KeyUp;
            input.key = key;
            Add(input);
        }
        return TRUE;
    }
    top->PlaceInputMethod();
    top->m_committed.clear();
    top->m_filtering = true;
    // A window whose input context is detached takes its keys without the input method.
    const bool used = ImmGetContext(top->m_window) != nullptr && gtk_im_context_filter_keypress(top->m_im, event);
    top->m_filtering = false;
    input.kind = InputEvent::Kind::KeyDown;
    input.key = key;
    std::wstring text;
    if (used && top->m_committed.empty()) {
        // The input method is composing: Windows reports such keys as VK_PROCESSKEY.
        input.key = VirtualKeys::kProcessKey;
    } else if (used) {
        // TranslateMessage makes WM_CHAR of some keys by itself; the committed text
        // is added only where it would make none or a different one.
        const wchar_t translated = VirtualKeys::TranslatedCharacter(key, (event->state & GDK_SHIFT_MASK) != 0);
        const bool same = top->m_committed.size() == 1 && top->m_committed[0] == translated;
        if (!same) {
            text = top->m_committed;
            if (translated != 0)
                input.key = VirtualKeys::kProcessKey;
        }
    }
    if (input.key != 0)
        Add(input);
    top->AddText(text);
    return TRUE;
}

// The focused window places the input method's windows, as on Windows.
void GtkTopLevel::OnPreeditStart(GtkIMContext*, gpointer self)
{
    if (const HWND focus = InputRouter::Instance().Focus())
        SendMessage(focus, WM_IME_STARTCOMPOSITION, 0, 0);
    static_cast<GtkTopLevel*>(self)->PlaceInputMethod();
}

void GtkTopLevel::OnCommit(GtkIMContext*, const gchar* text, gpointer self)
{
    auto* top = static_cast<GtkTopLevel*>(self);
    const std::wstring committed = Utf8BytesToWide(text);
    if (top->m_filtering)
        top->m_committed += committed;
    else
        top->AddText(committed);
}

gboolean GtkTopLevel::OnFocus(GtkWidget*, GdkEventFocus* event, gpointer self)
{
    auto* top = static_cast<GtkTopLevel*>(self);
    if (event->in == 0) {
        gtk_im_context_focus_out(top->m_im);
        return FALSE;
    }
    gtk_im_context_focus_in(top->m_im);
    const HWND window = top->m_window;
    std::shared_ptr<GdkWindow> native(GDK_WINDOW(g_object_ref(gtk_widget_get_window(top->m_widget))), g_object_unref);
    top->m_defer([window, native] {
        // A notice read after the keyboard has moved on, by another notice or by an
        // activation of ours already passed to the server: activating on it would
        // take the keyboard back, and the other window's own late notice would then
        // take it back again, back and forth.
        if (!IsWindow(window) || ManagerState::FocusIsElsewhere(native.get()))
            return;
        // A window kept disabled by a modal one hands the activation on to the
        // front window it owns, as a click on it does on Windows.
        HWND target = window;
        if (!IsWindowEnabled(window)) {
            target = nullptr;
            auto& tree = WindowTree::Instance();
            std::lock_guard<std::recursive_mutex> lock(tree.Mutex());
            for (HWND owned : tree.OwnedBy(window)) {
                const Window* found = tree.Get(owned);
                if (found != nullptr && (found->style & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE)
                    target = owned;
            }
        }
        if (target != nullptr && InputRouter::Instance().Active() != target)
            InputRouter::Instance().SetActive(target);
    });
    return FALSE;
}

gboolean GtkTopLevel::OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self)
{
    // Under a window manager its own record decides: GDK's flag also follows map
    // notices, and one handled late (the first map, after the manager had already
    // iconified the window at our request) reads as a restore while the window
    // stays iconic.
    auto* top = static_cast<GtkTopLevel*>(self);
    if ((event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) != 0 &&
        !(top->m_managerState && top->m_managerState->Iconic()))
        top->MirrorMinimised((event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0);
    return FALSE;
}

void GtkTopLevel::OnManagerState(unsigned long serial)
{
    // A change the manager made before it had our latest request is about to be
    // replaced by its answer to it; taking it over would undo the request and
    // turn the next one from the window into no change at all.
    if (ManagerState::Before(serial, m_askedSerial))
        return;
    if (const std::optional<bool> iconic = m_managerState->Iconic())
        MirrorMinimised(*iconic);
}

void GtkTopLevel::MirrorMinimised(bool minimised)
{
    if (minimised == *m_minimised)
        return;
    *m_minimised = minimised;
    const HWND window = m_window;
    m_defer([window, latest = m_minimised] {
        const DWORD style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
        const DWORD wanted = *latest ? (style | WS_MINIMIZE) : (style & ~WS_MINIMIZE);
        if (IsWindow(window) && wanted != style)
            SetWindowLong(window, GWL_STYLE, static_cast<LONG>(wanted));
    });
}

gboolean GtkTopLevel::OnTouch(GtkWidget*, GdkEventTouch* event, gpointer self)
{
    auto& touch = static_cast<GtkTopLevel*>(self)->m_touch;
    const auto sequence = reinterpret_cast<uintptr_t>(event->sequence);
    const POINT screen = Screen(event->x_root, event->y_root);
    switch (event->type) {
    case GDK_TOUCH_BEGIN:
        touch.Begin(sequence, screen, event->time);
        break;
    case GDK_TOUCH_UPDATE:
        touch.Update(sequence, screen);
        break;
    case GDK_TOUCH_END:
        touch.End(sequence, screen, event->time);
        break;
    default:
        touch.Cancel(sequence);
        break;
    }
    return TRUE;
}
