#include "lumora/dataop/Render.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Bgr = std::array<int, 3>;

// Converts one 8 x 2 picture of a single colour and returns its first pixel.
Bgr ConvertFlat(uint8_t y, uint8_t u, uint8_t v)
{
    std::vector<uint8_t> luma(16, y);
    std::vector<uint8_t> cb(4, u);
    std::vector<uint8_t> cr(4, v);
    std::vector<uint8_t> out(8 * 2 * 4, 0xAB);
    ConvertYV12ToRgb32(luma.data(), 8, cb.data(), cr.data(), 4, out.data(), 8, 2, 32);
    for (size_t i = 0; i < out.size(); i += 4)
        EXPECT_EQ(out[i + 3], 0);
    return {out[0], out[1], out[2]};
}

struct Planes {
    int width;
    int height;
    int shiftX;
    int shiftY;
    std::vector<uint8_t> y, u, v;

    Planes(int w, int h, int sx, int sy) : width(w), height(h), shiftX(sx), shiftY(sy)
    {
        const int cw = (w + (1 << sx) - 1) >> sx;
        const int ch = (h + (1 << sy) - 1) >> sy;
        for (int i = 0; i < w * h; ++i)
            y.push_back(static_cast<uint8_t>(16 + (i * 37) % 220));
        for (int i = 0; i < cw * ch; ++i) {
            u.push_back(static_cast<uint8_t>(40 + (i * 53) % 180));
            v.push_back(static_cast<uint8_t>(200 - (i * 29) % 170));
        }
    }
    int ChromaStride() const { return (width + (1 << shiftX) - 1) >> shiftX; }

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
        EXPECT_EQ((Bgr{bgr[2], bgr[1], bgr[0]}), row.rgb) << int(row.y) << "," << int(row.u) << "," << int(row.v);
    }
}

TEST(ConvertYV12ToRgb32, EachPixelTakesItsOwnChromaSample)
{
    // 24 wide: a group of 16 pixels and one of 8.
    for (int width : {16, 24}) {
        for (auto [sx, sy] : {std::pair{1, 1}, std::pair{1, 0}, std::pair{0, 0}}) {
            const Planes planes(width, 6, sx, sy);
            const int pitch = width * 4;
            const std::vector<uint8_t> out = planes.Convert(6, pitch);
            for (int row = 0; row < 6; ++row) {
                for (int x = 0; x < width; ++x) {
                    const size_t c = static_cast<size_t>((row >> sy) * planes.ChromaStride() + (x >> sx));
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
    for (int width : {350, 13, 7}) {
        const Planes planes(width, 3, 1, 1);
        const int pitch = width * 4 + 12;
        const std::vector<uint8_t> out = planes.Convert(3, pitch);
        const int written = width / 8 * 8;
        for (int row = 0; row < 3; ++row) {
            for (int byte = 0; byte < pitch; ++byte) {
                const bool inside = byte < written * 4;
                const uint8_t value = out[static_cast<size_t>(row * pitch + byte)];
                if (!inside) {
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
    for (int height : {6, 5}) {
        const Planes planes(16, height, 1, 1);
        const int pitch = 16 * 4;
        const std::vector<uint8_t> upright = planes.Convert(height, pitch);
        const std::vector<uint8_t> flipped = planes.Convert(-height, pitch);
        for (int row = 0; row < height; ++row) {
            const auto source = upright.begin() + (height - 1 - row) * pitch;
            EXPECT_TRUE(std::equal(source, source + pitch, flipped.begin() + row * pitch))
                << "height " << height << " row " << row;
        }
    }
}
