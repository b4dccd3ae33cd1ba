// Feeds arbitrary text to the infrared compressor. Input byte 0 picks the type,
// byte 1 the tolerance (as a signed byte, so out-of-range ones occur), byte 2
// the output size and whether the values come through a reader function (as
// 16-bit numbers) instead of text. Whatever the compressor writes must fit the
// output, decode back to its value count, and be written again identically
// into a buffer of exactly its length.
#include "quillet/quillet.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The largest output of any type: a table of 255 pairs and 512 literal pairs.
constexpr int32_t kLargestOutput = 3840;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

struct NumberSource {
    const uint8_t* bytes;
    size_t length;
    size_t next;
};

int32_t ReadNumber(const void* source, int32_t)
{
    auto* state = static_cast<NumberSource*>(const_cast<void*>(source));
    if (state->next + 2 > state->length)
        return -1;
    const int32_t value = state->bytes[state->next] << 8 | state->bytes[state->next + 1];
    state->next += 2;
    return value;
}

int32_t Compress(int32_t type, int32_t tolerance, bool useReader, const std::vector<uint8_t>& text,
                 std::vector<uint8_t>& out)
{
    NumberSource numbers{text.data(), text.size(), 0};
    static const uint8_t kEmpty = 0;
    const void* source = useReader ? static_cast<const void*>(&numbers)
                                   : (text.empty() ? &kEmpty : static_cast<const void*>(text.data()));
    return quilletCompress(type, out.empty() ? const_cast<uint8_t*>(&kEmpty) : out.data(),
                           static_cast<int32_t>(out.size()), tolerance, useReader ? ReadNumber : nullptr, source,
                           static_cast<int32_t>(text.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    if (size < 3 || size > 0x10000)
        return 0;
    const auto type = static_cast<int32_t>(input[0] % 4);
    const auto tolerance = static_cast<int32_t>(static_cast<int8_t>(input[1]));
    const bool useReader = input[2] & 1;
    const int32_t outputSize = (input[2] >> 1) == 0 ? kLargestOutput : (input[2] >> 1) * 24;
    std::vector<uint8_t> text(input + 3, input + size);
    text.shrink_to_fit();

    std::vector<uint8_t> out(static_cast<size_t>(outputSize));
    out.shrink_to_fit();
    const int32_t length = Compress(type, tolerance, useReader, text, out);
    if (length < 0) {
        Require(!(outputSize == kLargestOutput && (type == 1 || type == 2)));
        return 0;
    }
    Require(length >= 4 && length <= outputSize);

    QuilletContext* walked = quilletOpen(nullptr, nullptr, 0);
    QuilletContext* expanded = quilletOpen(nullptr, nullptr, 0);
    const int32_t count = out[2] << 8 | out[3];
    Require(quilletDecompress(walked, 0, out.data(), length) == count);
    Require(quilletDecompress(expanded, QUILLET_EXPAND_ALL, out.data(), length) == count);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t value = quilletRead(expanded, i);
        Require(value >= 0 && value <= 0xFFFF);
        if (i < 64 || i >= count - 64)
            Require(quilletRead(walked, i) == value);
    }
    Require(quilletRead(walked, count) == -1);
    quilletClose(walked);
    quilletClose(expanded);

    std::vector<uint8_t> exact(static_cast<size_t>(length));
    exact.shrink_to_fit();
    Require(Compress(type, tolerance, useReader, text, exact) == length);
    Require(std::equal(exact.begin(), exact.end(), out.begin()));
    std::vector<uint8_t> tight(static_cast<size_t>(length - 1));
    tight.shrink_to_fit();
    Require(Compress(type, tolerance, useReader, text, tight) == -1);
    return 0;
}
