/*
 * Wraps a cairo region as a value type that owns its handle and offers set operations on pixel
 * areas. Rectangles pass through ToCairo on the way in, and Bounds turns cairo's origin and size
 * back into edges. A move leaves a fresh handle behind, so the methods pass theirs to cairo
 * without a null check.
 */
#include "platform/gdi/Region.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A reversed rectangle gets size 0 instead of a negative one, so it adds nothing to a union and
// empties an intersection.
cairo_rectangle_int_t ToCairo(const RECT& rect)
{
    const int width = std::max<LONG>(0, rect.right - rect.left);
    const int height = std::max<LONG>(0, rect.bottom - rect.top);
    return {rect.left, rect.top, width, height};
}

} // namespace

Region::Region() : m_region(cairo_region_create()) {}

Region::Region(const RECT& rect)
{
    const cairo_rectangle_int_t r = ToCairo(rect);
    m_region = cairo_region_create_rectangle(&r);
}

Region::Region(const Region& other) : m_region(cairo_region_copy(other.m_region)) {}

// The source is given a new empty region, so it can still be used, assigned or destroyed.
Region::Region(Region&& other) noexcept : m_region(std::exchange(other.m_region, cairo_region_create())) {}

// Taking other by value covers copy, move and self-assignment; the old region is freed when other
// is destroyed.
Region& Region::operator=(Region other) noexcept
{
    std::swap(m_region, other.m_region);
    return *this;
}

Region::~Region() { cairo_region_destroy(m_region); }

// Builds the shape one pixel row at a time, each strip inset by the corner ellipse's curve. A 10
// by 10 rectangle with a 6 by 6 ellipse has rx = ry = 3: row 0 has dy 2.5 and inset round(1.34) =
// 1, row 1 has dy 1.5 and inset round(0.40) = 0. A zero ellipse gives a plain rectangle.
Region Region::RoundRect(const RECT& rect, int ellipseWidth, int ellipseHeight)
{
    Region result;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return result;
    const double rx = std::min(std::abs(ellipseWidth), width) / 2.0;
    const double ry = std::min(std::abs(ellipseHeight), height) / 2.0;
    for (int row = 0; row < height; ++row) {
        // Distance of this pixel row's centre from the nearer corner band.
        const double y = row + 0.5;
        double dy = 0;
        if (y < ry)
            dy = ry - y;
        else if (y > height - ry)
            dy = y - (height - ry);
        int inset = 0;
        if (dy > 0 && ry > 0) {
            const double t = std::min(1.0, dy / ry);
            inset = static_cast<int>(std::lround(rx - rx * std::sqrt(1.0 - t * t)));
        }
        // Rounding can use up a narrow row: an inset of 2 on a width of 4 leaves nothing to add.
        if (width - 2 * inset > 0)
            result.Unite(RECT{rect.left + inset, rect.top + row, rect.right - inset, rect.top + row + 1});
    }
    return result;
}

bool Region::IsEmpty() const { return cairo_region_is_empty(m_region); }

bool Region::Contains(int x, int y) const { return cairo_region_contains_point(m_region, x, y); }

RECT Region::Bounds() const
{
    if (IsEmpty())
        return RECT{0, 0, 0, 0};
    cairo_rectangle_int_t r;
    cairo_region_get_extents(m_region, &r);
    return RECT{r.x, r.y, r.x + r.width, r.y + r.height};
}

int Region::Complexity() const
{
    const int count = cairo_region_num_rectangles(m_region);
    return count == 0 ? NULLREGION : (count == 1 ? SIMPLEREGION : COMPLEXREGION);
}

void Region::Unite(const Region& other) { cairo_region_union(m_region, other.m_region); }

void Region::Unite(const RECT& rect)
{
    const cairo_rectangle_int_t r = ToCairo(rect);
    cairo_region_union_rectangle(m_region, &r);
}

void Region::Intersect(const Region& other) { cairo_region_intersect(m_region, other.m_region); }

void Region::Intersect(const RECT& rect)
{
    const cairo_rectangle_int_t r = ToCairo(rect);
    cairo_region_intersect_rectangle(m_region, &r);
}

void Region::Subtract(const Region& other) { cairo_region_subtract(m_region, other.m_region); }

void Region::Subtract(const RECT& rect)
{
    const cairo_rectangle_int_t r = ToCairo(rect);
    cairo_region_subtract_rectangle(m_region, &r);
}

void Region::Xor(const Region& other) { cairo_region_xor(m_region, other.m_region); }

void Region::Offset(int dx, int dy) { cairo_region_translate(m_region, dx, dy); }

void Region::Clear()
{
    cairo_region_destroy(m_region);
    m_region = cairo_region_create();
}

void Region::ClipCairo(cairo_t* cr) const
{
    // A path left over on the context would otherwise join the clip.
    cairo_new_path(cr);
    const int count = cairo_region_num_rectangles(m_region);
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(m_region, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    // Intersects with the clip already set. An empty region adds no rectangles, and clipping to an
    // empty path shuts out all drawing.
    cairo_clip(cr);
}
