/*
 * Fills lookup tables from a definition document and answers from them by name. Strings and
 * colours are kept as text: Resolve puts them into attribute values, and GetColor converts them on
 * request. Fonts are created on first use and cached by their final properties.
 */
#include "platform/soui/SUiDef.h"

#include "platform/soui/SAttr.h"

namespace SOUI {

void SUiDef::Load(SXmlNode uidef)
{
    if (SXmlNode font = uidef.child(L"font")) {
        const std::wstring face = font.attribute(L"face");
        // A missing face or size keeps the present one.
        SetDefaultFont(face.empty() ? m_face : face, SAttr::Int(font.attribute(L"size"), m_size));
    }
    // Tables are added to, not cleared, so a second Load overwrites equal names and keeps the
    // others.
    for (SXmlNode entry = uidef.child(L"string").first_child(); entry; entry = entry.next_sibling())
        m_strings[entry.name()] = entry.attribute(L"value");
    for (SXmlNode entry = uidef.child(L"color").first_child(); entry; entry = entry.next_sibling())
        m_colors[entry.name()] = entry.attribute(L"value");
    for (SXmlNode style = uidef.child(L"style").child(L"class"); style; style = style.next_sibling(L"class")) {
        Attributes attributes;
        for (const auto& [name, value] : style.attributes()) {
            if (name != L"name")
                attributes.emplace_back(name, value);
        }
        m_styles[style.attribute(L"name")] = std::move(attributes);
    }
}

void SUiDef::SetDefaultFont(const std::wstring& face, int size)
{
    m_face = face;
    m_size = size > 0 && size < 500 ? size : m_size;
}

// Starts from the default font and lets each "key:value" item override one property; items without
// a colon and unknown keys are skipped. The handle stays in the cache and is shared by later
// callers, so a caller must not delete it.
HFONT SUiDef::GetFont(const std::wstring& description)
{
    std::wstring face = m_face;
    int size = m_size;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    for (const std::wstring& item : SAttr::Split(description, L',')) {
        const size_t colon = item.find(L':');
        if (colon == std::wstring::npos)
            continue;
        const std::wstring key = SAttr::Trim(item.substr(0, colon));
        const std::wstring value = SAttr::Trim(item.substr(colon + 1));
        if (key == L"face")
            face = value;
        else if (key == L"size")
            size = SAttr::Int(value, size);
        else if (key == L"bold")
            bold = SAttr::Bool(value);
        else if (key == L"italic")
            italic = SAttr::Bool(value);
        else if (key == L"underline")
            underline = SAttr::Bool(value);
    }
    if (size <= 0 || size > 500)
        size = m_size;
    // The key is built from the resolved values, so a changed default font gets an entry of its
    // own: "face:Arial,size:20,bold:1" gives "Arial|20b".
    const std::wstring key = face + L"|" + std::to_wstring(size) + (bold ? L"b" : L"") + (italic ? L"i" : L"") +
                             (underline ? L"u" : L"");
    HFONT& font = m_fonts[key];
    // A failed creation leaves null in the cache and is tried again next time. The negative height
    // asks for the character height rather than the cell height.
    if (font == nullptr)
        font = CreateFontW(-size, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, underline, 0, DEFAULT_CHARSET, 0, 0,
                           ANTIALIASED_QUALITY, 0, face.c_str());
    return font;
}

std::wstring SUiDef::GetString(const std::wstring& name) const
{
    const auto found = m_strings.find(name);
    return found != m_strings.end() ? found->second : L"";
}

COLORREF SUiDef::GetColor(const std::wstring& name) const
{
    const auto found = m_colors.find(name);
    return found != m_colors.end() ? SAttr::Color(found->second) : CLR_INVALID;
}

const SUiDef::Attributes* SUiDef::GetStyle(const std::wstring& name) const
{
    const auto found = m_styles.find(name);
    return found != m_styles.end() ? &found->second : nullptr;
}

// "@string/title" loses its 8-character prefix and is looked up as "title". An unknown name
// returns the whole reference, where GetString would give an empty text. The table's value is not
// resolved again.
std::wstring SUiDef::Resolve(const std::wstring& value) const
{
    static const std::wstring kString = L"@string/";
    static const std::wstring kColor = L"@color/";
    if (value.compare(0, kString.size(), kString) == 0) {
        const auto found = m_strings.find(value.substr(kString.size()));
        return found != m_strings.end() ? found->second : value;
    }
    if (value.compare(0, kColor.size(), kColor) == 0) {
        const auto found = m_colors.find(value.substr(kColor.size()));
        return found != m_colors.end() ? found->second : value;
    }
    return value;
}

void SUiDef::InitNamedIDs(const wchar_t* const names[], const int ids[], int count)
{
    for (int i = 0; i < count; ++i) {
        if (names[i] != nullptr)
            m_namedIds[names[i]] = ids[i];
    }
}

int SUiDef::NamedID(const std::wstring& name) const
{
    const auto found = m_namedIds.find(name);
    return found != m_namedIds.end() ? found->second : 0;
}

} // namespace SOUI
