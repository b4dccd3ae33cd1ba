#pragma once
// JPEG files through libjpeg, to and from 24-bit pictures.
#include "lumora/foundation/Dib.h"

#include <memory>
#include <string>
#include <vector>

class CJpeg {
public:
    // 1 when the JPEG file became the picture; otherwise the previous picture stays.
    int JpegToDib(const std::wstring& path);
    // Writes the given picture, or the own one when none is given; 1 when written.
    int DibToJpeg(const std::wstring& path, const CDib* picture = nullptr);
    CDib* GetPicture() const { return m_picture.get(); }

    // Top-down rows of width x 3 bytes, red, green, blue; a grey picture gives equal
    // triples. Empty when the file cannot be opened, is not a JPEG the library can
    // decode, or is larger than MaxPictureSide on a side.
    static std::vector<BYTE> ReadJpegPixels(const std::wstring& path, int& width, int& height);
    // Writes top-down RGB rows of width x 3 bytes at quality 100; 1 when written.
    static int WriteJpegPixels(const std::wstring& path, const std::vector<BYTE>& rows, int width, int height);

private:
    std::unique_ptr<CDib> m_picture;
};
