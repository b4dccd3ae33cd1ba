/*
 * Checks the conversion of planar YUV pictures to 32-bit pixels, at full size and scaled down.
 * ConvertFlat turns a single colour into one pixel; a table of known colours pins it first, and
 * later tests use it to work out what a pixel should be. Planes supplies pictures whose samples
 * vary, so that a wrong row, column or chroma sample changes the result. Output buffers are filled
 * with 0xAB beforehand, which makes bytes that were not written recognisable.
 */
#include "lumora/dataop/Render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using Bgr = std::array<int, 3>;

// Converts one 8 x 2 picture of a single colour and returns its first pixel.
Bgr ConvertFlat(uint8_t y, uint8_t u, uint8_t v)
{
    // 8 x 2 luma samples make 16. Chroma is halved both ways to 4 x 1, hence 4 samples in each
    // plane. The width is 8 because the unscaled conversion writes whole groups of eight pixels.
    std::vector<uint8_t> luma(16, y);
    std::vector<uint8_t> cb(4, u);
    std::vector<uint8_t> cr(4, v);
    std::vector<uint8_t> out(8 * 2 * 4, 0xAB);
    ConvertYV12ToRgb32(luma.data(), 8, cb.data(), cr.data(), 4, out.data(), 8, 2, 32);
    // The fourth byte of each pixel has to be written as 0; a leftover 0xAB would show that it was
    // skipped.
    for (size_t i = 0; i < out.size(); i += 4)
        EXPECT_EQ(out[i + 3], 0);
    // Bytes lie in memory as blue, green, red.
    return {out[0], out[1], out[2]};
}

// A test picture with its own chroma layout: shiftX and shiftY say by how many bits a pixel
// position is shifted to find its chroma sample, so 1 halves and 0 keeps full resolution.
struct Planes {
    int width;
    int height;
    int shiftX;
    int shiftY;
    std::vector<uint8_t> y, u, v;

    Planes(int w, int h, int sx, int sy) : width(w), height(h), shiftX(sx), shiftY(sy)
    {
        // Rounds up, so that an odd last column or row still has chroma: width 13 with shift 1
        // gives (13 + 1) >> 1 = 7 samples. With shift 0 the width is unchanged.
        const int cw = (w + (1 << sx) - 1) >> sx;
        const int ch = (h + (1 << sy) - 1) >> sy;
        for (int i = 0; i < w * h; ++i)
            y.push_back(static_cast<uint8_t>(16 + (i * 37) % 220));
        for (int i = 0; i < cw * ch; ++i) {
            // u runs within 40 to 219 and v within 31 to 200, with different steps, so swapped
            // planes would not go unnoticed.
            u.push_back(static_cast<uint8_t>(40 + (i * 53) % 180));
            v.push_back(static_cast<uint8_t>(200 - (i * 29) % 170));
        }
    }
    // Must round as the constructor does, because the chroma rows are stored without padding.
    int ChromaStride() const { return (width + (1 << shiftX) - 1) >> shiftX; }

    // signedHeight goes to the converter and may be negative; the buffer is sized from the
    // picture's own positive height.
    std::vector<uint8_t> Convert(int signedHeight, int pitch) const
    {
        std::vector<uint8_t> out(static_cast<size_t>(pitch * height), 0xAB);
        ConvertYV12ToRgb32(y.data(), width, u.data(), v.data(), ChromaStride(), out.data(), width, signedHeight, pitch,
                           shiftX, shiftY);
        return out;
    }
};

} // namespace

TEST(ConvertYV12ToRgb32, MatchesTheValueTable)
{
    // Expected colours are written red, green, blue. The row 0, 0, 0 shows that luma below 16 acts
    // as 16: with the usual limited-range weights green is about 0.391 * 128 + 0.813 * 128 = 154,
    // with nothing taken off for the dark luma. At the bright end luma is not capped at 235, or
    // green in the 255 row would fall below 125.
    const struct {
        uint8_t y, u, v;
        Bgr rgb;
    } table[] = {
        {16, 128, 128, {0, 0, 0}},         {235, 128, 128, {255, 255, 255}}, {81, 90, 240, {254, 0, 0}},
        {145, 54, 34, {0, 255, 0}},        {41, 240, 110, {0, 0, 255}},      {128, 128, 128, {130, 130, 130}},
        {0, 0, 0, {0, 154, 0}},            {255, 255, 255, {255, 125, 255}}, {100, 200, 50, {0, 132, 243}},
    };
    for (const auto& row : table) {
        const Bgr bgr = ConvertFlat(row.y, row.u, row.v);
        // ConvertFlat returns blue first, so the order is turned round to match the table.
        EXPECT_EQ((Bgr{bgr[2], bgr[1], bgr[0]}), row.rgb) << int(row.y) << "," << int(row.u) << "," << int(row.v);
    }
}

