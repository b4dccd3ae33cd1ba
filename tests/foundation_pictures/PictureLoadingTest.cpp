/*
 * Loads small fixture pictures through LoadTransparentImg and LoadGrayscaleImg and compares single
 * pixels with values worked out by hand. Fixture turns a name into a full path, and Pixel reads
 * the bytes back in memory order, so expected values stand as blue, green, red, alpha.
 */
#include "lumora/foundation/PictureLoading.h"

#include "lumora/foundation/TextHelpers.h"

#include <gtest/gtest.h>

#include <array>

namespace {

std::wstring Fixture(const char* name)
{
    return Utf8ToWide(std::string(CORVANE_TEST_DATA) + "/pictures/" + name);
}

// Blue, green, red, alpha of a 32-bit pixel; blue, green, red of a 24-bit one.
std::array<int, 4> Pixel(CImage& image, int x, int y)
{
    const BYTE* p = static_cast<const BYTE*>(image.GetPixelAddress(x, y));
    // The -1 marks a picture without an alpha byte, so a 24-bit pixel cannot equal a 32-bit one.
    return {p[0], p[1], p[2], image.GetBPP() == 32 ? p[3] : -1};
}

} // namespace

// alpha-2x2.png holds, as RGBA: (255,128,0,128) (10,20,30,0) / (200,100,50,255) (90,180,240,51).
TEST(PictureLoading, TransparentPicturesArePremultipliedRoundingDown)
{
    CImage image;
    LoadTransparentImg(image, Fixture("alpha-2x2.png"));
    ASSERT_FALSE(image.IsNull());
    ASSERT_EQ(image.GetBPP(), 32);
    // 128 * 128 / 255 is 64.25, stored as 64.
    EXPECT_EQ(Pixel(image, 0, 0), (std::array<int, 4>{0, 64, 128, 128}));
    EXPECT_EQ(Pixel(image, 1, 0), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Pixel(image, 0, 1), (std::array<int, 4>{50, 100, 200, 255}));
    EXPECT_EQ(Pixel(image, 1, 1), (std::array<int, 4>{48, 36, 18, 51}));
}

TEST(PictureLoading, GrayscalePicturesWeighGreenMostAndKeepTheirAlpha)
{
    CImage image;
    LoadGrayscaleImg(image, Fixture("alpha-2x2.png"));
    ASSERT_EQ(image.GetBPP(), 32);
    // Grey of (255,128,0) is about 151, and alpha 128 of 255 brings that to 76.
    EXPECT_EQ(Pixel(image, 0, 0), (std::array<int, 4>{76, 76, 76, 128}));
    EXPECT_EQ(Pixel(image, 1, 0), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Pixel(image, 0, 1), (std::array<int, 4>{124, 124, 124, 255}));
}

TEST(PictureLoading, OpaquePicturesStayAsLoadedAndMissingOnesLeaveNoPicture)
{
    // Both loaders share one signature, so one loop covers them.
    for (auto load : {&LoadTransparentImg, &LoadGrayscaleImg}) {
        CImage image;
        load(image, Fixture("opaque-2x2.png"));
        ASSERT_EQ(image.GetBPP(), 24);
        EXPECT_EQ(Pixel(image, 0, 0), (std::array<int, 4>{0, 128, 255, -1}));
        EXPECT_EQ(Pixel(image, 1, 1), (std::array<int, 4>{240, 180, 90, -1}));

        // The same image still holds the opaque picture, so a failed load must also drop the old
        // one.
        load(image, Fixture("missing.png"));
        EXPECT_TRUE(image.IsNull());
    }
}
