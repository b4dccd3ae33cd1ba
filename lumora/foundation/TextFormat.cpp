/*
 * Formats printf-style text into strings sized to fit. The variadic functions only wrap their
 * va_list counterparts. The narrow one measures and then prints; the wide one retries with larger
 * buffers, because vswprintf does not tell the size it needs. Wide formats pass through
 * WideConventions first.
 */
#include "lumora/foundation/TextFormat.h"

#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

// "%s" and "%c" in a wide format name wide arguments; "%S" and "%C" name narrow ones.
std::wstring WideConventions(const wchar_t* format)
{
    std::wstring result;
    for (const wchar_t* p = format; *p != L'\0'; ++p) {
        result += *p;
        if (*p != L'%')
            continue;
        ++p;
        if (*p == L'%') {
            result += *p;
            continue;
        }
        // Flags, width and precision are copied unchanged, so "%-8s" becomes "%-8ls" and "%S"
        // becomes "%hs". A letter with a length of its own, as in "%ls", stays as written.
        while (*p != L'\0' && std::wcschr(L"-+ #0123456789.*", *p) != nullptr)
            result += *p++;
        bool hasLength = false;
        while (*p != L'\0' && std::wcschr(L"hlLqjzt", *p) != nullptr) {
            hasLength = true;
            result += *p++;
        }
        // The format ended inside a directive; without the break the loop's ++p would step past
        // the terminator.
        if (*p == L'\0')
            break;
        if (!hasLength && (*p == L's' || *p == L'c'))
            result += L'l';
        if (!hasLength && (*p == L'S' || *p == L'C')) {
            result += L'h';
            result += static_cast<wchar_t>(*p == L'S' ? L's' : L'c');
            continue;
        }
        result += *p;
    }
    return result;
}

} // namespace

std::string FormatTextV(const char* format, va_list arguments)
{
    va_list copy;
    // Measuring uses up a va_list, so it gets a copy and the original is left for the printing.
    va_copy(copy, arguments);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0)
        return {};
    // One character more for the terminating zero, cut off again below.
    std::string result(static_cast<size_t>(size) + 1, '\0');
    std::vsnprintf(result.data(), result.size(), format, arguments);
    result.resize(static_cast<size_t>(size));
    return result;
}

std::string FormatText(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string result = FormatTextV(format, arguments);
    va_end(arguments);
    return result;
}

std::wstring FormatTextV(const wchar_t* format, va_list arguments)
{
    const std::wstring converted = WideConventions(format);
    std::vector<wchar_t> buffer(256);
    for (;;) {
        va_list copy;
        va_copy(copy, arguments);
        const int written = std::vswprintf(buffer.data(), buffer.size(), converted.c_str(), copy);
        va_end(copy);
        if (written >= 0)
            return std::wstring(buffer.data(), static_cast<size_t>(written));
        // The buffer doubles from 256 up to 1048576 characters. An error that no size cures also
        // ends here, with an empty text.
        if (buffer.size() >= (1u << 20))
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::wstring FormatText(const wchar_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::wstring result = FormatTextV(format, arguments);
    va_end(arguments);
    return result;
}
