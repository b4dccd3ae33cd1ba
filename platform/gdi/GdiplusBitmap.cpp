/*
 * Loads a picture through the cache and converts it into a cairo surface of its own, with the
 * colours premultiplied by alpha. A failed load leaves no surface, only a status.
 */
#include "platform/gdi/GdiplusBitmap.h"

#include "platform/base/CodePage.h"
#include "platform/gdi/PictureCache.h"

#include <cstdio>
#include <string>

namespace Gdiplus {

Bitmap::Bitmap(const WCHAR* file, BOOL)
{
    if (file == nullptr) {
        m_status = InvalidParameter;
        return;
    }
    std::string error;
    const auto picture = PictureCache::Instance().Load(WideToUtf8Bytes(file), &error);
    if (!picture) {
        std::fprintf(stderr, "corvane: %s\n", error.c_str());
        // The status depends on the wording of the loader's message: only a text that starts with
        // "cannot open" becomes FileNotFound.
        m_status = error.rfind("cannot open", 0) == 0 ? FileNotFound : UnknownImageFormat;
        return;
    }
    m_pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture->width, picture->height);
    uint8_t* data = cairo_image_surface_get_data(m_pixels);
    const int stride = cairo_image_surface_get_stride(m_pixels);
    for (int y = 0; y < picture->height; ++y) {
        const uint8_t* in = &picture->pixels[static_cast<size_t>(y) * picture->stride];
        uint8_t* out = data + static_cast<size_t>(y) * stride;
        for (int x = 0; x < picture->width; ++x) {
            const int a = picture->bitsPerPixel == 32 ? in[x * 4 + 3] : 255;
            const uint8_t* p = in + x * (picture->bitsPerPixel / 8);
            // Adding 127 before dividing by 255 rounds to the nearest value: 200 at alpha 128
            // gives 25727 / 255 = 100. Opaque pixels keep their value.
            out[x * 4] = static_cast<uint8_t>((p[0] * a + 127) / 255);
            out[x * 4 + 1] = static_cast<uint8_t>((p[1] * a + 127) / 255);
            out[x * 4 + 2] = static_cast<uint8_t>((p[2] * a + 127) / 255);
            out[x * 4 + 3] = static_cast<uint8_t>(a);
        }
    }
    // Cairo must be told that the pixels were written directly.
    cairo_surface_mark_dirty(m_pixels);
}

Bitmap* Bitmap::FromFile(const WCHAR* file, BOOL useEmbeddedColorManagement)
{
    // The caller owns the result and must check its status, as a failed load still returns an
    // object.
    return new Bitmap(file, useEmbeddedColorManagement);
}

} // namespace Gdiplus
