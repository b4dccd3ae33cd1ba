#pragma once
// A bitmap or DIB section: 8 (with a colour table), 24 or 32 bits per pixel, rows
// bottom-up or top-down, in memory that the caller of CreateDIBSection may write.
// Drawing sees it as a cairo image: a 32-bit top-down bitmap directly, any other
// layout through a converted copy that is written back after the drawing.
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/WinGdi.h"

#include <cairo.h>

#include <cstdint>
#include <vector>

class GdiBitmap : public GdiObject {
public:
    // Zero-filled; false from IsValid() when the size or depth cannot be made.
    GdiBitmap(int width, int height, int bitsPerPixel, bool topDown);
    DWORD Type() const override { return OBJ_BITMAP; }
    int Describe(int size, void* out) const override;

    bool IsValid() const { return !m_bits.empty(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitsPerPixel() const { return m_bitsPerPixel; }
    uint8_t* Bits() { return m_bits.data(); }
    uint8_t* Row(int y);
    void SetColors(UINT start, UINT count, const RGBQUAD* colors);

    // Pixels of a top-down row as cairo ARGB32 words (0xAARRGGBB); pixels of 8 and
    // 24-bit bitmaps come out opaque.
    void ReadRow(int y, uint32_t* out) const;
    void WriteRow(int y, const uint32_t* in);

    // A cairo image of the pixels; with opaque the alpha byte is ignored. Release it
    // with EndDraw, which writes a converted copy back (pass written = false to skip).
    cairo_surface_t* BeginDraw(bool opaque);
    void EndDraw(cairo_surface_t* surface, bool written);

private:
    bool IsDirect() const { return m_bitsPerPixel == 32 && m_topDown; }
    uint8_t NearestColor(uint32_t argb) const;

    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 32;
    bool m_topDown = true;
    int m_stride = 0;
    std::vector<uint8_t> m_bits;
    std::vector<RGBQUAD> m_colors = std::vector<RGBQUAD>(256, RGBQUAD{0, 0, 0, 0});
};
