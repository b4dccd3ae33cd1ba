// JPEG through libjpeg; errors jump back here instead of ending the process.
#include "platform/gdi/PictureDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// base must stay the first member: libjpeg holds only a pointer to it, and OnError casts that
// pointer back to the whole struct.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires error_exit not to return, so the text is formatted while info is intact and
// control then jumps to the setjmp in DecodeJpeg.
[[noreturn]] void OnError(j_common_ptr info)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    manager->base.format_message(info, manager->message);
    std::longjmp(manager->back, 1);
}

// Stands in for emit_message so that warnings and trace messages print nothing; decoding carries
// on after them.
void Quiet(j_common_ptr, int) {}

} // namespace

std::optional<DecodedPicture> PictureDecoder::DecodeJpeg(const std::string& path, std::string* error)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        if (error != nullptr)
            *error = "cannot open " + path;
        return std::nullopt;
    }
    jpeg_decompress_struct info;
    ErrorManager manager;
    info.err = jpeg_std_error(&manager.base);
    manager.base.error_exit = OnError;
    manager.base.emit_message = Quiet;
    manager.message[0] = 0;
    // Everything that must survive a jump back lives outside the decoding scope.
    DecodedPicture* picture = new DecodedPicture;
    // Gives 0 on the first pass and 1 when OnError jumps here. It must be armed before any libjpeg
    // call that can fail, since the jump needs a live target.
    if (setjmp(manager.back) != 0) {
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        delete picture;
        if (error != nullptr)
            *error = std::string("JPEG: ") + manager.message;
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    if (int64_t(info.image_width) * info.image_height > kMaxPixels) {
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        delete picture;
        if (error != nullptr)
            *error = "JPEG: picture too large: " + path;
        return std::nullopt;
    }
    // Set after jpeg_read_header, which fills in defaults, and before decompression starts; it
    // yields the B, G, R byte order of a 24-bit DIB.
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    picture->width = static_cast<int>(info.output_width);
    picture->height = static_cast<int>(info.output_height);
    picture->bitsPerPixel = 24;
    picture->stride = StrideFor(picture->width, 24);
    picture->pixels.assign(static_cast<size_t>(picture->stride) * picture->height, 0);
    while (info.output_scanline < info.output_height) {
        // libjpeg advances output_scanline itself, so the next pass writes one stride further on.
        JSAMPROW row = picture->pixels.data() + static_cast<size_t>(info.output_scanline) * picture->stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    DecodedPicture result = std::move(*picture);
    delete picture;
    return result;
}
