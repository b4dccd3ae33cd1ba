// Bitmaps, DIB sections and moving pixels in and out of them.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/WinGdi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr DWORD kBitFields = 3;

std::shared_ptr<GdiBitmap> FindBitmap(HBITMAP bitmap)
{
    return GdiHandleTable::Instance().FindAs<GdiBitmap>(bitmap);
}

// Accepts the layouts that the row functions below can decode. Bit fields are allowed only with
// 32-bit pixels. A negative height marks a top-down image, but INT32_MIN is refused because it has
// no positive counterpart for std::abs.
bool UsableHeader(const BITMAPINFOHEADER& header)
{
    const bool depthOk = header.biBitCount == 8 || header.biBitCount == 24 || header.biBitCount == 32;
    const bool compressionOk =
        header.biCompression == BI_RGB || (header.biCompression == kBitFields && header.biBitCount == 32);
    return depthOk && compressionOk && header.biWidth > 0 && header.biHeight != 0 &&
           header.biHeight != INT32_MIN;
}

// Scan lines end on a 4-byte boundary: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3 words,
// so 12 bytes.
int RowBytes(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

// The image row (from the top) that holds scan line `line` of a DIB of this height.
int ImageRow(const BITMAPINFOHEADER& header, int line, int height)
{
    return header.biHeight < 0 ? line : height - 1 - line;
}

// Writes 32-bit words as they are, or as blue, green and red bytes with the alpha dropped. Other
// depths must be turned away by the caller.
void PackRow(const uint32_t* pixels, int width, int bitsPerPixel, uint8_t* out)
{
    if (bitsPerPixel == 32) {
        std::memcpy(out, pixels, static_cast<size_t>(width) * 4);
        return;
    }
    for (int x = 0; x < width; ++x) {
        out[x * 3] = static_cast<uint8_t>(pixels[x]);
        out[x * 3 + 1] = static_cast<uint8_t>(pixels[x] >> 8);
        out[x * 3 + 2] = static_cast<uint8_t>(pixels[x] >> 16);
    }
}

// The reverse of PackRow, with 8-bit input as well. 32-bit pixels keep their alpha byte while the
// other depths come out opaque; colors is read only for 8-bit input.
void UnpackRow(const uint8_t* in, int width, int bitsPerPixel, const RGBQUAD* colors, uint32_t* pixels)
{
    for (int x = 0; x < width; ++x) {
        if (bitsPerPixel == 32) {
            // Copying by bytes makes no demand on the alignment of the caller's buffer.
            std::memcpy(&pixels[x], in + x * 4, 4);
        } else if (bitsPerPixel == 24) {
            pixels[x] = 0xFF000000u | (uint32_t(in[x * 3 + 2]) << 16) | (uint32_t(in[x * 3 + 1]) << 8) | in[x * 3];
        } else {
            const RGBQUAD& c = colors[in[x]];
            pixels[x] = 0xFF000000u | (uint32_t(c.rgbRed) << 16) | (uint32_t(c.rgbGreen) << 8) | c.rgbBlue;
        }
    }
}

} // namespace

HBITMAP CreateCompatibleBitmap(HDC, int width, int height)
{
    // Sizes below 1 are raised to 1, so a request for 0 by 0 still gets a usable bitmap.
    auto bitmap = std::make_shared<GdiBitmap>(std::max(1, width), std::max(1, height), 32, true);
    if (!bitmap->IsValid())
        return nullptr;
    return static_cast<HBITMAP>(GdiHandleTable::Instance().Add(bitmap));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, HANDLE, DWORD)
{
    // Cleared first, so that each failure below leaves the caller with a null pointer.
    if (bits != nullptr)
        *bits = nullptr;
    if (info == nullptr || !UsableHeader(info->bmiHeader))
        return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    auto bitmap = std::make_shared<GdiBitmap>(header.biWidth, std::abs(header.biHeight), header.biBitCount,
                                              header.biHeight < 0);
    if (!bitmap->IsValid())
        return nullptr;
    if (header.biBitCount == 8) {
        // A biClrUsed of 0 stands for the full table of 256 entries, and larger counts are cut to
        // what the bitmap holds.
        const UINT count = header.biClrUsed == 0 ? 256 : std::min<UINT>(256, header.biClrUsed);
        bitmap->SetColors(0, count, info->bmiColors);
    }
    // The caller writes through this pointer directly. It stays good as long as the bitmap lives,
    // because the pixel vector is sized only in the constructor.
    if (bits != nullptr)
        *bits = bitmap->Bits();
    return static_cast<HBITMAP>(GdiHandleTable::Instance().Add(bitmap));
}

