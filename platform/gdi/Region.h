#pragma once
// A set of whole pixels kept as cairo's banded rectangle list, as Windows keeps its
// regions; used for clipping, invalidation, window regions and hit tests.
#include "platform/gdi/WinGdi.h"

#include <cairo.h>

class Region {
public:
    Region();
    explicit Region(const RECT& rect);
    Region(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(Region other) noexcept;
    ~Region();

    static Region RoundRect(const RECT& rect, int ellipseWidth, int ellipseHeight);

    bool IsEmpty() const;
    bool Contains(int x, int y) const;
    RECT Bounds() const;
    int Complexity() const;

    void Unite(const Region& other);
    void Unite(const RECT& rect);
    void Intersect(const Region& other);
    void Intersect(const RECT& rect);
    void Subtract(const Region& other);
    void Subtract(const RECT& rect);
    void Xor(const Region& other);
    void Offset(int dx, int dy);
    void Clear();

    // Restricts drawing on a cairo context to this region (device coordinates).
    void ClipCairo(cairo_t* cr) const;
    cairo_region_t* Native() const { return m_region; }

private:
    cairo_region_t* m_region = nullptr;
};
