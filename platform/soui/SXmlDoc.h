#pragma once
// An XML document of the kit over TinyXML. Loading finds the encoding from the
// bytes: a UTF-16 byte-order mark (either order) is converted, UTF-8 is taken with
// or without its mark. A document that does not parse, is not UTF-8, is too large
// or nested too deep loads nothing and says so in error().
#include "platform/soui/SXmlNode.h"

#include <memory>
#include <string>

class TiXmlDocument;

namespace SOUI {

class SXmlDoc {
public:
    SXmlDoc();
    ~SXmlDoc();
    SXmlDoc(const SXmlDoc&) = delete;
    SXmlDoc& operator=(const SXmlDoc&) = delete;

    bool load_file(const std::wstring& path);
    bool load_buffer(const std::string& bytes);
    // A document holding a copy of the element (and its subtree).
    bool load_copy(SXmlNode element);
    // The first element of the document (null when nothing is loaded).
    SXmlNode root() const;
    // The first top-level element with this name.
    SXmlNode child(const std::wstring& name) const;
    // What went wrong with the last load.
    const std::string& error() const { return m_error; }

    // Files larger than this are refused: a layout or language document is small.
    static constexpr size_t kMaxBytes = 16 * 1024 * 1024;

private:
    std::unique_ptr<TiXmlDocument> m_document;
    std::string m_error;
};

} // namespace SOUI
