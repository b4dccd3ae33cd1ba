#pragma once
// Skin pictures loaded for drawing: 32-bit pictures get their colours multiplied
// by their alpha, as per-pixel alpha blending wants them, or turned grey.
#include "platform/gdi/Image.h"

#include <string>

// A picture that cannot be loaded leaves the image empty.
void LoadTransparentImg(CImage& image, const std::wstring& path);
void LoadGrayscaleImg(CImage& image, const std::wstring& path);
