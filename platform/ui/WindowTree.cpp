/*
 * Owns windows through a handle map and orders them in sibling lists that run from back to front,
 * so the last entry is on top. A window is in the map from Add to Erase and in a list from Link to
 * Unlink; the two are kept separately. Positions are summed up the parent chain into the top-level
 * window's surface, where visibility is worked out with regions. Invalidation gathers damage in
 * the windows' update regions, which NextToPaint then searches.
 */
#include "platform/ui/WindowTree.h"

#include <algorithm>

namespace {

RECT Offset(RECT rect, POINT by)
{
    OffsetRect(&rect, by.x, by.y);
    return rect;
}

} // namespace

WindowTree& WindowTree::Instance()
{
    // Like the platform's other process-wide tables, never destroyed: a library's
    // exit handler may still close its windows after later statics have gone.
    static WindowTree& tree = *new WindowTree();
    return tree;
}

// A fixed value below the first handle that Add gives out, so the two do not collide; Get finds no
// Window for it.
HWND WindowTree::Desktop() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10010)); }

HWND WindowTree::ParentOf(HWND window)
{
    auto& tree = Instance();
    // The lock is recursive, so this also works for a caller that already holds it.
    std::lock_guard<std::recursive_mutex> lock(tree.m_mutex);
    Window* found = tree.Get(window);
    return found != nullptr && found->parent != nullptr ? found->parent->handle : nullptr;
}

HWND WindowTree::TopLevelHandle(HWND window)
{
    auto& tree = Instance();
    std::lock_guard<std::recursive_mutex> lock(tree.m_mutex);
    Window* found = tree.TopLevelOf(tree.Get(window));
    return found != nullptr ? found->handle : nullptr;
}

Window* WindowTree::Get(HWND handle) const
{
    const auto it = m_windows.find(reinterpret_cast<uintptr_t>(handle));
    return it == m_windows.end() ? nullptr : it->second.get();
}

std::shared_ptr<Window> WindowTree::Shared(HWND handle) const
{
    const auto it = m_windows.find(reinterpret_cast<uintptr_t>(handle));
    return it == m_windows.end() ? nullptr : it->second;
}

HWND WindowTree::Add(std::shared_ptr<Window> window)
{
    // Handles go up in steps of two (0x20000, 0x20002) and a value is not reused after Erase, so a
    // stale handle finds nothing instead of a newer window.
    const uintptr_t value = m_next;
    m_next += 2;
    window->handle = reinterpret_cast<HWND>(value);
    m_windows.emplace(value, std::move(window));
    return reinterpret_cast<HWND>(value);
}

void WindowTree::Erase(HWND handle) { m_windows.erase(reinterpret_cast<uintptr_t>(handle)); }

// Leaves the old list alone, so a window that is already linked must go through Unlink first or it
// would stand in two lists.
void WindowTree::Link(const std::shared_ptr<Window>& window, Window* parent)
{
    window->parent = parent;
    (parent != nullptr ? parent->children : m_topLevels).push_back(window);
}

// Uses window->parent to choose the list, so the parent must still be the old one. The returned
// pointer keeps the window alive for a following Link; null means it was not in the list, and then
// nothing changes.
std::shared_ptr<Window> WindowTree::Unlink(Window* window)
{
    auto& list = window->parent != nullptr ? window->parent->children : m_topLevels;
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& w) { return w.get() == window; });
    if (it == list.end())
        return nullptr;
    std::shared_ptr<Window> kept = *it;
    list.erase(it);
    window->parent = nullptr;
    return kept;
}

const std::vector<std::shared_ptr<Window>>& WindowTree::Siblings(const Window* window) const
{
    return window->parent != nullptr ? window->parent->children : m_topLevels;
}

