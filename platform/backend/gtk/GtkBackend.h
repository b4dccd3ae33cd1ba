#pragma once
// The desktop backend: every top-level window is a GTK 3 window on an X display,
// the UI thread sleeps in GLib's default main context, and message boxes are GTK
// dialogs. Only the UI thread calls GTK; what other threads ask of it waits for
// the UI thread's next pass.
#include "platform/backend/gtk/GtkMessageSource.h"
#include "platform/backend/gtk/GtkTopLevel.h"
#include "platform/ui/Backend.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class GtkBackend : public Backend {
public:
    // Opens the default display; without one it says so and ends the process.
    static std::unique_ptr<Backend> Open();
    ~GtkBackend() override;

    SIZE DesktopSize() const override;
    void TopLevelCreated(HWND window) override;
    void TopLevelDestroyed(HWND window) override;
    void TopLevelChanged(HWND window) override;
    void RaiseTopLevel(HWND window) override;
    void FlashTopLevel(HWND window, bool on) override;
    bool Iconifies() const override;
    void Present(HWND window, const Region& damage) override;
    int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) override;
    // The desktop's clipboard on the UI thread; other threads keep to the process's.
    void SetClipboardText(const std::wstring& text) override;
    std::wstring ClipboardText() override;
    bool PlaceNative(void* widget, const NativePlacement& placement) override;
    void RemoveNative(void* widget) override;
    // How many times a native widget has been brought in line with its window, for
    // tests that check what a placement costs. UI thread only.
    size_t NativeSyncs() const { return m_nativeSyncs; }

    // The exit code of a process whose chosen backend cannot start.
    static constexpr int kUnavailableExitCode = 3;

private:
    explicit GtkBackend(SIZE desktop);
    // Brings the GTK side of one window in line; UI thread only.
    void Reconcile(HWND window);
    void Changed(HWND window);
    // Raises the shown windows the window owns, back to front, above it.
    void RaiseOwned(HWND window);
    std::wstring ShownTitle(HWND window) const;
    // Runs between passes of the main context: native changes, then what other
    // threads left for the UI thread, then the cursor.
    void BetweenPasses();
    // Passes the program's newest activation on to the X server; `shownOnly` leaves a
    // window not shown yet for a later call.
    void PassOnActivation(bool shownOnly);
    void SyncCursor();
    struct NativeState;
    // Puts every native widget where its window is now, or takes it out.
    void SyncNatives();
    // Puts one where its window is now; false when its window has gone.
    bool SyncNative(GtkWidget* native, NativeState& state);
    HWND NativeOwner(GtkWidget* widget) const;
    GtkWindow* NativeOf(HWND window) const;

    mutable std::mutex m_mutex;
    SIZE m_desktop{0, 0};
    std::set<HWND> m_pending;

    // UI thread only.
    std::map<HWND, std::unique_ptr<GtkTopLevel>> m_windows;
    std::vector<std::function<void()>> m_deferred;
    HWND m_lastActive = nullptr;
    std::wstring m_programTitle;
    HCURSOR m_cursor = nullptr;
    std::map<HCURSOR, GdkCursor*> m_cursors;
    struct NativeState {
        NativePlacement placement;
        // What was last asked of GTK, so that an unchanged widget is left alone.
        GtkWidget* layer = nullptr;
        RECT area{0, 0, 0, 0};
        bool visible = false;
    };
    std::map<GtkWidget*, NativeState> m_natives;
    size_t m_nativeSyncs = 0;
    std::unique_ptr<GtkMessageSource> m_source;
};
