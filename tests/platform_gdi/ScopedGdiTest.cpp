// The scoped GDI holders: selections put back on every way out of a scope,
// owned objects deleted exactly once, moved holders owning nothing.
#include "Canvas.h"

#include "platform/gdi/GdiScoped.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts the live GDI objects. The tests compare it with an earlier reading, so objects that exist
// for other reasons do not matter.
DWORD LiveObjects() { return GetGuiResources(nullptr, GR_GDIOBJECTS); }

// GetObjectType gives 0 for a handle that is no longer valid, so this may be asked about deleted
// objects.
bool Alive(HGDIOBJ object) { return GetObjectType(object) != 0; }

// Selects `pen` for the scope and leaves early when asked to.
int DrawWithPen(HDC dc, HPEN pen, bool leaveEarly)
{
    // The destructor puts the old pen back, so neither return needs code of its own.
    ScopedSelectObject selection(dc, pen);
    if (leaveEarly)
        return 1;
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 4, 0);
    return 2;
}

TEST(ScopedGdiTest, SelectionIsPutBackOnEveryWayOut)
{
    Canvas canvas(8, 8);
    HGDIOBJ original = GetCurrentObject(canvas.Dc(), OBJ_PEN);
    OwnedPen pen(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
    for (const bool early : {false, true}) {
        SCOPED_TRACE(early ? "early return" : "normal end");
        DrawWithPen(canvas.Dc(), pen.Get(), early);
        EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_PEN), original);
    }
    try {
        ScopedSelectObject selection(canvas.Dc(), pen.Get());
        EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_PEN), pen.Get());
        // The exception unwinds through `selection`, whose destructor must restore the pen before
        // the handler runs.
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_PEN), original);
}

TEST(ScopedGdiTest, MovedSelectionRestoresOnceAndRestoreEmptiesTheHolder)
{
    Canvas canvas(8, 8);
    HGDIOBJ original = GetCurrentObject(canvas.Dc(), OBJ_BRUSH);
    OwnedBrush red(CreateSolidBrush(RGB(255, 0, 0)));
    OwnedBrush blue(CreateSolidBrush(RGB(0, 0, 255)));
    {
        ScopedSelectObject first(canvas.Dc(), red.Get());
        // The duty to restore passes to `moved`, and the red brush stays selected throughout. That
        // is why `second` finds red as its previous object.
        ScopedSelectObject moved(std::move(first));
        ScopedSelectObject second(canvas.Dc(), blue.Get());
        EXPECT_EQ(second.Previous(), red.Get());
        // Restores early and empties the holder. Otherwise its destructor would act a second time
        // at the end of the scope.
        second.Restore();
        EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_BRUSH), red.Get());
        // The empty holders put nothing back when they go; `moved` restores the original.
    }
    EXPECT_EQ(GetCurrentObject(canvas.Dc(), OBJ_BRUSH), original);
    // A failed selection has nothing to put back.
    ScopedSelectObject failed(canvas.Dc(), nullptr);
    EXPECT_EQ(failed.Previous(), nullptr);
}

TEST(ScopedGdiTest, OwnedObjectsAreDeletedOnceAndMovedHoldersDeleteNothing)
{
    const DWORD before = LiveObjects();
    // The raw handles are kept beside the holders so the test can ask about the objects after
    // their owners are gone.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
    HRGN region = CreateRectRgn(0, 0, 4, 4);
    HBITMAP released = CreateCompatibleBitmap(nullptr, 2, 2);
    {
        OwnedPen first(pen);
        OwnedPen second(std::move(first));
        EXPECT_FALSE(first);
        OwnedPen third;
        third = std::move(second);
        OwnedFont ownedFont(font);
        OwnedRegion ownedRegion(region);
        OwnedBitmap handedOver(released);
        // Release gives up ownership without deleting, so the bitmap outlives the scope and
        // accounts for the one extra object counted below.
        EXPECT_EQ(handedOver.Release(), released);
        // One pen, one font, one region and one bitmap: moving the pen through three holders
        // neither copies nor deletes it.
        EXPECT_EQ(LiveObjects(), before + 4);
    }
    EXPECT_FALSE(Alive(pen));
    EXPECT_FALSE(Alive(font));
    EXPECT_FALSE(Alive(region));
    EXPECT_TRUE(Alive(released));
    EXPECT_EQ(LiveObjects(), before + 1);
    DeleteObject(released);

    OwnedBrush brush(CreateSolidBrush(RGB(1, 2, 3)));
    HBRUSH old = brush.Get();
    // The new brush is created before Reset deletes the old one, so it cannot be given the old
    // handle and make the next check misleading.
    brush.Reset(CreateSolidBrush(RGB(4, 5, 6)));
    EXPECT_FALSE(Alive(old));
    EXPECT_TRUE(Alive(brush.Get()));
    brush.Reset();
    EXPECT_EQ(LiveObjects(), before);
}

TEST(ScopedGdiTest, MemoryDcsAreDeletedWithTheirBitmapAndTheSelectionPutBack)
{
    Canvas source(6, 4, RGB(10, 20, 30));
    // Taken after the canvas is made, so its own objects are part of the baseline.
    const DWORD withCanvas = LiveObjects();
    HDC kept = nullptr;
    {
        OwnedBitmapDC copy(source.Dc(), 6, 4);
        ASSERT_TRUE(copy);
        // One memory DC and one bitmap.
        EXPECT_EQ(LiveObjects(), withCanvas + 2);
        EXPECT_TRUE(BitBlt(copy.Get(), 0, 0, 6, 4, source.Dc(), 0, 0, SRCCOPY));
        // Whitens the source and then copies back, so the colour checked next can only have come
        // from the copy's own bitmap.
        BitBlt(source.Dc(), 0, 0, 6, 4, nullptr, 0, 0, WHITENESS);
        BitBlt(source.Dc(), 0, 0, 6, 4, copy.Get(), 0, 0, SRCCOPY);
        EXPECT_EQ(source.Pixel(5, 3), 0x0A141Eu);

        OwnedBitmapDC moved(std::move(copy));
        EXPECT_FALSE(copy);
        EXPECT_EQ(LiveObjects(), withCanvas + 2);
        moved.Reset();
        EXPECT_EQ(LiveObjects(), withCanvas);

        // A null DC asks for a memory DC compatible with the screen. It has no bitmap of its own
        // to own, so the count rises by one.
        OwnedMemoryDC memory(nullptr);
        OwnedMemoryDC other;
        other = std::move(memory);
        EXPECT_EQ(LiveObjects(), withCanvas + 1);
        // Detach hands the DC to the caller, so it survives the scope and has to be deleted by
        // hand.
        kept = other.Detach();
    }
    EXPECT_EQ(GetObjectType(kept), OBJ_MEMDC);
    DeleteDC(kept);
    EXPECT_EQ(LiveObjects(), withCanvas);
}

} // namespace