// If A owns B and B owns C, asking for A gives both and asking for B gives C. The walk starts at
// top->owner, so a window is not listed as its own.
std::vector<HWND> WindowTree::OwnedBy(HWND owner) const
{
    std::vector<HWND> owned;
    if (owner == nullptr)
        return owned;
    for (const auto& top : m_topLevels) {
        // Owners are made before what they own, so every chain ends.
        for (const Window* up = Get(top->owner); up != nullptr; up = Get(up->owner)) {
            if (up->handle == owner) {
                owned.push_back(top->handle);
                break;
            }
        }
    }
    return owned;
}

void WindowTree::Restack(Window* window, HWND insertAfter)
{
    auto& list = const_cast<std::vector<std::shared_ptr<Window>>&>(Siblings(window));
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& w) { return w.get() == window; });
    if (it == list.end())
        return;
    std::shared_ptr<Window> kept = *it;
    list.erase(it);
    if (insertAfter == HWND_BOTTOM) {
        list.insert(list.begin(), kept);
        return;
    }
    // HWND_TOP is null and finds no window, so the search fails and the window goes on top; so
    // does a handle that is not a sibling. With A, B, C from back to front, putting C after B
    // gives A, C, B.
    Window* above = Get(insertAfter);
    const auto at = std::find_if(list.begin(), list.end(), [&](const auto& w) { return w.get() == above; });
    // "After" in Windows' front-to-back order is just below that window.
    if (above == nullptr || at == list.end())
        list.push_back(kept);
    else
        list.insert(at, kept);
}

Window* WindowTree::TopLevelOf(Window* window) const
{
    while (window != nullptr && window->parent != nullptr)
        window = window->parent;
    return window;
}

// The top-level window's own rect is left out, since its surface starts at its corner. A child at
// 10 in a top-level parent whose client area starts at 8 gives 18.
POINT WindowTree::OriginInSurface(const Window* window) const
{
    POINT origin{0, 0};
    for (const Window* w = window; w->parent != nullptr; w = w->parent) {
        origin.x += w->rect.left + w->parent->client.left;
        origin.y += w->rect.top + w->parent->client.top;
    }
    return origin;
}

POINT WindowTree::ScreenOrigin(const Window* window) const
{
    const Window* top = window;
    while (top->parent != nullptr)
        top = top->parent;
    const POINT inSurface = OriginInSurface(window);
    return POINT{top->rect.left + inSurface.x, top->rect.top + inSurface.y};
}

bool WindowTree::IsVisible(const Window* window) const
{
    for (const Window* w = window; w != nullptr; w = w->parent)
        if ((w->style & WS_VISIBLE) == 0)
            return false;
    return true;
}

Region WindowTree::VisibleRegion(const Window* window, bool clientOnly) const
{
    // A hidden top-level window still keeps its pixels; a hidden child shows nothing.
    for (const Window* w = window; w->parent != nullptr; w = w->parent)
        if ((w->style & WS_VISIBLE) == 0)
            return Region();
    const POINT origin = OriginInSurface(window);
    RECT area{0, 0, window->Width(), window->Height()};
    if (clientOnly)
        area = window->client;
    Region visible(Offset(area, origin));
    if (window->windowRegion) {
        Region shape = *window->windowRegion;
        shape.Offset(origin.x, origin.y);
        visible.Intersect(shape);
    }
    if (window->style & WS_CLIPCHILDREN) {
        const POINT clientOrigin{origin.x + window->client.left, origin.y + window->client.top};
        for (const auto& child : window->children) {
            if (child->style & WS_VISIBLE)
                visible.Subtract(Offset(child->rect, clientOrigin));
        }
    }
    // Each level up can hide more: the parent's client area and region cut first, then the
    // siblings in front of w, so a window in front of an ancestor hides this one too.
    for (const Window* w = window; w->parent != nullptr; w = w->parent) {
        const Window* parent = w->parent;
        const POINT parentOrigin = OriginInSurface(parent);
        const POINT clientOrigin{parentOrigin.x + parent->client.left, parentOrigin.y + parent->client.top};
        visible.Intersect(Offset(parent->client, parentOrigin));
        if (parent->windowRegion) {
            Region shape = *parent->windowRegion;
            shape.Offset(parentOrigin.x, parentOrigin.y);
            visible.Intersect(shape);
        }
        const auto& siblings = parent->children;
        const auto self =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& s) { return s.get() == w; });
        // Later siblings are in front, so only those after w are subtracted; if w is not found the
        // loop does not run.
        for (auto above = self == siblings.end() ? self : self + 1; above != siblings.end(); ++above) {
            const Window* sibling = above->get();
            if ((sibling->style & WS_VISIBLE) == 0)
                continue;
            Region covered(Offset(sibling->rect, clientOrigin));
            if (sibling->windowRegion) {
                Region shape = *sibling->windowRegion;
                shape.Offset(clientOrigin.x + sibling->rect.left, clientOrigin.y + sibling->rect.top);
                covered.Intersect(shape);
            }
            visible.Subtract(covered);
        }
    }
    return visible;
}

