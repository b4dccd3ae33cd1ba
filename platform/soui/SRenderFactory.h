#pragma once
// The render factory component: draws with cairo through the platform's device
// contexts, and decodes pictures through the image decoder it is given.
#include "platform/soui/SComponent.h"
#include "platform/soui/SImgDecoderFactory.h"

#include <memory>

namespace SOUI {

class SRenderFactory : public SComponent {
public:
    void SetImgDecoderFactory(std::shared_ptr<SImgDecoderFactory> decoder) { m_decoder = std::move(decoder); }
    SImgDecoderFactory* GetImgDecoderFactory() const { return m_decoder.get(); }
    // Null without an image decoder.
    std::shared_ptr<SBitmap> LoadBitmap(const std::wstring& path) const;

private:
    std::shared_ptr<SImgDecoderFactory> m_decoder;
};

} // namespace SOUI
