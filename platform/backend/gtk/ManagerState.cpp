#include "platform/backend/gtk/ManagerState.h"

#include <gdk/gdkx.h>

#include <X11/Xutil.h>
#include <X11/Xlib.h>

#include <string>
#include <utility>

ManagerState::ManagerState(GdkWindow* window, std::function<void(unsigned long)> changed)
    : m_window(GDK_WINDOW(g_object_ref(window))), m_changed(std::move(changed))
{
    gdk_window_add_filter(m_window, &ManagerState::Filter, this);
}

ManagerState::~ManagerState()
{
    gdk_window_remove_filter(m_window, &ManagerState::Filter, this);
    g_object_unref(m_window);
}

std::optional<bool> ManagerState::Iconic() const
{
    if (gdk_window_is_destroyed(m_window))
        return std::nullopt;
    const GdkAtom wmState = gdk_atom_intern_static_string("WM_STATE");
    GdkAtom type = GDK_NONE;
    gint format = 0;
    gint length = 0;
    guchar* data = nullptr;
    std::optional<bool> iconic;
    // GDK hands 32-bit items over as longs.
    if (gdk_property_get(m_window, wmState, wmState, 0, 4, FALSE, &type, &format, &length, &data) && format == 32 &&
        data != nullptr && length >= static_cast<gint>(sizeof(long))) {
        const long state = reinterpret_cast<const long*>(data)[0];
        if (state == NormalState || state == IconicState)
            iconic = state == IconicState;
    }
    g_free(data);
    return iconic;
}

unsigned long ManagerState::NextSerial() { return NextRequest(GDK_DISPLAY_XDISPLAY(gdk_display_get_default())); }

bool ManagerState::ManagerRuns()
{
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const std::string selection = "WM_S" + std::to_string(DefaultScreen(display));
    return XGetSelectionOwner(display, gdk_x11_get_xatom_by_name(selection.c_str())) != None;
}

bool ManagerState::HoldsInputFocus(GdkWindow* window)
{
    if (window == nullptr || gdk_window_is_destroyed(window))
        return false;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(GDK_WINDOW_XDISPLAY(window), &focus, &revert);
    return focus == GDK_WINDOW_XID(window);
}

bool ManagerState::FocusIsElsewhere(GdkWindow* window)
{
    if (window == nullptr || gdk_window_is_destroyed(window))
        return false;
    Display* display = GDK_WINDOW_XDISPLAY(window);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == None || focus == PointerRoot)
        return false;
    // GDK may give the keyboard to a child of the top-level window it made for us.
    const Window ours = GDK_WINDOW_XID(window);
    // The walk up reads windows of other programs, which may be gone by the time it
    // asks: GDK ends the program on an X error nobody expects, so this one is expected
    // and the walk then stops, as it does when the window is gone before the question.
    GdkDisplay* gdkDisplay = gdk_window_get_display(window);
    gdk_x11_display_error_trap_push(gdkDisplay);
    bool elsewhere = true;
    for (Window at = focus; at != None;) {
        if (at == ours) {
            elsewhere = false;
            break;
        }
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, at, &root, &parent, &children, &count) == 0) {
            elsewhere = false;
            break;
        }
        if (children != nullptr)
            XFree(children);
        at = parent == root ? None : parent;
    }
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
    return elsewhere;
}

GdkFilterReturn ManagerState::Filter(GdkXEvent* native, GdkEvent*, gpointer self)
{
    const auto* event = static_cast<const XEvent*>(native);
    if (event->type == PropertyNotify && event->xproperty.atom == gdk_x11_get_xatom_by_name("WM_STATE"))
        static_cast<ManagerState*>(self)->m_changed(event->xproperty.serial);
    return GDK_FILTER_CONTINUE;
}
