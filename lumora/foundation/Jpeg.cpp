/*
 * Converts between JPEG files and 24-bit DIBs, with packed top-down RGB rows as the form in
 * between. JpegToDib reads such rows, swaps red and blue, pads the rows and turns them bottom-up;
 * DibToJpeg undoes these steps and hands the rows to WriteJpegPixels. Each library run has an
 * error manager on the stack of the function that opens the file. It must be set up before the
 * run, and its fault is copied out after it.
 */
#include "lumora/foundation/Jpeg.h"

#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/PictureRows.h"
#include "lumora/foundation/TextHelpers.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <jpeglib.h>
#include <unistd.h>

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return:
// it jumps back to the reader's or writer's return point. The functions that set
// that point hold only C structures, so the jump skips no destructor; the fault is
// kept in C form here and copied out after the library is done.
struct JpegErrorManager {
    // Must stay the first member: the library knows only a pointer to this part, and ManagerOf
    // casts that pointer back to the whole structure.
    jpeg_error_mgr base;
    jmp_buf returnPoint;
    JpegFault::Kind kind;
    char message[JMSG_LENGTH_MAX];
};

JpegErrorManager& ManagerOf(j_common_ptr info)
{
    return *reinterpret_cast<JpegErrorManager*>(info->err);
}

void KeepMessage(j_common_ptr info, JpegFault::Kind kind)
{
    JpegErrorManager& errors = ManagerOf(info);
    errors.kind = kind;
    info->err->format_message(info, errors.message);
}

void JpegErrorExit(j_common_ptr info)
{
    // Kept without looking at the kind, so a fatal error replaces a warning noted earlier. The
    // text has to be formatted before the jump, while the library's error state is still current.
    KeepMessage(info, JpegFault::Kind::Fatal);
    std::longjmp(ManagerOf(info).returnPoint, 1);
}

// The library calls this for the first warning of a picture only.
void JpegOutputMessage(j_common_ptr info)
{
    if (ManagerOf(info).kind == JpegFault::Kind::None)
        KeepMessage(info, JpegFault::Kind::Warning);
}

void SetUpErrors(JpegErrorManager& errors)
{
    // Fills in the whole table of handlers, so the two replacements have to come after it.
    jpeg_std_error(&errors.base);
    errors.base.error_exit = &JpegErrorExit;
    errors.base.output_message = &JpegOutputMessage;
    errors.kind = JpegFault::Kind::None;
    errors.message[0] = 0;
}

void CopyFault(const JpegErrorManager& errors, JpegFault* fault)
{
    if (fault == nullptr)
        return;
    fault->kind = errors.kind;
    fault->message = errors.kind == JpegFault::Kind::None ? std::string() : std::string(errors.message);
}

