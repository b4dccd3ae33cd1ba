/*
 * Reads and edits a TinyXML element through a borrowed pointer, converting names to UTF-8 on the
 * way in and results to wide strings on the way out. Copying a node copies only the pointer, so
 * copies see each other's changes and none may outlive the document that owns the tree.
 */
#include "platform/soui/SXmlNode.h"

#include "platform/base/CodePage.h"

#include <tinyxml.h>

namespace SOUI {

std::wstring SXmlNode::name() const { return m_element != nullptr ? Utf8BytesToWide(m_element->Value()) : L""; }

// TinyXML gives the text only when it is the element's first child: <a>x<b/></a> yields x,
// <a><b/>x</a> nothing.
std::wstring SXmlNode::text() const
{
    const char* text = m_element != nullptr ? m_element->GetText() : nullptr;
    return text != nullptr ? Utf8BytesToWide(text) : L"";
}

// A missing attribute and an empty one look alike here; has_attribute tells them apart.
std::wstring SXmlNode::attribute(const std::wstring& name) const
{
    const char* value = m_element != nullptr ? m_element->Attribute(WideToUtf8Bytes(name).c_str()) : nullptr;
    return value != nullptr ? Utf8BytesToWide(value) : L"";
}

bool SXmlNode::has_attribute(const std::wstring& name) const
{
    return m_element != nullptr && m_element->Attribute(WideToUtf8Bytes(name).c_str()) != nullptr;
}

// Replaces the value or adds the attribute in the shared tree; on a null node nothing happens.
void SXmlNode::set_attribute(const std::wstring& name, const std::wstring& value)
{
    if (m_element != nullptr)
        m_element->SetAttribute(WideToUtf8Bytes(name), WideToUtf8Bytes(value));
}

std::vector<std::pair<std::wstring, std::wstring>> SXmlNode::attributes() const
{
    std::vector<std::pair<std::wstring, std::wstring>> all;
    if (m_element == nullptr)
        return all;
    for (const TiXmlAttribute* attribute = m_element->FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next())
        all.emplace_back(Utf8BytesToWide(attribute->Name()), Utf8BytesToWide(attribute->Value()));
    return all;
}

// Searches direct children only, first match in document order.
SXmlNode SXmlNode::child(const std::wstring& name) const
{
    return SXmlNode(m_element != nullptr ? m_element->FirstChildElement(WideToUtf8Bytes(name).c_str()) : nullptr);
}

SXmlNode SXmlNode::first_child() const
{
    return SXmlNode(m_element != nullptr ? m_element->FirstChildElement() : nullptr);
}

SXmlNode SXmlNode::next_sibling() const
{
    return SXmlNode(m_element != nullptr ? m_element->NextSiblingElement() : nullptr);
}

SXmlNode SXmlNode::next_sibling(const std::wstring& name) const
{
    return SXmlNode(m_element != nullptr ? m_element->NextSiblingElement(WideToUtf8Bytes(name).c_str()) : nullptr);
}

} // namespace SOUI
