// The tile strips: the paged row and the full-screen grid, their previews, the
// swipe and the page turns.
#include "tests/walls_tiles/TileTestSupport.h"

#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VantryApp.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/UiClock.h"

#include <cairo.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace tiles_test {
namespace {

// The cases drive a tile strip in a host window without the main window, and read the tiles'
// rectangles, preview counters and pixels, and the messages the strip posts. FillRow builds the
// paged row, while the grid cases create the strip themselves. Page turns come either from Swipe,
// which plays pointer input, or from direct calls to PageRight, and both move the tiles by whole
// strip widths. TileRect therefore gives positions that change with the page. Video arrives in the
// background, so a case that needs a picture calls StartEncoder first and waits.
class StripLayoutTest : public TileTest {
protected:
    // Seven encoders, the second offline.
    void FillRow(int count = 7)
    {
        std::vector<Encoder> encoders;
        // Index 1 is offline and index 2 has an alias, so even a short row covers both; the other
        // tiles show their true names.
        for (int i = 0; i < count; ++i)
            encoders.push_back({"Enc" + std::to_string(i), i != 1, kEncoderAddress, i == 2 ? "Stage Left" : ""});
        LoadEncoders(encoders);
        MakeRowStrip();
        for (const Encoder& encoder : encoders)
            strip->AddRowTile(StreamUrl(), Entry(encoder));
        PumpUntilIdle();
    }
    CRect TileRect(int index) const
    {
        // Window rectangles are in screen coordinates. They are converted to the strip's own, so
        // expected values do not depend on where the host stands.
        CRect rect = WindowRect(strip->Tiles[static_cast<size_t>(index)]->GetSafeHwnd());
        strip->ScreenToClient(&rect);
        return rect;
    }
    void Swipe(int from, int to)
    {
        // Both arguments are x offsets from the strip's left edge, and the pointer passes the
        // middle on its way: Swipe(1400, 1300) goes through 1350. The y of 190 lies below the
        // tiles, which end at 157, so the strip gets the press and no tile does.
        CRect window = WindowRect(strip->GetSafeHwnd());
        // Between two tiles' name strips: on the strip itself.
        const int y = window.top + 190;
        HeadlessBackend& input = *HeadlessBackend::Current();
        input.MouseDown({window.left + from, y});
        input.MouseMove({window.left + (from + to) / 2, y});
        input.MouseMove({window.left + to, y});
        input.MouseUp({window.left + to, y});
        PumpUntilIdle();
        // The next press is no double click.
        UiClock::Instance().Advance(1000);
    }
};

TEST_F(StripLayoutTest, TheRowPlacesSixToAPageAndPreviewsTheFirstPageOnly)
{
    StartEncoder();
    FillRow();
    ASSERT_EQ(strip->TileCount(), 7);
    // A tile is 226 wide and 152 high, and the next one starts 30 px after it, so tile i of the
    // first page has its left edge at 30 + 256 * i.
    EXPECT_EQ(TileRect(0), CRect(30, 5, 256, 157));
    for (int i = 1; i < 7; ++i) {
        SCOPED_TRACE(i);
        // The sixth tile ends at 1310 + 226 = 1536 and the seventh starts at 1596. The wider gap
        // is the 30 px margin that closes one page plus the 30 px that opens the next.
        EXPECT_EQ(TileRect(i).left - TileRect(i - 1).right, i == 6 ? 60 : 30);
        EXPECT_EQ(TileRect(i).Width(), 226);
        EXPECT_EQ(TileRect(i).Height(), 152);
    }
    const CWndStatic& offline = *strip->Tiles[1];
    EXPECT_EQ(offline.PreviewStarted, 0) << "an offline tile is not started";
    EXPECT_EQ(offline.Visible, 1) << "but it is on the first page";
    const CWndStatic& seventh = *strip->Tiles[6];
    EXPECT_EQ(seventh.PreviewStarted, 0);
    // The seventh tile must neither play now nor have been started and stopped again while the row
    // was built; the two fields tell these apart.
    EXPECT_EQ(seventh.PreviewStartedAtBuild, 0);
    EXPECT_EQ(seventh.Visible, 0);
    EXPECT_EQ(strip->FirstPageTiles, 6);
    EXPECT_EQ(strip->FirstVisible, 0);
    // EndVisible is one past the last visible index, so 0 and 6 stand for tiles 0 to 5.
    EXPECT_EQ(strip->EndVisible, 6);
    EXPECT_EQ(strip->Tiles[2]->DisplayName, "Stage Left");
    EXPECT_EQ(strip->Tiles[3]->DisplayName, "Enc3") << "no alias: the trueName is shown";
    EXPECT_TRUE(WaitFor([&] { return strip->Tiles[0]->Preview.IsReceiving(); }));
    EXPECT_EQ(strip->Tiles[0]->PreviewStarted, 1);
    EXPECT_EQ(strip->Tiles[0]->PreviewStartedAtBuild, 1);
    EXPECT_TRUE(Button(1016)->IsWindowEnabled()) << "the row runs past the strip";
    EXPECT_EQ(strip->MoreTiles, 1);
    ShowStatusPictures(*strip);
    SaveScreenshot(strip->GetSafeHwnd(), "tile-strip.png");
}

TEST_F(StripLayoutTest, EveryTileShowsTheSameStatusPictureAndASkinChangedOnDiskShowsAtTheNextPaint)
{
    // A skin folder of its own, whose offline picture the case rewrites.
    namespace fs = std::filesystem;
    // The case overwrites a picture, so it works on a copy in the test's data folder and leaves
    // the source tree as it is. Without a recursive option fs::copy takes just the files directly
    // in the folder.
    const fs::path skins = fs::path(dataFolder) / "Skin";
    fs::copy(fs::path(CORVANE_SOURCE_DIR) / "resources" / "Skin", skins);
    theApp.SkinFolder = Utf8ToWide(skins.string() + "/");
    // Offline encoders: no preview draws over the status picture.
    std::vector<Encoder> encoders;
    for (int i = 0; i < 4; ++i)
        encoders.push_back({"Enc" + std::to_string(i), false});
    LoadEncoders(encoders);
    MakeRowStrip();
    for (const Encoder& encoder : encoders)
        strip->AddRowTile(StreamUrl(), Entry(encoder));
    PumpUntilIdle();

    // The same picture at the same size: pixel for pixel alike in every tile.
    const CRect first = TileRect(0);
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CRect tile = TileRect(i);
        // The picture takes the upper 226 x 127 pixels of a tile, so (225, 126) is its last pixel
        // and the name strip stays out of the comparison.
        for (const POINT at : {POINT{5, 5}, POINT{113, 63}, POINT{200, 100}, POINT{225, 126}})
            EXPECT_EQ(Pixel(strip->GetSafeHwnd(), tile.left + at.x, tile.top + at.y),
                      Pixel(strip->GetSafeHwnd(), first.left + at.x, first.top + at.y));
    }

