// Positions, sizes and z-order (also deferred), rectangles, coordinates and
// window regions.
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/GdiRegion.h"
#include "platform/ui/Backend.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/WindowTree.h"

#include <unordered_map>
#include <vector>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

WindowTree& Tree() { return WindowTree::Instance(); }

// The arguments of one SetWindowPos call, kept so that several can be applied together. The flags
// decide which of the other fields count.
struct PositionChange {
    HWND window = nullptr;
    HWND insertAfter = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    UINT flags = 0;
};

// What one change did to its window, copied under the lock so the messages sent afterwards need no
// pointer into the tree. The client rectangle is relative to the window's corner.
struct Applied {
    HWND window = nullptr;
    bool moved = false;
    bool sized = false;
    bool maximised = false;
    bool topLevel = false;
    RECT client{};
    RECT rect{};
};

// Works out the new window rectangle without changing anything. The move keeps the size, then the
// size is laid out from the new corner: 10,10,110,60 moved to 30,40 is 30,40,130,90, and sized to
// 200 by 100 it becomes 30,40,230,140. Negative sizes count as 0.
RECT Proposed(const Window& window, const PositionChange& change)
{
    RECT rect = window.rect;
    if ((change.flags & SWP_NOMOVE) == 0)
        OffsetRect(&rect, change.x - rect.left, change.y - rect.top);
    if ((change.flags & SWP_NOSIZE) == 0) {
        rect.right = rect.left + std::max(0, change.width);
        rect.bottom = rect.top + std::max(0, change.height);
    }
    return rect;
}

