/*
 * Carries out drawing, reading and selection for window, memory and targetless DCs. Draw and Read
 * use the surface if there is one, otherwise the selected bitmap, otherwise they report that there
 * is nothing. Surface access happens under the surface's mutex, and damage is announced after it
 * is released. Selected objects, colours and modes live in one State value, which Save and Restore
 * copy as a whole; origin and clip stay outside it.
 */
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/GdiHandleTable.h"

#include <algorithm>
#include <utility>

DeviceContext::DeviceContext(std::shared_ptr<Surface> surface, POINT origin, Region clip)
    : m_surface(std::move(surface)), m_origin(origin), m_clip(std::move(clip))
{
    SelectDefaults();
}

DeviceContext::DeviceContext() : m_memory(true) { SelectDefaults(); }

// Font() dereferences the font without a check, so each DC must have one from construction on. The
// bitmap is left unset.
void DeviceContext::SelectDefaults()
{
    auto& table = GdiHandleTable::Instance();
    m_state.penHandle = GetStockObject(BLACK_PEN);
    m_state.pen = table.FindAs<GdiPen>(m_state.penHandle);
    m_state.brushHandle = GetStockObject(WHITE_BRUSH);
    m_state.brush = table.FindAs<GdiBrush>(m_state.brushHandle);
    m_state.fontHandle = GetStockObject(DEFAULT_GUI_FONT);
    m_state.font = table.FindAs<GdiFont>(m_state.fontHandle);
}

// The object's dynamic type decides which slot changes; a null object matches none and returns
// nullptr. The state shares ownership, so a selected object lives on even if its handle is dropped
// elsewhere.
HGDIOBJ DeviceContext::Select(HGDIOBJ handle, const std::shared_ptr<GdiObject>& object)
{
    HGDIOBJ previous = nullptr;
    if (auto pen = std::dynamic_pointer_cast<GdiPen>(object)) {
        previous = m_state.penHandle;
        m_state.penHandle = handle;
        m_state.pen = pen;
    } else if (auto brush = std::dynamic_pointer_cast<GdiBrush>(object)) {
        previous = m_state.brushHandle;
        m_state.brushHandle = handle;
        m_state.brush = brush;
    } else if (auto font = std::dynamic_pointer_cast<GdiFont>(object)) {
        previous = m_state.fontHandle;
        m_state.fontHandle = handle;
        m_state.font = font;
    } else if (auto bitmap = std::dynamic_pointer_cast<GdiBitmap>(object)) {
        if (!m_memory)
            return nullptr;
        // The first selection returns its own handle, so selecting that back keeps this bitmap in
        // the DC.
        previous = m_state.bitmapHandle;
        m_state.bitmapHandle = handle;
        m_state.bitmap = bitmap;
        // A memory DC starts with a placeholder bitmap of no size; give the caller a
        // handle it may select back without harm.
        if (previous == nullptr)
            previous = handle;
    }
    return previous;
}

HGDIOBJ DeviceContext::Current(UINT type) const
{
    switch (type) {
    case OBJ_PEN:
        return m_state.penHandle;
    case OBJ_BRUSH:
        return m_state.brushHandle;
    case OBJ_FONT:
        return m_state.fontHandle;
    case OBJ_BITMAP:
        return m_state.bitmapHandle;
    default:
        return nullptr;
    }
}

int DeviceContext::Save()
{
    m_saved.push_back(m_state);
    // The depth after the push serves as the 1-based number that Restore takes.
    return static_cast<int>(m_saved.size());
}

bool DeviceContext::Restore(int saved)
{
    // A negative number counts back from the most recent save.
    const int count = static_cast<int>(m_saved.size());
    // With 3 saves, -1 gives 3 and -3 gives 1; 0 stays 0 and is refused.
    const int index = saved < 0 ? count + saved + 1 : saved;
    if (index < 1 || index > count)
        return false;
    m_state = m_saved[static_cast<size_t>(index - 1)];
    // Drops the restored entry and those above it: restoring 2 of 3 leaves one save.
    m_saved.resize(static_cast<size_t>(index - 1));
    return true;
}

COLORREF DeviceContext::SetTextColor(COLORREF color) { return std::exchange(m_state.textColor, color); }

COLORREF DeviceContext::SetBkColor(COLORREF color) { return std::exchange(m_state.bkColor, color); }

int DeviceContext::SetBkMode(int mode)
{
    // An unknown mode changes nothing, and 0 signals the failure.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(m_state.bkMode, mode);
}

