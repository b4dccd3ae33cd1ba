/*
 * Gives a test a bitmap to draw on through GDI and to read back as plain memory. The constructor
 * creates the section, selects it into its own DC and fills it, so drawing through Dc() lands in
 * the memory that Pixel and Raw read. The object owns both handles, which is why it cannot be
 * copied.
 */
#pragma once
// A memory DC on a top-down 32-bit DIB section whose pixels tests read directly.
#include "platform/gdi/WinGdi.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255)) : m_width(width), m_height(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height puts the top row first in memory, so y * width + x finds a pixel.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_dc = CreateCompatibleDC(nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
        HBRUSH brush = CreateSolidBrush(fill);
        const RECT all{0, 0, width, height};
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas()
    {
        // The bitmap must leave the DC before it is deleted.
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return m_dc; }
    HBITMAP Bitmap() const { return m_bitmap; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // 0xRRGGBB
    uint32_t Pixel(int x, int y) const { return m_bits[y * m_width + x] & 0xFFFFFF; }
    // Keeps the top byte, which Pixel masks off.
    uint32_t Raw(int x, int y) const { return m_bits[y * m_width + x]; }
    static int Channel(uint32_t color, int shift) { return int((color >> shift) & 0xFF); }
    // Compares the three colour channels one by one and ignores the top byte.
    static bool Near(uint32_t a, uint32_t b, int tolerance)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance)
                return false;
        return true;
    }

private:
    int m_width;
    int m_height;
    uint32_t* m_bits = nullptr;
    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};
