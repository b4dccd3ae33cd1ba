/*
 * Loads bitmaps by handing the path to the decoder it holds.
 */
#include "platform/soui/SRenderFactory.h"

namespace SOUI {

std::shared_ptr<SBitmap> SRenderFactory::LoadBitmap(const std::wstring& path) const
{
    return m_decoder ? m_decoder->DecodeFile(path) : nullptr;
}

} // namespace SOUI
