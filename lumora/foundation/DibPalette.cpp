/*
 * Finds the colour table of a packed DIB and turns it into palette entries. TableShape reads entry
 * count and entry size from either of two header forms, and both public functions build on it;
 * neither changes the input or keeps anything between calls.
 */
#include "lumora/foundation/DibPalette.h"

#include "platform/gdi/WinGdi.h"

#include <cstring>

namespace {

constexpr DWORD InfoHeaderBytes = 40;
constexpr DWORD CoreHeaderBytes = 12;

DWORD ReadDword(const BYTE* at)
{
    // Copied byte by byte because the address may not be aligned for a direct read.
    DWORD value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

WORD ReadWord(const BYTE* at)
{
    WORD value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
}

size_t DefaultColours(WORD bitCount)
{
    switch (bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    // Higher depths store colours in the pixels themselves and have no table by default.
    default:
        return 0;
    }
}

// Entry count and bytes per entry of the table, from the header alone.
bool TableShape(const BYTE* packedDib, size_t bytes, size_t& colours, size_t& entryBytes)
{
    if (packedDib == nullptr || bytes < sizeof(DWORD))
        return false;
    const DWORD headerBytes = ReadDword(packedDib);
    if (headerBytes == InfoHeaderBytes && bytes >= InfoHeaderBytes) {
        const DWORD colourCount = ReadDword(packedDib + offsetof(BITMAPINFOHEADER, biClrUsed));
        // A count in the header wins over the depth: an 8-bit picture declaring 16 colours has a
        // table of 64 bytes, not 1024.
        colours = colourCount != 0 ? colourCount : DefaultColours(ReadWord(packedDib + offsetof(BITMAPINFOHEADER, biBitCount)));
        entryBytes = 4;
        return true;
    }
    if (headerBytes == CoreHeaderBytes && bytes >= CoreHeaderBytes) {
        // Core header: size, 16-bit width and height, planes, bit count.
        colours = DefaultColours(ReadWord(packedDib + 10));
        // Entries here have no reserved byte, so a full 8-bit table takes 768 bytes.
        entryBytes = 3;
        return true;
    }
    return false;
}

} // namespace

size_t DibColorTableBytes(const BYTE* packedDib, size_t bytes)
{
    size_t colours = 0;
    size_t entryBytes = 0;
    if (!TableShape(packedDib, bytes, colours, entryBytes))
        return 0;
    // Computed from the header alone; the caller must still compare it with the bytes it has.
    return colours * entryBytes;
}

std::vector<PaletteEntry> MakeDibPalette(const BYTE* packedDib, size_t bytes)
{
    size_t colours = 0;
    size_t entryBytes = 0;
    // The limit is checked before the count is used for a size or an allocation.
    if (!TableShape(packedDib, bytes, colours, entryBytes) || colours == 0 || colours > MaxDibColours)
        return {};
    const size_t headerBytes = ReadDword(packedDib);
    if (bytes < headerBytes + colours * entryBytes)
        return {};
    std::vector<PaletteEntry> palette(colours);
    const BYTE* table = packedDib + headerBytes;
    for (size_t i = 0; i < colours; ++i) {
        // RGBQUAD and RGBTRIPLE both store blue, green, red.
        const BYTE* entry = table + i * entryBytes;
        // The order is reversed: stored bytes 10, 20, 30 become the entry 30, 20, 10 with flags 0.
        palette[i] = PaletteEntry{entry[2], entry[1], entry[0], 0};
    }
    return palette;
}
