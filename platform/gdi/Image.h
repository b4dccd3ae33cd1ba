#pragma once
// A picture shaped like ATL's CImage: a top-down DIB section loaded from a PNG,
// JPEG or BMP file. Pictures with alpha are 32 bits per pixel with straight alpha
// as loaded; a caller that draws them with alpha premultiplies the pixels first.
// A loaded picture shares the picture cache's decoded pixels until a caller asks
// for its bitmap, its pixels or a drawing: only then are they copied into a DIB
// section of its own, so a caller that only asks for the size copies nothing.
#include "platform/gdi/WinGdi.h"

#include <memory>

struct DecodedPicture;

class CImage {
public:
    static constexpr DWORD createAlphaChannel = 0x01;

    CImage() = default;
    ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    HRESULT Load(LPCWSTR path);
    BOOL Create(int width, int height, int bitsPerPixel, DWORD flags = 0);
    void Destroy();

    bool IsNull() const { return m_bitmap == nullptr && m_source == nullptr; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBPP() const { return m_bitsPerPixel; }
    int GetPitch() const { return m_pitch; }
    void* GetBits();
    void* GetPixelAddress(int x, int y);
    operator HBITMAP();
    // The decoded picture a loaded image came from, shared with the picture cache
    // (its pixels as decoded, before any change through GetBits); null for a
    // created image. The same file unchanged on disk gives the same picture.
    const std::shared_ptr<const DecodedPicture>& Source() const { return m_source; }

    // A memory DC holding the picture, until ReleaseDC.
    HDC GetDC();
    void ReleaseDC();

    // Draws stretched; a 32-bit picture with alpha is blended with its (premultiplied) alpha.
    BOOL Draw(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
              int sourceHeight);
    BOOL Draw(HDC dc, const RECT& destination);
    BOOL Draw(HDC dc, int x, int y);
    BOOL AlphaBlend(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                    int sourceHeight, BYTE sourceAlpha = 0xFF, BYTE blendOp = AC_SRC_OVER);

private:
    // Makes the DIB section of a loaded picture; false when there is none.
    bool Realise();

    std::shared_ptr<const DecodedPicture> m_source;
    HBITMAP m_bitmap = nullptr;
    void* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_bitsPerPixel = 0;
    int m_pitch = 0;
    bool m_hasAlpha = false;
    HDC m_dc = nullptr;
    HGDIOBJ m_previous = nullptr;
};
