/*
 * Loads pictures through the shared PictureCache and converts each result to a kit bitmap, passing
 * the path on as UTF-8 and turning the error text back for the log.
 */
#include "platform/soui/SImgDecoderFactory.h"

#include "platform/base/CodePage.h"
#include "platform/gdi/PictureCache.h"
#include "platform/soui/SLogManager.h"

namespace SOUI {

std::shared_ptr<SBitmap> SImgDecoderFactory::DecodeFile(const std::wstring& path) const
{
    std::string error;
    const auto picture = PictureCache::Instance().Load(WideToUtf8Bytes(path), &error);
    if (!picture) {
        SLogManager::Info(L"image not loaded: " + path + L" (" + Utf8BytesToWide(error) + L")");
        return nullptr;
    }
    return SBitmap::FromPicture(*picture);
}

} // namespace SOUI
