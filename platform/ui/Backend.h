#pragma once
// What shows the windows: the screen's size, the native side of top-level windows,
// presenting damaged pixels, and the answers of modal loops and message boxes.
// Opened on first use by whoever asks first (CORVANE_BACKEND picks it).
#include "platform/gdi/Region.h"
#include "platform/ui/WinUser.h"

#include <mutex>
#include <string>

class Backend {
public:
    virtual ~Backend() = default;
    static Backend& Get();

    virtual SIZE DesktopSize() const = 0;
    virtual int BitsPerPixel() const { return 32; }

    // Top-level windows: made, gone (or made a child), moved, resized, shown or retitled.
    virtual void TopLevelCreated(HWND window) {}
    virtual void TopLevelDestroyed(HWND window) {}
    virtual void TopLevelChanged(HWND window) {}
    // Called on the UI thread with the surface pixels that changed.
    virtual void Present(HWND window, const Region& damage) {}
    // A top-level window brought to the front, and asked to draw attention to itself
    // (on) or to stop (off). UI thread only.
    virtual void RaiseTopLevel(HWND window) {}
    virtual void FlashTopLevel(HWND window, bool on) {}
    // Whether a minimised window leaves the screen: only a window manager takes it
    // off (and gives it back), so without one a minimise must not happen at all.
    // UI thread only.
    virtual bool Iconifies() const { return true; }

    // A native widget of the desktop (a GtkWidget*) shown over a window of the tree:
    // at `rect` of its client area (none: the whole client area), only while the
    // window and its ancestors are visible and `shown` holds; it follows the window
    // into other top-levels, and holds the keys while it has the desktop's focus.
    // A backend without a desktop shows none. UI thread only.
    struct NativePlacement {
        HWND window = nullptr;
        bool wholeClient = true;
        RECT rect{0, 0, 0, 0};
        bool shown = true;
    };
    virtual bool PlaceNative(void* widget, const NativePlacement& placement) { return false; }
    // Takes the widget out of the window; its owner keeps it.
    virtual void RemoveNative(void* widget) {}

    // A modal loop began; and it has nothing to do: false ends it unfinished.
    virtual void ModalLoopStarted(HWND window) {}
    virtual bool ModalLoopIdle(HWND window) { return true; }
    // Called on the UI thread; returns the button id.
    virtual int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type) = 0;

    // The text of the clipboard. A backend without a desktop keeps it in the process.
    virtual void SetClipboardText(const std::wstring& text);
    virtual std::wstring ClipboardText();

private:
    std::mutex m_clipboardMutex;
    std::wstring m_clipboardText;
};
