#include "tests/quillet/QuilletTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace quillet_test;

namespace {

Bytes Hex(std::initializer_list<int> bytes)
{
    return Bytes(bytes.begin(), bytes.end());
}

TEST(QuilletCompressor, TwoValuesWritesRunsOfItemsAndLiterals)
{
    const Values input{100, 200, 100, 200, 900};
    const Bytes expected =
        Hex({0x20, 0x00, 0x00, 0x05, 0x00, 0x00, 0x64, 0x00, 0x00, 0xC8, 0x04, 0x0A, 0x00, 0x03, 0x84});
    EXPECT_EQ(Compress(0, input, 50), expected);
    EXPECT_EQ(Decode(expected), input);
}

TEST(QuilletCompressor, EmptyPairListsGiveBareHeaders)
{
    Bytes twoPairs = Hex({0x01, 0x01});
    twoPairs.resize(14, 0);
    EXPECT_EQ(Compress(1, {}, 30), twoPairs);
    EXPECT_EQ(Compress(2, {}, 30), Hex({0x82, 0x82, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Decode(twoPairs), Values{});
}

// A run holds at most 127 items; a single-member cluster's center is its value plus 1.
TEST(QuilletCompressor, LongRunSplitsAt127Items)
{
    Values input(130, 100);
    input.push_back(200);
    input.push_back(5000);
    const Bytes out = Compress(0, input, 50);
    ASSERT_EQ(out.size(), 32u);
    EXPECT_EQ(Bytes(out.begin() + 4, out.begin() + 10), Hex({0x00, 0x00, 0x64, 0x00, 0x00, 0xC9}));
    EXPECT_EQ(out[10], 127);
    EXPECT_EQ(Bytes(out.begin() + 11, out.begin() + 27), Bytes(16, 0x00));
    EXPECT_EQ(Bytes(out.begin() + 27, out.end()), Hex({0x04, 0x08, 0x00, 0x13, 0x88}));

    Values expected(130, 100);
    expected.push_back(201);
    expected.push_back(5000);
    EXPECT_EQ(Decode(out), expected);
    EXPECT_EQ(Decode(out, QUILLET_EXPAND_ALL), expected);
}

// Rounding a lone 65535 up would give a representative that is written as 0.
TEST(QuilletCompressor, LargestDurationStaysLargest)
{
    const Bytes out = Compress(0, {65535, 100, 100, 100}, 50);
    EXPECT_EQ(Decode(out), (Values{65535, 100, 100, 100}));
    EXPECT_EQ(Decode(Compress(0, {65534, 100, 100, 100}, 50)), (Values{65535, 100, 100, 100}));
}

TEST(QuilletCompressor, TwoValuesNeedsTwoClusters)
{
    EXPECT_TRUE(Compress(0, {100, 200}, 50).empty());
    EXPECT_TRUE(Compress(0, {100, 110, 105, 99, 5000}, 50).empty());
    EXPECT_FALSE(Compress(0, {100, 200, 300}, 10).empty());
}

TEST(QuilletCompressor, NullOutputOrSourceFails)
{
    uint8_t out[64];
    ValueSource source{{1, 2, 3}};
    EXPECT_EQ(quilletCompress(1, nullptr, 64, 30, ReadNextValue, &source, 0), -1);
    EXPECT_EQ(quilletCompress(1, out, 64, 30, ReadNextValue, nullptr, 0), -1);
    EXPECT_EQ(quilletCompress(1, out, 64, 30, nullptr, nullptr, 5), -1);
}

// Tolerances outside 0 to 100 fall back to the type's default, and unknown types write two values.
TEST(QuilletCompressor, DefaultsForToleranceAndType)
{
    Values input;
    for (int i = 0; i < 200; ++i)
        input.push_back(100 + (i * 37) % 90 + (i % 3) * 400);

    ASSERT_NE(Compress(0, input, 50), Compress(0, input, 30));
    ASSERT_NE(Compress(1, input, 30), Compress(1, input, 50));
    ASSERT_NE(Compress(2, input, 30), Compress(2, input, 50));
    for (const int32_t outside : {-1, 101, -1000, 1000}) {
        EXPECT_EQ(Compress(0, input, outside), Compress(0, input, 50)) << outside;
        EXPECT_EQ(Compress(1, input, outside), Compress(1, input, 30)) << outside;
        EXPECT_EQ(Compress(2, input, outside), Compress(2, input, 30)) << outside;
    }
    EXPECT_EQ(Compress(3, input, 40), Compress(0, input, 40));
    EXPECT_EQ(Compress(-7, input, 40), Compress(0, input, 40));
}

TEST(QuilletCompressor, ReadsAtMost1024Values)
{
    ValueSource source;
    for (int i = 0; i < 1500; ++i)
        source.values.push_back(100 + i % 7);
    Bytes out(4096);
    const int32_t length = quilletCompress(2, out.data(), 4096, 0, ReadNextValue, &source, 0);
    ASSERT_GT(length, 0);
    EXPECT_EQ(source.calls, 1024);
    EXPECT_EQ(out[2] << 8 | out[3], 1024);

    std::string text;
    for (int i = 0; i < 1100; ++i)
        text += std::to_string(i) + ",";
    const Bytes fromText = CompressText(2, text, 0);
    ASSERT_FALSE(fromText.empty());
    const Values decoded = Decode(fromText);
    ASSERT_EQ(decoded.size(), 1024u);
    EXPECT_EQ(decoded.back(), 1023);
}

// With tolerance 0 the pair table keeps every value exactly, which shows what the text parser read.
TEST(QuilletCompressor, TextNumbersAndSeparators)
{
    const struct {
        std::string text;
        Values values;
    } cases[] = {
        {"100,200,-30", {100, 200, 65536 - 30}},
        {"100, 200", {100}},
        {"0x1F;10", {31, 10}},
        {"0X1f 0xaB 0xAb", {31, 171, 171}},
        {"-0x10,7", {65536 - 16, 7}},
        {"-,5", {0, 5}},
        {"0x,5", {0, 5}},
        {"70000,", {70000 - 65536}},
        {"12", {12}},
        {"9 x 8", {9}},
        {"abc", {}},
        {"", {}},
        {",5", {}},
    };
    for (const auto& c : cases) {
        const Bytes out = CompressText(2, c.text, 0);
        ASSERT_FALSE(out.empty()) << c.text;
        EXPECT_EQ(Decode(out), c.values) << c.text;
    }
}

// A pair within tolerance of the leader is written as the leader's centers,
// which follow the leader's members from the third pair on.
TEST(QuilletCompressor, TwoPairsWritesLeaderCenters)
{
    const Bytes out = Compress(1, {1000, 500, 100, 200, 1000, 500, 1040, 520}, 30);
    EXPECT_EQ(out[1], 0x01);
    EXPECT_EQ(Decode(out), (Values{1014, 507, 100, 200, 1014, 507, 1014, 507}));
}

// After 32 pairs without the leader, pairs are no longer referenced but written as they are.
TEST(QuilletCompressor, TwoPairsStopsReferencingFarFromLeader)
{
    Values input{1000, 500};
    for (int i = 0; i < 40; ++i) {
        input.push_back(100);
        input.push_back(200);
    }
    const Bytes out = Compress(1, input, 30);
    const Bytes header = Hex({0x00, 0x00, 0x64, 0x00, 0xC8, 0x00, 0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(Bytes(out.begin() + 4, out.begin() + 14), header);
    EXPECT_EQ(Bytes(out.begin() + 14, out.begin() + 19), Hex({0x00, 0x03, 0xE8, 0x01, 0xF4}));
    EXPECT_EQ(Bytes(out.begin() + 19, out.begin() + 24), Hex({32, 0, 0, 0, 0}));
    ASSERT_EQ(out.size(), 24u + 8 * 5);
    for (size_t at = 24; at < out.size(); at += 5)
        EXPECT_EQ(Bytes(out.begin() + at, out.begin() + at + 5), Hex({0x00, 0x00, 0x64, 0x00, 0xC8})) << at;
    EXPECT_EQ(Decode(out), input);
}

// The pair seen most gets index 0, whatever the order in which the pairs first appeared.
TEST(QuilletCompressor, PairTableOrdersByCount)
{
    const Bytes out = Compress(2, {100, 200, 300, 400, 300, 400, 300, 400, 300, 400, 300, 400}, 30);
    const Bytes expected = Sealed(Hex({0, 0x12, 0x00, 0x0C, 0x02, 0x00, 0x01, 0x2C, 0x01, 0x90, 0x00, 0x00, 0x64,
                                       0x00, 0xC8, 0x06, 0x01}));
    EXPECT_EQ(out, expected);
}

// The bits per index follow the estimated size: a rare pair is cheaper as a
// literal than as a third table entry, a frequent one is not; ties keep fewer bits.
TEST(QuilletCompressor, PairTableChoosesBitsPerIndexBySize)
{
    auto repeated = [](std::initializer_list<std::pair<Values, int>> parts) {
        Values values;
        for (const auto& [pair, times] : parts)
            for (int i = 0; i < times; ++i)
                values.insert(values.end(), pair.begin(), pair.end());
        return values;
    };
    const Bytes rareThird = Compress(2, repeated({{{100, 200}, 50}, {{300, 400}, 2}, {{900, 900}, 1}}), 30);
    EXPECT_EQ(rareThird[1], 0x12);
    EXPECT_EQ(rareThird[4], 2);

    const Bytes frequentThird = Compress(2, repeated({{{100, 200}, 10}, {{300, 400}, 10}, {{900, 900}, 10}}), 30);
    EXPECT_EQ(frequentThird[1], 0x22);
    EXPECT_EQ(frequentThird[4], 3);

    const Bytes single = Compress(2, {100, 200, 100, 200}, 30);
    EXPECT_EQ(single[1], 0x12);
    EXPECT_EQ(single[4], 1);
}

} // namespace
