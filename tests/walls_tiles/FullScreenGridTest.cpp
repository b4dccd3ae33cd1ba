// The full-screen grid of a large zone: All Sources leaves the UI thread free at
// once, only the page shown plays, and the paging buttons move the previews along.
#include "tests/walls_tiles/ConsoleTiles.h"

#include "lumora/walls/LumoraDlg.h"

#include "tests/peer/ManyEncoderZone.h"
#include "tests/platform_support/ThreadCount.h"

#include <atomic>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>

namespace tiles_test {
namespace {

// A grid tile is at least a quarter of the grid's height, five to a row: no page
// holds more, however large the zone.
constexpr int kGridPageLimit = 5 * 4;

// A zone and how soon the UI thread answers after the click: a freeze of seconds
// against an answer. The click makes a window for every tile (about a millisecond
// each under the sanitizers on a loaded machine, the page's previews included); a
// preview started for every encoder with a 10 ms pause each would take 5 s for 500
// and 20 s for 2,000 on its pauses alone.
struct ZoneSize {
    int encoders;
    long answerBoundMs;
};

void PrintTo(const ZoneSize& size, std::ostream* out)
{
    *out << size.encoders << " encoders";
}

class FullScreenGrid : public ConsoleTiles {
protected:
    void Serve(int count)
    {
        // The third encoder is offline, so that the first page holds a tile that does not play.
        ServeManyEncoders(zone, count, kEncoderAddress, kSilentAddress, 2);
        StartConsole();
    }
    // Every grid tile plays exactly while it is on the page shown and online; the
    // count of those playing.
    int ExpectOnlyTheShownPagePlays()
    {
        const CVideoListLWDlg& grid = Lumora()->TxFullStrip;
        int playing = 0;
        std::string wrong;
        for (const auto& tile : grid.Tiles) {
            const int shouldPlay = grid.ShowsTile(*tile) && tile->Online != 0 ? 1 : 0;
            const int windows = tile->Preview.GetRendererCount();
            if (tile->PreviewStarted != shouldPlay || windows != shouldPlay)
                wrong += " " + tile->TrueName + (shouldPlay != 0 ? " (stopped)" : " (playing)");
            playing += shouldPlay;
        }
        EXPECT_EQ(wrong, "") << "tiles that play off the page shown or stay stopped on it";
        return playing;
    }
    void Page(int buttonId)
    {
        Lumora()->SendMessage(WM_COMMAND, static_cast<WPARAM>(buttonId), 0);
        PumpUntilIdle();
    }
};

class LargeZoneGrid : public FullScreenGrid, public ::testing::WithParamInterface<ZoneSize> {};

TEST_P(LargeZoneGrid, AllSourcesAnswersAtOnceAndStartsOnlyTheShownPage)
{
    const ZoneSize size = GetParam();
    Serve(size.encoders);
    CLumoraDlg& main = *Lumora();
    const int threadsBefore = ThreadCount();

    // A worker asks the UI thread as the click starts; the UI thread answers once it
    // serves its messages again.
    std::atomic<long> answerMs = -1;
    std::thread asker([&] {
        const auto asked = std::chrono::steady_clock::now();
        ::SendMessage(main.GetSafeHwnd(), WM_NULL, 0, 0);
        answerMs = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - asked)
                                         .count());
    });
    main.SendMessage(WM_COMMAND, IDC_LUMORA_TX_FULLSCREEN, 0);
    const bool answered = PumpUntil([&] { return answerMs >= 0; }, 120000);
    asker.join();
    ASSERT_TRUE(answered);
    EXPECT_LT(answerMs, size.answerBoundMs);

    ASSERT_EQ(main.ViewMode, 2);
    ASSERT_EQ(main.TxFullStrip.TileCount(), size.encoders);
    const int playing = ExpectOnlyTheShownPagePlays();
    EXPECT_GT(playing, 0);
    EXPECT_LE(playing, kGridPageLimit);
    EXPECT_LE(ThreadCount(), threadsBefore + 2 * kGridPageLimit) << "two threads for each tile shown, at most";
    EXPECT_TRUE(PumpUntil([&] { return main.TxFullStrip.Tiles[0]->Preview.IsReceiving(); }, 10000));
    if (size.encoders == 500) {
        ShowStatusPictures(main.TxFullStrip);
        SaveScreenshot(main.GetSafeHwnd(), "full-screen-grid-large-zone.png");
    }
}

INSTANTIATE_TEST_SUITE_P(ZoneSizes, LargeZoneGrid,
                         ::testing::Values(ZoneSize{50, 3200}, ZoneSize{500, 5000}, ZoneSize{2000, 11000}),
                         [](const ::testing::TestParamInfo<ZoneSize>& info) {
                             return "Encoders" + std::to_string(info.param.encoders);
                         });

TEST_F(FullScreenGrid, ThePagingButtonsMoveThePreviewsToThePageShown)
{
    Serve(50);
    CLumoraDlg& main = *Lumora();
    main.SendMessage(WM_COMMAND, IDC_LUMORA_TX_FULLSCREEN, 0);
    const int firstPage = ExpectOnlyTheShownPagePlays();
    const int threads = ThreadCount();

    Page(IDC_LUMORA_VIDEOLIST_RIGHT);
    EXPECT_FALSE(main.TxFullStrip.ShowsTile(*main.TxFullStrip.Tiles[0])) << "the page turned";
    const int secondPage = ExpectOnlyTheShownPagePlays();
    EXPECT_EQ(secondPage, firstPage + 1) << "the first page's offline tile";
    EXPECT_LE(ThreadCount(), threads + 2) << "the first page's threads ended";

    Page(IDC_LUMORA_VIDEOLIST_LEFT);
    ASSERT_TRUE(main.TxFullStrip.ShowsTile(*main.TxFullStrip.Tiles[0]));
    EXPECT_EQ(ExpectOnlyTheShownPagePlays(), firstPage);
    EXPECT_TRUE(PumpUntil([&] { return main.TxFullStrip.Tiles[0]->Preview.IsReceiving(); }, 10000));
}

} // namespace
} // namespace tiles_test
