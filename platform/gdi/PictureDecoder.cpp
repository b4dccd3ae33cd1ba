/*
 * Picks a decoder by the file's leading bytes, whatever its name, then passes the path on so that
 * the decoder opens the file afresh.
 */
#include "platform/gdi/PictureDecoder.h"

#include <cstdio>
#include <cstring>

std::optional<DecodedPicture> PictureDecoder::Decode(const std::string& path, std::string* error)
{
    unsigned char magic[8] = {};
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        if (error != nullptr)
            *error = "cannot open " + path;
        return std::nullopt;
    }
    const size_t read = std::fread(magic, 1, sizeof magic, file);
    std::fclose(file);
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Each test first requires as many bytes as its signature, so a file of fewer than two bytes
    // falls through to the error below.
    if (read == 8 && std::memcmp(magic, png, 8) == 0)
        return DecodePng(path, error);
    if (read >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF)
        return DecodeJpeg(path, error);
    if (read >= 2 && magic[0] == 'B' && magic[1] == 'M')
        return DecodeBmp(path, error);
    if (error != nullptr)
        *error = "not a PNG, JPEG or BMP picture: " + path;
    return std::nullopt;
}
