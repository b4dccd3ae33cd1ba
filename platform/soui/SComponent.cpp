/*
 * Makes a built-in component from its name: Create drops a ".dll" ending, then compares the rest
 * exactly, and each match returns a new object.
 */
#include "platform/soui/SComponent.h"

#include "platform/soui/SImgDecoderFactory.h"
#include "platform/soui/SLogManager.h"
#include "platform/soui/SRenderFactory.h"
#include "platform/soui/STranslatorMgr.h"

namespace SOUI {

std::shared_ptr<SComponent> SComponent::Create(const std::wstring& name)
{
    std::wstring bare = name;
    const std::wstring suffix = L".dll";
    // The comparison is case-sensitive, so "translator.DLL" keeps its ending and gives null.
    if (bare.size() > suffix.size() && bare.compare(bare.size() - suffix.size(), suffix.size(), suffix) == 0)
        bare.resize(bare.size() - suffix.size());
    if (bare == L"render-skia")
        return std::make_shared<SRenderFactory>();
    if (bare == L"imgdecoder-gdip")
        return std::make_shared<SImgDecoderFactory>();
    if (bare == L"translator")
        return std::make_shared<STranslatorMgr>();
    if (bare == L"log4z")
        return std::make_shared<SLogManager>();
    return nullptr;
}

} // namespace SOUI
