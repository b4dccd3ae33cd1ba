// Device-context creation and state.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/WinGdi.h"

namespace {

// The shared pointer keeps the context alive until the calling function returns, even if its
// handle is removed meanwhile.
std::shared_ptr<DeviceContext> Find(HDC dc) { return GdiHandleTable::Instance().FindAs<DeviceContext>(dc); }

} // namespace

// The reference context is ignored: each call makes a new default context.
HDC CreateCompatibleDC(HDC)
{
    return static_cast<HDC>(GdiHandleTable::Instance().Add(std::make_shared<DeviceContext>()));
}

BOOL DeleteDC(HDC dc)
{
    // The lookup checks the type first, so that a handle of another kind, such as a bitmap, is not
    // removed from the table.
    auto context = Find(dc);
    if (!context)
        return FALSE;
    return GdiHandleTable::Instance().Remove(dc) ? TRUE : FALSE;
}

int GetClipBox(HDC dc, RECT* box)
{
    auto context = Find(dc);
    if (!context || box == nullptr)
        return RGN_ERROR;
    return context->ClipBox(*box);
}

int SaveDC(HDC dc)
{
    auto context = Find(dc);
    // 0 tells the caller that nothing was saved.
    return context ? context->Save() : 0;
}

BOOL RestoreDC(HDC dc, int saved)
{
    auto context = Find(dc);
    return context && context->Restore(saved) ? TRUE : FALSE;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type)
{
    auto context = Find(dc);
    return context ? context->Current(type) : nullptr;
}

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    auto context = Find(dc);
    // CLR_INVALID is no RGB colour, so failure can be told from black, which is 0. The other
    // colour functions here report failure the same way.
    return context ? context->SetTextColor(color) : CLR_INVALID;
}

COLORREF GetTextColor(HDC dc)
{
    auto context = Find(dc);
    return context ? context->TextColor() : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    auto context = Find(dc);
    return context ? context->SetBkColor(color) : CLR_INVALID;
}

COLORREF GetBkColor(HDC dc)
{
    auto context = Find(dc);
    return context ? context->BkColor() : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode)
{
    auto context = Find(dc);
    // 0 is neither TRANSPARENT nor OPAQUE, so it can only mean failure.
    return context ? context->SetBkMode(mode) : 0;
}

int GetBkMode(HDC dc)
{
    auto context = Find(dc);
    return context ? context->BkMode() : 0;
}

int SetStretchBltMode(HDC dc, int mode)
{
    auto context = Find(dc);
    return context ? context->SetStretchMode(mode) : 0;
}

BOOL SetBrushOrgEx(HDC dc, int, int, POINT* previous)
{
    // Only solid brushes exist, so the origin changes nothing.
    if (previous != nullptr)
        *previous = POINT{0, 0};
    // The handle is still checked, so a bad one fails although there is nothing to set.
    return Find(dc) ? TRUE : FALSE;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous)
{
    auto context = Find(dc);
    if (!context)
        return FALSE;
    // MoveTo sets the new position and returns the old one in one step. With a bad handle,
    // previous is left untouched.
    const POINT old = context->MoveTo(POINT{x, y});
    if (previous != nullptr)
        *previous = old;
    return TRUE;
}
