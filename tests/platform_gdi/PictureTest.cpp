// Pictures: PNG with alpha, JPEG and BMP files through the decoders, the
// CImage-shaped picture and the GDI+ subset; bad files are refused.
#include "Canvas.h"

#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/Image.h"
#include "platform/gdi/PictureDecoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The data folder comes from a macro that the build must define as a string literal.
std::string Fixture(const char* name) { return std::string(CORVANE_TEST_DATA) + "/gdi/" + name; }

std::wstring WideFixture(const char* name)
{
    const std::string path = Fixture(name);
    return std::wstring(path.begin(), path.end());
}

// Returns 0xRRGGBB from bytes stored blue first. The step per pixel follows bitsPerPixel, so it
// serves 24-bit and 32-bit pictures alike; alpha is left out and the coordinates are not checked.
uint32_t Bgr(const DecodedPicture& picture, int x, int y)
{
    const uint8_t* p = &picture.pixels[static_cast<size_t>(y) * picture.stride + x * (picture.bitsPerPixel / 8)];
    return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

TEST(PictureTest, EachFormatDecodesWithTheRightPixels)
{
    std::string error;
    const auto png = PictureDecoder::Decode(Fixture("alpha-4x2.png"), &error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->bitsPerPixel, 32);
    EXPECT_EQ(png->width, 4);
    // Straight alpha: the half-transparent green keeps its full colour.
    const uint8_t* green = &png->pixels[4];
    // Byte 1 is green and byte 3 alpha. Premultiplied pixels would hold 128 here instead of 255.
    EXPECT_EQ(green[1], 255);
    EXPECT_EQ(green[3], 128);
    // The alpha of the third pixel in the top row: 2 pixels of 4 bytes, plus 3.
    EXPECT_EQ(png->pixels[2 * 4 + 3], 0);
    EXPECT_EQ(Bgr(*png, 0, 1), 0x0A141Eu);

    const auto jpeg = PictureDecoder::Decode(Fixture("blocks-16x8.jpg"), &error);
    ASSERT_TRUE(jpeg) << error;
    EXPECT_EQ(jpeg->bitsPerPixel, 24);
    // JPEG is lossy, so the colours are compared with a tolerance, at points away from the border
    // between the blocks.
    EXPECT_TRUE(Canvas::Near(Bgr(*jpeg, 2, 4), 0xFF0000, 16)) << std::hex << Bgr(*jpeg, 2, 4);
    EXPECT_TRUE(Canvas::Near(Bgr(*jpeg, 13, 4), 0x0000FF, 16)) << std::hex << Bgr(*jpeg, 13, 4);

    const auto bmp = PictureDecoder::Decode(Fixture("bottomup-3x2.bmp"), &error);
    ASSERT_TRUE(bmp) << error;
    // The file stores its bottom row first. Row 0 of the decoded picture must still be the top
    // one, or these colours would come from the wrong row.
    EXPECT_EQ(Bgr(*bmp, 0, 0), 0xFF0000u);
    EXPECT_EQ(Bgr(*bmp, 2, 0), 0x0000FFu);
    EXPECT_EQ(Bgr(*bmp, 2, 1), 0x808080u);

    const auto paletted = PictureDecoder::Decode(Fixture("palette-2x2.bmp"), &error);
    ASSERT_TRUE(paletted) << error;
    // The file holds palette indexes; the decoded pixels must already be the colours those stand
    // for.
    EXPECT_EQ(Bgr(*paletted, 0, 0), 0xFF8000u);
    EXPECT_EQ(Bgr(*paletted, 1, 0), 0x000000u);
}

TEST(PictureTest, BadFilesAreRefusedWithAReason)
{
    const char* bad[] = {"truncated.bmp", "not-a-picture.png", "missing.png"};
    for (const char* name : bad) {
        // A new string for each file, so that one file's message cannot pass for the next one's.
        std::string error;
        EXPECT_FALSE(PictureDecoder::Decode(Fixture(name), &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    CImage image;
    EXPECT_EQ(image.Load(WideFixture("truncated.bmp").c_str()), E_FAIL);
    EXPECT_TRUE(image.IsNull());
}

TEST(PictureTest, ACImageGivesItsPixelsAndDrawsWithPremultipliedAlpha)
{
    CImage image;
    ASSERT_EQ(image.Load(WideFixture("alpha-4x2.png").c_str()), S_OK);
    EXPECT_EQ(image.GetBPP(), 32);
    EXPECT_EQ(image.GetWidth(), 4);
    EXPECT_EQ(image.GetHeight(), 2);
    // 4 pixels of 4 bytes. The pitch is positive, so rows follow each other downwards in memory.
    EXPECT_EQ(image.GetPitch(), 16);
    // Premultiply as the console's loader does before drawing with alpha.
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            auto* p = static_cast<uint8_t*>(image.GetPixelAddress(x, y));
            // Only the colour bytes are scaled; alpha must stay as it is, since each of the three
            // reads it. The half-transparent green goes from 255 to 255 * 128 / 255 = 128.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(p[c] * p[3] / 255);
        }
    // Column 4 is one past the last, and the answer is null rather than an address in the next
    // row.
    EXPECT_EQ(image.GetPixelAddress(4, 0), nullptr);

    // Twice the picture's size each way, so a source pixel covers a 2 by 2 block: canvas (2, 0)
    // shows source (1, 0), and canvas (0, 3) shows source (0, 1).
    Canvas canvas(8, 4);
    EXPECT_TRUE(image.Draw(canvas.Dc(), RECT{0, 0, 8, 4}));
    EXPECT_EQ(canvas.Pixel(0, 0), 0xFF0000u);
    // Premultiplied green 128 over white at alpha 128: white keeps 127 of 255, so red and blue
    // become 127 (0x7F) and green 128 + 127 = 255.
    EXPECT_TRUE(Canvas::Near(canvas.Pixel(2, 0), 0x7FFF7F, 2)) << std::hex << canvas.Pixel(2, 0);
    EXPECT_EQ(canvas.Pixel(4, 0), 0xFFFFFFu); // fully transparent blue shows the white below
    EXPECT_EQ(canvas.Pixel(0, 3), 0x0A141Eu);

    CImage jpeg;
    ASSERT_EQ(jpeg.Load(WideFixture("blocks-16x8.jpg").c_str()), S_OK);
    EXPECT_EQ(jpeg.GetBPP(), 24);
    Canvas opaque(16, 8);
    EXPECT_TRUE(jpeg.Draw(opaque.Dc(), 0, 0));
    EXPECT_TRUE(Canvas::Near(opaque.Pixel(2, 2), 0xFF0000, 16));
}

TEST(PictureTest, GdiplusDrawsASourceRectangleScaled)
{
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    EXPECT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    {
        // The inner scope destroys the bitmaps and the graphics before GdiplusShutdown, which GDI+
        // requires.
        Gdiplus::Bitmap bitmap(WideFixture("bottomup-3x2.bmp").c_str());
        ASSERT_EQ(bitmap.GetLastStatus(), Gdiplus::Ok);
        EXPECT_EQ(bitmap.GetWidth(), 3u);
        Canvas canvas(6, 4);
        Gdiplus::Graphics graphics(canvas.Dc());
        // The top-right blue pixel, scaled to fill the canvas.
        EXPECT_EQ(graphics.DrawImage(&bitmap, Gdiplus::Rect(0, 0, 6, 4), 2, 0, 1, 1, Gdiplus::UnitPixel),
                  Gdiplus::Ok);
        EXPECT_TRUE(Canvas::Near(canvas.Pixel(3, 2), 0x0000FF, 2)) << std::hex << canvas.Pixel(3, 2);

        Gdiplus::Bitmap missing(WideFixture("missing.png").c_str());
        EXPECT_EQ(missing.GetLastStatus(), Gdiplus::FileNotFound);
        // A bitmap that failed to load can still be passed to DrawImage, which reports the error
        // instead of drawing.
        EXPECT_EQ(graphics.DrawImage(&missing, 0, 0), Gdiplus::InvalidParameter);
    }
    Gdiplus::GdiplusShutdown(token);
}

} // namespace