    // A new offline picture of one colour, the same size as the old one.
    const fs::path offline = skins / "tx_offline.png";
    // Read before the rewrite, so that the new time can be set one second after the old one
    // whatever the file system records.
    const auto written = fs::last_write_time(offline);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 320, 180);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0x20 / 255.0, 0x80 / 255.0, 0x40 / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(surface, offline.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
    // A file system with coarse times may give the rewrite the old one.
    fs::last_write_time(offline, written + std::chrono::seconds(1));
    // The tiles are only invalidated and nobody tells them about the file, so the paint itself has
    // to notice the new time.
    for (const auto& tile : strip->Tiles)
        tile->Invalidate();
    PumpUntilIdle();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const CRect tile = TileRect(i);
        // The point is the middle of the picture. The colour is the one painted above, 0x20, 0x80
        // and 0x40, and being uniform it survives the scaling from 320 x 180.
        EXPECT_EQ(Pixel(strip->GetSafeHwnd(), tile.left + 113, tile.top + 63), 0x208040);
    }
}

TEST_F(StripLayoutTest, ARowWithinTheStripLeavesThePagingButtonAlone)
{
    // The fifth tile ends at 30 + 4 * 256 + 226 = 1280, before the place of a sixth, so there is
    // nothing to page to.
    FillRow(5);
    EXPECT_FALSE(Button(1016)->IsWindowEnabled());
    EXPECT_EQ(strip->MoreTiles, 0);
}

