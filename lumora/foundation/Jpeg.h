#pragma once
// JPEG files through libjpeg: decoding into RGB rows and encoding RGB rows.
#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

class CJpeg {
public:
    // Top-down rows of width x 3 bytes, red, green, blue; a grey picture gives equal
    // triples. Empty when the file cannot be opened, is not a JPEG the library can
    // decode, or is larger than MaxPictureSide on a side.
    static std::vector<BYTE> ReadJpegPixels(const std::wstring& path, int& width, int& height);
    // Writes top-down RGB rows of width x 3 bytes at quality 100; 1 when written.
    static int WriteJpegPixels(const std::wstring& path, const std::vector<BYTE>& rows, int width, int height);
};
