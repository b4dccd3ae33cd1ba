#pragma once
// Base of GDI+ pictures: premultiplied ARGB pixels ready for cairo.
#include "platform/gdi/GdiplusTypes.h"

#include <cairo.h>

namespace Gdiplus {

class Image {
public:
    virtual ~Image();
    UINT GetWidth() const;
    UINT GetHeight() const;
    Status GetLastStatus() const { return m_status; }
    cairo_surface_t* Pixels() const { return m_pixels; }

protected:
    Image() = default;
    cairo_surface_t* m_pixels = nullptr;
    Status m_status = Ok;
};

} // namespace Gdiplus
