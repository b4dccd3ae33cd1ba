/*
 * Reads and writes wide text over a C stream, either as UTF-16 with the low byte first or through
 * a code page. Open looks for the byte-order mark before it opens the stream, and the m_isUnicode
 * it sets decides which of the two readers ReadString uses. WriteString goes by modeWriteUnicode
 * in the flags kept from Open instead. Reading and writing without an open file do nothing.
 */
#include "lumora/foundation/StdioFileEx.h"

#include "lumora/foundation/TextHelpers.h"
#include "platform/base/CodePage.h"

#include <vector>

namespace {

constexpr DWORD kPrecomposedFlag = 0x00000001;
constexpr DWORD kCompositeCheckFlag = 0x00000200;
// A code-page line is read in pieces of at most this many bytes.
constexpr size_t kLinePieceBytes = 4095;
constexpr int kConvertedCharacters = 4096;

// The order of the tests decides: create, then read-write, then write, and reading is what
// remains, as modeRead is 0 and cannot be tested. modeCreate | modeWrite gives "w", while
// modeWrite | typeBinary without modeCreate appends with "ab".
const char* FopenMode(UINT flags)
{
    const bool binary = (flags & CStdioFileEx::typeBinary) != 0;
    if (flags & CStdioFileEx::modeCreate)
        return (flags & CStdioFileEx::modeReadWrite) ? (binary ? "w+b" : "w+") : (binary ? "wb" : "w");
    if (flags & CStdioFileEx::modeReadWrite)
        return binary ? "r+b" : "r+";
    if (flags & CStdioFileEx::modeWrite)
        return binary ? "ab" : "a";
    return binary ? "rb" : "r";
}

void StripLineEnd(std::wstring& line)
{
    // The pair is tested first, or "ab\r\n" would keep its carriage return. At most one line end
    // is removed.
    if (line.size() >= 2 && line[line.size() - 2] == L'\r' && line.back() == L'\n')
        line.resize(line.size() - 2);
    else if (!line.empty() && (line.back() == L'\r' || line.back() == L'\n'))
        line.pop_back();
}

// A negative number, the initial value of m_codePage, stands for the system's default code page.
UINT CodePageOf(int codePage)
{
    return codePage < 0 ? CP_ACP : static_cast<UINT>(codePage);
}

} // namespace

CStdioFileEx::~CStdioFileEx()
{
    Close();
}

BOOL CStdioFileEx::Open(const std::wstring& path, UINT openFlags)
{
    Close();
    const std::string narrow = WideToUtf8(path);
    // Runs before the flags are stored and used, because it may turn typeText into typeBinary.
    ProbeUnicodeFile(narrow, openFlags);
    m_openFlags = openFlags;
    m_file = std::fopen(narrow.c_str(), FopenMode(openFlags));
    return m_file != nullptr;
}

void CStdioFileEx::Close()
{
    if (m_file != nullptr)
        std::fclose(m_file);
    m_file = nullptr;
}

void CStdioFileEx::ProbeUnicodeFile(const std::string& path, UINT& openFlags)
{
    m_isUnicode = false;
    const bool text = (openFlags & typeText) != 0;
    const bool writes = (openFlags & (modeCreate | modeWrite | modeReadWrite)) != 0;
    // Only a file opened as text and purely for reading is probed.
    if (!text || writes)
        return;
    FILE* probe = std::fopen(path.c_str(), "rb");
    if (probe == nullptr)
        return;
    unsigned char mark[2] = {0, 0};
    const size_t got = std::fread(mark, 1, 2, probe);
    std::fclose(probe);
    // The bytes FF FE, low byte first, give 0xFF | 0xFE << 8 = 0xFEFF. A file of the single byte
    // FF gives 0x00FF and does not match.
    if (got >= 1 && (mark[0] | (mark[1] << 8)) == 0xFEFF) {
        m_isUnicode = true;
        openFlags = (openFlags & ~typeText) | typeBinary;
    }
}

BOOL CStdioFileEx::ReadString(std::wstring& line)
{
    if (m_file == nullptr)
        return FALSE;
    const bool read = m_isUnicode ? ReadUnicodeLine(line) : ReadCodePageLine(line);
    if (read)
        StripLineEnd(line);
    return read;
}

