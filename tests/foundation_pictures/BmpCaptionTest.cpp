/*
 * Draws captions on BMP files and inspects the result at byte level. Each test writes a plain grey
 * source into the fixture's folder, calls the caption function and reads the output file back, so
 * any pixel that is no longer grey must come from the caption. Return codes tell the failures
 * apart: 0 for success, -1 for an unusable source and -2 for a target that cannot be created.
 */
#include "lumora/foundation/BmpCaption.h"

#include "foundation_pictures/PictureFiles.h"

#include <cstring>
#include <filesystem>
#include <functional>

namespace {

using BmpCaption = PictureFolder;

BmpSpec GreyBmp(int width, int height, uint8_t level)
{
    BmpSpec spec;
    spec.width = width;
    spec.height = height;
    // BMP rows are padded to a multiple of four bytes, so the size comes from the row length and
    // not from width x 3.
    spec.pixels.assign(BmpRowBytes(width, 24) * static_cast<size_t>(height), level);
    return spec;
}

} // namespace

TEST_F(BmpCaption, CaptionIsCentredInWhiteOnADarkenedBandFiftyFivePixelsAboveTheBottom)
{
    const BmpSpec source = GreyBmp(720, 400, 128);
    WriteFile("in.bmp", MakeBmp(source));
    ASSERT_EQ(DrawCaptionOnBmp(WidePath("in.bmp"), WidePath("out.bmp"), L"CAMERA 12"), 0);

    const std::vector<uint8_t> out = ReadFile("out.bmp");
    // 14 bytes of file header and 40 of info header come before the pixels; width and height sit
    // at offsets 18 and 22.
    ASSERT_EQ(out.size(), 54 + source.pixels.size());
    int32_t width = 0;
    int32_t height = 0;
    std::memcpy(&width, &out[18], 4);
    std::memcpy(&height, &out[22], 4);
    ASSERT_EQ(width, 720);
    ASSERT_EQ(height, 400);

    const size_t rowBytes = BmpRowBytes(720, 24);
    // The bounds start inside out, so the first changed pixel sets them all.
    int left = width, right = -1, top = height, white = 0, darkened = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows are stored bottom up: picture row 0 is the last one in the file.
            const uint8_t* p = &out[54 + static_cast<size_t>(height - 1 - y) * rowBytes + x * 3];
            // Untouched grey; everything past this line belongs to the band or its text.
            if (p[0] == 128 && p[1] == 128 && p[2] == 128)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            if (p[0] >= 250 && p[1] >= 250 && p[2] >= 250)
                ++white;
            // The band halves the grey, 128 to 64; equal channels keep coloured pixels out of the
            // count.
            if (std::abs(p[0] - 64) <= 2 && p[0] == p[1] && p[1] == p[2])
                ++darkened;
        }
    // A 22 x 45 font on a 720-wide picture: the band starts 45 + 10 pixels above
    // the bottom and is centred.
    EXPECT_EQ(top, 400 - 55);
    // A centred span has equal margins, so left + right + 1 is the width; an odd span may be off
    // by one.
    EXPECT_LE(std::abs((left + right + 1) - 720), 1);
    // The caption has nine characters, each taken as at least 11 pixels wide.
    EXPECT_GT(right - left, 9 * 11);
    EXPECT_GT(white, 200);
    EXPECT_GT(darkened, 1000);
}

TEST_F(BmpCaption, ACaptionWiderThanThePictureIsClippedToIt)
{
    WriteFile("narrow.bmp", MakeBmp(GreyBmp(90, 30, 128)));
    ASSERT_EQ(DrawCaptionOnBmp(WidePath("narrow.bmp"), WidePath("out.bmp"), std::wstring(300, L'W')), 0);
    // A row of 90 pixels is 270 bytes, padded to 272. The output keeps the size of the source,
    // however long the text.
    EXPECT_EQ(ReadFile("out.bmp").size(), 54 + BmpRowBytes(90, 24) * 30);
}

TEST_F(BmpCaption, UnusableSourcesGiveMinusOneAndAnUncreatableTargetMinusTwo)
{
    struct Case {
        const char* name;
        // Runs before the file is built and changes header fields only; the pixels were already
        // made for 64 x 48.
        std::function<void(BmpSpec&)> spoilHeader;
        // Runs on the finished bytes, for damage that a header field cannot express.
        std::function<void(std::vector<uint8_t>&)> spoilFile;
    };
    const auto keep = [](auto&) {};
    const Case cases[] = {
        {"zero height", [](BmpSpec& s) { s.height = 0; }, keep},
        {"top-down", [](BmpSpec& s) { s.height = -s.height; }, keep},
        {"too wide", [](BmpSpec& s) { s.width = 16385; }, keep},
        {"8 bits", [](BmpSpec& s) { s.bitCount = 8; }, keep},
        {"short pixels", keep, [](std::vector<uint8_t>& f) { f.pop_back(); }},
        {"not a BMP", keep, [](std::vector<uint8_t>& f) { f[0] = 'X'; }},
        {"short header", keep, [](std::vector<uint8_t>& f) { f.resize(30); }},
    };
    for (const Case& c : cases) {
        BmpSpec spec = GreyBmp(64, 48, 90);
        c.spoilHeader(spec);
        std::vector<uint8_t> file = MakeBmp(spec);
        c.spoilFile(file);
        WriteFile("in.bmp", file);
        EXPECT_EQ(DrawCaptionOnBmp(WidePath("in.bmp"), WidePath("out.bmp"), L"A"), -1) << c.name;
        // A refused source must not leave an empty or partial target behind.
        EXPECT_FALSE(std::filesystem::exists(Path("out.bmp"))) << c.name;
    }
    EXPECT_EQ(DrawCaptionOnBmp(WidePath("missing.bmp"), WidePath("out.bmp"), L"A"), -1);

    // The source is sound, so the failure can only come from the missing target folder.
    WriteFile("good.bmp", MakeBmp(GreyBmp(64, 48, 90)));
    EXPECT_EQ(DrawCaptionOnBmp(WidePath("good.bmp"), WidePath("no/such/folder/out.bmp"), L"A"), -2);
}
