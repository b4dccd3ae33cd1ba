/*
 * Guards the installed language with a mutex and translates through it, falling back to the source
 * text.
 */
#include "platform/soui/STranslatorMgr.h"

namespace SOUI {

void STranslatorMgr::InstallTranslator(std::shared_ptr<STranslator> language)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_language = std::move(language);
}

void STranslatorMgr::UninstallTranslator()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_language.reset();
}

std::shared_ptr<STranslator> STranslatorMgr::Installed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_language;
}

std::wstring STranslatorMgr::tr(const std::wstring& source, const std::wstring& context) const
{
    // This shared copy keeps the language alive during the lookup, even if another thread
    // uninstalls it meanwhile.
    const auto language = Installed();
    std::wstring out;
    if (language && language->tr(source, context, &out))
        return out;
    return source;
}

} // namespace SOUI
