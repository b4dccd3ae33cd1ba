#pragma once
// The clipboard of text that the edit controls cut, copy and paste through: the
// desktop's own where there is one.
#include <string>

class Clipboard {
public:
    static void SetText(const std::wstring& text);
    static std::wstring Text();
};
