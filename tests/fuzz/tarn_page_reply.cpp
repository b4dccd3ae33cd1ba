// Tarn's reading of a page-list reply as the control server sends it: the first
// byte picks the process's ANSI code page, the rest is the HTTP body. Whatever the
// body holds (bytes that are not UTF-8, text that is not JSON, nesting of any
// depth), the reading returns with at least one page to show.
#include "platform/base/CodePage.h"
#include "tarn/PageList.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const UINT kCodePages[] = {CP_UTF8, 936, 1252};
    SetAnsiCodePage(kCodePages[data[0] % 3]);
    PageList list;
    ReadZonePagesReply(list, std::string(reinterpret_cast<const char*>(data) + 1, size - 1), L"Lobby");
    if (list.empty())
        std::abort();
    return 0;
}
