/*
 * Holds pixels in a cairo ARGB32 image surface that is released with the bitmap. Create checks the
 * size and allocates; FromPicture builds on it and converts decoded pixels to premultiplied words.
 * Direct access follows cairo's order: flush before touching the memory, mark dirty after writing.
 */
#include "platform/soui/SBitmap.h"

#include "platform/gdi/PictureDecoder.h"

namespace SOUI {

SBitmap::SBitmap(cairo_surface_t* surface, int width, int height)
    : m_surface(surface), m_width(width), m_height(height)
{
}

SBitmap::~SBitmap() { cairo_surface_destroy(m_surface); }

std::shared_ptr<SBitmap> SBitmap::Create(int width, int height)
{
    // One side is widened to 64 bits before multiplying, so two large sides cannot overflow int
    // and slip under the limit.
    if (width <= 0 || height <= 0 || static_cast<int64_t>(width) * height > PictureDecoder::kMaxPixels)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through the surface's status, not a null pointer, and the error
    // surface may be destroyed like any other.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return std::shared_ptr<SBitmap>(new SBitmap(surface, width, height));
}

std::shared_ptr<SBitmap> SBitmap::FromPicture(const DecodedPicture& picture)
{
    auto bitmap = Create(picture.width, picture.height);
    if (!bitmap)
        return nullptr;
    cairo_surface_flush(bitmap->m_surface);
    uint32_t* bits = bitmap->GetPixelBits();
    // The stride is in bytes and the pixels are 4-byte words; rows must be stepped by it, not by
    // the width.
    const int words = bitmap->Stride() / 4;
    const int bytesPerPixel = picture.bitsPerPixel / 8;
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* row = picture.pixels.data() + static_cast<size_t>(y) * picture.stride;
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* pixel = row + static_cast<size_t>(x) * bytesPerPixel;
            const uint32_t alpha = bytesPerPixel == 4 ? pixel[3] : 255;
            // Adding 127 rounds to the nearest value: channel 101 at alpha 128 gives 13055 / 255 =
            // 51, where plain division gives 50.
            const auto premultiply = [alpha](uint32_t channel) { return (channel * alpha + 127) / 255; };
            bits[static_cast<size_t>(y) * words + x] = (alpha << 24) | (premultiply(pixel[2]) << 16) |
                                                       (premultiply(pixel[1]) << 8) | premultiply(pixel[0]);
        }
    }
    bitmap->MarkDirty();
    return bitmap;
}

uint32_t* SBitmap::GetPixelBits()
{
    cairo_surface_flush(m_surface);
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(m_surface));
}

int SBitmap::Stride() const { return cairo_image_surface_get_stride(m_surface); }

uint32_t SBitmap::PixelAt(int x, int y) const
{
    // Outside the bitmap the result is 0, the same as a fully transparent pixel.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    cairo_surface_flush(m_surface);
    const auto* bits = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(m_surface));
    return bits[static_cast<size_t>(y) * (Stride() / 4) + x];
}

void SBitmap::MarkDirty() { cairo_surface_mark_dirty(m_surface); }

} // namespace SOUI
