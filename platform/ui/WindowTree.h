#pragma once
// Every window by handle, the tree of parents and children with its z-order, and
// the geometry that follows from it. One recursive lock guards it all; window
// procedures are never called while it is held, so a worker reading a rectangle
// never waits for a handler.
#include "platform/ui/Window.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class WindowTree {
public:
    static WindowTree& Instance();
    static HWND Desktop();
    // The parent of a child window (not the owner of a top-level one); locks.
    static HWND ParentOf(HWND window);
    // The top-level window that holds this one; locks.
    static HWND TopLevelHandle(HWND window);

    std::recursive_mutex& Mutex() { return m_mutex; }

    // Everything below needs the lock held.
    Window* Get(HWND handle) const;
    std::shared_ptr<Window> Shared(HWND handle) const;
    HWND Add(std::shared_ptr<Window> window);
    void Erase(HWND handle);
    // Places the window on top of its new parent's children (or the top-level windows).
    void Link(const std::shared_ptr<Window>& window, Window* parent);
    std::shared_ptr<Window> Unlink(Window* window);
    // Moves the window within its siblings: on top, at the bottom, or just below `below`.
    void Restack(Window* window, HWND insertAfter);
    const std::vector<std::shared_ptr<Window>>& TopLevels() const { return m_topLevels; }
    // The top-level windows that `owner` owns, directly or through windows it owns,
    // back to front.
    std::vector<HWND> OwnedBy(HWND owner) const;
    const std::vector<std::shared_ptr<Window>>& Siblings(const Window* window) const;

    Window* TopLevelOf(Window* window) const;
    // The window's top-left corner in its top-level surface and on the screen.
    POINT OriginInSurface(const Window* window) const;
    POINT ScreenOrigin(const Window* window) const;
    bool IsVisible(const Window* window) const;
    // The pixels of the window (its client area, or all of it) that show, in
    // surface coordinates: clipped by ancestors, siblings above, window regions,
    // and with WS_CLIPCHILDREN by its own children.
    Region VisibleRegion(const Window* window, bool clientOnly) const;

    // Which children an invalidation reaches: by default those of a parent without
    // WS_CLIPCHILDREN, as RedrawWindow does; the children it reaches take their own
    // descendants with them, since the parent's painting covers those too.
    enum class Children { Default, All, None };
    // Whether no part of the window's client area lies within its ancestors' client
    // areas (a tile paged out of its strip): such a window shows nothing.
    bool ClientOutsideAncestors(const Window* window) const;
    // Adds an area (client coordinates) to the window's update region.
    void Invalidate(Window* window, const Region& area, bool erase, Children children);
    void InvalidateAll(Window* window, bool erase);
    // An area of the parent's client area (or, for none, nothing) that a window
    // uncovered: the parent and every child under it repaint there.
    void InvalidateUncovered(Window* parent, const RECT& area);
    void Validate(Window* window, const Region* area);
    // The first visible window, parents before children, that needs painting.
    Window* NextToPaint() const;

private:
    Window* FindToPaint(const std::vector<std::shared_ptr<Window>>& windows) const;

    mutable std::recursive_mutex m_mutex;
    std::unordered_map<uintptr_t, std::shared_ptr<Window>> m_windows;
    std::vector<std::shared_ptr<Window>> m_topLevels;
    uintptr_t m_next = 0x20000;
};
