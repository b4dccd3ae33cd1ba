#pragma once
// One top-level window of the window tree shown as a GTK window. Its content is
// the window's retained surface (the frame included: the platform draws frames
// itself, so the GTK window has no decorations), drawn by a drawing area under a
// pass-through layer that holds the native widgets placed over the window's
// children (a web page). GDK input on the surface becomes raw input of the queue,
// and what the desktop does to the window (moves, focus, minimising, closing)
// comes back as the platform's own calls. While a native widget has GTK's focus
// it gets the keys, after the window's pre-translate chain has seen each key-down.
#include "platform/backend/gtk/ManagerState.h"
#include "platform/backend/gtk/TouchGestures.h"
#include "platform/gdi/Region.h"
#include "platform/ui/WinUser.h"

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class GtkTopLevel {
public:
    // Native changes that call window procedures are handed to `defer`, which runs
    // them on the UI thread once GTK's event handling has returned.
    using Defer = std::function<void(std::function<void()>)>;
    // The window a native widget of the layer is placed over, or null.
    using NativeOwner = std::function<HWND(GtkWidget*)>;
    GtkTopLevel(HWND window, Defer defer, NativeOwner nativeOwner);
    ~GtkTopLevel();
    GtkTopLevel(const GtkTopLevel&) = delete;
    GtkTopLevel& operator=(const GtkTopLevel&) = delete;

    GtkWindow* Native() const { return GTK_WINDOW(m_widget); }
    // Where native widgets go, in surface coordinates.
    GtkFixed* Layer() const { return GTK_FIXED(m_layer); }
    // Brings the GTK window in line with the window: place, size, title, states.
    void Sync(SIZE desktop, GtkWindow* owner, const std::wstring& title);
    void Damage(const Region& damage);
    void SetCursor(GdkCursor* cursor);
    // Whether the X server has given this window the keyboard now; the notices of
    // focus changes may still be on their way.
    bool HasFocus() const;
    bool Shown() const { return m_shown; }
    void Present();
    // Puts a shown window above the others, without activating it.
    void Raise();

private:
    static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer self);
    static void OnRealize(GtkWidget*, gpointer self);
    static gboolean OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer self);
    static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean OnButton(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean OnMotion(GtkWidget*, GdkEventMotion* event, gpointer self);
    static gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer self);
    static gboolean OnCrossing(GtkWidget*, GdkEventCrossing* event, gpointer self);
    static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean OnFocus(GtkWidget*, GdkEventFocus* event, gpointer self);
    static gboolean OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self);
    static gboolean OnTouch(GtkWidget*, GdkEventTouch* event, gpointer self);
    static void OnCommit(GtkIMContext*, const gchar* text, gpointer self);
    static void OnPreeditStart(GtkIMContext*, gpointer self);

    void MoveTo(POINT screen);
    // The window of the native widget that has the focus, or null when the surface has it.
    HWND FocusedNative() const;
    void AddText(const std::wstring& text);
    void PlaceInputMethod();
    void OnManagerState(unsigned long serial);
    // Takes the desktop's minimised state over into the window's style.
    void MirrorMinimised(bool minimised);

    HWND m_window = nullptr;
    Defer m_defer;
    NativeOwner m_nativeOwner;
    GtkWidget* m_widget = nullptr;
    GtkWidget* m_surface = nullptr;
    GtkWidget* m_layer = nullptr;
    GtkIMContext* m_im = nullptr;
    TouchGestures m_touch;
    // What was last asked of GTK or reported by it, so that neither side echoes.
    RECT m_placed{0, 0, 0, 0};
    std::wstring m_title;
    bool m_shown = false;
    bool m_fullScreen = false;
    // Shared with the style changes handed to `defer`, which apply the latest state
    // (reported or asked for) when they run, never an older one.
    std::shared_ptr<bool> m_minimised = std::make_shared<bool>(false);
    // The serial of our latest iconify or deiconify request.
    unsigned long m_askedSerial = 0;
    std::unique_ptr<ManagerState> m_managerState;
    POINT m_pointer{-1, -1};
    // Set while a key goes through the input method, which may commit at once.
    bool m_filtering = false;
    std::wstring m_committed;
};
