// Feeds arbitrary bytes to the binary client's receive path: frame cutting and
// every reply reader. The first byte picks the chunk size, so frames also arrive
// split at every place.
#include "lumora/dataop/KTDataTable.h"
#include "lumora/dataop/KTNetClient.h"
#include "lumora/dataop/KTProjectStore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

class FuzzedClient : public CKTNetClient {
public:
    bool Feed(const uint8_t* data, size_t size)
    {
        return ReceiveChunk(reinterpret_cast<const char*>(data), static_cast<int>(size));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    KTProjectStore* store = KTProjectStore::GetInstance();
    store->Reset();
    store->AddVariable(1);
    KTDataTable* table = KTDataTable::GetInstance();
    table->MarkScenePresent(1);
    table->MarkScenePresent(2);
    table->AddDevice(KTDeviceRecord{5, L"a", 1, 0x1005, 2, 3});

    const size_t chunk = std::max<size_t>(1, data[0]) * 16;
    FuzzedClient client;
    for (size_t offset = 1; offset < size; offset += chunk) {
        if (!client.Feed(data + offset, std::min(chunk, size - offset)))
            break;
    }
    return 0;
}
