// Frames from worker threads: where they land, drawing alongside the UI thread,
// and a window that goes away while frames still come.
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/UiClock.h"
#include "platform/ui/WinUser.h"
#include "platform/video/FrameSurface.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// Nothing is painted here. Default processing erases with the class's black brush, so a pixel of
// another colour in these tests comes from a frame.
LRESULT BlackWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

class FrameSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A class name can be registered only once in a process, while SetUp runs for every test.
        static bool registered = false;
        if (!registered) {
            WNDCLASSEXW windowClass{sizeof windowClass, 0, BlackWindow, 0, 0, nullptr, nullptr, nullptr,
                                    static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), nullptr, L"VideoTest", nullptr};
            RegisterClassEx(&windowClass);
            registered = true;
        }
        UiClock::Instance().SetManual(true, false);
        // The parent sits at 50,50 on the screen. In its coordinates the tile covers 20,20 to
        // 120,100, and the cover, made last and so on top, 100,20 to 140,60. The cover therefore
        // hides the tile's last 20 columns over its upper 40 rows. PixelAt takes parent
        // coordinates, while frames are placed in screen coordinates.
        parent = CreateWindowEx(0, L"VideoTest", L"", WS_POPUP | WS_VISIBLE, 50, 50, 200, 200, nullptr, nullptr,
                                nullptr, nullptr);
        tile = CreateWindowEx(0, L"VideoTest", L"", WS_CHILD | WS_VISIBLE, 20, 20, 100, 80, parent, nullptr,
                              nullptr, nullptr);
        cover = CreateWindowEx(0, L"VideoTest", L"", WS_CHILD | WS_VISIBLE, 100, 20, 40, 40, parent, nullptr,
                               nullptr, nullptr);
        PumpUntilIdle();
    }
    void TearDown() override
    {
        if (IsWindow(parent))
            DestroyWindow(parent);
    }

    static void Fill(FrameSurface& frame, uint32_t bgrx)
    {
        // Rows are stepped by the pitch that Lock reports and not by width times 4, as a row may
        // be longer than its pixels. Each Lock is paired with an Unlock.
        int pitch = 0;
        uint8_t* bits = frame.Lock(&pitch);
        ASSERT_NE(bits, nullptr);
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x)
                std::memcpy(bits + y * pitch + x * 4, &bgrx, 4);
        frame.Unlock();
    }

    HWND parent = nullptr;
    HWND tile = nullptr;
    HWND cover = nullptr;
};

TEST_F(FrameSurfaceTest, AWorkersFrameAppearsStretchedAndClippedInTheWindow)
{
    FrameSurface frame;
    // A zero or an oversized dimension is refused and leaves no frame behind, which the NoFrame
    // result below confirms.
    EXPECT_FALSE(frame.Create(0, 10));
    EXPECT_FALSE(frame.Create(100000, 10));
    EXPECT_EQ(frame.Put(tile, RECT{0, 0, 10, 10}), FrameSurface::PutResult::NoFrame);
    ASSERT_TRUE(frame.Create(4, 3));
    std::thread worker([&] {
        Fill(frame, 0x00FF0000);
        RECT rect;
        GetWindowRect(tile, &rect);
        // Reach beyond the window: only the window's visible part is drawn.
        InflateRect(&rect, 10, 10);
        EXPECT_EQ(frame.Put(tile, rect), FrameSurface::PutResult::Drawn);
    });
    worker.join();
    PumpUntilIdle();
    auto* headless = HeadlessBackend::Current();
    EXPECT_EQ(headless->PixelAt(parent, 30, 30), 0xFF0000);
    // The tile's last pixel, 20 + 100 - 1 across and 20 + 80 - 1 down, shows that the 4 by 3 frame
    // was stretched over all of it.
    EXPECT_EQ(headless->PixelAt(parent, 119, 99), 0xFF0000);
    EXPECT_EQ(headless->PixelAt(parent, 110, 30), 0x000000); // under the covering sibling
    EXPECT_EQ(headless->PixelAt(parent, 15, 15), 0x000000);  // outside the tile
    // Just right of the tile and below the cover, yet within the enlarged rectangle, so only
    // clipping to the tile keeps it black.
    EXPECT_EQ(headless->PixelAt(parent, 121, 70), 0x000000);
}

