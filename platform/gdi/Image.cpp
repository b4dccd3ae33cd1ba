/*
 * Holds one bitmap, created blank or loaded from a file, and paints it on device contexts. Load
 * records only the picture's measurements and its source; the calls that need a bitmap, bits or a
 * DC go through Realise, which builds the DIB section then. Both draw paths borrow the memory DC
 * from GetDC and release it only if they opened it. Create and Load run Destroy first, so a failed
 * call leaves no earlier picture behind.
 */
#include "platform/gdi/Image.h"

#include "platform/base/CodePage.h"
#include "platform/gdi/PictureCache.h"

#include <cstdio>
#include <cstring>
#include <string>

CImage::~CImage() { Destroy(); }

BOOL CImage::Create(int width, int height, int bitsPerPixel, DWORD flags)
{
    Destroy();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row 0 comes first in memory, as GetPixelAddress
    // and the copy in Realise expect.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.bmiHeader.biCompression = BI_RGB;
    m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
    if (m_bitmap == nullptr)
        return FALSE;
    m_width = width;
    m_height = height;
    m_bitsPerPixel = bitsPerPixel;
    // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes.
    m_pitch = ((width * bitsPerPixel + 31) / 32) * 4;
    m_hasAlpha = bitsPerPixel == 32 && (flags & createAlphaChannel) != 0;
    return TRUE;
}

HRESULT CImage::Load(LPCWSTR path)
{
    Destroy();
    if (path == nullptr)
        return E_FAIL;
    std::string error;
    auto picture = PictureCache::Instance().Load(WideToUtf8Bytes(path), &error);
    if (!picture) {
        std::fprintf(stderr, "corvane: %s\n", error.c_str());
        return E_FAIL;
    }
    m_width = picture->width;
    m_height = picture->height;
    m_bitsPerPixel = picture->bitsPerPixel;
    m_pitch = picture->stride;
    m_hasAlpha = picture->bitsPerPixel == 32;
    m_source = std::move(picture);
    return S_OK;
}

bool CImage::Realise()
{
    if (m_bitmap != nullptr)
        return true;
    if (m_source == nullptr)
        return false;
    // Create starts from an empty image, which forgets the source.
    std::shared_ptr<const DecodedPicture> source = std::move(m_source);
    if (!Create(source->width, source->height, source->bitsPerPixel,
                source->bitsPerPixel == 32 ? createAlphaChannel : 0))
        return false;
    // One block copy relies on the decoder's stride being equal to the pitch Create computed;
    // StrideFor uses the same rounding.
    std::memcpy(m_bits, source->pixels.data(), source->pixels.size());
    // Put back so Source() still answers once the pixels have been copied.
    m_source = std::move(source);
    return true;
}

void CImage::Destroy()
{
    // The bitmap must leave the DC first: DeleteObject can't delete a bitmap that is still
    // selected into one.
    ReleaseDC();
    if (m_bitmap != nullptr)
        DeleteObject(m_bitmap);
    m_source.reset();
    m_bitmap = nullptr;
    m_bits = nullptr;
    m_width = m_height = m_bitsPerPixel = m_pitch = 0;
    m_hasAlpha = false;
}

CImage::operator HBITMAP()
{
    Realise();
    return m_bitmap;
}

void* CImage::GetBits()
{
    Realise();
    return m_bits;
}

void* CImage::GetPixelAddress(int x, int y)
{
    if (!Realise() || m_bits == nullptr || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return nullptr;
    // With a pitch of 16 at 24 bits, pixel (2, 1) lies at 1 * 16 + 2 * 3 = byte 22.
    return static_cast<uint8_t*>(m_bits) + static_cast<size_t>(y) * m_pitch + x * (m_bitsPerPixel / 8);
}

HDC CImage::GetDC()
{
    if (!Realise())
        return nullptr;
    if (m_dc == nullptr) {
        m_dc = CreateCompatibleDC(nullptr);
        // The DC's initial bitmap is kept so ReleaseDC can select it back before deleting the DC.
        m_previous = SelectObject(m_dc, m_bitmap);
    }
    return m_dc;
}

void CImage::ReleaseDC()
{
    if (m_dc == nullptr)
        return;
    SelectObject(m_dc, m_previous);
    DeleteDC(m_dc);
    m_dc = nullptr;
    m_previous = nullptr;
}

BOOL CImage::Draw(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight)
{
    if (m_hasAlpha)
        return AlphaBlend(dc, x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight);
    const bool ownDc = m_dc == nullptr;
    HDC source = GetDC();
    if (source == nullptr)
        return FALSE;
    const BOOL done = StretchBlt(dc, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, SRCCOPY);
    if (ownDc)
        ReleaseDC();
    return done;
}

BOOL CImage::Draw(HDC dc, const RECT& destination)
{
    return Draw(dc, destination.left, destination.top, destination.right - destination.left,
                destination.bottom - destination.top, 0, 0, m_width, m_height);
}

BOOL CImage::Draw(HDC dc, int x, int y) { return Draw(dc, x, y, m_width, m_height, 0, 0, m_width, m_height); }

BOOL CImage::AlphaBlend(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                        int sourceHeight, BYTE sourceAlpha, BYTE blendOp)
{
    const bool ownDc = m_dc == nullptr;
    HDC source = GetDC();
    if (source == nullptr)
        return FALSE;
    // Without an alpha channel only the constant sourceAlpha applies, and 0xFF then draws the
    // picture opaque.
    const BLENDFUNCTION blend{blendOp, 0, sourceAlpha, static_cast<BYTE>(m_hasAlpha ? AC_SRC_ALPHA : 0)};
    const BOOL done =
        ::AlphaBlend(dc, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, blend);
    if (ownDc)
        ReleaseDC();
    return done;
}
