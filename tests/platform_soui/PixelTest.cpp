// Headless pixels: the image-frame skin in its states with margins and tiling, and
// a native child window inside a host keeping its own pixels.
#include "platform_soui/KitTest.h"

#include "platform/base/CodePage.h"
#include "platform/soui/SImageWnd.h"

#include <cairo.h>

#include <filesystem>

namespace {

using namespace SOUI;

// Each state of the picture is 20 x 20: a 4-pixel frame in the state's frame
// colour around a centre whose left half is the state's colour and right half white.
constexpr int kCell = 20;
// Colours here are 0xRRGGBB, with red in the high byte, as Pixel returns them. A COLORREF has red
// in the low byte, so the two must not be mixed. The index is the state.
constexpr long kFrames[3] = {0x800000, 0x008000, 0x000080};
constexpr long kCentres[3] = {0xFF4040, 0x40FF40, 0x4040FF};
constexpr long kWhite = 0xFFFFFF;

// The picture is drawn and indexed before Load, so the skins find it. Load is done here, and a
// test can begin with Show.
class PixelTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        DrawStates(folder + "/uires/img/states.png");
        Index("IMGX", "STATES", "img/states.png");
        // Both skins use the same picture and differ only in tile. Their margin must equal the
        // 4-pixel frame that DrawStates paints; another value would cut centre pixels into the
        // edges and move the probes.
        Resource("UIDEF", "XML_INIT",
                 "<uidef><skin>"
                 "<imgframe name='tiled' src='IMGX:STATES' states='3' margin='4' tile='1'/>"
                 "<imgframe name='stretched' src='IMGX:STATES' states='3' margin='4'/>"
                 "</skin></uidef>");
        // The images are 60 x 40, so 4-pixel margins leave a centre of 52 x 32. 'behind' is a
        // plain coloured area, large enough for the native child to lie wholly inside it.
        Resource("LAYOUT", "SKINS",
                 "<SOUI width='260' height='140'><root>"
                 "<img name='s0' pos='10,10,70,50' skin='tiled' iconIndex='0'/>"
                 "<img name='s1' pos='90,10,150,50' skin='tiled' iconIndex='1'/>"
                 "<img name='s2' pos='170,10,230,50' skin='tiled' iconIndex='2'/>"
                 "<img name='wide' pos='10,70,70,110' skin='stretched' iconIndex='0'/>"
                 "<window name='behind' pos='90,70,230,130' colorBkgnd='#C80000'/>"
                 "</root></SOUI>");
        Load();
    }
    static void DrawStates(const std::string& path)
    {
        // Cairo does not create missing folders, so the parent must exist before the PNG is
        // written.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kCell * 3, kCell);
        cairo_t* cr = cairo_create(surface);
        const auto fill = [cr](long color, int x, int y, int w, int h) {
            cairo_set_source_rgb(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                                 (color & 0xFF) / 255.0);
            cairo_rectangle(cr, x, y, w, h);
            cairo_fill(cr);
        };
        // The frame colour fills the whole cell first and the two halves are painted over it.
        // State 1 starts at 20: its colour takes 24 to 29, white takes 30 to 35, and the frame
        // remains at 36 to 39.
        for (int state = 0; state < 3; ++state) {
            const int left = state * kCell;
            fill(kFrames[state], left, 0, kCell, kCell);
            fill(kCentres[state], left + 4, 4, 6, 12);
            fill(kWhite, left + 10, 4, 6, 12);
        }
        cairo_destroy(cr);
        cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
    }
};