TEST_F(FrameSurfaceTest, AFilledFrameLandsInPlaceWhenUnscaledAndWhollyShownElseThroughTheFrame)
{
    // Writes through whatever pointer and pitch it is handed, because the target may be the
    // window's surface or the frame's own buffer.
    const auto paint = [](uint32_t bgrx, int width, int height) {
        return [=](uint8_t* pixels, int pitch) {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    std::memcpy(pixels + y * pitch + x * 4, &bgrx, 4);
        };
    };
    FrameSurface frame;
    // Stays false to the end: the fill function must not run when there is no frame or when the
    // window is gone.
    bool called = false;
    EXPECT_EQ(frame.FillAndPut(tile, RECT{0, 0, 10, 10}, [&](uint8_t*, int) { called = true; }),
              FrameSurface::PutResult::NoFrame);
    ASSERT_TRUE(frame.Create(20, 20));
    RECT at;
    GetWindowRect(tile, &at);
    // Beside the covering sibling, unscaled: in place.
    EXPECT_EQ(frame.FillAndPut(tile, RECT{at.left, at.top, at.left + 20, at.top + 20}, paint(0x0000FF00, 20, 20)),
              FrameSurface::PutResult::Drawn);
    // Half under the sibling: through the frame, clipped.
    EXPECT_EQ(frame.FillAndPut(tile, RECT{at.left + 70, at.top, at.left + 90, at.top + 20}, paint(0x000000FF, 20, 20)),
              FrameSurface::PutResult::Drawn);
    // Stretched: through the frame.
    EXPECT_EQ(frame.FillAndPut(tile, RECT{at.left, at.top + 40, at.left + 40, at.top + 80}, paint(0x00FF0000, 20, 20)),
              FrameSurface::PutResult::Drawn);
    // Unscaled and clear of the cover again, so this picture goes straight to the window. It comes
    // last so that the check of the frame's content below can tell the two ways apart.
    EXPECT_EQ(frame.FillAndPut(tile, RECT{at.left + 30, at.top, at.left + 50, at.top + 20}, paint(0x00FFFF00, 20, 20)),
              FrameSurface::PutResult::Drawn);
    PumpUntilIdle();
    auto* headless = HeadlessBackend::Current();
    EXPECT_EQ(headless->PixelAt(parent, 20, 20), 0x00FF00);
    EXPECT_EQ(headless->PixelAt(parent, 39, 39), 0x00FF00);
    EXPECT_EQ(headless->PixelAt(parent, 40, 40), 0x000000);
    EXPECT_EQ(headless->PixelAt(parent, 90, 20), 0x0000FF);
    // The second picture spans columns 90 to 109 of the parent and the cover starts at 100, so 99
    // is the last column where it shows.
    EXPECT_EQ(headless->PixelAt(parent, 99, 39), 0x0000FF);
    EXPECT_EQ(headless->PixelAt(parent, 100, 30), 0x000000); // under the covering sibling
    EXPECT_EQ(headless->PixelAt(parent, 20, 60), 0xFF0000);
    EXPECT_EQ(headless->PixelAt(parent, 59, 99), 0xFF0000);
    EXPECT_EQ(headless->PixelAt(parent, 50, 20), 0xFFFF00);
    EXPECT_EQ(headless->PixelAt(parent, 69, 39), 0xFFFF00);
    int pitch = 0;
    const uint8_t* bits = frame.Lock(&pitch);
    ASSERT_NE(bits, nullptr);
    uint32_t kept = 0;
    // Reads the frame's last pixel, row 19 and column 19. Red is the stretched picture. Yellow
    // here would mean that the later unscaled one had passed through the frame too.
    std::memcpy(&kept, bits + 19 * pitch + 19 * 4, 4);
    frame.Unlock();
    EXPECT_EQ(kept & 0xFFFFFF, 0xFF0000u) << "the frame keeps the last picture that went through it";
    DestroyWindow(tile);
    EXPECT_EQ(frame.FillAndPut(tile, at, [&](uint8_t*, int) { called = true; }), FrameSurface::PutResult::WindowGone);
    EXPECT_FALSE(called);
}

TEST_F(FrameSurfaceTest, FramesAndWorkerDrawingRunBesideUiPaintingAndMoves)
{
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        FrameSurface frame;
        ASSERT_TRUE(frame.Create(64, 36));
        uint32_t color = 0;
        while (!stop.load()) {
            // The step changes all three colour channels, so successive frames differ.
            Fill(frame, color += 0x010203);
            RECT rect;
            // The rectangle may be out of date by the time Put runs, since the UI thread keeps
            // moving the tile. That race is part of what is tested.
            if (GetWindowRect(tile, &rect))
                frame.Put(tile, rect);
            HDC dc = GetDC(tile);
            HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
            const RECT status{0, 0, 8, 8};
            FillRect(dc, &status, brush);
            DeleteObject(brush);
            ReleaseDC(tile, dc);
            // Repaints a window of the UI thread from the worker, so painting overlaps with the
            // loop below.
            InvalidateRect(cover, nullptr, FALSE);
            UpdateWindow(cover);
        }
    });
    for (int i = 0; i < 150; ++i) {
        // The left edge runs from 20 to 49 and the top from 20 to 39, so the overlap with the
        // cover keeps changing under the worker's drawing.
        MoveWindow(tile, 20 + i % 30, 20 + i % 20, 100, 80, TRUE);
        InvalidateRect(parent, nullptr, TRUE);
        PumpUntilIdle();
    }
    stop = true;
    worker.join();
    PumpUntilIdle();
    // Which thread drew last depends on timing, so no pixels are checked. The test is that both
    // threads finish and the tile survives.
    EXPECT_TRUE(IsWindow(tile));
}

TEST_F(FrameSurfaceTest, ATileDestroyedWhileFramesComeIsReportedGone)
{
    std::atomic<int> drawn{0};
    std::atomic<bool> gone{false};
    std::thread worker([&] {
        FrameSurface frame;
        ASSERT_TRUE(frame.Create(32, 18));
        // The limit ends the worker even if the tile is never reported gone, so that the test
        // fails at its last check and does not hang.
        for (int i = 0; i < 100000 && !gone.load(); ++i) {
            Fill(frame, 0x0000FF00);
            // The tile's fixed place on the screen, 50 + 20 to 170 and 150. It is not asked from
            // the window, so frames keep coming after the window is destroyed.
            const RECT rect{70, 70, 170, 150};
            const auto result = frame.Put(tile, rect);
            if (result == FrameSurface::PutResult::WindowGone)
                gone = true;
            else
                ++drawn;
        }
    });
    // Waits for 20 puts before the tile is destroyed, so that its end falls in the middle of a
    // running stream.
    while (drawn.load() < 20)
        PumpUntilIdle();
    DestroyWindow(tile);
    worker.join();
    EXPECT_TRUE(gone.load());
}

} // namespace
