#pragma once
// A view's picture as the host blends it: a 32-bit top-down DIB section with
// premultiplied alpha selected into a memory DC, all of one colour.
#include "platform/gdi/WinGdi.h"

#include <cstdint>

class ViewPicture {
public:
    ViewPicture() = default;
    ~ViewPicture();
    ViewPicture(const ViewPicture&) = delete;
    ViewPicture& operator=(const ViewPicture&) = delete;

    // Makes it width x height (at least 1 x 1) of one BGRA value; false when it
    // could not be made, and the old picture stays.
    bool Fill(int width, int height, uint32_t bgra);
    HDC Dc() const { return m_dc; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_original = nullptr;
    int m_width = 0;
    int m_height = 0;
};
