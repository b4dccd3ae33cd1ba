/*
 * Holds the conversions, comparisons, parsing, clock and folder routines that other code calls as
 * free functions. The narrow and wide overloads of trimming, splitting and replacing forward to
 * one template each, so both kinds of text follow the same rules. Comparisons first pass both
 * sides through Comparable, which trims them and, on request, lowers their case. Paths arrive as
 * wide text and become UTF-8 just before the system call. MakeRandomDigits is the one routine with
 * state that outlives a call, a generator guarded by a mutex.
 */
#include "lumora/foundation/TextHelpers.h"

#include "platform/base/CodePage.h"
#include "platform/base/Folders.h"
#include "platform/base/Time.h"

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <random>

#include <glob.h>
#include <sys/stat.h>

namespace {

template <typename Text>
Text Trim(const Text& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    return text.substr(begin, end - begin);
}

// Only the ends of the whole text are trimmed, not the pieces. With "," the text "a,,b," gives
// "a", "b" and "", count 3: the empty piece in the middle is skipped, the one after the last
// separator is kept. A text of blanks alone gives one empty piece.
template <typename Text>
int Split(const Text& text, const Text& separator, std::vector<Text>& pieces)
{
    if (text.empty() || separator.empty())
        return 0;
    pieces.clear();
    Text rest = Trim(text);
    size_t at;
    while ((at = rest.find(separator)) != Text::npos) {
        if (at > 0)
            pieces.push_back(rest.substr(0, at));
        rest = rest.substr(at + separator.size());
    }
    pieces.push_back(rest);
    return static_cast<int>(pieces.size());
}

// An empty `with` also returns the text unchanged, so this can't be used to delete a part.
template <typename Text>
Text Replace(const Text& text, const Text& what, const Text& with)
{
    if (text.empty() || what.empty() || with.empty())
        return text;
    Text result = text;
    size_t at = 0;
    while ((at = result.find(what, at)) != Text::npos) {
        result.replace(at, what.size(), with);
        // Stepping over the inserted text keeps it from being searched again. Replacing "a" with
        // "aa" in "aba" gives "aabaa" and ends; without the step it would loop forever.
        at += with.size();
    }
    return result;
}

std::string Lowered(std::string text)
{
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which
    // bytes above 0x7F become where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Comparable(const std::string& text, bool caseSensitive)
{
    return caseSensitive ? TrimText(text) : Lowered(TrimText(text));
}

// Counts the one bits at the top of a byte, which in UTF-8 give the length of a sequence: 0xE4 is
// 11100100 and gives 3. Counting stops at 5, so 5 stands for five or more, which no valid lead
// byte has.
int LeadingOnes(unsigned char byte)
{
    int count = 0;
    while (count < 5 && (byte & (0x80 >> count)) != 0)
        ++count;
    return count;
}

} // namespace

// Null is caught here because a std::string can't be built from it.
std::wstring Utf8ToWide(const char* text)
{
    if (text == nullptr || *text == '\0')
        return {};
    return Utf8ToWide(std::string(text));
}

std::wstring Utf8ToWide(const std::string& text)
{
    return Utf8BytesToWide(text);
}

std::string WideToUtf8(const std::wstring& text)
{
    return WideToUtf8Bytes(text);
}

std::string WideToAnsi(const std::wstring& text)
{
    return WideToCodePageBytes(CP_ACP, text);
}

// Looks for proof of UTF-8, not mere validity: at least one complete sequence of three or four
// bytes must be present and none may be broken. Plain ASCII therefore returns false, while the
// bytes E4 BD A0 return true.
bool IsUtf8Text(const std::string& text)
{
    if (text.size() < 3)
        return false;
    bool evidence = false;
    size_t i = 0;
    while (i < text.size()) {
        const int ones = LeadingOnes(static_cast<unsigned char>(text[i]));
        if (ones == 5)
            return false;
        // ASCII, continuation bytes and leads of two-byte sequences are passed one byte at a time
        // and count neither for nor against.
        if (ones < 3) {
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text fails here, before the loop below could read
        // past it.
        if (i + static_cast<size_t>(ones) > text.size())
            return false;
        for (int k = 1; k < ones; ++k) {
            // Each following byte must have the form 10xxxxxx.
            if ((static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0xC0) != 0x80)
                return false;
        }
        evidence = true;
        i += static_cast<size_t>(ones);
    }
    return evidence;
}

std::string TrimText(const std::string& text) { return Trim(text); }
std::wstring TrimText(const std::wstring& text) { return Trim(text); }

int SplitText(const std::string& text, const std::string& separator, std::vector<std::string>& pieces)
{
    return Split(text, separator, pieces);
}

int SplitText(const std::wstring& text, const std::wstring& separator, std::vector<std::wstring>& pieces)
{
    return Split(text, separator, pieces);
}

std::string ReplaceAll(const std::string& text, const std::string& what, const std::string& with)
{
    return Replace(text, what, with);
}

std::wstring ReplaceAll(const std::wstring& text, const std::wstring& what, const std::wstring& with)
{
    return Replace(text, what, with);
}

bool TextEquals(const std::string& a, const std::string& b, bool caseSensitive)
{
    return Comparable(a, caseSensitive) == Comparable(b, caseSensitive);
}

// Both sides are trimmed, so blanks around `part` don't take part in the search. A `part` that is
// empty or all blanks is found in every text.
bool TextContains(const std::string& text, const std::string& part, bool caseSensitive)
{
    return Comparable(text, caseSensitive).find(Comparable(part, caseSensitive)) != std::string::npos;
}

// `separators` is a set of characters, not one string: the cut is at the first character that is
// in the set, and only that character is dropped. On false both outputs keep their old values.
bool SplitAtFirstOf(const std::string& text, std::string& left, std::string& right, const std::string& separators)
{
    if (text.empty() || separators.empty())
        return false;
    const size_t at = text.find_first_of(separators);
    if (at == std::string::npos)
        return false;
    left = text.substr(0, at);
    right = text.substr(at + 1);
    return true;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

bool SplitToNumbers(const std::string& text, int& first, int& second, const std::string& separators)
{
    std::string left;
    std::string right;
    if (!SplitAtFirstOf(text, left, right, separators))
        return false;
    // std::atoi reads leading digits and gives 0 when there are none, so true means only that a
    // separator was found. "1920x1080" with "x" gives 1920 and 1080; "12xabc" gives 12 and 0.
    first = std::atoi(left.c_str());
    second = std::atoi(right.c_str());
    return true;
}

// The result is empty when either side is empty; a lone side is not passed through.
std::string JoinWithSeparator(const std::string& first, const std::string& second, const std::string& separator)
{
    if (first.empty() || second.empty())
        return {};
    return first + separator + second;
}

bool IsIpv4Address(const char* text)
{
    if (text == nullptr)
        return false;
    std::vector<std::string> parts;
    std::string part;
    for (const char* p = text;; ++p) {
        // The terminator closes a part just as a dot does, so the last part is stored before the
        // loop ends. "1..2.3" thus has four parts, and the empty one is refused below.
        if (*p == '.' || *p == '\0') {
            parts.push_back(part);
            part.clear();
            if (*p == '\0')
                break;
        } else {
            part += *p;
        }
    }
    if (parts.size() != 4)
        return false;
    for (const auto& piece : parts) {
        if (piece.empty() || piece.size() >= 32)
            return false;
        int value = 0;
        for (char c : piece) {
            if (c < '0' || c > '9')
                return false;
            value = value * 10 + (c - '0');
            // Checked after every digit, so the value can't overflow however many digits follow:
            // "256" runs through 2 and 25 and is refused at 256. Leading zeros are accepted.
            if (value > 255)
                return false;
        }
    }
    return true;
}

std::string MakeRandomDigits()
{
    // Seeded once: a generator seeded anew from the clock at every call gave every
    // name drawn within one second the same digits.
    static std::mutex lock;
    static std::mt19937 generator{std::random_device{}() ^ static_cast<unsigned>(std::time(nullptr))};
    std::uniform_int_distribution<int> digit(0, 9);
    // Each draw changes the generator's state, so threads must take turns for the whole loop.
    std::lock_guard<std::mutex> guard(lock);
    std::string result;
    for (int i = 0; i < 8; ++i)
        result += static_cast<char>('0' + digit(generator));
    return result;
}

std::wstring PutNumberInText(const std::wstring& text, long long number)
{
    const size_t slot = text.find(L"%d");
    if (slot == std::wstring::npos)
        return text;
    return text.substr(0, slot) + std::to_wstring(number) + text.substr(slot + 2);
}

// The value is inserted after the search, so a "%s" inside it stays as plain text.
std::wstring PutTextInText(const std::wstring& text, const std::wstring& value)
{
    const size_t slot = text.find(L"%s");
    if (slot == std::wstring::npos)
        return text;
    return text.substr(0, slot) + value + text.substr(slot + 2);
}

int64_t GetLocalTimeMs()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, while SYSTEMTIME holds the full year and
    // months from 1.
    local.tm_year = now.wYear - 1900;
    local.tm_mon = now.wMonth - 1;
    local.tm_mday = now.wDay;
    local.tm_hour = now.wHour;
    local.tm_min = now.wMinute;
    local.tm_sec = now.wSecond;
    // A negative flag makes mktime work out itself whether daylight saving time applies.
    local.tm_isdst = -1;
    const int64_t seconds = static_cast<int64_t>(std::mktime(&local));
    return seconds * 1000 + now.wMilliseconds;
}

// The path is a glob pattern, so "*", "?" and "[" in a real file name act as wildcards. An empty
// path matches nothing.
bool FileExists(const std::wstring& path)
{
    if (path.empty())
        return false;
    // Zeroed so that globfree has a valid structure to release even when glob finds nothing.
    glob_t matches{};
    const int rc = glob(WideToUtf8(path).c_str(), GLOB_NOSORT, nullptr, &matches);
    const bool found = rc == 0 && matches.gl_pathc > 0;
    globfree(&matches);
    return found;
}

void CreateFolderPath(const std::wstring& path)
{
    const std::string narrow = WideToUtf8(path);
    // The search starts at 1 to pass over the root "/". Parents are made before children: "/a/b/c"
    // makes "/a/" and then "/a/b/". The result of mkdir is ignored, since it fails for each folder
    // that already exists; a caller isn't told of other failures either.
    for (size_t at = narrow.find('/', 1); at != std::string::npos; at = narrow.find('/', at + 1))
        ::mkdir(narrow.substr(0, at + 1).c_str(), 0755);
}

std::wstring GetModuleFolder()
{
    return GetModuleFileFolder() + L"/";
}
