#pragma once
// Writes a caption into a BMP file: the preview snapshot names its encoder on the picture.
#include <string>

// 0 when the target was written; -1 when the source cannot be opened or is not a
// 24- or 32-bit BMP of at most MaxPictureSide on a side whose pixels are all there;
// -2 when the target cannot be created or written.
int DrawCaptionOnBmp(const std::wstring& sourcePath, const std::wstring& targetPath, const std::wstring& caption);