TEST_F(StripLayoutTest, TheGridFillsFiveColumnsOfSixteenToNineTiles)
{
    LoadEncoders({{"Enc0"}, {"Enc1"}, {"Enc2"}, {"Enc3"}, {"Enc4"}, {"Enc5"}});
    strip = std::make_unique<CVideoListLWDlg>();
    ASSERT_TRUE(strip->Create(hostWindow));
    strip->MoveWindow(0, 80, 1920, 1000, TRUE);
    strip->ShowWindow(SW_SHOW);
    strip->ResetStrip();
    for (int i = 0; i < 6; ++i)
        strip->AddGridTile(Entry({"Enc" + std::to_string(i)}));
    PumpUntilIdle();
    // A grid tile is 324 wide and 207 high: 182 for a 16:9 picture and 25 for the name strip, the
    // same strip height as in the row.
    EXPECT_EQ(TileRect(0), CRect(50, 50, 374, 257));
    // Columns are 374 apart, so the fifth starts at 1546 and ends at 1870, which leaves the same
    // 50 px margin on the right of 1920. Rows are 207 + 50 = 257 apart.
    EXPECT_EQ(TileRect(4).left, 50 + 4 * 374);
    EXPECT_EQ(TileRect(5), CRect(50, 307, 374, 514)) << "the sixth starts the next row";
    EXPECT_EQ(strip->Tiles[0]->Address, "") << "grid tiles keep no address";
    EXPECT_EQ(strip->Tiles[0]->PreviewStarted, 0) << "the main window starts the page shown";
    EXPECT_FALSE(strip->Tiles[0]->Preview.IsReceiving()) << "nothing is started until asked by name";
    SaveScreenshot(host, "tile-grid.png");
}

TEST_F(StripLayoutTest, APreviewStartsByNameOnEveryTileOfThatName)
{
    StartEncoder();
    LoadEncoders({{"Enc0"}, {"Enc1"}});
    strip = std::make_unique<CVideoListLWDlg>();
    ASSERT_TRUE(strip->Create(hostWindow));
    strip->MoveWindow(0, 80, 1920, 1000, TRUE);
    strip->AddGridTile(Entry({"Enc0"}));
    strip->AddGridTile(Entry({"Enc1"}));
    strip->StartTilePreview("Enc1", StreamUrl());
    // The case differs from Enc0 on purpose. Both calls are made before the wait for Enc1, so a
    // wrong match would have started its preview by then.
    strip->StartTilePreview("enc0", StreamUrl());
    EXPECT_TRUE(WaitFor([&] { return strip->Tiles[1]->Preview.IsReceiving(); }));
    EXPECT_FALSE(strip->Tiles[0]->Preview.IsReceiving()) << "names compare exactly";
}

TEST_F(StripLayoutTest, ASwipeOfMoreThanAHundredPixelsTurnsThePage)
{
    FillRow(13);
    const int first = TileRect(0).left;
    // Exactly 100 pixels, the largest distance that is still undone; the swipe of 101 further down
    // turns the page.
    Swipe(1400, 1300);
    EXPECT_EQ(TileRect(0).left, first) << "100 pixels move the tiles back";
    EXPECT_EQ(Posted(UM_TXLIST_PAGED_RIGHT), 0);

    Swipe(1400, 1299);
    const int width = WindowRect(strip->GetSafeHwnd()).Width();
    // A page turn shifts the tiles by the strip's full width, whatever the length of the swipe.
    EXPECT_EQ(TileRect(0).left, first - width);
    EXPECT_EQ(Posted(UM_TXLIST_PAGED_RIGHT), 1);
    EXPECT_EQ(strip->CanPageLeft, 1);

    // From 300 to 401 is 101 pixels to the right, just enough to turn back.
    Swipe(300, 401);
    EXPECT_EQ(TileRect(0).left, first);
    EXPECT_EQ(Posted(UM_TXLIST_PAGED_LEFT), 1);
    EXPECT_EQ(strip->CanPageLeft, 0) << "back on the first page";
    EXPECT_FALSE(Button(1013)->IsWindowEnabled());

    Swipe(300, 401);
    EXPECT_EQ(TileRect(0).left, first) << "no page before the first: the swipe is undone";
    EXPECT_EQ(Posted(UM_TXLIST_PAGED_LEFT), 1);
}

