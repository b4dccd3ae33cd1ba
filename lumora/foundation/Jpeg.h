#pragma once
// JPEG files through libjpeg, to and from 24-bit pictures.
#include "lumora/foundation/Dib.h"

#include <memory>
#include <string>
#include <vector>

// What the library said about the last file read or written. Nothing is shown for
// it: the file may come from a camera and be read on a worker thread, so the
// caller decides whether to log it.
struct JpegFault {
    enum class Kind {
        None,
        Warning, // the first warning of the picture (a cut-off scan); the picture was still made
        Fatal,   // the library gave up; no picture
    };
    Kind kind = Kind::None;
    std::string message;
};

class CJpeg {
public:
    // 1 when the JPEG file became the picture; otherwise the previous picture stays.
    // GetFault() tells what the library said meanwhile.
    int JpegToDib(const std::wstring& path);
    // Writes the given picture, or the own one when none is given, as WriteJpegPixels
    // does; 1 when written whole.
    int DibToJpeg(const std::wstring& path, const CDib* picture = nullptr);
    CDib* GetPicture() const { return m_picture.get(); }
    // The fault of the last JpegToDib or DibToJpeg; Kind::None when the library said nothing.
    const JpegFault& GetFault() const { return m_fault; }

    // Top-down rows of width x 3 bytes, red, green, blue; a grey picture gives equal
    // triples. Empty when the file cannot be opened, is not a JPEG the library can
    // decode, or is larger than MaxPictureSide on a side. `fault`, when given, gets
    // what the library said.
    static std::vector<BYTE> ReadJpegPixels(const std::wstring& path, int& width, int& height,
                                            JpegFault* fault = nullptr);
    // Writes top-down RGB rows of width x 3 bytes at quality 100; 1 when written whole.
    // 0 leaves whatever stood at the path before as it was.
    static int WriteJpegPixels(const std::wstring& path, const std::vector<BYTE>& rows, int width, int height,
                               JpegFault* fault = nullptr);

private:
    std::unique_ptr<CDib> m_picture;
    JpegFault m_fault;
};
