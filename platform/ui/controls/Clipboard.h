#pragma once
// The process's clipboard of text, shared by the edit controls.
#include <string>

class Clipboard {
public:
    static void SetText(const std::wstring& text);
    static std::wstring Text();
};
