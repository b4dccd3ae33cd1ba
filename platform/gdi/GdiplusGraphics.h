#pragma once
#include "platform/gdi/GdiplusImage.h"

namespace Gdiplus {

class Graphics {
public:
    explicit Graphics(HDC dc) : m_dc(dc) {}
    static Graphics* FromHDC(HDC dc) { return new Graphics(dc); }

    // Draws the source rectangle of the picture scaled into the destination, over
    // what is there, with the picture's alpha.
    Status DrawImage(Image* image, const Rect& destination, INT sourceX, INT sourceY, INT sourceWidth,
                     INT sourceHeight, Unit sourceUnit, const ImageAttributes* attributes = nullptr,
                     void* callback = nullptr, void* callbackData = nullptr);
    Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
    Status DrawImage(Image* image, INT x, INT y);
    Status GetLastStatus() const { return m_status; }

private:
    HDC m_dc = nullptr;
    Status m_status = Ok;
};

} // namespace Gdiplus
