#pragma once
// Readers of attribute values in layouts and the UI definition: numbers in decimal
// or with 0x, "#RRGGBB" colours (with an optional alpha byte), flags, and lists of
// numbers such as "l,t,r,b". A value that does not read gives the fallback.
#include "platform/gdi/WinGdi.h"

#include <string>
#include <vector>

namespace SOUI {

class SAttr {
public:
    static int Int(const std::wstring& value, int fallback = 0);
    static bool ReadInt(const std::wstring& value, int* out);
    static bool Bool(const std::wstring& value, bool fallback = false);
    // CLR_INVALID when the text is no colour.
    static COLORREF Color(const std::wstring& value);
    // The alpha byte of "#RRGGBBAA", 255 otherwise.
    static BYTE ColorAlpha(const std::wstring& value);
    // The numbers of a comma-separated list; empty when any item is no number.
    static std::vector<int> Ints(const std::wstring& value);
    // "l,t,r,b" (or one number for all four sides); false when it does not read.
    static bool Rect(const std::wstring& value, RECT* out);
    static bool Size(const std::wstring& value, SIZE* out);
    static std::vector<std::wstring> Split(const std::wstring& value, wchar_t separator);
    static std::wstring Trim(const std::wstring& value);
    static bool EqualsNoCase(const std::wstring& a, const std::wstring& b);
};

} // namespace SOUI
