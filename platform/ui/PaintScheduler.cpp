/*
 * Finds windows with pending frame or client painting, calls their procedures and hands the
 * resulting surface damage to the backend. NextIn does the search for both the message loop and
 * PaintNow: it paints frames itself and returns a window once its client area needs WM_PAINT.
 * DispatchPaint then runs that message and clears the update, which is what lets repeated searches
 * come to an end. Window state is read and changed under the tree lock, but procedures and the
 * backend are called without it, so windows are passed on as handles and looked up again.
 */
#include "platform/ui/PaintScheduler.h"

#include "platform/ui/Backend.h"
#include "platform/ui/WindowProcedures.h"
#include "platform/ui/WindowTree.h"

#include <vector>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

WindowTree& Tree() { return WindowTree::Instance(); }

// The first window under (and including) root that needs painting.
Window* FindIn(Window* root)
{
    // A hidden window hides its whole subtree, so its children are not searched.
    if ((root->style & WS_VISIBLE) == 0)
        return nullptr;
    // A parent comes before its children, and the search goes depth first in child order.
    if (!root->update.IsEmpty() || root->frameNeedsPaint)
        return root;
    for (const auto& child : root->children)
        if (Window* found = FindIn(child.get()))
            return found;
    return nullptr;
}

// Takes a pending frame paint; sendFrame tells whether the window has a frame to paint.
HWND Prepare(Window* window, bool* sendFrame)
{
    *sendFrame = false;
    // Cleared before WM_NCPAINT is sent, so the search moves on, and a frame invalidated by the
    // handler is seen as new work.
    if (window->frameNeedsPaint) {
        window->frameNeedsPaint = false;
        // The client rectangle is relative to the window's corner. A 200 by 100 window with client
        // 0,0,200,100 has no frame, so no message is sent.
        const RECT whole{0, 0, window->Width(), window->Height()};
        *sendFrame = !EqualRect(&whole, &window->client);
    }
    return window->handle;
}

HWND NextIn(HWND root)
{
    // Each pass deals with one window. If only its frame needed paint, or its update was dropped,
    // the search starts afresh, since a handler may have changed the tree.
    for (;;) {
        HWND handle = nullptr;
        bool sendFrame = false;
        bool needsClient = false;
        {
            Lock lock(Tree().Mutex());
            Window* window = nullptr;
            if (root == nullptr) {
                window = Tree().NextToPaint();
            } else if (Window* start = Tree().Get(root)) {
                // FindIn never looks above its starting window, so visibility is asked for the
                // start separately.
                window = Tree().IsVisible(start) ? FindIn(start) : nullptr;
            }
            if (window == nullptr)
                return nullptr;
            handle = Prepare(window, &sendFrame);
            needsClient = !window->update.IsEmpty();
            // Painting a window that shows nothing is wasted: its update is dropped
            // here rather than when it was invalidated, so a window moved into view
            // before this pass still paints.
            if (needsClient && Tree().ClientOutsideAncestors(window)) {
                Tree().Validate(window, nullptr);
                needsClient = false;
            }
        }
        if (sendFrame)
            CallProcedure(handle, WM_NCPAINT, 1, 0);
        if (needsClient)
            return handle;
    }
}

} // namespace

HWND PaintScheduler::NextToPaint() { return NextIn(nullptr); }

void PaintScheduler::PaintNow(HWND window)
{
    // Goes on until nothing under the window is pending, including what handlers invalidate
    // meanwhile.
    while (HWND next = NextIn(window))
        DispatchPaint(MSG{next, WM_PAINT, 0, 0, 0, POINT{0, 0}});
}

LRESULT PaintScheduler::DispatchPaint(const MSG& message)
{
    const LRESULT result = CallProcedure(message.hwnd, WM_PAINT, message.wParam, message.lParam);
    Lock lock(Tree().Mutex());
    // Looked up again because the handler may have destroyed the window.
    if (Window* window = Tree().Get(message.hwnd))
        Tree().Validate(window, nullptr);
    return result;
}

void PaintScheduler::Present()
{
    // Shared pointers keep each surface alive after the lock is released, even if its window is
    // destroyed before its turn.
    std::vector<std::pair<HWND, std::shared_ptr<Surface>>> surfaces;
    {
        Lock lock(Tree().Mutex());
        for (const auto& top : Tree().TopLevels())
            if (top->surface)
                surfaces.emplace_back(top->handle, top->surface);
    }
    for (const auto& [handle, surface] : surfaces) {
        // Taking the damage also resets it, so the next call presents only what was drawn since.
        Region damage = surface->TakeDamage();
        if (!damage.IsEmpty())
            Backend::Get().Present(handle, damage);
    }
}
