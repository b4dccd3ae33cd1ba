/*
 * Converts text between wide characters and a code page by running iconv over the whole input, and
 * offers it both as Windows-style calls with caller buffers and as whole-string helpers. IconvName
 * first turns the page number into an iconv name, Convert then builds the full result, and the two
 * Windows-style calls measure or copy it. The string helpers call those twice, once for the size
 * and once for the data. The process-wide ANSI page is atomic and is read afresh at each
 * conversion that asks for CP_ACP.
 */
#include "platform/base/CodePage.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <string>

#include <iconv.h>

namespace {

std::atomic<UINT> g_ansiCodePage{CP_UTF8};

// Resolves CP_ACP to the current ANSI page before the lookup. A null result means the page is not
// supported, which callers turn into a return of 0.
const char* IconvName(UINT codePage)
{
    if (codePage == CP_ACP)
        codePage = g_ansiCodePage.load();
    switch (codePage) {
    case CP_UTF8:
        return "UTF-8";
    case 936:
        return "GBK";
    case 1252:
        return "WINDOWS-1252";
    default:
        return nullptr;
    }
}

// Converts with iconv, replacing what cannot be converted with `replacement`
// (already encoded in the target encoding), and skipping one source unit of
// `sourceUnit` bytes for each.
std::string Convert(const char* to, const char* from, const char* input, size_t inputBytes, size_t sourceUnit,
                    const std::string& replacement, bool* replaced)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    // Output is gathered through a fixed buffer, so its length need not be known beforehand. An
    // iconv_open failure has already returned an empty string.
    std::string output;
    char buffer[4096];
    char* in = const_cast<char*>(input);
    size_t inLeft = inputBytes;
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof(buffer);
        const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        // Appended before the result is checked, because iconv may have converted part of the
        // input before it stopped.
        output.append(buffer, sizeof(buffer) - outLeft);
        if (rc == static_cast<size_t>(-1)) {
            // A full buffer is no error: in and inLeft already point past what was converted, so
            // the next round carries on with an empty buffer.
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: an unconvertible or truncated sequence.
            output += replacement;
            if (replaced != nullptr)
                *replaced = true;
            // Skipping at least one byte while input is left keeps the loop finite. With a unit of
            // 1, the bytes 41 FF 42 read as UTF-8 give A, the replacement, then B.
            const size_t skip = inLeft < sourceUnit ? inLeft : sourceUnit;
            in += skip;
            inLeft -= skip;
        }
    }
    iconv_close(cd);
    return output;
}

} // namespace

UINT GetACP()
{
    return g_ansiCodePage.load();
}

void SetAnsiCodePage(UINT codePage)
{
    // CP_ACP is never stored, since IconvName replaces it only once and would then find no name.
    g_ansiCodePage.store(codePage == CP_ACP ? CP_UTF8 : codePage);
}

int MultiByteToWideChar(UINT codePage, DWORD, const char* source, int sourceLength, wchar_t* destination,
                        int destinationSize)
{
    const char* name = IconvName(codePage);
    if (name == nullptr || source == nullptr || destinationSize < 0)
        return 0;
    // With a negative length the terminator is converted too, so "abc" counts 4; with length 3 it
    // counts 3 and nothing terminates the result.
    const size_t bytes = sourceLength < 0 ? std::strlen(source) + 1 : static_cast<size_t>(sourceLength);
    const wchar_t replacementChar = 0xFFFD;
    // Convert appends raw bytes in the target encoding, so the replacement is passed as the memory
    // image of one wchar_t.
    const std::string replacement(reinterpret_cast<const char*>(&replacementChar), sizeof(wchar_t));
    const std::string converted = Convert("WCHAR_T", name, source, bytes, 1, replacement, nullptr);
    const int count = static_cast<int>(converted.size() / sizeof(wchar_t));
    if (destinationSize == 0)
        return count;
    if (destination == nullptr || count > destinationSize)
        return 0;
    std::memcpy(destination, converted.data(), converted.size());
    return count;
}

int WideCharToMultiByte(UINT codePage, DWORD, const wchar_t* source, int sourceLength, char* destination,
                        int destinationSize, const char* defaultChar, BOOL* usedDefaultChar)
{
    const char* name = IconvName(codePage);
    if (name == nullptr || source == nullptr || destinationSize < 0)
        return 0;
    const size_t units = sourceLength < 0 ? std::wcslen(source) + 1 : static_cast<size_t>(sourceLength);
    bool replaced = false;
    // Only the first byte of defaultChar is used.
    const std::string replacement = defaultChar != nullptr ? std::string(defaultChar, 1) : std::string("?");
    const std::string converted = Convert(name, "WCHAR_T", reinterpret_cast<const char*>(source),
                                          units * sizeof(wchar_t), sizeof(wchar_t), replacement, &replaced);
    // Also set when only the size is asked for, but left untouched by the early return above.
    if (usedDefaultChar != nullptr)
        *usedDefaultChar = replaced ? TRUE : FALSE;
    const int count = static_cast<int>(converted.size());
    if (destinationSize == 0)
        return count;
    if (destination == nullptr || count > destinationSize)
        return 0;
    std::memcpy(destination, converted.data(), converted.size());
    return count;
}

std::wstring Utf8BytesToWide(const std::string& text)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    if (size <= 0)
        return {};
    // The explicit length keeps the terminator out of the count, so the string is exactly as long
    // as its text and embedded zeros survive.
    std::wstring result(static_cast<size_t>(size), L'\0');
    if (MultiByteToWideChar(CP_UTF8, 0, text.data(), length, result.data(), size) != size)
        return {};
    return result;
}

std::string WideToCodePageBytes(UINT codePage, const std::wstring& text)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string result(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(codePage, 0, text.data(), length, result.data(), size, nullptr, nullptr) != size)
        return {};
    return result;
}

std::string WideToUtf8Bytes(const std::wstring& text)
{
    return WideToCodePageBytes(CP_UTF8, text);
}
