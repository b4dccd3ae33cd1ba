// Device contexts of windows, invalidation and painting.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/GdiRegion.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/PaintScheduler.h"
#include "platform/ui/WindowTree.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

WindowTree& Tree() { return WindowTree::Instance(); }

HDC AddDc(std::shared_ptr<DeviceContext> context)
{
    return static_cast<HDC>(GdiHandleTable::Instance().Add(std::move(context)));
}

// A DC on the window's part of its top-level surface; `extra` further limits the
// clip (client coordinates) when given.
HDC MakeWindowDc(HWND window, bool clientOnly, const Region* extra)
{
    // No window is looked up here: the context gets no surface, and the caller still receives a DC
    // handle rather than null.
    if (window == nullptr || window == WindowTree::Desktop())
        return AddDc(std::make_shared<DeviceContext>(nullptr, POINT{0, 0}, Region()));
    // Held until the DC exists, so the surface, origin and clip all describe the same state of the
    // tree.
    Lock lock(Tree().Mutex());
    Window* found = Tree().Get(window);
    if (found == nullptr)
        return nullptr;
    Window* top = Tree().TopLevelOf(found);
    POINT origin = Tree().OriginInSurface(found);
    // The client rectangle is relative to the window's own corner. With the window at 10,10 in the
    // surface and its client at 4,23, a client DC starts at 14,33 and a window DC at 10,10.
    if (clientOnly) {
        origin.x += found->client.left;
        origin.y += found->client.top;
    }
    Region clip = Tree().VisibleRegion(found, clientOnly);
    // The clip is in surface coordinates and the limit in client coordinates, so a copy is shifted
    // first. With the origin at 14,33, a limit of 0,0,50,20 becomes 14,33,64,53.
    if (extra != nullptr) {
        Region limit = *extra;
        limit.Offset(origin.x, origin.y);
        clip.Intersect(limit);
    }
    return AddDc(std::make_shared<DeviceContext>(top->surface, origin, std::move(clip)));
}

} // namespace

HDC GetDC(HWND window) { return MakeWindowDc(window, true, nullptr); }

HDC GetWindowDC(HWND window) { return MakeWindowDc(window, false, nullptr); }

// The window argument plays no part; the handle alone decides. A memory DC is refused with 0 and
// stays in the table, as does a handle that is no DC.
int ReleaseDC(HWND, HDC dc)
{
    auto context = GdiHandleTable::Instance().FindAs<DeviceContext>(dc);
    if (!context || context->IsMemory())
        return 0;
    return GdiHandleTable::Instance().Remove(dc) ? 1 : 0;
}

// Takes over the window's pending update, clips the DC to it and has the background erased. A null
// paint or an unknown window gives null.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint)
{
    if (paint == nullptr)
        return nullptr;
    *paint = PAINTSTRUCT{};
    Region update;
    bool erase = false;
    {
        Lock lock(Tree().Mutex());
        Window* found = Tree().Get(window);
        if (found == nullptr)
            return nullptr;
        // The region and erase flag must be copied before Validate clears them. The lock ends with
        // this block, so the WM_ERASEBKGND handler below runs without it.
        update = found->update;
        erase = found->erase;
        Tree().Validate(found, nullptr);
    }
    HDC dc = MakeWindowDc(window, true, &update);
    paint->hdc = dc;
    // Only the bounding box is reported, while the DC clips to the exact region. Invalid squares
    // 0,0,10,10 and 90,90,100,100 report 0,0,100,100, yet drawing between them is cut off.
    paint->rcPaint = update.Bounds();
    // A handler that returns 0 did not erase, so fErase becomes TRUE and tells the painter that
    // the background is still its job.
    if (erase)
        paint->fErase = SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    if (paint == nullptr)
        return FALSE;
    ReleaseDC(window, paint->hdc);
    return TRUE;
}

