/*
 * Turns bytes into a TinyXML tree in one pipeline: a file is read into memory, its byte-order mark
 * is resolved to plain UTF-8, the text is checked for encoding and depth, and only then parsed.
 * The checks must precede the parser because it relies on them. The old tree is dropped at the
 * start of a load and the new one stored only after success, so a failed load leaves the document
 * empty. Nodes handed out point into the tree and are valid only until the next load or the
 * document's end.
 */
#include "platform/soui/SXmlDoc.h"

#include "platform/base/CodePage.h"

#include <tinyxml.h>

#include <fstream>
#include <iterator>

namespace SOUI {

namespace {

std::string FromUtf16(const std::string& bytes, bool bigEndian)
{
    std::wstring wide;
    wide.reserve(bytes.size() / 2);
    // Starts behind the two bytes of the mark; an odd byte at the end is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        unsigned unit = bigEndian ? (first << 8) | second : (second << 8) | first;
        // A surrogate pair becomes one character (wchar_t is 32 bits here).
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const auto third = static_cast<unsigned char>(bytes[i + 2]);
            const auto fourth = static_cast<unsigned char>(bytes[i + 3]);
            const unsigned low = bigEndian ? (third << 8) | fourth : (fourth << 8) | third;
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                // The extra step of i skips the second half, which would otherwise be appended
                // again.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        wide.push_back(static_cast<wchar_t>(unit));
    }
    return WideToUtf8Bytes(wide);
}

// TinyXML parses nested elements by recursion; a document nested deeper than any
// layout is refused before it can exhaust the stack. Comments and text holding "<"
// count too, which only errs on the safe side.
bool TooDeep(const std::string& text)
{
    constexpr int kMaxDepth = 256;
    int depth = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        // The increment stands last in its condition, so it runs only for an opening tag, not for
        // a declaration or comment. For <a><b/></a> the depth goes 1, 2, 1, 0; an opening tag that
        // takes it to 257 is refused.
        if (text[i] == '<' && text[i + 1] == '/')
            --depth;
        else if (text[i] == '<' && text[i + 1] != '?' && text[i + 1] != '!' && ++depth > kMaxDepth)
            return true;
        else if (text[i] == '/' && text[i + 1] == '>')
            --depth;
    }
    return false;
}

// TinyXML steps over a multi-byte character by the length its lead byte announces,
// so a sequence cut short would take it past the end of the text.
bool IsUtf8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Length 0 marks a byte that can't start a character: a stray continuation byte, C0 and
        // C1, which only start overlong forms, and anything above F4, which lies beyond U+10FFFF.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                              : lead >= 0xF0 && lead <= 0xF4                 ? 4
                                                                             : 0;
        // A text ending in E2 82 stops here: E2 announces three bytes and only two are left.
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

} // namespace

// Constructor and destructor are defined here because the unique_ptr needs the complete
// TiXmlDocument to delete it, and the header only declares that class.
SXmlDoc::SXmlDoc() = default;
SXmlDoc::~SXmlDoc() = default;

bool SXmlDoc::load_file(const std::wstring& path)
{
    std::ifstream file(WideToUtf8Bytes(path), std::ios::binary);
    if (!file) {
        m_document.reset();
        m_error = "cannot open " + WideToUtf8Bytes(path);
        return false;
    }
    std::string bytes;
    char chunk[65536];
    // The last, short chunk makes read fail but still has a count, so gcount keeps it from being
    // lost. Testing the size inside the loop stops a huge file at most one chunk past the limit.
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
        bytes.append(chunk, static_cast<size_t>(file.gcount()));
        if (bytes.size() > kMaxBytes) {
            m_document.reset();
            m_error = "file too large: " + WideToUtf8Bytes(path);
            return false;
        }
    }
    return load_buffer(bytes);
}

bool SXmlDoc::load_buffer(const std::string& bytes)
{
    m_document.reset();
    m_error.clear();
    if (bytes.size() > kMaxBytes) {
        m_error = "document too large";
        return false;
    }
    std::string utf8 = bytes;
    // A converted text carries no mark any more. The UTF-8 test needs no size check, since compare
    // shortens its range to what is there.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)
        utf8 = FromUtf16(bytes, false);
    else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
             static_cast<unsigned char>(bytes[1]) == 0xFF)
        utf8 = FromUtf16(bytes, true);
    else if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        utf8 = bytes.substr(3);
    if (!IsUtf8(utf8)) {
        m_error = "not UTF-8";
        return false;
    }
    if (TooDeep(utf8)) {
        m_error = "nested too deep";
        return false;
    }
    auto document = std::make_unique<TiXmlDocument>();
    // Naming the encoding keeps the parser from following the XML declaration, which may still say
    // UTF-16 after the conversion.
    document->Parse(utf8.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document->Error() || document->RootElement() == nullptr) {
        m_error = document->Error() ? document->ErrorDesc() : "no element";
        return false;
    }
    m_document = std::move(document);
    return true;
}

// The element must not come from this document, whose tree is freed before the copy is made.
// InsertEndChild clones the subtree, so the source may go away afterwards.
bool SXmlDoc::load_copy(SXmlNode element)
{
    m_document.reset();
    m_error.clear();
    if (!element) {
        m_error = "no element";
        return false;
    }
    m_document = std::make_unique<TiXmlDocument>();
    m_document->InsertEndChild(*element.Element());
    return true;
}

SXmlNode SXmlDoc::root() const { return SXmlNode(m_document ? m_document->RootElement() : nullptr); }

// Looks only beside the root, not below it; for a name inside the root, use root().child().
SXmlNode SXmlDoc::child(const std::wstring& name) const
{
    return SXmlNode(m_document ? m_document->FirstChildElement(WideToUtf8Bytes(name).c_str()) : nullptr);
}

} // namespace SOUI