bool WindowTree::ClientOutsideAncestors(const Window* window) const
{
    RECT inside = Offset(window->client, OriginInSurface(window));
    for (const Window* w = window; w->parent != nullptr; w = w->parent) {
        const RECT parentClient = Offset(w->parent->client, OriginInSurface(w->parent));
        // IntersectRect returns false for an empty result, so a child with an empty client area
        // counts as outside too; a top-level window never does.
        if (!IntersectRect(&inside, &inside, &parentClient))
            return true;
    }
    return false;
}

void WindowTree::Invalidate(Window* window, const Region& area, bool erase, Children children)
{
    Region clipped = area;
    clipped.Intersect(window->ClientArea());
    if (clipped.IsEmpty())
        return;
    window->update.Unite(clipped);
    // A request to erase sticks until the update region is validated: a later call with erase
    // false does not cancel it.
    window->erase = window->erase || erase;
    if (children == Children::None || (children == Children::Default && (window->style & WS_CLIPCHILDREN)))
        return;
    // A window that does not clip its children paints over all of its descendants
    // there, whatever they clip themselves: in the one surface they share, each of
    // them repaints, or a grandchild keeps its ancestor's background.
    for (const auto& child : window->children) {
        Region inChild = clipped;
        inChild.Intersect(child->rect);
        if (inChild.IsEmpty())
            continue;
        // From the parent's client coordinates to the child's: x 15 with rect.left 10 and
        // client.left 2 becomes 3. The next call clips off what falls on the child's frame, which
        // frameNeedsPaint covers.
        inChild.Offset(-child->rect.left - child->client.left, -child->rect.top - child->client.top);
        child->frameNeedsPaint = true;
        Invalidate(child.get(), inChild, erase, Children::All);
    }
}

void WindowTree::InvalidateAll(Window* window, bool erase)
{
    window->frameNeedsPaint = true;
    Invalidate(window, Region(window->ClientArea()), erase, Children::All);
}

void WindowTree::InvalidateUncovered(Window* parent, const RECT& area)
{
    if (parent != nullptr)
        Invalidate(parent, Region(area), true, Children::All);
}

// No area means the whole window. The erase flag lasts as long as some update region is left;
// frameNeedsPaint is untouched here.
void WindowTree::Validate(Window* window, const Region* area)
{
    if (area == nullptr) {
        window->update.Clear();
        window->erase = false;
        return;
    }
    window->update.Subtract(*area);
    if (window->update.IsEmpty())
        window->erase = false;
}

// Searches depth first and skips a hidden window with its whole subtree, leaving any damage there
// recorded. A frame that needs paint is enough to return a window, even with an empty update
// region.
Window* WindowTree::FindToPaint(const std::vector<std::shared_ptr<Window>>& windows) const
{
    for (const auto& window : windows) {
        if ((window->style & WS_VISIBLE) == 0)
            continue;
        if (!window->update.IsEmpty() || window->frameNeedsPaint)
            return window.get();
        if (Window* child = FindToPaint(window->children))
            return child;
    }
    return nullptr;
}

Window* WindowTree::NextToPaint() const { return FindToPaint(m_topLevels); }
