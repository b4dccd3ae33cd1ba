#pragma once
// What the window manager records of a top-level GDK window (its ICCCM WM_STATE),
// and where each change of that record falls against our own requests. Kept apart
// because Xlib's names (Window, Region) clash with the platform's. UI thread only.
#include <gdk/gdk.h>

#include <functional>
#include <optional>

class ManagerState {
public:
    // `changed` gets the serial of each change of the window's record, before GDK
    // handles the notice.
    ManagerState(GdkWindow* window, std::function<void(unsigned long serial)> changed);
    ~ManagerState();
    ManagerState(const ManagerState&) = delete;
    ManagerState& operator=(const ManagerState&) = delete;

    // Whether the manager holds the window iconic, read now; none while no manager
    // has the window (none runs, or the window is withdrawn).
    std::optional<bool> Iconic() const;
    // The serial our next request will carry. A notice carries the serial of the
    // last request of ours the server had handled when it was made, so one below
    // this was made before the server had anything we send from now on.
    static unsigned long NextSerial();
    // Whether a window manager runs on the default screen: one owns the screen's
    // WM_Sn selection, as every manager that follows the ICCCM does.
    static bool ManagerRuns();
    // Whether the X server has given the window the keyboard itself. Without a
    // manager the keyboard may only follow the pointer (PointerRoot), which GDK
    // reports as focus too, and which leaves with the pointer.
    static bool HoldsInputFocus(GdkWindow* window);
    // Whether the X server has the keyboard at a window outside this one (not at
    // none, and not following the pointer).
    static bool FocusIsElsewhere(GdkWindow* window);
    // Whether a notice of `serial` was made before the request that had `asked`.
    static bool Before(unsigned long serial, unsigned long asked)
    {
        return static_cast<long>(serial - asked) < 0;
    }

private:
    static GdkFilterReturn Filter(GdkXEvent* native, GdkEvent*, gpointer self);

    GdkWindow* m_window = nullptr;
    std::function<void(unsigned long)> m_changed;
};