// Applies every change under one hold of the tree lock, so other threads never see
// half of a deferred set; then tells the windows.
BOOL ApplyPositions(const std::vector<PositionChange>& changes)
{
    // Client areas come from the windows themselves, before anything moves.
    std::vector<RECT> clients;
    // Every path through this loop must push exactly one rectangle, since the second pass pairs
    // clients[i] with changes[i]. A missing window gets an empty one as a placeholder.
    for (const auto& change : changes) {
        RECT proposed{};
        bool sizing = false;
        {
            // Held for the lookup only: WM_NCCALCSIZE below runs a window procedure and must not
            // do so under the tree lock.
            Lock lock(Tree().Mutex());
            Window* found = Tree().Get(change.window);
            if (found == nullptr) {
                clients.push_back(RECT{});
                continue;
            }
            proposed = Proposed(*found, change);
            sizing = (change.flags & SWP_FRAMECHANGED) || proposed.right - proposed.left != found->Width() ||
                     proposed.bottom - proposed.top != found->Height();
            // A pure move leaves the client rectangle as it is, because it is relative to the
            // window's corner, so the window is not asked.
            if (!sizing) {
                clients.push_back(found->client);
                continue;
            }
        }
        NCCALCSIZE_PARAMS params{};
        // The window rectangle goes in and the handler overwrites it with the client rectangle in
        // the same coordinates. For 30,40,230,140 a handler may answer 34,63,226,136, which the
        // offset below turns into 4,23,196,96.
        params.rgrc[0] = proposed;
        SendMessage(change.window, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        RECT client = params.rgrc[0];
        OffsetRect(&client, -proposed.left, -proposed.top);
        clients.push_back(client);
    }

    std::vector<Applied> applied;
    {
        Lock lock(Tree().Mutex());
        for (size_t i = 0; i < changes.size(); ++i) {
            const PositionChange& change = changes[i];
            // Looked up again, since a WM_NCCALCSIZE handler may have destroyed a window in the
            // set.
            Window* found = Tree().Get(change.window);
            if (found == nullptr)
                continue;
            // Computed anew from the current rectangle, which an earlier entry for the same window
            // may already have changed.
            const RECT rect = Proposed(*found, change);
            Applied result{change.window};
            result.topLevel = found->IsTopLevel();
            result.moved = rect.left != found->rect.left || rect.top != found->rect.top;
            // A different client rectangle counts as a size change too, so a frame change sends
            // WM_SIZE even when the outer size stays the same.
            result.sized = rect.right - rect.left != found->Width() || rect.bottom - rect.top != found->Height() ||
                           !EqualRect(&clients[i], &found->client);
            const bool restacked = (change.flags & SWP_NOZORDER) == 0;
            const bool redraw = (change.flags & SWP_NOREDRAW) == 0;
            // Must come before the rectangle is replaced: the parent has to repaint the place the
            // child is leaving. Top-level windows have no parent area to uncover.
            if (!result.topLevel && (found->style & WS_VISIBLE) && redraw &&
                (result.moved || result.sized || restacked))
                Tree().InvalidateUncovered(found->parent, found->rect);
            found->rect = rect;
            found->client = clients[i];
            // Both topmost values are treated as a plain move to the top, so no separate topmost
            // layer is kept.
            if (restacked)
                Tree().Restack(found, change.insertAfter == HWND_TOPMOST || change.insertAfter == HWND_NOTOPMOST
                                          ? HWND_TOP
                                          : change.insertAfter);
            // Comes after the rectangle is stored, so the surface takes the new size, and before
            // the invalidation that will have it repainted.
            if (result.topLevel && result.sized && found->surface)
                found->surface->Resize(found->Width(), found->Height());
            // A child draws into its top-level window's surface, so moving or restacking it calls
            // for a repaint. A top-level window that only moves takes its surface along and keeps
            // its pixels.
            const bool childMoved = !result.topLevel && (result.moved || restacked);
            if (redraw && (result.sized || childMoved || (change.flags & SWP_FRAMECHANGED)))
                Tree().InvalidateAll(found, true);
            if (change.flags & SWP_SHOWWINDOW)
                found->style |= WS_VISIBLE;
            // The parent's area is invalidated while the child still counts as visible. When show
            // and hide are both set, hide wins because it runs last.
            if (change.flags & SWP_HIDEWINDOW) {
                if (!result.topLevel)
                    Tree().InvalidateUncovered(found->parent, found->rect);
                found->style &= ~WS_VISIBLE;
            }
            result.client = found->client;
            result.rect = found->rect;
            result.maximised = (found->style & WS_MAXIMIZE) != 0;
            applied.push_back(result);
        }
    }

    // Sent after the lock is released and every change is in place, so a handler sees the finished
    // layout and may itself call SetWindowPos.
    for (const auto& result : applied) {
        if (result.topLevel)
            Backend::Get().TopLevelChanged(result.window);
        // WM_MOVE carries the client area's corner, not the window's: a window at 30,40 with its
        // client at 4,23 reports 34,63.
        if (result.moved)
            SendMessage(result.window, WM_MOVE, 0,
                        MAKELPARAM(result.rect.left + result.client.left, result.rect.top + result.client.top));
        // WM_SIZE carries the client size: client 4,23,196,96 reports 192 by 73.
        if (result.sized)
            SendMessage(result.window, WM_SIZE, result.maximised ? SIZE_MAXIMIZED : SIZE_RESTORED,
                        MAKELPARAM(result.client.right - result.client.left, result.client.bottom - result.client.top));
    }
    // Activates a window only if it was asked to show without SWP_NOACTIVATE, has no parent and
    // still exists after the handlers above have run. With several such windows, the last one is
    // activated last.
    for (const auto& change : changes)
        if ((change.flags & (SWP_SHOWWINDOW | SWP_NOACTIVATE)) == SWP_SHOWWINDOW && IsWindow(change.window) &&
            GetParent(change.window) == nullptr)
            InputRouter::Instance().SetActive(change.window);
    MessageQueue::Instance().Wake();
    return TRUE;
}

// Holds the sets being collected between BeginDeferWindowPos and EndDeferWindowPos. It has its own
// mutex and never takes the tree lock; the windows stay untouched until a set is applied.
class DeferredPositions {
public:
    static DeferredPositions& Instance()
    {
        static DeferredPositions table;
        return table;
    }
    HDWP Begin()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The handle is a running number in pointer form, not an address, and must not be
        // dereferenced. Counting up from a nonzero start keeps it apart from the null that reports
        // failure.
        const uintptr_t handle = m_next++;
        m_sets.emplace(handle, std::vector<PositionChange>{});
        return reinterpret_cast<HDWP>(handle);
    }
    bool Add(HDWP handle, const PositionChange& change)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_sets.find(reinterpret_cast<uintptr_t>(handle));
        if (it == m_sets.end())
            return false;
        it->second.push_back(change);
        return true;
    }
    // Moves the set out and forgets its handle, so ending the same set twice fails the second
    // time.
    bool Take(HDWP handle, std::vector<PositionChange>* out)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_sets.find(reinterpret_cast<uintptr_t>(handle));
        if (it == m_sets.end())
            return false;
        *out = std::move(it->second);
        m_sets.erase(it);
        return true;
    }

