// Blits between device contexts: copies, stretches and constant or per-pixel alpha.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/WinGdi.h"

namespace {

// An empty pointer means that the handle names no device context; callers test for it.
std::shared_ptr<DeviceContext> Find(HDC dc) { return GdiHandleTable::Instance().FindAs<DeviceContext>(dc); }

enum class Blend { Copy, Over };

// Reads the source rectangle, copying it when source and target share pixels so
// that an overlapping blit reads what was there before.
std::unique_ptr<DeviceContext::Source> ReadSource(DeviceContext& target, DeviceContext& source, const RECT& rect,
                                                  bool opaque)
{
    auto read = source.Read(rect, opaque);
    // Sharing is judged by the bitmap and not by the context, so two contexts with the same bitmap
    // selected also take the copy.
    if (read->image == nullptr || !source.Bitmap() || source.Bitmap() != target.Bitmap())
        return read;
    const int width = cairo_image_surface_get_width(read->image);
    const int height = cairo_image_surface_get_height(read->image);
    cairo_surface_t* copy = cairo_image_surface_create(cairo_image_surface_get_format(read->image), width, height);
    cairo_t* cr = cairo_create(copy);
    // SOURCE replaces the pixels, alpha included, instead of blending them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, read->image, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto copied = std::make_unique<DeviceContext::Source>();
    copied->image = copy;
    // The copy has the same size as the image read, so the offsets hold for it unchanged.
    copied->offsetX = read->offsetX;
    copied->offsetY = read->offsetY;
    // The lambda holds the surface pointer by value, so it can still destroy the copy after this
    // function has returned.
    copied->release = [copy] { cairo_surface_destroy(copy); };
    return copied;
}

// A source rectangle must lie inside a memory bitmap, as Windows demands for AlphaBlend.
bool InsideSource(const DeviceContext& source, int x, int y, int width, int height)
{
    // Only a memory context has a bitmap whose edges can be checked here.
    if (!source.IsMemory())
        return true;
    const auto& bitmap = source.Bitmap();
    return bitmap && x >= 0 && y >= 0 && x + width <= bitmap->Width() && y + height <= bitmap->Height();
}

// The common path of the three blits: finds both contexts, reads the source, then paints it scaled
// into the target rectangle. Zero or negative sizes fail, which also keeps the scale factors below
// free of a division by zero.
BOOL Transfer(HDC destination, int x, int y, int width, int height, HDC sourceDc, int sourceX, int sourceY,
              int sourceWidth, int sourceHeight, Blend blend, double alpha, bool opaqueSource)
{
    auto target = Find(destination);
    auto source = Find(sourceDc);
    if (!target || !source || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return FALSE;
    const RECT sourceRect{sourceX, sourceY, sourceX + sourceWidth, sourceY + sourceHeight};
    auto read = ReadSource(*target, *source, sourceRect, opaqueSource);
    if (read->image == nullptr)
        return FALSE;
    const bool scaled = width != sourceWidth || height != sourceHeight;
    // Filtering matters only when the sizes differ; an unscaled blit must reproduce the pixels
    // exactly.
    const bool smooth = scaled && target->StretchMode() == HALFTONE;
    return target->Draw([&](cairo_t* cr) {
        // The clip is set before the translation and scaling because the rectangle is in target
        // coordinates.
        cairo_rectangle(cr, x, y, width, height);
        cairo_clip(cr);
        cairo_translate(cr, x, y);
        // Stretching 10 source pixels to 20 gives a factor of 2, so the pixel at sourceX + 3
        // starts at x + 6. The negative origin below puts the first requested source pixel exactly
        // at x, y.
        cairo_scale(cr, double(width) / sourceWidth, double(height) / sourceHeight);
        cairo_set_source_surface(cr, read->image, -(sourceX + read->offsetX), -(sourceY + read->offsetY));
        cairo_pattern_t* pattern = cairo_get_source(cr);
        cairo_pattern_set_filter(pattern, smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
        // Repeating the edge pixels keeps a smoothing filter from mixing in transparency at the
        // border of the image.
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        // Copy overwrites the target, alpha included; Over blends with the source alpha multiplied
        // by the constant alpha.
        if (blend == Blend::Copy) {
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_paint(cr);
        } else {
            cairo_paint_with_alpha(cr, alpha);
        }
    }) ? TRUE : FALSE;
}

} // namespace

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop)
{
    // These operations use no source, so the source handle is not looked up and may be null.
    if (rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS)
        return PatBlt(destination, x, y, width, height, rop);
    if (rop != SRCCOPY)
        return FALSE;
    return Transfer(destination, x, y, width, height, source, sourceX, sourceY, width, height, Blend::Copy, 1.0,
                    false);
}

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop)
{
    if (rop != SRCCOPY)
        return FALSE;
    return Transfer(destination, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight,
                    Blend::Copy, 1.0, false);
}

BOOL AlphaBlend(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, BLENDFUNCTION blend)
{
    auto sourceContext = Find(source);
    if (!sourceContext || blend.BlendOp != AC_SRC_OVER ||
        !InsideSource(*sourceContext, sourceX, sourceY, sourceWidth, sourceHeight))
        return FALSE;
    // Without AC_SRC_ALPHA the source is read as opaque and only the constant counts: 51 gives 51
    // / 255 = 0.2 over the whole rectangle.
    const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
    return Transfer(destination, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight,
                    Blend::Over, blend.SourceConstantAlpha / 255.0, !perPixel);
}
