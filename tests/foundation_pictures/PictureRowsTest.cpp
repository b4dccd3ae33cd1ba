/*
 * Checks the row arithmetic and the in-place byte shuffles for bottom-up pictures on plain
 * buffers. Sizes outside the accepted range give 0 bytes, and the two shuffles return 1 when done
 * and 0 for a null buffer.
 */
#include "lumora/foundation/PictureRows.h"

#include <gtest/gtest.h>

#include <vector>

TEST(PictureRows, RowBytesArePaddedToFourAndOutOfRangeSizesGiveZero)
{
    struct Case {
        long width;
        int bits;
        size_t rowBytes;
    };
    // 641 pixels of 24 bits take 1923 bytes, padded to 1924; 33 pixels of 1 bit need 5 bytes,
    // padded to 8. The largest accepted width is 16384.
    for (const Case& c : {Case{640, 24, 1920}, Case{641, 24, 1924}, Case{1, 1, 4}, Case{33, 1, 8}, Case{3, 8, 4},
                          Case{5, 4, 4}, Case{16384, 32, 65536}, Case{0, 24, 0}, Case{-1, 24, 0}, Case{16385, 24, 0},
                          Case{10, 0, 0}, Case{10, 7, 0}})
        EXPECT_EQ(DibRowBytes(c.width, c.bits), c.rowBytes) << c.width << " x " << c.bits << " bits";
    EXPECT_EQ(DibImageBytes(641, 480, 24), 1924u * 480u);
    EXPECT_EQ(DibImageBytes(641, 0, 24), 0u);
    EXPECT_EQ(DibImageBytes(641, -480, 24), 0u);
    EXPECT_EQ(DibImageBytes(641, 16385, 24), 0u);
}

TEST(PictureRows, FlipRowOrderReversesOddAndEvenRowCounts)
{
    // With three rows of two bytes the middle row stays in place.
    std::vector<BYTE> three = {1, 1, 2, 2, 3, 3};
    EXPECT_EQ(FlipRowOrder(three.data(), 2, 3), 1);
    EXPECT_EQ(three, (std::vector<BYTE>{3, 3, 2, 2, 1, 1}));
    std::vector<BYTE> four = {1, 2, 3, 4};
    EXPECT_EQ(FlipRowOrder(four.data(), 1, 4), 1);
    EXPECT_EQ(four, (std::vector<BYTE>{4, 3, 2, 1}));
    EXPECT_EQ(FlipRowOrder(nullptr, 2, 3), 0);
}

TEST(PictureRows, SwapRedAndBlueTouchesOnlyTheOuterBytesOfEachPixel)
{
    // Twelve bytes are 2 x 2 pixels of three bytes, without row padding.
    std::vector<BYTE> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(SwapRedAndBlue(pixels.data(), 2, 2), 1);
    EXPECT_EQ(pixels, (std::vector<BYTE>{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
    EXPECT_EQ(SwapRedAndBlue(nullptr, 2, 2), 0);
}