private:
    std::mutex m_mutex;
    std::unordered_map<uintptr_t, std::vector<PositionChange>> m_sets;
    uintptr_t m_next = 0x40000;
};

} // namespace

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    // The desktop is refused, since it is not a window that can be moved.
    if (!IsWindow(window) || window == WindowTree::Desktop())
        return FALSE;
    return ApplyPositions({PositionChange{window, insertAfter, x, y, width, height, flags}});
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    // SWP_NOZORDER makes the null insertAfter meaningless. Without repaint, SWP_NOREDRAW holds
    // back the invalidation, but the move and size messages are still sent.
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// The count is only checked for being negative; a set grows as needed, so 0 is fine.
HDWP BeginDeferWindowPos(int count) { return count < 0 ? nullptr : DeferredPositions::Instance().Begin(); }

// Returns the handle it was given, so calls can be chained; null means that the window or the set
// is unknown.
HDWP DeferWindowPos(HDWP positions, HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    if (!IsWindow(window))
        return nullptr;
    return DeferredPositions::Instance().Add(positions,
                                             PositionChange{window, insertAfter, x, y, width, height, flags})
               ? positions
               : nullptr;
}

BOOL EndDeferWindowPos(HDWP positions)
{
    std::vector<PositionChange> changes;
    // The table's mutex is free again once Take returns, so handlers run by ApplyPositions can
    // collect sets of their own. An empty set succeeds.
    if (!DeferredPositions::Instance().Take(positions, &changes))
        return FALSE;
    return ApplyPositions(changes);
}

BOOL GetWindowRect(HWND window, RECT* rect)
{
    if (rect == nullptr)
        return FALSE;
    // The desktop's size comes from the backend, so neither the tree nor its lock is needed.
    if (window == WindowTree::Desktop()) {
        const SIZE size = Backend::Get().DesktopSize();
        *rect = RECT{0, 0, size.cx, size.cy};
        return TRUE;
    }
    Lock lock(Tree().Mutex());
    Window* found = Tree().Get(window);
    if (found == nullptr)
        return FALSE;
    const POINT origin = Tree().ScreenOrigin(found);
    *rect = RECT{origin.x, origin.y, origin.x + found->Width(), origin.y + found->Height()};
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect)
{
    if (rect == nullptr)
        return FALSE;
    // The desktop has no frame, so its client and window rectangles are the same.
    if (window == WindowTree::Desktop())
        return GetWindowRect(window, rect);
    Lock lock(Tree().Mutex());
    Window* found = Tree().Get(window);
    if (found == nullptr)
        return FALSE;
    *rect = found->ClientArea();
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point)
{
    if (point == nullptr)
        return FALSE;
    // Desktop coordinates are already screen coordinates, so the point stays as it is.
    if (window == WindowTree::Desktop())
        return TRUE;
    Lock lock(Tree().Mutex());
    Window* found = Tree().Get(window);
    if (found == nullptr)
        return FALSE;
    const POINT origin = Tree().ScreenOrigin(found);
    // Adds the window's screen corner and the client's offset within it: with the corner at 100,50
    // and the client at 4,23, the point 10,10 becomes 114,83.
    point->x += origin.x + found->client.left;
    point->y += origin.y + found->client.top;
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point)
{
    if (point == nullptr)
        return FALSE;
    if (window == WindowTree::Desktop())
        return TRUE;
    Lock lock(Tree().Mutex());
    Window* found = Tree().Get(window);
    if (found == nullptr)
        return FALSE;
    const POINT origin = Tree().ScreenOrigin(found);
    // The exact reverse of ClientToScreen: 114,83 goes back to 10,10.
    point->x -= origin.x + found->client.left;
    point->y -= origin.y + found->client.top;
    return TRUE;
}

HWND WindowFromPoint(POINT point) { return InputRouter::Instance().WindowAt(point); }

// A null region removes the shape. On a 0 result the region has not been deleted and still belongs
// to the caller.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw)
{
    std::optional<Region> shape;
    if (region != nullptr) {
        auto object = GdiHandleTable::Instance().FindAs<GdiRegion>(region);
        if (!object)
            return 0;
        // Copied out, so the window keeps its shape after the handle is deleted below.
        shape = object->Get();
    }
    {
        Lock lock(Tree().Mutex());
        Window* found = Tree().Get(window);
        if (found == nullptr)
            return 0;
        // Done before the new shape is stored, so the parent repaints what the old shape covered.
        if (!found->IsTopLevel() && (found->style & WS_VISIBLE))
            Tree().InvalidateUncovered(found->parent, found->rect);
        found->windowRegion = std::move(shape);
        if (redraw)
            Tree().InvalidateAll(found, true);
    }
    // The window owns the region from now on.
    if (region != nullptr)
        DeleteObject(region);
    MessageQueue::Instance().Wake();
    return 1;
}
