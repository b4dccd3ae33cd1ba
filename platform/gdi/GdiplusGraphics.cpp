/*
 * Draws part of a picture, scaled, into the device context behind an HDC. The shorter overloads
 * fill in the picture's own size and the whole source, and end in the one full version that checks
 * the arguments and draws. Every path records its result as the last status.
 */
#include "platform/gdi/GdiplusGraphics.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandleTable.h"

namespace Gdiplus {

Status Graphics::DrawImage(Image* image, const Rect& destination, INT sourceX, INT sourceY, INT sourceWidth,
                           INT sourceHeight, Unit sourceUnit, const ImageAttributes*, void*, void*)
{
    auto context = GdiHandleTable::Instance().FindAs<DeviceContext>(m_dc);
    if (!context || image == nullptr || image->Pixels() == nullptr || sourceUnit != UnitPixel ||
        sourceWidth <= 0 || sourceHeight <= 0 || sourceX < 0 || sourceY < 0 ||
        sourceX + sourceWidth > static_cast<INT>(image->GetWidth()) ||
        sourceY + sourceHeight > static_cast<INT>(image->GetHeight()))
        return m_status = InvalidParameter;
    // An empty destination is a success with nothing drawn; stopping here also keeps a zero scale
    // from reaching cairo, which would reject it.
    if (destination.Width <= 0 || destination.Height <= 0)
        return m_status = Ok;
    context->Draw([&](cairo_t* cr) {
        // Set before the transform, so it is in the destination's own coordinates. This clip is
        // what bounds the paint, since a padded source extends without limit.
        cairo_rectangle(cr, destination.X, destination.Y, destination.Width, destination.Height);
        cairo_clip(cr);
        cairo_translate(cr, destination.X, destination.Y);
        cairo_scale(cr, double(destination.Width) / sourceWidth, double(destination.Height) / sourceHeight);
        // Only the source rectangle is sampled, so smoothing never pulls in its neighbours.
        cairo_surface_t* part =
            cairo_surface_create_for_rectangle(image->Pixels(), sourceX, sourceY, sourceWidth, sourceHeight);
        cairo_set_source_surface(cr, part, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        // Padding repeats the edge pixels, so smoothing does not fade the borders into
        // transparency.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_surface_destroy(part);
    });
    return m_status = Ok;
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height)
{
    // Tested here as well, because the size is read from the image before the full version can
    // check it.
    if (image == nullptr)
        return m_status = InvalidParameter;
    return DrawImage(image, Rect(x, y, width, height), 0, 0, static_cast<INT>(image->GetWidth()),
                     static_cast<INT>(image->GetHeight()), UnitPixel);
}

Status Graphics::DrawImage(Image* image, INT x, INT y)
{
    if (image == nullptr)
        return m_status = InvalidParameter;
    return DrawImage(image, x, y, static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight()));
}

} // namespace Gdiplus
