/*
 * Turns attribute text into numbers, flags, colours, rectangles and sizes. Number parsing goes
 * through ReadInt, which must consume the whole trimmed text or fail; the colour readers build
 * hexadecimal text for it, and Rect and Size take their numbers from Ints, which splits the list
 * first. Out parameters are written only on success, so a caller's preset value survives a
 * failure. The functions share no state.
 */
#include "platform/soui/SAttr.h"

#include <cwctype>

namespace SOUI {

bool SAttr::ReadInt(const std::wstring& value, int* out)
{
    const std::wstring text = Trim(value);
    if (text.empty())
        return false;
    size_t at = 0;
    bool negative = false;
    if (text[0] == L'-' || text[0] == L'+') {
        negative = text[0] == L'-';
        at = 1;
    }
    int base = 10;
    // The size test asks for at least one character behind the prefix. A bare "0x" therefore stays
    // decimal and fails at the 'x'.
    if (text.size() > at + 2 && text[at] == L'0' && (text[at + 1] == L'x' || text[at + 1] == L'X')) {
        base = 16;
        at += 2;
    }
    // A lone "-" or "+" ends here.
    if (at >= text.size())
        return false;
    long long number = 0;
    for (; at < text.size(); ++at) {
        const wchar_t c = text[at];
        int digit = -1;
        if (c >= L'0' && c <= L'9')
            digit = c - L'0';
        else if (base == 16 && c >= L'a' && c <= L'f')
            digit = c - L'a' + 10;
        else if (base == 16 && c >= L'A' && c <= L'F')
            digit = c - L'A' + 10;
        if (digit < 0 || digit >= base)
            return false;
        // Checking the range after each digit keeps the 64-bit sum from overflowing on long input.
        number = number * base + digit;
        // Hexadecimal values may fill all 32 bits (colours, flags).
        if (number > 0xFFFFFFFFLL)
            return false;
    }
    // The limit applies before the sign, so decimal runs from -2147483647 to 2147483647, while
    // 0xFFFFFFFF passes and becomes -1 in the cast.
    if (base == 10 && number > 0x7FFFFFFFLL)
        return false;
    *out = static_cast<int>(negative ? -number : number);
    return true;
}

int SAttr::Int(const std::wstring& value, int fallback)
{
    int number = 0;
    return ReadInt(value, &number) ? number : fallback;
}

bool SAttr::Bool(const std::wstring& value, bool fallback)
{
    const std::wstring text = Trim(value);
    if (EqualsNoCase(text, L"true"))
        return true;
    if (EqualsNoCase(text, L"false"))
        return false;
    int number = 0;
    // Any non-zero number counts as true, so "2" is true and "0x0" is false; text such as "yes"
    // gives the fallback.
    return ReadInt(text, &number) ? number != 0 : fallback;
}

COLORREF SAttr::Color(const std::wstring& value)
{
    const std::wstring text = Trim(value);
    if ((text.size() != 7 && text.size() != 9) || text[0] != L'#')
        return CLR_INVALID;
    int number = 0;
    // Only the six colour digits are read here; ColorAlpha reads the last two. "#FF8000" gives
    // 0xFF8000, which is split into red 255, green 128 and blue 0.
    if (!ReadInt(L"0x" + text.substr(1, 6), &number))
        return CLR_INVALID;
    return RGB(static_cast<BYTE>(number >> 16), static_cast<BYTE>(number >> 8), static_cast<BYTE>(number));
}

BYTE SAttr::ColorAlpha(const std::wstring& value)
{
    const std::wstring text = Trim(value);
    int alpha = 0;
    if (text.size() == 9 && text[0] == L'#' && ReadInt(L"0x" + text.substr(7, 2), &alpha))
        return static_cast<BYTE>(alpha);
    return 255;
}

std::vector<int> SAttr::Ints(const std::wstring& value)
{
    std::vector<int> numbers;
    for (const std::wstring& item : Split(value, L',')) {
        int number = 0;
        // One bad item discards the numbers read before it. Empty text ends here too, because
        // Split returns one empty item for it.
        if (!ReadInt(item, &number))
            return {};
        numbers.push_back(number);
    }
    return numbers;
}

bool SAttr::Rect(const std::wstring& value, RECT* out)
{
    const std::vector<int> numbers = Ints(value);
    if (numbers.size() == 1) {
        *out = RECT{numbers[0], numbers[0], numbers[0], numbers[0]};
        return true;
    }
    if (numbers.size() != 4)
        return false;
    *out = RECT{numbers[0], numbers[1], numbers[2], numbers[3]};
    return true;
}

bool SAttr::Size(const std::wstring& value, SIZE* out)
{
    const std::vector<int> numbers = Ints(value);
    if (numbers.size() != 2)
        return false;
    *out = SIZE{numbers[0], numbers[1]};
    return true;
}

std::vector<std::wstring> SAttr::Split(const std::wstring& value, wchar_t separator)
{
    std::vector<std::wstring> items;
    size_t start = 0;
    for (;;) {
        const size_t end = value.find(separator, start);
        // There is one item more than there are separators: "a,,b" gives three items with an empty
        // one in the middle, and "a," ends with an empty one.
        items.push_back(value.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            return items;
        start = end + 1;
    }
}

std::wstring SAttr::Trim(const std::wstring& value)
{
    size_t start = 0;
    size_t end = value.size();
    while (start < end && std::iswspace(value[start]))
        ++start;
    while (end > start && std::iswspace(value[end - 1]))
        --end;
    return value.substr(start, end - start);
}

bool SAttr::EqualsNoCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    }
    return true;
}

} // namespace SOUI
