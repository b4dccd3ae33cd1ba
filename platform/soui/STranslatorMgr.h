#pragma once
// The translator component: makes language objects and holds the one installed
// language. tr() gives the translation of a source text in a context, or the
// source unchanged when the language has none (or no language is installed).
#include "platform/soui/SComponent.h"
#include "platform/soui/STranslator.h"

#include <memory>
#include <mutex>
#include <string>

namespace SOUI {

class STranslatorMgr : public SComponent {
public:
    std::shared_ptr<STranslator> CreateTranslator() const { return std::make_shared<STranslator>(); }
    // Replaces any language installed before.
    void InstallTranslator(std::shared_ptr<STranslator> language);
    void UninstallTranslator();
    std::shared_ptr<STranslator> Installed() const;

    std::wstring tr(const std::wstring& source, const std::wstring& context) const;

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<STranslator> m_language;
};

} // namespace SOUI