TEST_F(StripLayoutTest, PagingRightStopsAtTheLastPage)
{
    // Thirteen tiles make pages of six, six and one, so two turns are possible.
    FillRow(13);
    const int first = TileRect(0).left;
    const int width = WindowRect(strip->GetSafeHwnd()).Width();
    strip->PageRight(1);
    EXPECT_TRUE(strip->MoreTiles) << "a third page is left";
    strip->PageRight(1);
    EXPECT_EQ(TileRect(0).left, first - 2 * width);
    EXPECT_EQ(strip->MoreTiles, 0);
    EXPECT_FALSE(Button(1016)->IsWindowEnabled());
    // A turn past the end must neither move the tiles nor post a message, since the main window
    // would shift its visible range on it; the count stays at two.
    strip->PageRight(1);
    PumpUntilIdle();
    EXPECT_EQ(TileRect(0).left, first - 2 * width) << "nothing beyond the last page";
    EXPECT_EQ(Posted(UM_TXLIST_PAGED_RIGHT), 2);

    strip->ClearStrip();
    EXPECT_EQ(strip->TileCount(), 0);
    EXPECT_EQ(strip->LastTile, nullptr);
    // An empty strip has no last tile to measure by, so paging must return without using it and
    // without posting.
    strip->PageRight(1);
    PumpUntilIdle();
    EXPECT_EQ(Posted(UM_TXLIST_PAGED_RIGHT), 2);
}

TEST_F(StripLayoutTest, ATileOfAWideStreamDecodesAtQuarterSizeAndFillsItsPictureWithTheBars)
{
    StartEncoder(1280, 720);
    FillRow(1);
    CWndStatic& tile = *strip->Tiles[0];
    // A quarter of 1280 x 720 is 320 x 180, which still covers the 226 x 127 picture; an eighth
    // would be 160 wide and too small. Waiting for more than two drawn pictures makes sure that
    // the pixels below come from video.
    ASSERT_TRUE(WaitFor([&] { return tile.Preview.GetDecodeReduction() == 2 && tile.Preview.GetDrawnPictures() > 2; }));
    const long bars[8] = {0xEBEBEB, 0xEBEB10, 0x10EBEB, 0x10EB10, 0xEB10EB, 0xEB1010, 0x1010EB, 0x101010};
    // Compares channel by channel with a tolerance of 48 for the losses of coding and scaling.
    // Channels of the bars are either 0x10 or 0xEB, 219 apart, so the tolerance cannot mix up two
    // colours.
    const auto near = [](long pixel, long expected) {
        for (int shift : {0, 8, 16})
            if (std::abs(((pixel >> shift) & 0xFF) - ((expected >> shift) & 0xFF)) > 48)
                return false;
        return true;
    };
    // Below the moving band, which fills the upper half of the single picture.
    const HWND window = tile.GetSafeHwnd();
    EXPECT_TRUE(WaitFor([&] {
        for (int bar = 0; bar < 8; ++bar) {
            // The eight bars share 226 pixels, so an edge falls at 28 for bar 1 and at 197 for bar
            // 7. Looking 2 px after and 3 px before an edge proves its place on both sides and
            // skips the blurred pixels on it.
            const int edge = bar * 226 / 8;
            if (!near(Pixel(window, edge + 2, 100), bars[bar]) || (bar > 0 && !near(Pixel(window, edge - 3, 100), bars[bar - 1])))
                return false;
        }
        return true;
    }));
    EXPECT_NE(Pixel(window, 5, 140), Pixel(window, 5, 100)) << "the name strip is no picture";
}

} // namespace
} // namespace tiles_test
