/*
 * Reads a picture file into the caller's image and rewrites its pixels in place. The two public
 * functions share one loading loop and differ only in the per-pixel function they pass to it.
 */
#include "lumora/foundation/PictureLoading.h"

#include "lumora/foundation/AppLogFile.h"

namespace {

// Loads the picture and hands each BGRA pixel of a 32-bit one to `prepare`;
// other depths stay as loaded.
template <typename Prepare>
void LoadPrepared(CImage& image, const std::wstring& path, Prepare prepare)
{
    if (image.Load(path.c_str()) != S_OK) {
        WriteLevelLog(__FILE__, __func__, __LINE__, 1, "picture not loaded");
        return;
    }
    if (image.GetBPP() != 32)
        return;
    for (int y = 0; y < image.GetHeight(); ++y) {
        // The address is asked for at each row because a CImage may store its rows bottom-up.
        BYTE* pixel = static_cast<BYTE*>(image.GetPixelAddress(0, y));
        for (int x = 0; x < image.GetWidth(); ++x, pixel += 4)
            prepare(pixel);
    }
}

} // namespace

void LoadTransparentImg(CImage& image, const std::wstring& path)
{
    LoadPrepared(image, path, [](BYTE* pixel) {
        const unsigned alpha = pixel[3];
        // Alpha 128 turns a channel of 200 into 200 * 128 / 255 = 100; alpha itself stays.
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = static_cast<BYTE>(pixel[channel] * alpha / 255);
    });
}

void LoadGrayscaleImg(CImage& image, const std::wstring& path)
{
    LoadPrepared(image, path, [](BYTE* pixel) {
        // Blue 0, green 50, red 200 at full alpha: 29.5 + 60 = 89.5, stored as 89.
        const double grey = (0.59 * pixel[1] + 0.11 * pixel[0] + 0.30 * pixel[2]) * pixel[3] / 255.0;
        pixel[0] = pixel[1] = pixel[2] = static_cast<BYTE>(grey);
    });
}
