// The page-list reader over any reply: it never fails, and it always leaves at
// least one page to show.
#include "tarn/PageList.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PageList list;
    ParseZonePages(list, std::string(reinterpret_cast<const char*>(data), size), "Lobby");
    if (list.empty())
        std::abort();
    return 0;
}
