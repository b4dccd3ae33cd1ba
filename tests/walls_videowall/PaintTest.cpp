// What the pane draws: the alternate-pixel grey grid, the 2-pixel outlines of merged
// areas, composite screens and (when locked) stored windows, the blue highlight
// around the chosen cell and the snap preview of a dragged wscene2 window. Each
// render is saved for the docs.
#include "VideoWallSupport.h"

namespace {

constexpr long kGrey = 0x828282;
constexpr long kBlue = 0x1457A2;
constexpr long kBlack = 0x000000;

class VideoWallPaintTest : public VideoWallTest {
protected:
    long Pixel(int x, int y) const { return Headless().PixelAt(pane->m_hWnd, x, y); }
    // Repaints the pane and saves it among the screenshots when a file is named.
    void Render(const char* file = nullptr)
    {
        pane->Invalidate();
        PumpUntilIdle();
        if (file != nullptr) {
            ASSERT_TRUE(Headless().SaveWindowPng(pane->m_hWnd, std::string(CORVANE_SCREENSHOT_DIR "/") + file));
        }
    }
    // Grey and black by turns down a vertical grid line.
    void ExpectAlternateColumn(int x, int fromY, int toY)
    {
        for (int y = fromY; y < toY; ++y) {
            SCOPED_TRACE(y);
            EXPECT_EQ(Pixel(x, y), Pixel(x, fromY + (y - fromY) % 2));
        }
        EXPECT_TRUE((Pixel(x, fromY) == kGrey && Pixel(x, fromY + 1) == kBlack) ||
                    (Pixel(x, fromY) == kBlack && Pixel(x, fromY + 1) == kGrey));
    }
    // A 2-pixel line along x covers the columns x - 1 and x.
    void ExpectVerticalEdge(int x, int y, long colour)
    {
        EXPECT_EQ(Pixel(x - 2, y), kBlack);
        EXPECT_EQ(Pixel(x - 1, y), colour);
        EXPECT_EQ(Pixel(x, y), colour);
        EXPECT_EQ(Pixel(x + 1, y), kBlack);
    }
    void ExpectHorizontalEdge(int x, int y, long colour)
    {
        EXPECT_EQ(Pixel(x, y - 2), kBlack);
        EXPECT_EQ(Pixel(x, y - 1), colour);
        EXPECT_EQ(Pixel(x, y), colour);
        EXPECT_EQ(Pixel(x, y + 1), kBlack);
    }
};

} // namespace

TEST_F(VideoWallPaintTest, ASceneWallDrawsItsGridItsAreaAndTheHighlight)
{
    MakePane(e_DevKind_Scene, "Lobby-Grid");
    const POINT cell11 = ToScreen(POINT{300, 225});
    pane->DropAtPoint(cell11.x, cell11.y);
    ASSERT_EQ(pane->Highlight, CRect(201, 151, 399, 299));
    Render("videowall-scene.png");
    ExpectAlternateColumn(200, 10, 140);
    ExpectHorizontalEdge(100, 150, kGrey);
    EXPECT_EQ(Pixel(0, 75), kGrey) << "the area's left edge";
    EXPECT_EQ(Pixel(399, 75), kGrey) << "the area's right edge";
    EXPECT_EQ(Pixel(100, 75), kBlack);
    // The highlight is drawn around the cell grown by one pixel.
    ExpectHorizontalEdge(300, 150, kBlue);
    ExpectVerticalEdge(200, 225, kBlue);
}

TEST_F(VideoWallPaintTest, ALockedVsceneOutlinesItsScreensAndStoredWindowsButNotItsRxScreen)
{
    MakePane(e_DevKind_VScene, "Stage-Show");
    Render();
    EXPECT_EQ(Pixel(300, 190), kBlack) << "stored windows are outlined only when locked";
    SetLocked("Stage-Show", true);
    pane->GetScreenCells();
    const POINT winA = ToScreen(POINT{100, 75});
    pane->DropAtPoint(winA.x, winA.y);
    ASSERT_EQ(pane->Highlight, CRect(1, 1, 199, 149));
    Render("videowall-vscene.png");
    ExpectVerticalEdge(300, 190, kGrey);
    ExpectHorizontalEdge(350, 225, kGrey);
    ExpectHorizontalEdge(250, 150, kGrey);
    EXPECT_EQ(Pixel(0, 225), kBlack) << "an RX screen has no outline";
    EXPECT_EQ(Pixel(199, 225), kGrey) << "Aux's left edge";
    EXPECT_EQ(Pixel(100, 0), kBlue) << "the highlight over WinA's top edge";
}

TEST_F(VideoWallPaintTest, AWscene2WallBlendsItsSnapRectangleAndShowsNoHighlight)
{
    MakePane(e_DevKind_WScene2, "Gallery-Grid");
    pane->Highlight = CRect(1, 151, 199, 299);
    pane->SnapShown = 1;
    pane->SnapRect = CRect(201, 1, 399, 149);
    Render("videowall-wscene2.png");
    ExpectAlternateColumn(200, 160, 200);
    const long blend = Pixel(300, 75);
    EXPECT_EQ(blend & 0xFF, (blend >> 8) & 0xFF);
    EXPECT_NEAR(blend & 0xFF, 125 * 50 / 255, 1) << "RGB(125, 125, 125) at 50 of 255 over black";
    EXPECT_EQ(Pixel(100, 75), kBlack);
    EXPECT_EQ(Pixel(0, 225), kBlack) << "no highlight on a wscene2 wall";
    pane->SnapShown = 0;
    Render();
    EXPECT_EQ(Pixel(300, 75), kBlack);
}
