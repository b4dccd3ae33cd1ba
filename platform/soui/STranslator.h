#pragma once
// One language: the document's name and guid, its default font face, and the
// translations of its contexts. Filled once from a language document:
//   <language name="en" guid="..."><fonts><font name="default" face="..."/></fonts>
//     <context name="user"><message><source>..</source><translation>..</translation></message></context>
//   </language>
// The context without a name holds the texts that have none.
#include "platform/soui/SXmlNode.h"

#include <map>
#include <string>
#include <utility>

namespace SOUI {

class STranslator {
public:
    // False when the element is no language; a message without a source is skipped.
    bool Load(SXmlNode language);
    const std::wstring& name() const { return m_name; }
    const std::wstring& guid() const { return m_guid; }
    const std::wstring& defaultFontFace() const { return m_defaultFace; }
    // True with the translation when the context holds the source.
    bool tr(const std::wstring& source, const std::wstring& context, std::wstring* out) const;

private:
    std::wstring m_name;
    std::wstring m_guid;
    std::wstring m_defaultFace;
    std::map<std::pair<std::wstring, std::wstring>, std::wstring> m_messages;
};

} // namespace SOUI