int DeviceContext::SetStretchMode(int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return std::exchange(m_state.stretchMode, mode);
}

POINT DeviceContext::MoveTo(POINT point) { return std::exchange(m_state.position, point); }

const GdiFont& DeviceContext::Font() const { return *m_state.font; }

// A memory DC reports its whole bitmap without consulting m_clip. A window DC reports its clip cut
// to the surface's current size.
int DeviceContext::ClipBox(RECT& box) const
{
    box = RECT{};
    if (m_memory) {
        if (!m_state.bitmap)
            return NULLREGION;
        box = RECT{0, 0, m_state.bitmap->Width(), m_state.bitmap->Height()};
        return SIMPLEREGION;
    }
    if (!m_surface)
        return NULLREGION;
    Region clip = m_clip;
    {
        std::lock_guard<std::mutex> lock(m_surface->Mutex());
        clip.Intersect(RECT{0, 0, m_surface->Width(), m_surface->Height()});
    }
    // From surface to logical coordinates: with origin (10, 20), a clip starting at (10, 20) is
    // reported from (0, 0).
    clip.Offset(-m_origin.x, -m_origin.y);
    box = clip.Bounds();
    return clip.Complexity();
}

// For a window DC, draw runs with the surface's mutex held. That mutex is not recursive, so the
// callback must not call Draw, Read or ClipBox on a DC of the same surface.
bool DeviceContext::Draw(const std::function<void(cairo_t*)>& draw)
{
    if (m_surface) {
        RECT damage{};
        {
            std::lock_guard<std::mutex> lock(m_surface->Mutex());
            Region clip = m_clip;
            clip.Intersect(RECT{0, 0, m_surface->Width(), m_surface->Height()});
            // A fully clipped DC counts as success, and draw is not called.
            if (clip.IsEmpty())
                return true;
            cairo_t* cr = cairo_create(m_surface->Cairo());
            // The clip is in surface pixels, so it has to be applied before the translation to
            // logical space.
            clip.ClipCairo(cr);
            cairo_translate(cr, m_origin.x, m_origin.y);
            draw(cr);
            cairo_destroy(cr);
            // The whole clip is reported as damaged, since what draw really touched is not known
            // here.
            damage = clip.Bounds();
            m_surface->AddDamage(damage);
        }
        // Called without the mutex, so code that reacts to the damage can lock the surface itself.
        m_surface->NotifyDamage();
        return true;
    }
    if (!m_state.bitmap)
        return false;
    // The bitmap path applies neither clip nor origin: logical units are bitmap pixels. EndDraw
    // gets true after drawing, whereas Read passes false.
    cairo_surface_t* target = m_state.bitmap->BeginDraw(false);
    if (target == nullptr)
        return false;
    cairo_t* cr = cairo_create(target);
    draw(cr);
    cairo_destroy(cr);
    m_state.bitmap->EndDraw(target, true);
    return true;
}

// The result is never null; callers test its image. It must be destroyed once the blit is done,
// because that runs release.
std::unique_ptr<DeviceContext::Source> DeviceContext::Read(const RECT& logical, bool opaque)
{
    auto source = std::make_unique<Source>();
    if (m_surface) {
        const int width = std::max<LONG>(0, logical.right - logical.left);
        const int height = std::max<LONG>(0, logical.bottom - logical.top);
        if (width == 0 || height == 0)
            return source;
        // A private copy lets the lock go before the blit, so source and target may be the same
        // surface. The format has no alpha, so opaque plays no part here.
        cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        {
            std::lock_guard<std::mutex> lock(m_surface->Mutex());
            cairo_t* cr = cairo_create(copy);
            // SOURCE replaces pixels instead of blending; parts of the rectangle outside the
            // surface come out black.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(cr, m_surface->Cairo(), -(logical.left + m_origin.x),
                                     -(logical.top + m_origin.y));
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        source->image = copy;
        // With left 30 and origin 10, surface column 40 lands in column 0 of the copy, and logical
        // 30 + offsetX is 0 too.
        source->offsetX = -logical.left;
        source->offsetY = -logical.top;
        source->release = [copy] { cairo_surface_destroy(copy); };
        return source;
    }
    if (!m_state.bitmap)
        return source;
    std::shared_ptr<GdiBitmap> bitmap = m_state.bitmap;
    cairo_surface_t* image = bitmap->BeginDraw(opaque);
    source->image = image;
    // Capturing the bitmap keeps it alive until EndDraw, even if another one is selected
    // meanwhile.
    source->release = [bitmap, image] { bitmap->EndDraw(image, false); };
    return source;
}
