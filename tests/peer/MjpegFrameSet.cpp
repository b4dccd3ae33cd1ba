/*
 * Draws colour-bar pictures and compresses them with libjpeg, all in the constructor, so that
 * playing a frame later only reads a stored string. DrawPicture moves a gradient band down by
 * index, and EncodeRgb turns the pixels into a JPEG with the requested chroma subsampling.
 */
#include "tests/peer/MjpegFrameSet.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace {

constexpr unsigned char kBars[8][3] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                                       {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {16, 16, 16}};

std::vector<unsigned char> DrawPicture(int width, int height, int index, int count)
{
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    // For height 288 and 4 pictures the bands start at rows 0, 72, 144 and 216 and are 36 rows
    // high, half the spacing, so they don't overlap.
    const int bandTop = height * index / count;
    const int bandBottom = bandTop + std::max(height / (2 * count), 1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* pixel = &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
            if (y >= bandTop && y < bandBottom) {
                // Red rises from 0 to 255 across the row while blue falls; the max keeps a picture
                // one pixel wide from dividing by zero.
                pixel[0] = static_cast<unsigned char>(x * 255 / std::max(width - 1, 1));
                pixel[1] = 128;
                pixel[2] = static_cast<unsigned char>(255 - pixel[0]);
                continue;
            }
            // At width 352 each bar is 44 pixels wide: x = 43 gives bar 0, x = 44 bar 1, and the
            // last column bar 7.
            const unsigned char* bar = kBars[x * 8 / width];
            pixel[0] = bar[0];
            pixel[1] = bar[1];
            pixel[2] = bar[2];
        }
    }
    return rgb;
}

} // namespace

MjpegFrameSet::MjpegFrameSet(int width, int height, ChromaSubsampling subsampling, int count, int quality)
    : m_width(width), m_height(height)
{
    for (int i = 0; i < count; ++i)
        m_frames.push_back(EncodeRgb(DrawPicture(width, height, i, count), width, height, subsampling, quality));
}

std::string MjpegFrameSet::EncodeRgb(const std::vector<unsigned char>& rgb, int width, int height,
                                     ChromaSubsampling subsampling, int quality)
{
    jpeg_compress_struct compressor{};
    jpeg_error_mgr errors{};
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);

    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    // Starting from a null buffer, libjpeg allocates the output and may replace it as it grows;
    // pointer and size are final only after jpeg_finish_compress, and the caller frees the buffer.
    jpeg_mem_dest(&compressor, &output, &outputSize);
    compressor.image_width = static_cast<JDIMENSION>(width);
    compressor.image_height = static_cast<JDIMENSION>(height);
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, TRUE);
    // Set after jpeg_set_defaults, which would overwrite them. Luma at 2x2 against chroma at 1x1
    // gives 4:2:0, 2x1 gives 4:2:2 and 1x1 gives 4:4:4.
    compressor.comp_info[0].h_samp_factor = subsampling == ChromaSubsampling::k444 ? 1 : 2;
    compressor.comp_info[0].v_samp_factor = subsampling == ChromaSubsampling::k420 ? 2 : 1;
    for (int c = 1; c < 3; ++c) {
        compressor.comp_info[c].h_samp_factor = 1;
        compressor.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(&rgb[static_cast<size_t>(compressor.next_scanline) *
                                                      static_cast<size_t>(width) * 3]);
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);

    std::string jpeg(reinterpret_cast<const char*>(output), outputSize);
    std::free(output);
    return jpeg;
}
