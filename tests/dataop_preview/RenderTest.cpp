// The renderer on headless windows: where a picture lands, what clips it, and the
// surfaces made anew when the picture size or the window's place changes.
#include "lumora/dataop/Render.h"

#include "tests/dataop_preview/HeadlessWindows.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using namespace headless_windows;

// One flat colour in 4:2:0 planes.
struct FlatPicture {
    // Each chroma plane holds a quarter of the luma samples: a 16 by 8 picture has 128 luma bytes
    // and 32 in each of u and v. Width and height must be even, because Draw passes width / 2 as
    // the chroma stride and the rows are packed without padding.
    FlatPicture(int w, int h, uint8_t luma, uint8_t cb, uint8_t cr)
        : width(w), height(h), y(static_cast<size_t>(w * h), luma), u(static_cast<size_t>(w * h / 4), cb),
          v(static_cast<size_t>(w * h / 4), cr)
    {
    }
    int Draw(CRender& renderer, const RECT& target) const
    {
        return renderer.RenderYV12(y.data(), width, u.data(), v.data(), width / 2, width, height, 1, 1, &target);
    }
    int width;
    int height;
    std::vector<uint8_t> y, u, v;
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In the parent's coordinates the tile spans 20..119 by 20..99 and the cover 100..139 by
        // 20..59, so they overlap in x 100..119, y 20..59. The pixel checks below depend on these
        // numbers.
        parent = Create(50, 50, 200, 200);
        tile = CreateWindowEx(0, L"PreviewTest", L"", WS_CHILD | WS_VISIBLE, 20, 20, 100, 80, parent, nullptr,
                              nullptr, nullptr);
        cover = CreateWindowEx(0, L"PreviewTest", L"", WS_CHILD | WS_VISIBLE, 100, 20, 40, 40, parent, nullptr,
                               nullptr, nullptr);
        PumpUntilIdle();
    }
    // Destroying the parent destroys its children too, so this also holds for a test that has
    // already destroyed the tile.
    void TearDown() override { DestroyWindow(parent); }

    HWND parent = nullptr;
    HWND tile = nullptr;
    HWND cover = nullptr;
};

TEST_F(RenderTest, APictureFillsItsRectangleClippedToTheWindow)
{
    CRender renderer;
    ASSERT_EQ(renderer.Init(100, 80, tile), 1);
    // Luma 235 with both chroma values at 128 is full white in video range, and luma 16 is black,
    // hence the exact colours expected below.
    const FlatPicture white(16, 8, 235, 128, 128);
    int drawn = 0;
    // The picture is drawn from a thread other than the one that created the windows. The join
    // comes before drawn is read, and the messages are pumped on the test's own thread before
    // pixels are.
    std::thread play([&] {
        RECT target{};
        GetWindowRect(tile, &target);
        // Reaching beyond the window: only the window's visible part is drawn.
        InflateRect(&target, 10, 10);
        drawn = white.Draw(renderer, target);
    });
    play.join();
    PumpUntilIdle();
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(renderer.GetPictureWidth(), 16) << "the first picture re-creates the surfaces for its size";
    EXPECT_EQ(Pixel(parent, 20, 20), 0xFFFFFF);
    EXPECT_EQ(Pixel(parent, 119, 99), 0xFFFFFF);
    EXPECT_EQ(Pixel(parent, 110, 30), 0x000000) << "under the covering sibling";
    // Both this point and (121, 70) lie inside the rectangle inflated by 10 pixels, so they stay
    // black only if drawing is clipped to the tile.
    EXPECT_EQ(Pixel(parent, 19, 19), 0x000000) << "outside the tile";
    EXPECT_EQ(Pixel(parent, 121, 70), 0x000000);
}

TEST_F(RenderTest, ANewSizeOrPlaceRecreatesTheSurfaces)
{
    CRender renderer;
    RECT target{};
    GetWindowRect(tile, &target);
    const FlatPicture black(16, 8, 16, 128, 128);
    const FlatPicture wide(24, 8, 235, 128, 128);
    ASSERT_EQ(black.Draw(renderer, target), 0) << "no window bound yet";
    ASSERT_EQ(renderer.Init(100, 80, tile), 1);
    ASSERT_EQ(black.Draw(renderer, target), 1);
    EXPECT_EQ(renderer.GetPictureWidth(), 16);
    ASSERT_EQ(wide.Draw(renderer, target), 1);
    EXPECT_EQ(renderer.GetPictureWidth(), 24);

    // Only the place changes here, by one pixel, while the picture stays 24 wide. The target has
    // to be read again because it is in screen coordinates.
    MoveWindow(tile, 21, 20, 100, 80, TRUE);
    GetWindowRect(tile, &target);
    ASSERT_EQ(wide.Draw(renderer, target), 1) << "the surfaces follow the moved window";
    PumpUntilIdle();
    EXPECT_EQ(Pixel(parent, 21, 20), 0xFFFFFF);

    DestroyWindow(tile);
    EXPECT_EQ(wide.Draw(renderer, target), 0) << "a vanished window draws nothing";
    EXPECT_EQ(renderer.Init(16, 8, tile), 0);
}

TEST_F(RenderTest, APictureLargerThanItsTargetIsShrunkIntoIt)
{
    CRender renderer;
    ASSERT_EQ(renderer.Init(100, 80, tile), 1);
    // The picture is 4:3 and the tile 5:4, so white in all four corners also shows that it is
    // stretched to fill, without bars.
    const FlatPicture white(160, 120, 235, 128, 128);
    for (bool covered : {true, false}) {
        SCOPED_TRACE(covered ? "partly covered" : "wholly shown");
        ShowWindow(cover, covered ? SW_SHOW : SW_HIDE);
        PumpUntilIdle();
        RECT target{};
        GetWindowRect(tile, &target);
        int drawn = 0;
        std::thread play([&] { drawn = white.Draw(renderer, target); });
        play.join();
        PumpUntilIdle();
        EXPECT_EQ(drawn, 1);
        EXPECT_EQ(renderer.GetPictureWidth(), 160);
        for (POINT corner : {POINT{20, 20}, POINT{119, 20}, POINT{20, 99}, POINT{119, 99}}) {
            // Of the four corners only (119, 20) is under the cover: (119, 99) lies below its last
            // row, 59, and the other two lie left of column 100.
            const bool underCover = covered && corner.x >= 100 && corner.y < 60;
            EXPECT_EQ(Pixel(parent, corner.x, corner.y), underCover ? 0x000000 : 0xFFFFFF)
                << corner.x << "," << corner.y;
        }
        EXPECT_EQ(Pixel(parent, 121, 70), 0x000000) << "outside the tile";
    }
}

} // namespace
