#pragma once
// Planar YUV pictures, as the decoder gives them, to the 32-bit pixels the video
// surfaces hold.
#include <cstdint>

// Planar YUV to 32-bit B, G, R, 0 pixels with BT.601 limited-range arithmetic in
// 16-bit fixed point. Whole groups of 8 pixels are converted; the last width mod 8
// pixels of a row are left as they are. A negative height reads the picture
// bottom-up. The chroma shifts are log2 of the subsampling (1, 1 for 4:2:0).
void ConvertYV12ToRgb32(const uint8_t* y, int yStride, const uint8_t* u, const uint8_t* v, int uvStride,
                        uint8_t* destination, int width, int height, int pitch, int chromaShiftX = 1,
                        int chromaShiftY = 1);

// The same conversion of a picture shrunk to targetWidth x targetHeight (neither
// larger than the picture's) in the same pass, so that a small window's picture is
// neither converted at full size nor scaled afterwards. Each target sample is the
// mean of the 2 x 2 samples of its plane nearest to where it falls; two target
// pixels side by side share one chroma sample. Every target pixel is written.
// Nothing is written for an empty or larger target.
void ConvertYV12ToRgb32Scaled(const uint8_t* y, int yStride, const uint8_t* u, const uint8_t* v, int uvStride,
                              int width, int height, int chromaShiftX, int chromaShiftY, uint8_t* destination,
                              int targetWidth, int targetHeight, int pitch);
