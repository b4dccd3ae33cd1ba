/*
 * Reads one language document into a map and answers lookups from it.
 */
#include "platform/soui/STranslator.h"

namespace SOUI {

bool STranslator::Load(SXmlNode language)
{
    if (!language || language.name() != L"language")
        return false;
    m_name = language.attribute(L"name");
    m_guid = language.attribute(L"guid");
    // Loading again replaces the messages instead of mixing two languages.
    m_messages.clear();
    for (SXmlNode font = language.child(L"fonts").child(L"font"); font; font = font.next_sibling(L"font")) {
        if (font.attribute(L"name") == L"default")
            m_defaultFace = font.attribute(L"face");
    }
    for (SXmlNode context = language.child(L"context"); context; context = context.next_sibling(L"context")) {
        const std::wstring contextName = context.attribute(L"name");
        for (SXmlNode message = context.child(L"message"); message; message = message.next_sibling(L"message")) {
            const SXmlNode source = message.child(L"source");
            if (!source)
                continue;
            // The key is the pair of context and source, so one source can have a different
            // translation in each context; a repeated pair keeps the last one.
            m_messages[{contextName, source.text()}] = message.child(L"translation").text();
        }
    }
    return true;
}

bool STranslator::tr(const std::wstring& source, const std::wstring& context, std::wstring* out) const
{
    // The match is exact in both parts; on a miss out stays untouched.
    const auto found = m_messages.find({context, source});
    if (found == m_messages.end())
        return false;
    *out = found->second;
    return true;
}

} // namespace SOUI