TEST(ConvertYV12ToRgb32, EachPixelTakesItsOwnChromaSample)
{
    // 24 wide: a group of 16 pixels and one of 8.
    for (int width : {16, 24}) {
        // Chroma halved both ways, halved across only, and at full resolution.
        for (auto [sx, sy] : {std::pair{1, 1}, std::pair{1, 0}, std::pair{0, 0}}) {
            const Planes planes(width, 6, sx, sy);
            const int pitch = width * 4;
            const std::vector<uint8_t> out = planes.Convert(6, pitch);
            for (int row = 0; row < 6; ++row) {
                for (int x = 0; x < width; ++x) {
                    // Example for width 16 and shifts 1, 1: row 3, column 5 gives 1 * 8 + 2 = 10.
                    const size_t c = static_cast<size_t>((row >> sy) * planes.ChromaStride() + (x >> sx));
                    // A flat picture of the same three samples has no neighbours to mix in, so
                    // equality shows that chroma is neither blended nor taken from the next
                    // sample.
                    const Bgr expected =
                        ConvertFlat(planes.y[static_cast<size_t>(row * width + x)], planes.u[c], planes.v[c]);
                    const uint8_t* pixel = &out[static_cast<size_t>(row * pitch + x * 4)];
                    ASSERT_EQ((Bgr{pixel[0], pixel[1], pixel[2]}), expected)
                        << "width " << width << " shift " << sx << "," << sy << " at " << x << "," << row;
                }
            }
        }
    }
}

TEST(ConvertYV12ToRgb32, LeavesTheTailOfEachRowAndThePitchPaddingAlone)
{
    // 350 leaves a tail of 6 pixels after 344, 13 leaves 5 after 8, and 7 is less than one group,
    // so nothing is written at all.
    for (int width : {350, 13, 7}) {
        const Planes planes(width, 3, 1, 1);
        // 12 bytes of padding follow each row and must keep their filling.
        const int pitch = width * 4 + 12;
        const std::vector<uint8_t> out = planes.Convert(3, pitch);
        const int written = width / 8 * 8;
        for (int row = 0; row < 3; ++row) {
            for (int byte = 0; byte < pitch; ++byte) {
                const bool inside = byte < written * 4;
                const uint8_t value = out[static_cast<size_t>(row * pitch + byte)];
                if (!inside) {
                    // Colour bytes inside the written part are not compared, since the test before
                    // this one covers them; here only the untouched bytes and the zero fourth byte
                    // matter.
                    ASSERT_EQ(value, 0xAB) << "width " << width << " row " << row << " byte " << byte;
                } else if (byte % 4 == 3) {
                    ASSERT_EQ(value, 0);
                }
            }
        }
    }
}

TEST(ConvertYV12ToRgb32, ANegativeHeightDrawsThePictureUpsideDown)
{
    // With height 5 the last chroma row serves a single luma row, so flipping must keep each luma
    // row with its own chroma and not pair the rows anew from the other end.
    for (int height : {6, 5}) {
        const Planes planes(16, height, 1, 1);
        const int pitch = 16 * 4;
        const std::vector<uint8_t> upright = planes.Convert(height, pitch);
        const std::vector<uint8_t> flipped = planes.Convert(-height, pitch);
        for (int row = 0; row < height; ++row) {
            // For height 6, row 0 of the flipped picture is row 5 of the upright one.
            const auto source = upright.begin() + (height - 1 - row) * pitch;
            EXPECT_TRUE(std::equal(source, source + pitch, flipped.begin() + row * pitch))
                << "height " << height << " row " << row;
        }
    }
}

// A shrunk picture: each target sample is the mean of its plane's 2 x 2 samples
// nearest to where it falls, and two target pixels side by side share a chroma
// sample. So halving a picture built of 2 x 2 blocks, whose chroma repeats over
// each pair of blocks, gives exactly the conversion of one sample per block.
TEST(ConvertYV12ToRgb32Scaled, HalvingAPictureOfBlocksConvertsOneSamplePerBlock)
{
    Planes small(24, 6, 0, 0);
    // Makes each pair of neighbouring columns share its chroma, as the scaled conversion will do
    // for its target pixels; without this the two results could not be equal.
    for (size_t i = 0; i < small.u.size(); i += 2) {
        small.u[i + 1] = small.u[i];
        small.v[i + 1] = small.v[i];
    }
    Planes big(48, 12, 0, 0);
    for (int row = 0; row < 12; ++row)
        for (int x = 0; x < 48; ++x) {
            // Each small sample fills a 2 x 2 block: row 5, column 7 of the big picture comes from
            // row 2, column 3, index 2 * 24 + 3 = 51.
            const size_t from = static_cast<size_t>(row / 2 * 24 + x / 2);
            const size_t to = static_cast<size_t>(row * 48 + x);
            big.y[to] = small.y[from];
            big.u[to] = small.u[from];
            big.v[to] = small.v[from];
        }
    const int pitch = 24 * 4;
    std::vector<uint8_t> out(static_cast<size_t>(pitch * 6), 0xAB);
    ConvertYV12ToRgb32Scaled(big.y.data(), 48, big.u.data(), big.v.data(), 48, 48, 12, 0, 0, out.data(), 24, 6, pitch);
    EXPECT_EQ(out, small.Convert(6, pitch));
}

