// PNG through libpng's simplified interface.
#include "platform/gdi/PictureDecoder.h"

#include <png.h>

#include <cstring>

std::optional<DecodedPicture> PictureDecoder::DecodePng(const std::string& path, std::string* error)
{
    png_image image;
    // libpng wants the structure zeroed, with version set, before the read begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        if (error != nullptr)
            *error = std::string("PNG: ") + image.message;
        return std::nullopt;
    }
    if (image.width == 0 || image.height == 0 || int64_t(image.width) * image.height > kMaxPixels) {
        png_image_free(&image);
        if (error != nullptr)
            *error = "PNG: picture too large: " + path;
        return std::nullopt;
    }
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Changing the format between begin and finish makes libpng convert palette, grey or 16-bit
    // input to 8-bit B, G, R, with A where the file has alpha.
    image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    DecodedPicture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.bitsPerPixel = alpha ? 32 : 24;
    // Three pixels at 24 bits take 9 bytes, and the stride is ((72 + 31) / 32) * 4 = 12.
    picture.stride = StrideFor(picture.width, picture.bitsPerPixel);
    picture.pixels.assign(static_cast<size_t>(picture.stride) * picture.height, 0);
    // No background colour is needed because alpha is kept rather than flattened. A successful
    // finish frees libpng's own state, so the return below needs no png_image_free.
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), picture.stride, nullptr)) {
        if (error != nullptr)
            *error = std::string("PNG: ") + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}
