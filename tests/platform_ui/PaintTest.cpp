// Painting: the order of painting messages, a window tree with overlapping
// children, a round window region and a hollow child compared as a saved PNG, a
// parent painting over the children of its children, and drawing through GetDC
// outside WM_PAINT.
#include "TestWindows.h"

#include "platform/gdi/PictureDecoder.h"
#include "platform/ui/ScopedGetDC.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

class PaintTest : public UiTest {};

TestWindows::Handler Painter(COLORREF color)
{
    return [color](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_PAINT)
            return std::nullopt;
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    };
}

// Copies what the parent already painted under this window, then frames it.
std::optional<LRESULT> ShowParentBelow(HWND window, UINT message, WPARAM, LPARAM)
{
    if (message != WM_PAINT)
        return std::nullopt;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HWND parent = GetParent(window);
    POINT at{0, 0};
    ClientToScreen(window, &at);
    ScreenToClient(parent, &at);
    HDC parentDc = GetDC(parent);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, client.right, client.bottom, parentDc, at.x, at.y, SRCCOPY);
    ReleaseDC(parent, parentDc);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FrameRect(dc, &client, white);
    DeleteObject(white);
    EndPaint(window, &paint);
    return 0;
}

uint32_t PixelOf(const DecodedPicture& picture, int x, int y)
{
    const uint8_t* p = &picture.pixels[static_cast<size_t>(y) * picture.stride + x * (picture.bitsPerPixel / 8)];
    return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

bool Near(uint32_t actual, uint32_t expected)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 2)
            return false;
    return true;
}

TEST_F(PaintTest, PaintAndItsEraseComeAfterPostedMessages)
{
    HWND window = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 40, 40});
    PumpUntilIdle();
    TestWindows::Log().clear();
    InvalidateRect(window, nullptr, TRUE);
    PostMessage(window, WM_USER, 0, 0);
    PumpUntilIdle();
    EXPECT_EQ(TestWindows::MessagesOf(window, {WM_USER, WM_PAINT, WM_ERASEBKGND}),
              (std::vector<UINT>{WM_USER, WM_PAINT, WM_ERASEBKGND}));
    // Painted and validated: nothing more to do.
    TestWindows::Log().clear();
    PumpUntilIdle();
    EXPECT_TRUE(TestWindows::MessagesOf(window, {WM_PAINT}).empty());
    DestroyWindow(window);
}

TEST_F(PaintTest, OverlappingChildrenARoundRegionAndAHollowChildPaintTheExpectedPixels)
{
    HWND parent = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 150}, nullptr, Painter(RGB(0, 0, 255)));
    HWND lower = TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{20, 20, 120, 100}, parent, Painter(RGB(255, 0, 0)));
    TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{80, 60, 180, 130}, parent, Painter(RGB(0, 255, 0)));
    HWND round = TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{130, 10, 190, 50}, parent, Painter(RGB(255, 255, 0)));
    SetWindowRgn(round, CreateRoundRectRgn(0, 0, 60, 40, 20, 20), TRUE);
    TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{10, 110, 60, 140}, parent, ShowParentBelow, L"CorvaneTestHollow");
    PumpUntilIdle();

    const std::string path = testing::TempDir() + "paint-" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(TestWindows::Headless().SaveWindowPng(parent, path));
    std::string error;
    const auto picture = PictureDecoder::Decode(path, &error);
    std::filesystem::remove(path);
    ASSERT_TRUE(picture) << error;
    ASSERT_EQ(picture->width, 200);
    ASSERT_EQ(picture->height, 150);
    struct Expected {
        int x, y;
        uint32_t color;
    };
    const Expected expected[] = {
        {5, 5, 0x0000FF},     // the parent
        {30, 30, 0xFF0000},   // the lower child
        {100, 80, 0x00FF00},  // where the upper child overlaps it
        {150, 120, 0x00FF00}, // the upper child alone
        {160, 30, 0xFFFF00},  // inside the round window
        {130, 10, 0x0000FF},  // its cut corner shows the parent
        {189, 49, 0x0000FF},  // and the opposite one
        {10, 110, 0xFFFFFF},  // the hollow child's frame
        {30, 125, 0x0000FF},  // and the parent seen through it
    };
    for (const auto& e : expected)
        EXPECT_TRUE(Near(PixelOf(*picture, e.x, e.y), e.color))
            << "at " << e.x << "," << e.y << " got " << std::hex << PixelOf(*picture, e.x, e.y);

    // Hit tests follow the window region: the cut corner belongs to the parent.
    EXPECT_EQ(WindowFromPoint(POINT{130, 10}), parent);
    EXPECT_EQ(WindowFromPoint(POINT{160, 30}), round);

    // Raised to the top and redrawn at once, the lower child now covers the overlap.
    SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW);
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_EQ(TestWindows::Headless().PixelAt(parent, 100, 80), 0xFF0000);
    EXPECT_EQ(TestWindows::Headless().PixelAt(parent, 150, 120), 0x00FF00);
    DestroyWindow(parent);
}

