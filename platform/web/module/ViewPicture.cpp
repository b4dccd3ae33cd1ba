/*
 * Builds each new bitmap in full before it replaces the old one, so a failed Fill leaves the
 * picture and its size as they were.
 */
#include "platform/web/module/ViewPicture.h"

#include <algorithm>

ViewPicture::~ViewPicture()
{
    if (m_dc == nullptr)
        return;
    // A bitmap cannot be deleted while selected into a DC, so the DC's own goes back in first.
    SelectObject(m_dc, m_original);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

bool ViewPicture::Fill(int width, int height, uint32_t bgra)
{
    width = std::max(1, width);
    height = std::max(1, height);
    if (m_dc == nullptr)
        m_dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) {
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        return false;
    }
    auto* pixels = static_cast<uint32_t*>(bits);
    std::fill(pixels, pixels + static_cast<size_t>(width) * height, bgra);
    const HGDIOBJ previous = SelectObject(m_dc, bitmap);
    // Only the first selection hands back the DC's own bitmap; later ones hand back m_bitmap,
    // which is then free to delete.
    if (m_bitmap == nullptr)
        m_original = previous;
    else
        DeleteObject(m_bitmap);
    m_bitmap = bitmap;
    m_width = width;
    m_height = height;
    return true;
}
