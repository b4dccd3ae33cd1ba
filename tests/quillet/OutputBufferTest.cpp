#include "tests/quillet/QuilletTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace quillet_test;

namespace {

// Distinct durations with tolerance 0 leave nothing to reference, which gives each type's largest output.
Values Distinct(int count)
{
    Values values;
    for (int i = 0; i < count; ++i)
        values.push_back(1000 + 10 * i);
    return values;
}

// Pairs that all match the leader are each written as a literal pair.
Values LeaderOnly()
{
    Values values;
    for (int i = 0; i < 512; ++i) {
        values.push_back(1000);
        values.push_back(1010);
    }
    return values;
}

Values Mixed()
{
    Values values;
    for (int i = 0; i < 700; ++i)
        values.push_back(i % 5 == 4 ? 7000 + 13 * i : 560 + (i % 3) * 1130);
    return values;
}

int32_t CompressInto(int32_t type, const Values& values, int32_t tolerance, uint8_t* out, int32_t size)
{
    ValueSource source{values};
    return quilletCompress(type, out, size, tolerance, ReadNextValue, &source, 0);
}

// Every output size below the data's length fails, with a heap block of exactly
// that size (so a write past it is reported) and with a larger block whose
// bytes beyond the given size must stay untouched.
TEST(QuilletOutputBuffer, TooSmallFailsAndWritesNothingPastIt)
{
    const struct {
        int32_t type;
        Values values;
        int32_t tolerance;
        size_t largest;
    } cases[] = {
        {0, Distinct(1024), 0, 3082},
        {1, LeaderOnly(), 0, 2574},
        {1, Distinct(1024), 0, 0},
        {0, Mixed(), 40, 0},
        {1, Mixed(), 30, 0},
        {2, Mixed(), 30, 0},
        {2, Distinct(1024), 0, 0},
        {1, {}, 30, 0},
        {2, {}, 30, 0},
    };
    for (const auto& c : cases) {
        const Bytes full = Compress(c.type, c.values, c.tolerance);
        ASSERT_FALSE(full.empty());
        if (c.largest) {
            EXPECT_EQ(full.size(), c.largest);
        }
        const auto length = static_cast<int32_t>(full.size());
        for (int32_t size = 0; size <= length; ++size) {
            if (size > 40 && size < length - 8 && size % 37 != 0)
                continue;
            auto* exact = static_cast<uint8_t*>(std::malloc(size ? size : 1));
            const int32_t result = CompressInto(c.type, c.values, c.tolerance, exact, size);
            if (size == length) {
                ASSERT_EQ(result, length);
                EXPECT_EQ(Bytes(exact, exact + size), full);
            } else {
                ASSERT_EQ(result, -1) << "type " << c.type << " size " << size;
            }
            std::free(exact);

            Bytes roomy(full.size() + 64, 0xCD);
            CompressInto(c.type, c.values, c.tolerance, roomy.data(), size);
            for (size_t at = static_cast<size_t>(size); at < roomy.size(); ++at)
                ASSERT_EQ(roomy[at], 0xCD) << "type " << c.type << " size " << size << " byte " << at;
        }
    }
    uint8_t out[16];
    EXPECT_EQ(CompressInto(1, {1, 2}, 30, out, -1), -1);
}

} // namespace