bool DecodeJpegFile(FILE* file, std::vector<BYTE>& pixels, int& width, int& height, JpegErrorManager& errors)
{
    jpeg_decompress_struct info;
    info.err = &errors.base;
    // setjmp gives 0 when the point is set and 1 when JpegErrorExit jumps back here. It has to
    // stand before the first library call, since creating the decompressor can already fail.
    if (setjmp(errors.returnPoint) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // Checked between header and start, so an oversized picture is refused before the library sets
    // up its decoding buffers and before the pixels are allocated.
    if (info.image_width > static_cast<JDIMENSION>(MaxPictureSide)
        || info.image_height > static_cast<JDIMENSION>(MaxPictureSide)) {
        CAppLogFile::GetInstance()->Print("JPEG refused: %u x %u is larger than %ld on a side",
                                          info.image_width, info.image_height, MaxPictureSide);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    // Three bytes per pixel even for a grey picture, whose single samples are widened below.
    const size_t rowBytes = static_cast<size_t>(info.output_width) * 3;
    try {
        pixels.assign(rowBytes * info.output_height, 0);
    } catch (const std::bad_alloc&) {
        // The decompressor is a C structure without a destructor, so this way out has to free it
        // by hand as well.
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Memory from the image pool belongs to the library and goes with the decompressor, so no path
    // frees this row.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * info.output_components, 1);
    while (info.output_scanline < info.output_height) {
        // Worked out before the read, because jpeg_read_scanlines moves output_scanline on to the
        // next row.
        BYTE* target = pixels.data() + static_cast<size_t>(info.output_scanline) * rowBytes;
        jpeg_read_scanlines(&info, row, 1);
        if (info.output_components == 3) {
            std::memcpy(target, row[0], rowBytes);
        } else if (info.output_components == 1) {
            // A grey sample of 120 becomes the triple 120, 120, 120.
            for (JDIMENSION x = 0; x < info.output_width; ++x)
                std::memset(target + x * 3, row[0][x], 3);
        }
    }
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool EncodeJpegFile(FILE* file, const BYTE* rows, int width, int height, JpegErrorManager& errors)
{
    jpeg_compress_struct info;
    info.err = &errors.base;
    if (setjmp(errors.returnPoint) != 0) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, which must be set before; they also set a quality of
    // their own, so jpeg_set_quality has to follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<BYTE*>(rows + static_cast<size_t>(info.next_scanline) * rowBytes);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::vector<BYTE> CJpeg::ReadJpegPixels(const std::wstring& path, int& width, int& height, JpegFault* fault)
{
    JpegErrorManager errors;
    SetUpErrors(errors);
    // Clears the caller's fault at once, so a file that cannot be opened does not leave the
    // message of an earlier picture there.
    CopyFault(errors, fault);
    FILE* file = std::fopen(WideToUtf8(path).c_str(), "rb");
    if (file == nullptr)
        return {};
    std::vector<BYTE> pixels;
    const bool decoded = DecodeJpegFile(file, pixels, width, height, errors);
    std::fclose(file);
    CopyFault(errors, fault);
    if (!decoded)
        return {};
    return pixels;
}

int CJpeg::WriteJpegPixels(const std::wstring& path, const std::vector<BYTE>& rows, int width, int height,
                           JpegFault* fault)
{
    JpegErrorManager errors;
    SetUpErrors(errors);
    CopyFault(errors, fault);
    if (rows.empty() || width <= 0 || height <= 0 || width > MaxPictureSide || height > MaxPictureSide)
        return 0;
    // The rows must be packed without padding: 5 x 2 pixels need 30 bytes. A longer buffer passes
    // and its tail is ignored.
    if (rows.size() < static_cast<size_t>(width) * 3 * static_cast<size_t>(height))
        return 0;
    // Written beside the target and renamed over it once whole and on the disk: a full
    // disk never leaves a cut picture under the target's name for a reader to take.
    const std::string target = WideToUtf8(path);
    const std::string temporary = target + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return 0;
    const bool encoded = EncodeJpegFile(file, rows.data(), width, height, errors);
    CopyFault(errors, fault);
    // The order matters: fflush hands the stdio buffer to the system, and only then can fsync
    // bring it to the disk. After a failed encoding neither is tried.
    const bool stored = encoded && std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    // Closed whatever happened before, and its result counts too, as closing can still report a
    // failed write.
    const bool closed = std::fclose(file) == 0;
    if (!stored || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return 0;
    }
    return 1;
}

int CJpeg::JpegToDib(const std::wstring& path)
{
    int width = 0;
    int height = 0;
    std::vector<BYTE> pixels = ReadJpegPixels(path, width, height, &m_fault);
    if (pixels.empty())
        return 0;
    const size_t rows = static_cast<size_t>(height);
    SwapRedAndBlue(pixels.data(), static_cast<size_t>(width), rows);

    const size_t packedRow = static_cast<size_t>(width) * 3;
    // DIB rows are padded to a multiple of four bytes: at width 5 a packed row has 15 bytes and a
    // padded one 16.
    const size_t paddedRow = DibRowBytes(width, 24);
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    // A positive height declares the rows bottom-up, which is why the image is flipped below.
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(paddedRow * rows);
    // Zero-filled, so the padding bytes have a fixed value. For 5 x 3 pixels the block has 40 + 3
    // * 16 = 88 bytes.
    std::vector<BYTE> block(sizeof header + paddedRow * rows, 0);
    std::memcpy(block.data(), &header, sizeof header);
    BYTE* image = block.data() + sizeof header;
    for (size_t y = 0; y < rows; ++y)
        std::memcpy(image + y * paddedRow, pixels.data() + y * packedRow, packedRow);
    FlipRowOrder(image, paddedRow, rows);

    auto picture = std::make_unique<CDib>();
    picture->Attach(block.data(), block.size());
    if (picture->GetBlock().empty())
        return 0;
    // The own picture is replaced only here, after the last check, so each failure above leaves it
    // as it was.
    m_picture = std::move(picture);
    return 1;
}

int CJpeg::DibToJpeg(const std::wstring& path, const CDib* picture)
{
    // Reset here because the early returns below never reach WriteJpegPixels, which otherwise sets
    // the fault.
    m_fault = JpegFault{};
    const CDib* source = picture != nullptr ? picture : m_picture.get();
    if (source == nullptr || source->GetBlock().empty())
        return 0;
    // The source is const, so the conversion to 24 bits is done on a separate CDib.
    CDib copy;
    copy.Attach(source->GetBlock().data(), source->GetBlock().size());
    if (copy.ConvertTo24Bit() != 1)
        return 0;

    const LONG width = copy.GetWidth();
    const LONG height = copy.GetHeight();
    const size_t rows = static_cast<size_t>(height);
    const size_t packedRow = static_cast<size_t>(width) * 3;
    const size_t paddedRow = DibRowBytes(width, 24);
    const std::vector<BYTE>& block = copy.GetBlock();
    const BYTE* image = block.data() + sizeof(BITMAPINFOHEADER) + DibColorTableBytes(block.data(), block.size());
    std::vector<BYTE> pixels(packedRow * rows);
    for (size_t y = 0; y < rows; ++y)
        std::memcpy(pixels.data() + y * packedRow, image + y * paddedRow, packedRow);
    // The padding is already gone, so the flip works with the packed row length, unlike the one in
    // JpegToDib.
    FlipRowOrder(pixels.data(), packedRow, rows);
    SwapRedAndBlue(pixels.data(), static_cast<size_t>(width), rows);
    return WriteJpegPixels(path, pixels, width, height, &m_fault);
}
