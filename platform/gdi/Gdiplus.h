#pragma once
// The GDI+ subset the console uses: bitmaps from files, drawn with a source
// rectangle and scaling.
#include "platform/gdi/GdiplusBitmap.h"
#include "platform/gdi/GdiplusGraphics.h"
#include "platform/gdi/GdiplusTypes.h"
