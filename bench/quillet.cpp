// Values decoded per second from compressed infrared codes: reading every
// index by walking the entries, and reading after decoding everything into
// blocks at once; beside memcpy of the compressed bytes and of the decoded
// values, the floor that any reading of the list has to compare with. No target:
// the figures show how far each way of reading is from that floor.
#include "quillet/quillet.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> CompressedCode(int32_t type, int32_t length)
{
    std::mt19937 random(static_cast<unsigned>(type * 7919 + length));
    const int32_t usual[] = {560, 1690, 4500, 9000};
    std::string text;
    for (int32_t i = 0; i < length; ++i) {
        const int32_t value = random() % 10 == 0 ? static_cast<int32_t>(random() % 60000)
                                                 : usual[random() % 4] + static_cast<int32_t>(random() % 40) - 20;
        text += std::to_string(value) + ",";
    }
    std::vector<uint8_t> out(4096);
    const int32_t size = quilletCompress(type, out.data(), static_cast<int32_t>(out.size()), -1, nullptr, text.data(),
                                         static_cast<int32_t>(text.size()));
    out.resize(size > 0 ? static_cast<size_t>(size) : 0);
    return out;
}

void DecodeAndReadAll(benchmark::State& state, uint32_t flags)
{
    const std::vector<uint8_t> data = CompressedCode(static_cast<int32_t>(state.range(0)),
                                                     static_cast<int32_t>(state.range(1)));
    if (data.empty()) {
        state.SkipWithError("the list did not compress");
        return;
    }
    QuilletContext* context = quilletOpen(nullptr, nullptr, 0);
    int32_t count = 0;
    for (auto _ : state) {
        count = quilletDecompress(context, flags, data.data(), static_cast<int32_t>(data.size()));
        int64_t sum = 0;
        for (int32_t i = 0; i < count; ++i)
            sum += quilletRead(context, i);
        benchmark::DoNotOptimize(sum);
    }
    quilletClose(context);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["compressed_bytes"] = static_cast<double>(data.size());
}

void BM_QuilletReadWalked(benchmark::State& state)
{
    DecodeAndReadAll(state, 0);
}

void BM_QuilletReadExpanded(benchmark::State& state)
{
    DecodeAndReadAll(state, QUILLET_EXPAND_ALL);
}

// Items are the list's values here too, so that values per second compare directly.
void CopyBytes(benchmark::State& state, size_t bytesPerList)
{
    const auto count = static_cast<int64_t>(state.range(1));
    std::vector<uint8_t> from(bytesPerList, 0x5A);
    std::vector<uint8_t> to(bytesPerList);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytesPerList));
}

void BM_MemcpyCompressed(benchmark::State& state)
{
    CopyBytes(state, CompressedCode(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1))).size());
}

void BM_MemcpyDecoded(benchmark::State& state)
{
    CopyBytes(state, static_cast<size_t>(state.range(1)) * sizeof(int32_t));
}

// Arguments: the type (0 two values, 1 two pairs, 2 pair table) and the number of values.
void Lists(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"type", "values"});
    for (const int64_t type : {0, 1, 2})
        for (const int64_t length : {64, 1024})
            benchmark->Args({type, length});
}

} // namespace

BENCHMARK(BM_QuilletReadWalked)->Apply(Lists);
BENCHMARK(BM_QuilletReadExpanded)->Apply(Lists);
BENCHMARK(BM_MemcpyCompressed)->Apply(Lists);
BENCHMARK(BM_MemcpyDecoded)->Apply(Lists);
