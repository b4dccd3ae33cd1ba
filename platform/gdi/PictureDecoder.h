#pragma once
// Reads PNG, JPEG and BMP files into top-down pixel rows: 32-bit BGRA with straight
// (not premultiplied) alpha for pictures that carry alpha, 24-bit BGR otherwise.
// Rows are padded to 4 bytes as in a DIB.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DecodedPicture {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;
    int stride = 0;
    std::vector<uint8_t> pixels;
};

class PictureDecoder {
public:
    // The format is found from the file's first bytes. On failure, error says why.
    static std::optional<DecodedPicture> Decode(const std::string& path, std::string* error);

    static std::optional<DecodedPicture> DecodePng(const std::string& path, std::string* error);
    static std::optional<DecodedPicture> DecodeJpeg(const std::string& path, std::string* error);
    static std::optional<DecodedPicture> DecodeBmp(const std::string& path, std::string* error);

    // Pictures larger than this many pixels are refused.
    static constexpr int64_t kMaxPixels = 64LL * 1024 * 1024;
    static int StrideFor(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }
};