// A null rectangle stands for the whole client area. Nothing is painted here; the area is only
// added to the window's pending update.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    {
        Lock lock(Tree().Mutex());
        Window* found = Tree().Get(window);
        if (found == nullptr)
            return FALSE;
        const Region area = rect != nullptr ? Region(*rect) : Region(found->ClientArea());
        Tree().Invalidate(found, area, erase != FALSE, WindowTree::Children::Default);
    }
    // Called once the tree lock is released, so a sleeping UI thread looks for work again and
    // finds the new update.
    MessageQueue::Instance().Wake();
    return TRUE;
}

BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase)
{
    if (region == nullptr)
        return InvalidateRect(window, nullptr, erase);
    // The region is only read, so the caller still owns its handle afterwards.
    auto object = GdiHandleTable::Instance().FindAs<GdiRegion>(region);
    if (!object)
        return FALSE;
    {
        Lock lock(Tree().Mutex());
        Window* found = Tree().Get(window);
        if (found == nullptr)
            return FALSE;
        Tree().Invalidate(found, object->Get(), erase != FALSE, WindowTree::Children::Default);
    }
    MessageQueue::Instance().Wake();
    return TRUE;
}

// A null rectangle drops the whole pending update. No wake-up is needed, as this only takes work
// away.
BOOL ValidateRect(HWND window, const RECT* rect)
{
    Lock lock(Tree().Mutex());
    Window* found = Tree().Get(window);
    if (found == nullptr)
        return FALSE;
    if (rect == nullptr) {
        Tree().Validate(found, nullptr);
    } else {
        const Region area(*rect);
        Tree().Validate(found, &area);
    }
    return TRUE;
}

// Only reads: the update stays pending. The last argument is ignored, so no erase message is sent.
// The result tells whether anything is invalid, even when rect is null.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL)
{
    Lock lock(Tree().Mutex());
    Window* found = Tree().Get(window);
    if (found == nullptr)
        return FALSE;
    if (rect != nullptr)
        *rect = found->update.Bounds();
    return found->update.IsEmpty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND window)
{
    if (!IsWindow(window))
        return FALSE;
    // A worker never waits for the UI thread to paint: that could deadlock with a
    // UI thread that is joining the worker.
    if (!MessageQueue::Instance().IsUiThread()) {
        // The worker gets TRUE before the window has been painted; the UI thread does that on its
        // next look for work.
        MessageQueue::Instance().Wake();
        return TRUE;
    }
    PaintScheduler::PaintNow(window);
    return TRUE;
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags)
{
    {
        Lock lock(Tree().Mutex());
        Window* found = Tree().Get(window);
        if (found == nullptr)
            return FALSE;
        // Without a region or rectangle the whole client area is meant; a region takes precedence
        // over a rectangle.
        Region area(found->ClientArea());
        if (region != nullptr) {
            if (auto object = GdiHandleTable::Instance().FindAs<GdiRegion>(region))
                area = object->Get();
        } else if (rect != nullptr) {
            area = Region(*rect);
        }
        const WindowTree::Children children = (flags & RDW_ALLCHILDREN)   ? WindowTree::Children::All
                                              : (flags & RDW_NOCHILDREN) ? WindowTree::Children::None
                                                                         : WindowTree::Children::Default;
        // Invalidation wins when both RDW_INVALIDATE and RDW_VALIDATE are set. The frame is
        // tracked by its own flag, since the update region covers the client area only.
        if (flags & RDW_INVALIDATE) {
            Tree().Invalidate(found, area, (flags & RDW_ERASE) != 0, children);
            if (flags & RDW_FRAME)
                found->frameNeedsPaint = true;
        } else if (flags & RDW_VALIDATE) {
            Tree().Validate(found, &area);
            if (flags & RDW_NOFRAME)
                found->frameNeedsPaint = false;
        }
    }
    MessageQueue::Instance().Wake();
    // Runs after the lock is released, because painting calls window procedures. RDW_ERASENOW
    // leads to a full paint as well, and on a worker thread this only wakes the UI thread.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        UpdateWindow(window);
    return TRUE;
}
