#include "platform/base/DebugOutput.h"

#include "platform/base/CodePage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Read at every trace, so that a test can turn the output on and off.
bool TracesWanted()
{
    const char* wanted = std::getenv("CORVANE_TRACE");
    return wanted != nullptr && *wanted != '\0' && std::strcmp(wanted, "0") != 0;
}

} // namespace

void OutputDebugStringA(LPCSTR text)
{
    if (text == nullptr || !TracesWanted())
        return;
    std::fputs(text, stderr);
    std::fflush(stderr);
}

void OutputDebugStringW(LPCWSTR text)
{
    if (text == nullptr || !TracesWanted())
        return;
    OutputDebugStringA(WideToUtf8Bytes(text).c_str());
}
