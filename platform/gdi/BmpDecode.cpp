// Uncompressed BMP files: 8 bits with a colour table, 24 and 32 bits.
#include "platform/gdi/PictureDecoder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Assembles little-endian bytes, so 36 04 00 00 (hex) gives 1078. The top byte is widened to
// unsigned first because shifting it as an int could reach the sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

std::optional<DecodedPicture> Fail(std::string* error, const std::string& why)
{
    if (error != nullptr)
        *error = "BMP: " + why;
    return std::nullopt;
}

} // namespace

// Reads the whole file, checks each header field before it is used as a size or offset, then
// copies the rows top-down. Failures return nullopt with the reason in error, if given.
std::optional<DecodedPicture> PictureDecoder::DecodeBmp(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail(error, "cannot open " + path);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 14 bytes of file header and 40 of info header cover the fixed fields read below.
    if (file.size() < 14 + 40 || file[0] != 'B' || file[1] != 'M')
        return Fail(error, "short or not a BMP file");
    const uint32_t pixelOffset = U32(&file[10]);
    const uint32_t headerSize = U32(&file[14]);
    if (headerSize < 40 || 14 + uint64_t(headerSize) > file.size())
        return Fail(error, "unsupported header");
    const int32_t width = static_cast<int32_t>(U32(&file[18]));
    const int32_t rawHeight = static_cast<int32_t>(U32(&file[22]));
    const int bits = U16(&file[28]);
    const uint32_t compression = U32(&file[30]);
    uint32_t colorsUsed = U32(&file[46]);
    // INT32_MIN has no positive counterpart, so std::abs could not handle it.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN)
        return Fail(error, "bad size");
    const int height = std::abs(rawHeight);
    if (int64_t(width) * height > kMaxPixels)
        return Fail(error, "picture too large");
    if (!((bits == 8 || bits == 24 || bits == 32) && (compression == 0 || (compression == 3 && bits == 32))))
        return Fail(error, "unsupported depth or compression");
    const int sourceStride = StrideFor(width, bits);
    // The offset is tested first so that the subtraction cannot wrap, and the product is taken in
    // 64 bits.
    if (pixelOffset > file.size() || uint64_t(sourceStride) * height > file.size() - pixelOffset)
        return Fail(error, "truncated pixels");
    // Zero means a full table in this format.
    if (bits == 8 && (colorsUsed == 0 || colorsUsed > 256))
        colorsUsed = 256;
    const uint8_t* table = &file[14 + headerSize];
    // The table must end before the pixels start: with a 40-byte header and 256 colours, 14 + 40 +
    // 1024 = 1078.
    if (bits == 8 && 14 + uint64_t(headerSize) + colorsUsed * 4 > pixelOffset)
        return Fail(error, "truncated colour table");

    DecodedPicture picture;
    picture.width = width;
    picture.height = height;
    picture.bitsPerPixel = bits == 32 ? 32 : 24;
    picture.stride = StrideFor(width, picture.bitsPerPixel);
    picture.pixels.assign(static_cast<size_t>(picture.stride) * height, 0);
    for (int y = 0; y < height; ++y) {
        // A positive height means rows stored bottom-up: with 3 rows, target row 0 comes from file
        // row 2. A negative height means they are already top-down.
        const int sourceRow = rawHeight < 0 ? y : height - 1 - y;
        const uint8_t* source = &file[pixelOffset + static_cast<size_t>(sourceRow) * sourceStride];
        uint8_t* target = &picture.pixels[static_cast<size_t>(y) * picture.stride];
        if (bits == 8) {
            for (int x = 0; x < width; ++x) {
                // An index beyond the table falls back to colour 0, which keeps the read inside
                // it. Entries take 4 bytes, of which the first three are copied.
                const uint32_t index = source[x] < colorsUsed ? source[x] : 0;
                std::memcpy(target + x * 3, table + index * 4, 3);
            }
        } else {
            // Only the pixel bytes are copied; row padding in the target stays zero.
            std::memcpy(target, source, static_cast<size_t>(width) * (bits / 8));
        }
    }
    return picture;
}
