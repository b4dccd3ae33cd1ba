#pragma once
// Draws decoded preview pictures into one window through the platform's video
// surfaces.
#include <cstdint>

// Planar YUV to 32-bit B, G, R, 0 pixels with BT.601 limited-range arithmetic in
// 16-bit fixed point. Whole groups of 8 pixels are converted; the last width mod 8
// pixels of a row are left as they are. A negative height reads the picture
// bottom-up. The chroma shifts are log2 of the subsampling (1, 1 for 4:2:0).
void ConvertYV12ToRgb32(const uint8_t* y, int yStride, const uint8_t* u, const uint8_t* v, int uvStride,
                        uint8_t* destination, int width, int height, int pitch, int chromaShiftX = 1,
                        int chromaShiftY = 1);
