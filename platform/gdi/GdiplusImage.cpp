/*
 * Frees the cairo surface a picture owns and reads the size from it; a picture with no surface is
 * 0 by 0.
 */
#include "platform/gdi/GdiplusImage.h"

namespace Gdiplus {

Image::~Image()
{
    if (m_pixels != nullptr)
        cairo_surface_destroy(m_pixels);
}

UINT Image::GetWidth() const { return m_pixels ? static_cast<UINT>(cairo_image_surface_get_width(m_pixels)) : 0; }

UINT Image::GetHeight() const
{
    return m_pixels ? static_cast<UINT>(cairo_image_surface_get_height(m_pixels)) : 0;
}

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput*, void*)
{
    // The token is optional; a caller that passes one gets a non-zero value.
    if (token != nullptr)
        *token = 1;
    return Ok;
}

void GdiplusShutdown(ULONG_PTR) {}

} // namespace Gdiplus
