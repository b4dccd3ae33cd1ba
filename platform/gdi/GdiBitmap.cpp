/*
 * Keeps the pixels in one byte vector and converts rows between the stored depth and 32-bit words,
 * so that callers need not know the layout. The constructor fixes the stride and storage; Row
 * turns a top-down row number into a place in memory, and ReadRow and WriteRow both go through it.
 * BeginDraw and EndDraw form a pair around cairo drawing: a 32-bit top-down bitmap lends its own
 * memory, while other layouts are read into a temporary image and stored again row by row.
 */
#include "platform/gdi/GdiBitmap.h"

#include <climits>
#include <cstring>

namespace {

// Larger pictures than this are refused rather than allocated.
constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;

} // namespace

GdiBitmap::GdiBitmap(int width, int height, int bitsPerPixel, bool topDown)
    : m_width(width), m_height(height), m_bitsPerPixel(bitsPerPixel), m_topDown(topDown)
{
    const bool depthOk = bitsPerPixel == 8 || bitsPerPixel == 24 || bitsPerPixel == 32;
    // The product is taken in 64 bits because two large int sides could overflow before the limit
    // is tested. A refused bitmap leaves m_bits empty, which is what IsValid() looks at.
    if (!depthOk || width <= 0 || height <= 0 || int64_t(width) * height > kMaxPixels) {
        m_width = m_height = 0;
        return;
    }
    // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes.
    m_stride = ((width * bitsPerPixel + 31) / 32) * 4;
    // BeginDraw may hand this memory straight to cairo, which accepts only a stride that suits its
    // own alignment.
    if (bitsPerPixel == 32)
        m_stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    m_bits.assign(static_cast<size_t>(m_stride) * static_cast<size_t>(height), 0);
}

int GdiBitmap::Describe(int size, void* out) const
{
    if (out == nullptr)
        return static_cast<int>(sizeof(BITMAP));
    if (size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    const BITMAP bitmap{0, m_width, m_height, m_stride, 1, static_cast<WORD>(m_bitsPerPixel),
                        const_cast<uint8_t*>(m_bits.data())};
    std::memcpy(out, &bitmap, sizeof bitmap);
    return static_cast<int>(sizeof bitmap);
}

uint8_t* GdiBitmap::Row(int y)
{
    // Bottom-up storage keeps the lowest row first: with a height of 10, row 0 is stored at index
    // 9.
    const int stored = m_topDown ? y : m_height - 1 - y;
    return m_bits.data() + static_cast<size_t>(stored) * static_cast<size_t>(m_stride);
}

void GdiBitmap::SetColors(UINT start, UINT count, const RGBQUAD* colors)
{
    for (UINT i = 0; i < count && start + i < m_colors.size(); ++i)
        m_colors[start + i] = colors[i];
}

void GdiBitmap::ReadRow(int y, uint32_t* out) const
{
    const uint8_t* row = const_cast<GdiBitmap*>(this)->Row(y);
    switch (m_bitsPerPixel) {
    case 32:
        std::memcpy(out, row, static_cast<size_t>(m_width) * 4);
        break;
    case 24:
        for (int x = 0; x < m_width; ++x) {
            // The bytes lie in the order blue, green, red.
            const uint8_t* p = row + x * 3;
            out[x] = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
        }
        break;
    default:
        for (int x = 0; x < m_width; ++x) {
            const RGBQUAD& c = m_colors[row[x]];
            out[x] = 0xFF000000u | (uint32_t(c.rgbRed) << 16) | (uint32_t(c.rgbGreen) << 8) | c.rgbBlue;
        }
        break;
    }
}

void GdiBitmap::WriteRow(int y, const uint32_t* in)
{
    uint8_t* row = Row(y);
    switch (m_bitsPerPixel) {
    case 32:
        std::memcpy(row, in, static_cast<size_t>(m_width) * 4);
        break;
    case 24:
        for (int x = 0; x < m_width; ++x) {
            uint8_t* p = row + x * 3;
            p[0] = static_cast<uint8_t>(in[x]);
            p[1] = static_cast<uint8_t>(in[x] >> 8);
            p[2] = static_cast<uint8_t>(in[x] >> 16);
        }
        break;
    default:
        for (int x = 0; x < m_width; ++x)
            row[x] = NearestColor(in[x]);
        break;
    }
}

// Linear search by squared RGB distance, ignoring alpha. The strict comparison keeps the lowest
// index when several entries are equally near.
uint8_t GdiBitmap::NearestColor(uint32_t argb) const
{
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < static_cast<int>(m_colors.size()); ++i) {
        const RGBQUAD& c = m_colors[i];
        const int distance = (c.rgbRed - r) * (c.rgbRed - r) + (c.rgbGreen - g) * (c.rgbGreen - g) +
                             (c.rgbBlue - b) * (c.rgbBlue - b);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

cairo_surface_t* GdiBitmap::BeginDraw(bool opaque)
{
    if (!IsValid())
        return nullptr;
    const cairo_format_t format = opaque || m_bitsPerPixel != 32 ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    // The surface borrows m_bits, so the bitmap must outlive it.
    if (IsDirect())
        return cairo_image_surface_create_for_data(m_bits.data(), format, m_width, m_height, m_stride);
    cairo_surface_t* copy = cairo_image_surface_create(format, m_width, m_height);
    uint8_t* data = cairo_image_surface_get_data(copy);
    const int stride = cairo_image_surface_get_stride(copy);
    for (int y = 0; y < m_height; ++y)
        ReadRow(y, reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride));
    // The rows were written behind cairo's back, so it must be told before it uses them.
    cairo_surface_mark_dirty(copy);
    return copy;
}

void GdiBitmap::EndDraw(cairo_surface_t* surface, bool written)
{
    if (surface == nullptr)
        return;
    // Pending drawing has to reach the pixel memory before it is read here or used directly by
    // others.
    cairo_surface_flush(surface);
    if (written && !IsDirect()) {
        const uint8_t* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < m_height; ++y)
            WriteRow(y, reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride));
    }
    cairo_surface_destroy(surface);
}
