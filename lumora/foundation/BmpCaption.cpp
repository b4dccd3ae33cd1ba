/*
 * Loads an uncompressed-size 24- or 32-bit BMP into memory, draws a caption onto it through GDI
 * and saves the result under a target path. The header read from the source drives every later
 * step: the bitmap's size, both pixel transfers, the font and the written file. The source is
 * closed before the target is opened, so both paths may name the same file.
 */
#include "lumora/foundation/BmpCaption.h"

#include "lumora/foundation/AlphaRect.h"
#include "lumora/foundation/PictureRows.h"
#include "lumora/foundation/TextHelpers.h"
#include "platform/gdi/GdiScoped.h"
#include "platform/ui/ScopedGetDC.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using FilePtr = std::unique_ptr<FILE, int (*)(FILE*)>;

// The letters B and M read as a little-endian 16-bit number.
constexpr WORD BmpSignature = 0x4D42;
constexpr size_t FileHeaderBytes = 14;
constexpr size_t InfoHeaderBytes = 40;

// The pixels are taken only when the header describes a picture that the drawing
// can hold and all of its rows are in the file.
bool ReadBmp(FILE* file, BITMAPINFOHEADER& header, std::vector<BYTE>& pixels)
{
    BYTE fileHeader[FileHeaderBytes];
    if (std::fread(fileHeader, 1, sizeof fileHeader, file) != sizeof fileHeader)
        return false;
    if ((fileHeader[0] | (fileHeader[1] << 8)) != BmpSignature)
        return false;
    // Only the 40-byte form of the info header is accepted, so the pixel rows are read from byte
    // 54 on.
    if (std::fread(&header, 1, InfoHeaderBytes, file) != InfoHeaderBytes || header.biSize != InfoHeaderBytes)
        return false;
    if (header.biBitCount != 24 && header.biBitCount != 32)
        return false;
    // Zero stands for dimensions that cannot be handled and must be refused before the buffer is
    // sized.
    const size_t imageBytes = DibImageBytes(header.biWidth, header.biHeight, header.biBitCount);
    if (imageBytes == 0)
        return false;
    pixels.resize(imageBytes);
    return std::fread(pixels.data(), 1, imageBytes, file) == imageBytes;
}

// Draws the caption in white on a darkened band near the bottom edge, in a font
// that grows with the picture's width (22 x 45 pixels on a 720-wide picture).
void DrawCaption(HDC dc, const BITMAPINFOHEADER& header, const std::wstring& caption)
{
    // Integer truncation applies at both steps. A 1440-wide picture gives 44 x 90.
    const int charWidth = static_cast<int>(header.biWidth / 720.0 * 22);
    const int charHeight = charWidth * 45 / 22;
    const OwnedFont font(CreateFont(charHeight, charWidth, 0, 0, 10, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Arial"));
    const ScopedSelectObject selection(dc, font.Get());
    SIZE extent = {};
    GetTextExtentPoint32(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    // The measured text width centres the caption; a caption wider than the picture gets a
    // negative x and is cut at both sides.
    const int x = (header.biWidth - extent.cx) / 2;
    const int y = header.biHeight - charHeight - 10;
    // Drawn before the text so that only the picture is darkened; 127 of 255 is about half.
    FillAlphaRect(dc, RECT{x, y, x + extent.cx, y + extent.cy}, RGB(0, 0, 0), 127);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, x, y, caption.c_str(), static_cast<int>(caption.size()));
}

bool WriteBmp(FILE* file, const BITMAPINFOHEADER& header, const std::vector<BYTE>& pixels)
{
    // The total size and the pixel offset of 54 match the order in which the three parts are
    // written below.
    const BITMAPFILEHEADER fileHeader = {BmpSignature,
                                         static_cast<DWORD>(pixels.size() + FileHeaderBytes + InfoHeaderBytes), 0, 0,
                                         static_cast<DWORD>(FileHeaderBytes + InfoHeaderBytes)};
    return std::fwrite(&fileHeader, 1, FileHeaderBytes, file) == FileHeaderBytes
           && std::fwrite(&header, 1, InfoHeaderBytes, file) == InfoHeaderBytes
           && std::fwrite(pixels.data(), 1, pixels.size(), file) == pixels.size();
}

} // namespace

int DrawCaptionOnBmp(const std::wstring& sourcePath, const std::wstring& targetPath, const std::wstring& caption)
{
    BITMAPINFO info = {};
    std::vector<BYTE> pixels;
    {
        FilePtr source(std::fopen(WideToUtf8(sourcePath).c_str(), "rb"), &std::fclose);
        if (source == nullptr || !ReadBmp(source.get(), info.bmiHeader, pixels))
            return -1;
    }

    // The same header describes both transfers, so the drawn pixels need exactly as many bytes as
    // the source's.
    std::vector<BYTE> drawn(pixels.size());
    {
        OwnedMemoryDC memory;
        OwnedBitmap bitmap;
        {
            // The screen DC serves only as a model for the memory DC and the bitmap, and is
            // released before any drawing.
            const ScopedGetDC screen(nullptr);
            memory = OwnedMemoryDC(screen.Get());
            bitmap.Reset(CreateCompatibleBitmap(screen.Get(), info.bmiHeader.biWidth, info.bmiHeader.biHeight));
        }
        const UINT rows = static_cast<UINT>(info.bmiHeader.biHeight);
        SetDIBits(memory.Get(), bitmap.Get(), 0, rows, pixels.data(), &info, DIB_RGB_COLORS);
        {
            // GDI wants the bitmap not to be selected into a DC while GetDIBits reads it, so this
            // selection ends before that call.
            const ScopedSelectObject selection(memory.Get(), bitmap.Get());
            DrawCaption(memory.Get(), info.bmiHeader, caption);
        }
        GetDIBits(memory.Get(), bitmap.Get(), 0, rows, drawn.data(), &info, DIB_RGB_COLORS);
    }

    FilePtr target(std::fopen(WideToUtf8(targetPath).c_str(), "wb"), &std::fclose);
    if (target == nullptr || !WriteBmp(target.get(), info.bmiHeader, drawn))
        return -2;
    // Buffered bytes may reach the disk only at the close, so its result counts too. Releasing the
    // pointer first prevents a second close.
    return std::fclose(target.release()) == 0 ? 0 : -2;
}
