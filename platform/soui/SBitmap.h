#pragma once
// A 32-bit bitmap of the kit: top-down rows of premultiplied 0xAARRGGBB pixels that
// callers may read and write (call MarkDirty after writing), drawn by the render
// target. Shared by reference between skins, the image cache and their users.
#include "platform/gdi/WinGdi.h"

#include <cairo.h>

#include <cstdint>
#include <memory>

struct DecodedPicture;

namespace SOUI {

class SBitmap {
public:
    ~SBitmap();
    SBitmap(const SBitmap&) = delete;
    SBitmap& operator=(const SBitmap&) = delete;

    // A fully transparent bitmap; null for a size that cannot be made.
    static std::shared_ptr<SBitmap> Create(int width, int height);
    static std::shared_ptr<SBitmap> FromPicture(const DecodedPicture& picture);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    SIZE Size() const { return SIZE{m_width, m_height}; }
    // Row y starts at GetPixelBits() + y * Stride() / 4.
    uint32_t* GetPixelBits();
    int Stride() const;
    uint32_t PixelAt(int x, int y) const;
    void MarkDirty();

    cairo_surface_t* Cairo() const { return m_surface; }

private:
    SBitmap(cairo_surface_t* surface, int width, int height);

    cairo_surface_t* m_surface = nullptr;
    int m_width = 0;
    int m_height = 0;
};

} // namespace SOUI
