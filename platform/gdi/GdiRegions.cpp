// Region handles.
#include "platform/gdi/GdiHandleTable.h"
#include "platform/gdi/GdiRegion.h"
#include "platform/gdi/WinGdi.h"

namespace {

// Null for an unknown handle and also for one that names another kind of object, such as a pen.
std::shared_ptr<GdiRegion> FindRegion(HRGN region) { return GdiHandleTable::Instance().FindAs<GdiRegion>(region); }

HRGN Add(Region region)
{
    return static_cast<HRGN>(GdiHandleTable::Instance().Add(std::make_shared<GdiRegion>(std::move(region))));
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) { return Add(Region(RECT{left, top, right, bottom})); }

HRGN CreateRectRgnIndirect(const RECT* rect) { return rect == nullptr ? nullptr : Add(Region(*rect)); }

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse)
{
    return Add(Region::RoundRect(RECT{left, top, right, bottom}, widthEllipse, heightEllipse));
}

// Works on a copy of the first source and writes the target last, so the destination may also be
// either source: with (b, a, b, RGN_DIFF), b is still intact while it is subtracted from a. Each
// error return comes before that write and leaves the destination unchanged.
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode)
{
    auto target = FindRegion(destination);
    auto first = FindRegion(source1);
    if (!target || !first)
        return RGN_ERROR;
    Region result = first->Get();
    // A copy needs only the first source, so source2 may be null or unknown in that mode.
    if (mode != RGN_COPY) {
        auto second = FindRegion(source2);
        if (!second)
            return RGN_ERROR;
        switch (mode) {
        case RGN_AND:
            result.Intersect(second->Get());
            break;
        case RGN_OR:
            result.Unite(second->Get());
            break;
        case RGN_XOR:
            result.Xor(second->Get());
            break;
        case RGN_DIFF:
            result.Subtract(second->Get());
            break;
        default:
            return RGN_ERROR;
        }
    }
    target->Get() = std::move(result);
    return target->Get().Complexity();
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    auto found = FindRegion(region);
    // The && binds tighter than the ?:, so an unknown region gives FALSE without being
    // dereferenced.
    return found && found->Get().Contains(x, y) ? TRUE : FALSE;
}

int GetRgnBox(HRGN region, RECT* box)
{
    auto found = FindRegion(region);
    if (!found || box == nullptr)
        return RGN_ERROR;
    *box = found->Get().Bounds();
    return found->Get().Complexity();
}

BOOL OffsetRgn(HRGN region, int dx, int dy)
{
    auto found = FindRegion(region);
    if (!found)
        return FALSE;
    // Moves the stored region itself, so the handle stays the same.
    found->Get().Offset(dx, dy);
    return TRUE;
}
