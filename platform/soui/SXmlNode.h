#pragma once
// One element of an XML document of the kit (a layout, a language document, the UI
// definition), over TinyXML. Texts are wide here and UTF-8 in the tree. A null node
// answers every query with nothing, so lookups can be chained.
#include <string>
#include <utility>
#include <vector>

class TiXmlElement;

namespace SOUI {

class SXmlNode {
public:
    SXmlNode() = default;
    explicit SXmlNode(TiXmlElement* element) : m_element(element) {}

    explicit operator bool() const { return m_element != nullptr; }
    TiXmlElement* Element() const { return m_element; }

    std::wstring name() const;
    std::wstring text() const;
    // Empty when the attribute is missing.
    std::wstring attribute(const std::wstring& name) const;
    bool has_attribute(const std::wstring& name) const;
    void set_attribute(const std::wstring& name, const std::wstring& value);
    SXmlNode child(const std::wstring& name) const;
    SXmlNode first_child() const;
    SXmlNode next_sibling() const;
    SXmlNode next_sibling(const std::wstring& name) const;

    // Every attribute, in document order.
    std::vector<std::pair<std::wstring, std::wstring>> attributes() const;

private:
    TiXmlElement* m_element = nullptr;
};

} // namespace SOUI
