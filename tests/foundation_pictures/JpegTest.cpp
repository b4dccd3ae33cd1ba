#include "lumora/foundation/Jpeg.h"

#include "lumora/foundation/TextHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

std::wstring Fixture(const char* name)
{
    return Utf8ToWide(std::string(CORVANE_TEST_DATA) + "/pictures/" + name);
}

class JpegFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/corvane-jpeg-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::wstring TempPath(const char* name) const { return Utf8ToWide(m_folder + "/" + name); }

    std::string m_folder;
};

std::vector<BYTE> Gradient(int width, int height)
{
    std::vector<BYTE> rows(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = &rows[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = static_cast<BYTE>(x * 255 / width);
            p[1] = static_cast<BYTE>(y * 255 / height);
            p[2] = 128;
        }
    return rows;
}

} // namespace

TEST_F(JpegFiles, RowsRoundTripThroughAFileWithinJpegLoss)
{
    const std::vector<BYTE> rows = Gradient(641, 480);
    ASSERT_EQ(CJpeg::WriteJpegPixels(TempPath("a.jpg"), rows, 641, 480), 1);
    int width = 0;
    int height = 0;
    const std::vector<BYTE> back = CJpeg::ReadJpegPixels(TempPath("a.jpg"), width, height);
    ASSERT_EQ(width, 641);
    ASSERT_EQ(height, 480);
    ASSERT_EQ(back.size(), rows.size());
    int worst = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        worst = std::max(worst, std::abs(back[i] - rows[i]));
    EXPECT_LE(worst, 6);
}

TEST_F(JpegFiles, ColourAndGreyFilesFromAnotherEncoderDecodeToRgbTriples)
{
    int width = 0;
    int height = 0;
    std::vector<BYTE> colour = CJpeg::ReadJpegPixels(Fixture("colour-641x480.jpg"), width, height);
    ASSERT_EQ(colour.size(), 641u * 480u * 3u);
    // Red at the top fading to blue at the bottom: red first in each triple.
    EXPECT_GT(colour[0], 200);
    EXPECT_LT(colour[2], 60);
    EXPECT_GT(colour[colour.size() - 1], 200);

    std::vector<BYTE> grey = CJpeg::ReadJpegPixels(Fixture("grey-40x30.jpg"), width, height);
    ASSERT_EQ(grey.size(), 40u * 30u * 3u);
    for (size_t i = 0; i < grey.size(); i += 3) {
        ASSERT_EQ(grey[i], grey[i + 1]) << "pixel " << i / 3;
        ASSERT_EQ(grey[i], grey[i + 2]) << "pixel " << i / 3;
    }
}

TEST_F(JpegFiles, BadFilesGiveNoPicture)
{
    for (const char* name : {"corrupt.jpg", "oversize-20000.jpg", "missing.jpg"}) {
        int width = -1;
        int height = -1;
        EXPECT_TRUE(CJpeg::ReadJpegPixels(Fixture(name), width, height).empty()) << name;
    }
    // A cut-off scan still decodes: the library fills the rest and warns.
    int width = 0;
    int height = 0;
    EXPECT_EQ(CJpeg::ReadJpegPixels(Fixture("truncated-40x30.jpg"), width, height).size(), 40u * 30u * 3u);
}

TEST_F(JpegFiles, WriterRefusesEmptyShortOrUnwritableInput)
{
    const std::vector<BYTE> rows = Gradient(8, 8);
    EXPECT_EQ(CJpeg::WriteJpegPixels(TempPath("a.jpg"), {}, 8, 8), 0);
    EXPECT_EQ(CJpeg::WriteJpegPixels(TempPath("a.jpg"), rows, 0, 8), 0);
    EXPECT_EQ(CJpeg::WriteJpegPixels(TempPath("a.jpg"), rows, 8, 9), 0);
    EXPECT_EQ(CJpeg::WriteJpegPixels(TempPath("no/such/folder/a.jpg"), rows, 8, 8), 0);
}
