/*
 * Holds one cairo image behind a mutex and copies it into the pixels of the top-level window above
 * the target. A put takes the frame's mutex for its whole length, then the window tree's just long
 * enough to find the surface, the clip and the offset, and then the surface's own. The tree's lock
 * is gone before any pixel is written, so the shared pointer is what keeps the surface alive while
 * drawing. A filler runs with the frame's mutex held and must not call back into the same object's
 * locking methods.
 */
#include "platform/video/FrameSurface.h"

#include "platform/ui/WindowTree.h"

#include <cstddef>

namespace {

// Frames larger than 8K are refused.
constexpr int kMaxSide = 8192;

} // namespace

FrameSurface::~FrameSurface() { Release(); }

bool FrameSurface::Create(int width, int height)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_frame != nullptr)
        cairo_surface_destroy(m_frame);
    m_frame = nullptr;
    // Zeroed before the checks, so a refused size leaves no frame and 0 x 0 rather than the
    // earlier dimensions.
    m_width = m_height = 0;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return false;
    m_frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    // cairo reports failure through an error surface, not a null pointer, so the status decides
    // and m_frame is null again before returning.
    if (cairo_surface_status(m_frame) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m_frame);
        m_frame = nullptr;
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

void FrameSurface::Release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_frame != nullptr)
        cairo_surface_destroy(m_frame);
    m_frame = nullptr;
    m_width = m_height = 0;
}

uint8_t* FrameSurface::Lock(int* pitch)
{
    m_mutex.lock();
    if (m_frame == nullptr) {
        // A null result leaves the mutex free, so Unlock must not follow it.
        m_mutex.unlock();
        return nullptr;
    }
    cairo_surface_flush(m_frame);
    if (pitch != nullptr)
        *pitch = cairo_image_surface_get_stride(m_frame);
    return cairo_image_surface_get_data(m_frame);
}

void FrameSurface::Unlock()
{
    cairo_surface_mark_dirty(m_frame);
    m_mutex.unlock();
}

FrameSurface::PutResult FrameSurface::Put(HWND window, const RECT& screenRect)
{
    std::lock_guard<std::mutex> frameLock(m_mutex);
    return PutLocked(window, screenRect, nullptr);
}

FrameSurface::PutResult FrameSurface::FillAndPut(HWND window, const RECT& screenRect, const Filler& fill)
{
    std::lock_guard<std::mutex> frameLock(m_mutex);
    return PutLocked(window, screenRect, &fill);
}

void FrameSurface::FillFrame(const Filler& fill)
{
    cairo_surface_flush(m_frame);
    fill(cairo_image_surface_get_data(m_frame), cairo_image_surface_get_stride(m_frame));
    cairo_surface_mark_dirty(m_frame);
}

FrameSurface::PutResult FrameSurface::PutLocked(HWND window, const RECT& screenRect, const Filler* fill)
{
    if (m_frame == nullptr)
        return PutResult::NoFrame;
    std::shared_ptr<Surface> surface;
    Region clip;
    RECT target = screenRect;
    {
        auto& tree = WindowTree::Instance();
        std::lock_guard<std::recursive_mutex> lock(tree.Mutex());
        Window* found = tree.Get(window);
        if (found == nullptr)
            return PutResult::WindowGone;
        Window* top = tree.TopLevelOf(found);
        surface = top->surface;
        clip = tree.VisibleRegion(found, false);
        // From screen to surface coordinates: with the top-level window at (100, 50), a target
        // starting at (130, 70) starts at (30, 20) in the surface.
        OffsetRect(&target, -top->rect.left, -top->rect.top);
    }
    const int width = target.right - target.left;
    const int height = target.bottom - target.top;
    // With nowhere to draw the filler still runs, so the frame gets the new picture, and the
    // result is Drawn.
    if (!surface || width <= 0 || height <= 0) {
        if (fill != nullptr)
            FillFrame(*fill);
        return PutResult::Drawn;
    }
    if (fill != nullptr) {
        bool filled = false;
        {
            std::lock_guard<std::mutex> lock(surface->Mutex());
            cairo_surface_t* pixels = surface->Cairo();
            Region shown = clip;
            shown.Intersect(RECT{0, 0, surface->Width(), surface->Height()});
            shown.Intersect(target);
            const RECT bounds = shown.Bounds();
            // Equal bounds alone would also fit a region with a hole; together with SIMPLEREGION
            // they prove that the whole target shows. The format must match because the filler
            // writes 4-byte BGRX pixels.
            if (width == m_width && height == m_height && shown.Complexity() == SIMPLEREGION &&
                EqualRect(&bounds, &target) && cairo_image_surface_get_format(pixels) == CAIRO_FORMAT_RGB24) {
                cairo_surface_flush(pixels);
                // The first pixel is top rows down and left pixels in: at (30, 20) with a pitch of
                // 3200 that is 20 * 3200 + 30 * 4 = 64120 bytes.
                const int pitch = cairo_image_surface_get_stride(pixels);
                (*fill)(cairo_image_surface_get_data(pixels) + static_cast<ptrdiff_t>(target.top) * pitch +
                            static_cast<ptrdiff_t>(target.left) * 4,
                        pitch);
                cairo_surface_mark_dirty_rectangle(pixels, target.left, target.top, width, height);
                surface->AddDamage(target);
                filled = true;
            }
        }
        if (filled) {
            // Called after the surface's mutex is released, as at the end of the slower path.
            surface->NotifyDamage();
            return PutResult::Drawn;
        }
        // Filled outside the window's lock: the UI thread may present meanwhile.
        FillFrame(*fill);
    }
    {
        std::lock_guard<std::mutex> lock(surface->Mutex());
        clip.Intersect(RECT{0, 0, surface->Width(), surface->Height()});
        clip.Intersect(target);
        if (clip.IsEmpty())
            return PutResult::Drawn;
        cairo_t* cr = cairo_create(surface->Cairo());
        clip.ClipCairo(cr);
        cairo_translate(cr, target.left, target.top);
        // Maps frame pixels onto the target: a 640-wide frame in a 320-wide target scales by 0.5.
        // A frame that exists has sides of at least 1, so neither division is by zero.
        cairo_scale(cr, double(width) / m_width, double(height) / m_height);
        cairo_set_source_surface(cr, m_frame, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        // Without padding, the bilinear filter would blend the outermost pixels with the
        // transparent area around the frame.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        surface->AddDamage(clip.Bounds());
    }
    surface->NotifyDamage();
    return PutResult::Drawn;
}
