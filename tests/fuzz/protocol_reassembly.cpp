// Random bytes in random chunks through the text protocol's framing, reassembly and
// reply dispatch: whatever arrives, the client must neither crash nor hang.
// Input: repeated [2-byte little-endian chunk length][chunk bytes].
#include "lumora/dataop/LWNetClient.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

class FedClient : public CLWNetClient {
public:
    bool Feed(const uint8_t* data, size_t size)
    {
        return ReceiveChunk(reinterpret_cast<const char*>(data), static_cast<int>(size));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FedClient client;
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t wanted = static_cast<size_t>(data[at]) | (static_cast<size_t>(data[at + 1]) << 8);
        at += 2;
        const size_t length = std::min(wanted, size - at);
        if (length == 0)
            continue;
        client.Feed(data + at, length);
        at += length;
    }
    return 0;
}