int GetDIBits(HDC, HBITMAP bitmapHandle, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT)
{
    auto bitmap = FindBitmap(bitmapHandle);
    if (!bitmap || info == nullptr)
        return 0;
    BITMAPINFOHEADER& header = info->bmiHeader;
    // Without a buffer this is a query that fills in the header. A depth or height already set by
    // the caller is kept, and biSizeImage follows the depth: 10 by 10 pixels at 24 bits take 32 *
    // 10 = 320 bytes.
    if (bits == nullptr) {
        if (header.biBitCount == 0)
            header.biBitCount = static_cast<WORD>(bitmap->BitsPerPixel());
        header.biWidth = bitmap->Width();
        if (header.biHeight == 0)
            header.biHeight = bitmap->Height();
        header.biPlanes = 1;
        header.biCompression = BI_RGB;
        header.biSizeImage = static_cast<DWORD>(RowBytes(bitmap->Width(), header.biBitCount) * bitmap->Height());
        return bitmap->Height();
    }
    // Rows are converted but never scaled, so the widths must agree. PackRow handles just these
    // two depths.
    if ((header.biBitCount != 24 && header.biBitCount != 32) || header.biWidth != bitmap->Width())
        return 0;
    const int height = bitmap->Height();
    const int rowBytes = RowBytes(bitmap->Width(), header.biBitCount);
    std::vector<uint32_t> pixels(static_cast<size_t>(bitmap->Width()));
    int copied = 0;
    for (UINT i = 0; i < lines && start + i < static_cast<UINT>(height); ++i) {
        const int row = ImageRow(header, static_cast<int>(start + i), height);
        bitmap->ReadRow(row, pixels.data());
        PackRow(pixels.data(), bitmap->Width(), header.biBitCount, static_cast<uint8_t*>(bits) + size_t(i) * rowBytes);
        ++copied;
    }
    return copied;
}

int SetDIBits(HDC, HBITMAP bitmapHandle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT)
{
    auto bitmap = FindBitmap(bitmapHandle);
    if (!bitmap || info == nullptr || bits == nullptr || !UsableHeader(info->bmiHeader))
        return 0;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biWidth != bitmap->Width())
        return 0;
    const int height = bitmap->Height();
    const int rowBytes = RowBytes(header.biWidth, header.biBitCount);
    std::vector<uint32_t> pixels(static_cast<size_t>(bitmap->Width()));
    int copied = 0;
    for (UINT i = 0; i < lines && start + i < static_cast<UINT>(height); ++i) {
        const int row = ImageRow(header, static_cast<int>(start + i), height);
        UnpackRow(static_cast<const uint8_t*>(bits) + size_t(i) * rowBytes, header.biWidth, header.biBitCount,
                  info->bmiColors, pixels.data());
        // WriteRow converts to the bitmap's own depth; an 8-bit bitmap takes the nearest entry of
        // its own colour table, not the index from the input.
        bitmap->WriteRow(row, pixels.data());
        ++copied;
    }
    return copied;
}

UINT SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors)
{
    auto context = GdiHandleTable::Instance().FindAs<DeviceContext>(dc);
    if (!context || !context->Bitmap() || colors == nullptr || context->Bitmap()->BitsPerPixel() != 8 ||
        start >= 256)
        return 0;
    // start is known to be below 256 here, so the subtraction cannot wrap. Start 250 with count 10
    // sets 6 entries and returns 6.
    const UINT set = std::min<UINT>(count, 256 - start);
    context->Bitmap()->SetColors(start, set, colors);
    return set;
}