TEST_F(PaintTest, AParentPaintingOverItsChildrenRepaintsTheirChildrenThoughTheyClipThem)
{
    // A top window, a host that clips its children, and a pane in the host: the
    // console's main window, wall host and wall pane.
    struct Case {
        const char* top;
        DWORD style;
        size_t panePaints;
    };
    const Case cases[] = {{"painting over its children", 0, 1}, {"clipping its children", WS_CLIPCHILDREN, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        HWND top = TestWindows::Create(WS_POPUP | WS_VISIBLE | c.style, RECT{0, 0, 200, 150}, nullptr,
                                       Painter(RGB(0, 0, 255)));
        HWND host = TestWindows::Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, RECT{10, 10, 190, 140}, top,
                                        Painter(RGB(0, 0, 128)));
        HWND pane = TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 170, 120}, host, Painter(RGB(255, 0, 0)));
        PumpUntilIdle();
        TestWindows::Log().clear();
        // What a button of a box over the pane asks of the top window.
        const RECT underButton{60, 60, 120, 90};
        InvalidateRect(top, &underButton, TRUE);
        PumpUntilIdle();
        EXPECT_EQ(TestWindows::MessagesOf(pane, {WM_PAINT}).size(), c.panePaints);
        EXPECT_EQ(TestWindows::Headless().PixelAt(top, 90, 75), 0xFF0000);
        EXPECT_EQ(TestWindows::Headless().PixelAt(top, 15, 15), 0x000080) << "the host beside the pane";
        DestroyWindow(top);
    }
}

TEST_F(PaintTest, GetDcDrawingOutsidePaintStaysInTheSurfaceAndInTheWindow)
{
    HWND parent = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, Painter(RGB(0, 0, 255)));
    HWND lower = TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 60}, parent, Painter(RGB(255, 0, 0)));
    TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{40, 40, 90, 90}, parent, Painter(RGB(0, 255, 0)));
    PumpUntilIdle();

    HDC dc = GetDC(lower);
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    const RECT everywhere{-100, -100, 500, 500};
    FillRect(dc, &everywhere, magenta);
    DeleteObject(magenta);
    ReleaseDC(lower, dc);
    PumpUntilIdle();

    auto& headless = TestWindows::Headless();
    EXPECT_EQ(headless.PixelAt(parent, 20, 20), 0xFF00FF);
    EXPECT_EQ(headless.PixelAt(parent, 50, 50), 0x00FF00); // the sibling above stays
    EXPECT_EQ(headless.PixelAt(parent, 5, 5), 0x0000FF);   // the parent outside stays
    DestroyWindow(parent);
}

TEST_F(PaintTest, ScopedGetDcIsReleasedToItsWindowOnceEvenWhenMoved)
{
    HWND window = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 20, 20}, nullptr, Painter(RGB(0, 0, 255)));
    PumpUntilIdle();
    const DWORD before = GetGuiResources(nullptr, GR_GDIOBJECTS);
    HDC seen = nullptr;
    {
        ScopedGetDC first(window);
        ASSERT_TRUE(first);
        seen = first.Get();
        ScopedGetDC moved(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(GetGuiResources(nullptr, GR_GDIOBJECTS), before + 1);
        PatBlt(moved.Get(), 0, 0, 5, 5, WHITENESS);
    }
    EXPECT_EQ(GetObjectType(seen), 0u);
    EXPECT_EQ(GetGuiResources(nullptr, GR_GDIOBJECTS), before);
    PumpUntilIdle();
    EXPECT_EQ(TestWindows::Headless().PixelAt(window, 2, 2), 0xFFFFFF);
    DestroyWindow(window);
}

} // namespace

TEST_F(PaintTest, AChildOutsideItsParentsIsNeverPaintedAndPaintsOnceMovedIntoView)
{
    HWND top = TestWindows::Create(WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 100}, nullptr, Painter(RGB(0, 0, 255)));
    // A strip narrower than its window, holding one tile within it and two beyond
    // its right edge, one of them partly inside.
    HWND strip = TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 100}, top, Painter(RGB(0, 0, 128)));
    HWND inside = TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 60}, strip, Painter(RGB(255, 0, 0)));
    HWND across = TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{180, 10, 230, 60}, strip, Painter(RGB(0, 255, 0)));
    HWND beyond = TestWindows::Create(WS_CHILD | WS_VISIBLE, RECT{240, 10, 290, 60}, strip, Painter(RGB(255, 255, 0)));
    PumpUntilIdle();

    struct Case {
        const char* how;
        std::function<void()> invalidate;
    };
    const Case cases[] = {
        {"each invalidated and updated", [&] {
             for (HWND tile : {inside, across, beyond}) {
                 InvalidateRect(tile, nullptr, TRUE);
                 UpdateWindow(tile);
             }
         }},
        {"the top window redrawn with its children",
         [&] { RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN); }},
        {"each invalidated, painted by the loop", [&] {
             for (HWND tile : {inside, across, beyond})
                 InvalidateRect(tile, nullptr, TRUE);
             PumpUntilIdle();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TestWindows::Log().clear();
        c.invalidate();
        EXPECT_EQ(TestWindows::MessagesOf(inside, {WM_PAINT}).size(), 1u);
        EXPECT_EQ(TestWindows::MessagesOf(across, {WM_PAINT}).size(), 1u);
        EXPECT_TRUE(TestWindows::MessagesOf(beyond, {WM_PAINT}).empty());
        // The part of the top window beside the strip is the top window's own.
        EXPECT_EQ(TestWindows::Headless().PixelAt(top, 250, 30), 0x0000FF);
    }

    // Paged into view, the far tile paints where it went.
    TestWindows::Log().clear();
    SetWindowPos(beyond, nullptr, 100, 10, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    PumpUntilIdle();
    EXPECT_EQ(TestWindows::MessagesOf(beyond, {WM_PAINT}).size(), 1u);
    EXPECT_EQ(TestWindows::Headless().PixelAt(top, 120, 30), 0xFFFF00);
    DestroyWindow(top);
}