// UTF-16 code units up to and including the line feed; pairs of surrogates
// become one character of the wide text.
bool CStdioFileEx::ReadUnicodeLine(std::wstring& line)
{
    // Only the first line starts at position 0; the two bytes of the mark are skipped there.
    if (std::ftell(m_file) == 0)
        std::fseek(m_file, 2, SEEK_SET);
    std::wstring read;
    bool any = false;
    for (;;) {
        const int low = std::fgetc(m_file);
        const int high = low == EOF ? EOF : std::fgetc(m_file);
        // An odd last byte is dropped. A last line without a line feed still counts, as `any` is
        // set by then.
        if (high == EOF)
            break;
        any = true;
        const wchar_t unit = static_cast<wchar_t>(low | (high << 8));
        // D83D followed by DE00 becomes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate
        // without its partner is kept as it is.
        if (!read.empty() && read.back() >= 0xD800 && read.back() <= 0xDBFF && unit >= 0xDC00 && unit <= 0xDFFF)
            read.back() = static_cast<wchar_t>(0x10000 + ((read.back() - 0xD800) << 10) + (unit - 0xDC00));
        else
            read += unit;
        if (unit == L'\n')
            break;
    }
    if (any)
        line = read;
    return any;
}

// Reads as a text-mode stream of the runtime does: CR LF arrives as LF and
// counts as one byte of the piece.
bool CStdioFileEx::ReadCodePageLine(std::wstring& line)
{
    std::string bytes;
    // A longer line is not lost: 5000 bytes, line feed included, arrive as 4095 from this call and
    // 905 from the next.
    while (bytes.size() < kLinePieceBytes) {
        int c = std::fgetc(m_file);
        if (c == EOF)
            break;
        if (c == '\r') {
            // Whether a carriage return belongs to a line end shows only in the next byte, which
            // is put back if it is no line feed. A lone carriage return does not end the line.
            const int next = std::fgetc(m_file);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, m_file);
        }
        bytes += static_cast<char>(c);
        if (c == '\n')
            break;
    }
    if (bytes.empty())
        return false;
    const UINT codePage = CodePageOf(m_codePage);
    const DWORD flags = codePage == CP_UTF8 ? 0 : kPrecomposedFlag;
    std::vector<wchar_t> converted(kConvertedCharacters, L'\0');
    const int count = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()),
                                          converted.data(), kConvertedCharacters);
    // A failed conversion gives an empty line but still true, so it is not mistaken for the end of
    // the file.
    line.assign(converted.data(), count > 0 ? static_cast<size_t>(count) : 0);
    return true;
}

void CStdioFileEx::WriteString(const std::wstring& text)
{
    if (m_file == nullptr)
        return;
    if (m_openFlags & modeWriteUnicode) {
        // The mark is written only at the very start of the file, so later calls add text alone.
        if (std::ftell(m_file) == 0) {
            std::fputc(0xFF, m_file);
            std::fputc(0xFE, m_file);
        }
        for (const wchar_t c : text) {
            auto putUnit = [this](unsigned unit) {
                std::fputc(static_cast<int>(unit & 0xFF), m_file);
                std::fputc(static_cast<int>(unit >> 8), m_file);
            };
            const unsigned value = static_cast<unsigned>(c);
            if (value >= 0x10000) {
                // 0x1F600 less 0x10000 is 0xF600: its upper bits give D83D and its lower ten bits
                // DE00, written as the bytes 3D D8 00 DE.
                putUnit(0xD800 + ((value - 0x10000) >> 10));
                putUnit(0xDC00 + ((value - 0x10000) & 0x3FF));
            } else {
                putUnit(value);
            }
        }
        return;
    }
    const UINT codePage = CodePageOf(m_codePage);
    // CP_ACP may itself mean UTF-8, so the actual page is asked for. The Windows call takes
    // neither this flag nor a default character for UTF-8; elsewhere "#" replaces what the page
    // lacks.
    const bool utf8 = codePage == CP_UTF8 || (codePage == CP_ACP && GetACP() == CP_UTF8);
    const DWORD flags = utf8 ? 0 : kCompositeCheckFlag;
    const char* defaultChar = utf8 ? nullptr : "#";
    // The first call only measures, so the second must get the same arguments. With the length
    // given, no terminating zero is counted or written.
    const int size = WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         defaultChar, nullptr);
    if (size <= 0)
        return;
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()), bytes.data(), size, defaultChar,
                        nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), m_file);
}
