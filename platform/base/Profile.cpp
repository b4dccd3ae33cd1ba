/*
 * Reads and writes ini files by loading the whole file into lines on each call, with nothing
 * cached between calls. Reads search the lines for the section and key; writes edit the lines and
 * put the whole file back, so comments and unrelated lines stay in place. One process-wide mutex
 * covers each load and each load-edit-store cycle, which keeps threads of this process from losing
 * each other's changes but does not hold off other processes.
 */
#include "platform/base/Profile.h"

#include "platform/base/CodePage.h"

#include <cwchar>
#include <cwctype>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Not recursive: the public string calls take it, and the helpers below rely on it being held
// without locking themselves.
std::mutex g_profileMutex;

std::wstring Trim(const std::wstring& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::iswspace(text[begin]))
        ++begin;
    while (end > begin && std::iswspace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool SameName(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    }
    return true;
}

// A file that cannot be opened gives no lines, just like an empty one, which is how a write comes
// to create a missing file.
std::vector<std::wstring> ReadLines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::wstring> lines;
    if (!in)
        return lines;
    std::stringstream content;
    content << in.rdbuf();
    std::string bytes = content.str();
    // A UTF-8 byte order mark would otherwise stick to the first line and hide a section heading
    // there. WriteLines does not put it back.
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF && static_cast<unsigned char>(bytes[1]) == 0xBB &&
        static_cast<unsigned char>(bytes[2]) == 0xBF)
        bytes.erase(0, 3);
    std::istringstream stream(bytes);
    std::string line;
    while (std::getline(stream, line)) {
        // Accepts both LF and CR LF files; WriteLines then ends each line with CR LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(Utf8BytesToWide(line));
    }
    return lines;
}

bool WriteLines(const std::string& path, const std::vector<std::wstring>& lines)
{
    // Opening truncates the file, so the old lines must have been read before this.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    for (const auto& line : lines)
        out << WideToUtf8Bytes(line) << "\r\n";
    return static_cast<bool>(out);
}

// Accepts blanks around the brackets and the name, and ignores what follows the first "]": " [ Net
// ] x" gives "Net".
bool IsSectionLine(const std::wstring& line, std::wstring* name)
{
    const std::wstring trimmed = Trim(line);
    if (trimmed.size() < 2 || trimmed.front() != L'[')
        return false;
    const size_t close = trimmed.find(L']');
    if (close == std::wstring::npos)
        return false;
    if (name != nullptr)
        *name = Trim(trimmed.substr(1, close - 1));
    return true;
}

bool SplitKeyLine(const std::wstring& line, std::wstring* key, std::wstring* value)
{
    // Splits at the first "=", so a value may contain more of them: "a=b=c" gives "a" and "b=c".
    const size_t eq = line.find(L'=');
    if (eq == std::wstring::npos)
        return false;
    *key = Trim(line.substr(0, eq));
    *value = Trim(line.substr(eq + 1));
    // Removes one matching pair of quotes after trimming, which lets a quoted value keep its outer
    // blanks.
    if (value->size() >= 2 && ((value->front() == L'"' && value->back() == L'"') ||
                               (value->front() == L'\'' && value->back() == L'\'')))
        *value = value->substr(1, value->size() - 2);
    return true;
}