TEST_F(PixelTest, AnImageFrameSkinDrawsEachStateWithMarginsAndTiling)
{
    auto host = Show("LAYOUT:SKINS");
    ASSERT_NE(host, nullptr);
    Screenshot(*host, "soui-skin-states.png");
    const int lefts[3] = {10, 90, 170};
    for (int state = 0; state < 3; ++state) {
        SCOPED_TRACE(state);
        const int x = lefts[state];
        EXPECT_EQ(Pixel(*host, x + 1, 11), kFrames[state]) << "corner";
        EXPECT_EQ(Pixel(*host, x + 30, 11), kFrames[state]) << "top edge";
        // The control ends at x + 60, 50, so this point is 2 pixels in from both far edges and
        // inside the margin.
        EXPECT_EQ(Pixel(*host, x + 58, 48), kFrames[state]) << "bottom-right corner";
        // The centre, 52 wide, repeats the 12-pixel centre of the picture.
        EXPECT_EQ(Pixel(*host, x + 4 + 2, 30), kCentres[state]);
        // Counted from the centre's left edge, a tile has colour at 0 to 5 and white at 6 to 11,
        // and the next tile starts at 12. Offsets 2, 8, 14 and 20 thus alternate. A stretched
        // centre would still show the state's colour at 8 and 20, because its left half reaches to
        // 25.
        EXPECT_EQ(Pixel(*host, x + 4 + 8, 30), kWhite);
        EXPECT_EQ(Pixel(*host, x + 4 + 14, 30), kCentres[state]) << "the second tile";
        EXPECT_EQ(Pixel(*host, x + 4 + 20, 30), kWhite);
    }
    // Stretched, the centre's two halves each take half of the 52 pixels.
    EXPECT_EQ(Pixel(*host, 10 + 4 + 14, 90), kCentres[0]);
    // Offset 40 lies in the right half, which starts at 26. Tiling would give the state's colour
    // here, as 40 modulo 12 is 4, so this probe tells the two modes apart.
    EXPECT_EQ(Pixel(*host, 10 + 4 + 40, 90), kWhite);
    EXPECT_EQ(Pixel(*host, 11, 71), kFrames[0]);

    const auto byFile = app->LoadImage(Utf8BytesToWide("file:" + folder + "\\uires\\img\\states.png"));
    ASSERT_NE(byFile, nullptr) << "a file path with backslashes";
    // An image loaded by path is the whole strip of three states, 60 wide; cutting it into states
    // is left to the skin.
    EXPECT_EQ(byFile->Width(), 3 * kCell);
    EXPECT_EQ(app->LoadImage(L"file:/nowhere/missing.png"), nullptr);
}

// Paints the whole client area green and leaves other messages to the default procedure.
// BeginPaint and EndPaint must frame the drawing: BeginPaint validates the update region, and
// without it WM_PAINT would be asked for again and again.
LRESULT GreenProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        HBRUSH green = CreateSolidBrush(RGB(0, 0xA0, 0));
        RECT client{};
        GetClientRect(window, &client);
        FillRect(dc, &client, green);
        DeleteObject(green);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(PixelTest, ANativeChildWindowInsideAHostKeepsItsOwnPixels)
{
    auto host = Show("LAYOUT:SKINS");
    ASSERT_NE(host, nullptr);
    // A window class name can be registered once in a process, and a second attempt fails. The
    // static keeps the first result, so a repeated run of the test in one process still passes.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = GreenProcedure;
        windowClass.lpszClassName = L"KitTestChild";
        return RegisterClassExW(&windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
    // The child covers 120,80 to 180,110 of the host's client area. The probe at 130,90 is inside
    // it; 100,75 is outside but still on 'behind'.
    const HWND child = CreateWindowExW(0, L"KitTestChild", L"", WS_CHILD | WS_VISIBLE, 120, 80, 60, 30,
                                       host->m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    PumpUntilIdle();
    EXPECT_EQ(Pixel(*host, 130, 90), 0x00A000);
    EXPECT_EQ(Pixel(*host, 100, 75), 0xC80000) << "the kit paints around it";

    // The control behind it repaints; the child's pixels stay.
    host->FindChildByName(L"behind")->Invalidate();
    // The invalid area includes the part under the child, so the pending paint must be delivered
    // before the pixels say anything.
    PumpUntilIdle();
    EXPECT_EQ(Pixel(*host, 130, 90), 0x00A000);
    EXPECT_EQ(Pixel(*host, 100, 75), 0xC80000);
    Screenshot(*host, "soui-child-window.png");
    DestroyWindow(child);
}

} // namespace
