// Feeds arbitrary bytes to the infrared decoder. The first input byte steers
// the run: bit 0 fixes the check byte so that the decoder gets past it, bits 1
// and 2 choose where the context lives. Walked and expanded reads must agree
// on every index, and nothing may be read beyond the data.
#include "quillet/quillet.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr int32_t kReadLimit = 1024;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

QuilletContext* OpenIn(std::vector<unsigned char>& storage, unsigned placement, size_t dataLength)
{
    size_t size = 0;
    switch (placement) {
    case 1:
        size = QUILLET_CONTEXT_SIZE;
        break;
    case 2:
        size = QUILLET_CONTEXT_SIZE + dataLength;
        break;
    case 3:
        size = QUILLET_CONTEXT_SIZE + dataLength / 2;
        break;
    default:
        return quilletOpen(nullptr, nullptr, 0);
    }
    storage.assign(size, 0);
    storage.shrink_to_fit();
    return quilletOpen(nullptr, storage.data(), static_cast<uint32_t>(size));
}

void CompareReads(const QuilletContext* walked, const QuilletContext* expanded, int32_t count)
{
    for (int32_t i = -1; i < count && i < kReadLimit; ++i)
        Require(quilletRead(walked, i) == quilletRead(expanded, i));
    for (int32_t i = count - 2; i <= count + 1; ++i)
        Require(quilletRead(walked, i) == quilletRead(expanded, i));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size < 1 || size > 0x10000)
        return 0;
    const uint8_t control = input[0];
    std::vector<uint8_t> data(input + 1, input + size);
    data.shrink_to_fit();
    if ((control & 1) && !data.empty()) {
        uint8_t sum = 0;
        for (size_t i = 1; i < data.size(); ++i)
            sum ^= data[i];
        data[0] = sum;
    }
    const auto length = static_cast<int32_t>(data.size());
    const uint8_t* bytes = data.empty() ? nullptr : data.data();

    std::vector<unsigned char> storage;
    QuilletContext* walked = OpenIn(storage, (control >> 1) & 3, data.size());
    QuilletContext* expanded = quilletOpen(nullptr, nullptr, 0);
    Require(walked && expanded);

    const int32_t count = quilletDecompress(walked, 0, bytes, length);
    Require(quilletDecompress(expanded, QUILLET_EXPAND_ALL, bytes, length) == count);
    if (count >= 0)
        CompareReads(walked, expanded, count);

    // A second decompression into the same contexts, with the flags swapped.
    Require(quilletDecompress(walked, QUILLET_EXPAND_ALL, bytes, length) == count);
    Require(quilletDecompress(expanded, 0, bytes, length) == count);
    if (count >= 0)
        CompareReads(walked, expanded, count);

    Require(quilletClose(walked) == 0);
    Require(quilletClose(expanded) == 0);
    return 0;
}