TEST(ConvertYV12ToRgb32Scaled, WritesEveryTargetPixelAndNothingAroundIt)
{
    // Limited-range white: Y 235, neutral chroma.
    const std::vector<uint8_t> luma(40 * 20, 235);
    const std::vector<uint8_t> chroma(20 * 10, 128);
    // Sizes that are awkward for groups of eight: odd in both directions, full width with fewer
    // rows, full height with 7 columns, and a single pixel. Unlike the unscaled conversion, this
    // one has to fill the tail of a row too.
    for (auto [width, height] : {std::pair{13, 5}, std::pair{40, 19}, std::pair{7, 20}, std::pair{1, 1}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        const int pitch = width * 4 + 8;
        // One row more than the target needs, to catch writing below the picture.
        std::vector<uint8_t> out(static_cast<size_t>(pitch * (height + 1)), 0xAB);
        ConvertYV12ToRgb32Scaled(luma.data(), 40, chroma.data(), chroma.data(), 20, 40, 20, 1, 1, out.data(), width,
                                 height, pitch);
        for (int row = 0; row <= height; ++row)
            for (int byte = 0; byte < pitch; ++byte) {
                const bool inside = row < height && byte < width * 4;
                // Padding and the extra row keep 0xAB; inside, the fourth byte is 0 and the white
                // colour bytes are 255.
                const uint8_t expected = !inside ? 0xAB : byte % 4 == 3 ? 0 : 255;
                ASSERT_EQ(out[static_cast<size_t>(row * pitch + byte)], expected) << "row " << row << " byte " << byte;
            }
    }
}

TEST(ConvertYV12ToRgb32Scaled, BarsKeepTheirPlacesAndATargetLargerThanThePictureIsRefused)
{
    // Eight vertical bars of 40 samples over 320 x 180, luma only varying.
    std::vector<uint8_t> luma(320 * 180);
    // The bars step from 16 to 191 in steps of 25; sample 90 of a row lies in bar 90 / 40 = 2 and
    // gets 66.
    for (size_t i = 0; i < luma.size(); ++i)
        luma[i] = static_cast<uint8_t>(16 + 25 * (i % 320 / 40));
    const std::vector<uint8_t> chroma(160 * 90, 128);
    const int pitch = 226 * 4;
    std::vector<uint8_t> out(static_cast<size_t>(pitch * 127), 0xAB);
    ConvertYV12ToRgb32Scaled(luma.data(), 320, chroma.data(), chroma.data(), 160, 320, 180, 1, 1, out.data(), 226, 127,
                             pitch);
    // Neutral chroma makes the three colour bytes equal, so the first one stands for the grey.
    const auto barGrey = [](int bar) { return ConvertFlat(static_cast<uint8_t>(16 + 25 * bar), 128, 128)[0]; };
    for (int row : {0, 63, 126})
        for (int x = 0; x < 226; ++x) {
            // Where the column's centre falls on the picture.
            const double place = (x + 0.5) * 320.0 / 226.0;
            // Column 28 falls at 28.5 * 320 / 226, about 40.35, which is in bar 1 but only 0.35
            // from its left edge, so it is checked as an edge column between bars 0 and 1.
            const int bar = static_cast<int>(place / 40.0);
            const int grey = out[static_cast<size_t>(row * pitch + x * 4)];
            // A column at least 1.5 samples from both edges takes its samples from within one bar,
            // so it must match exactly.
            if (place - bar * 40.0 >= 1.5 && (bar + 1) * 40.0 - place >= 1.5) {
                ASSERT_EQ(grey, barGrey(bar)) << "row " << row << " column " << x;
            } else {
                // At an edge the column may mix the two bars.
                const int neighbour = place - bar * 40.0 < 1.5 ? std::max(bar - 1, 0) : std::min(bar + 1, 7);
                ASSERT_GE(grey, std::min(barGrey(bar), barGrey(neighbour))) << "column " << x;
                ASSERT_LE(grey, std::max(barGrey(bar), barGrey(neighbour))) << "column " << x;
            }
        }

    // A target one column wider than the 320-sample source and a target of width 0 are both turned
    // down without writing a byte.
    std::vector<uint8_t> untouched(static_cast<size_t>(pitch * 127), 0xAB);
    ConvertYV12ToRgb32Scaled(luma.data(), 320, chroma.data(), chroma.data(), 160, 320, 180, 1, 1, untouched.data(),
                             321, 127, 321 * 4);
    ConvertYV12ToRgb32Scaled(luma.data(), 320, chroma.data(), chroma.data(), 160, 320, 180, 1, 1, untouched.data(),
                             0, 127, pitch);
    EXPECT_EQ(untouched, std::vector<uint8_t>(static_cast<size_t>(pitch * 127), 0xAB));
}
