#pragma once
// The image decoder component: PNG and JPEG (and BMP) files into kit bitmaps.
#include "platform/soui/SBitmap.h"
#include "platform/soui/SComponent.h"

#include <string>

namespace SOUI {

class SImgDecoderFactory : public SComponent {
public:
    // Null when the file is missing or does not decode; the reason is logged.
    std::shared_ptr<SBitmap> DecodeFile(const std::wstring& path) const;
};

} // namespace SOUI