// The first match wins. The flag is set again at each heading, so a section that appears twice is
// searched in both places.
bool FindValue(const std::vector<std::wstring>& lines, const std::wstring& section, const std::wstring& key,
               std::wstring* value)
{
    bool inSection = false;
    for (const auto& line : lines) {
        std::wstring name;
        if (IsSectionLine(line, &name)) {
            inSection = SameName(name, section);
            continue;
        }
        std::wstring lineKey;
        std::wstring lineValue;
        if (inSection && SplitKeyLine(line, &lineKey, &lineValue) && SameName(lineKey, key)) {
            *value = lineValue;
            return true;
        }
    }
    return false;
}

} // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR fileName)
{
    if (buffer == nullptr || size == 0)
        return 0;
    // The default is used when the file, section or key is missing; a key that is present with an
    // empty value gives an empty result instead.
    std::wstring result = defaultValue != nullptr ? Trim(defaultValue) : std::wstring();
    if (section != nullptr && key != nullptr && fileName != nullptr) {
        std::lock_guard<std::mutex> lock(g_profileMutex);
        const auto lines = ReadLines(WideToUtf8Bytes(fileName));
        std::wstring found;
        if (FindValue(lines, section, key, &found))
            result = found;
    }
    // One place is kept for the terminator: "abcdef" with size 4 stores "abc" and returns 3. The
    // zero-size check above keeps size - 1 from wrapping.
    const size_t count = result.size() < size - 1 ? result.size() : size - 1;
    std::wmemcpy(buffer, result.data(), count);
    buffer[count] = L'\0';
    return static_cast<DWORD>(count);
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName)
{
    wchar_t buffer[64];
    // An empty value also returns 0 characters, so it yields the default just as a missing key
    // does; "abc" yields 0 and "12px" yields 12.
    if (GetPrivateProfileStringW(section, key, L"", buffer, 64, fileName) == 0)
        return static_cast<UINT>(defaultValue);
    // Windows reads leading decimal digits (with a sign) and gives 0 without any.
    return static_cast<UINT>(std::wcstol(buffer, nullptr, 10));
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName)
{
    if (section == nullptr || fileName == nullptr)
        return FALSE;
    std::lock_guard<std::mutex> lock(g_profileMutex);
    const std::string path = WideToUtf8Bytes(fileName);
    std::vector<std::wstring> lines = ReadLines(path);

    // The section covers sectionStart, its heading, up to but not including sectionEnd. A start
    // equal to lines.size() means it was not found, and an end left there means it runs to the end
    // of the file.
    size_t sectionStart = lines.size();
    size_t sectionEnd = lines.size();
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::wstring name;
        if (IsSectionLine(lines[i], &name)) {
            if (inSection) {
                sectionEnd = i;
                break;
            }
            if (SameName(name, section)) {
                inSection = true;
                sectionStart = i;
            }
        }
    }

    // Handled before anything below uses key as a string. The erased range includes the section's
    // comments and blank lines.
    if (key == nullptr) {
        if (sectionStart < lines.size())
            lines.erase(lines.begin() + static_cast<long>(sectionStart), lines.begin() + static_cast<long>(sectionEnd));
        return WriteLines(path, lines) ? TRUE : FALSE;
    }

    if (sectionStart == lines.size()) {
        // Removing a key from a section that does not exist succeeds without touching the file.
        if (value == nullptr)
            return TRUE;
        lines.push_back(L"[" + std::wstring(section) + L"]");
        lines.push_back(std::wstring(key) + L"=" + value);
        return WriteLines(path, lines) ? TRUE : FALSE;
    }

    // For the lines "[A]", "x=1", "", "[B]" the section is 0 to 3 and insertAt drops to 2, so a
    // new key lands right after "x=1".
    size_t insertAt = sectionEnd;
    // New keys go after the section's last non-blank line, so blank separators stay.
    while (insertAt > sectionStart + 1 && Trim(lines[insertAt - 1]).empty())
        --insertAt;
    for (size_t i = sectionStart + 1; i < sectionEnd; ++i) {
        std::wstring lineKey;
        std::wstring lineValue;
        // Only the first matching key is changed, and it keeps the spelling it has in the file.
        if (SplitKeyLine(lines[i], &lineKey, &lineValue) && SameName(lineKey, key)) {
            if (value == nullptr)
                lines.erase(lines.begin() + static_cast<long>(i));
            else
                lines[i] = lineKey + L"=" + value;
            return WriteLines(path, lines) ? TRUE : FALSE;
        }
    }
    if (value != nullptr)
        lines.insert(lines.begin() + static_cast<long>(insertAt), std::wstring(key) + L"=" + value);
    return WriteLines(path, lines) ? TRUE : FALSE;
}
