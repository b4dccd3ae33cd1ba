#pragma once
#include "platform/gdi/GdiplusImage.h"

namespace Gdiplus {

class Bitmap : public Image {
public:
    // A file that cannot be read leaves an empty bitmap whose status tells why.
    explicit Bitmap(const WCHAR* file, BOOL useEmbeddedColorManagement = FALSE);
    static Bitmap* FromFile(const WCHAR* file, BOOL useEmbeddedColorManagement = FALSE);
};

} // namespace Gdiplus
