#include "platform/base/DebugOutput.h"

#include "platform/base/CodePage.h"

#include <cstdio>
#include <string>

void OutputDebugStringA(LPCSTR text)
{
    if (text == nullptr)
        return;
    std::fputs(text, stderr);
    std::fflush(stderr);
}

void OutputDebugStringW(LPCWSTR text)
{
    if (text == nullptr)
        return;
    OutputDebugStringA(WideToUtf8Bytes(text).c_str());
}
