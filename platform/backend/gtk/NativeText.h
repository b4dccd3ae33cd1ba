#pragma once
// Wide texts to and from the UTF-8 that GTK speaks (wchar_t holds UCS-4 here).
#include <string>

class NativeText {
public:
    static std::string ToUtf8(const std::wstring& text);
    // Invalid UTF-8 gives an empty text.
    static std::wstring FromUtf8(const char* text);
};
