/*
 * Declares the status codes, units and rectangle that the GDI+ calls here exchange.
 */
#pragma once
// Types of the GDI+ subset; start-up and shut-down have nothing to do.
#include "platform/gdi/WinGdi.h"

namespace Gdiplus {

// The numbers are those of GDI+ itself, hence the gaps.
enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    FileNotFound = 10,
    UnknownImageFormat = 13,
};

enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2 };

// Holds a size, not a far corner as RECT does: Rect(10, 20, 30, 40) ends at x 40 and y 60.
struct Rect {
    Rect() = default;
    Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
    INT X = 0;
    INT Y = 0;
    INT Width = 0;
    INT Height = 0;
};

struct GdiplusStartupInput {
    UINT GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, void* output);
void GdiplusShutdown(ULONG_PTR token);

class ImageAttributes;

} // namespace Gdiplus
