/*
 * Compresses seeded random duration lists with Quillet and checks that decompressing gives the
 * input back within the tolerance in force. Each list takes two ways in, through the reader
 * function and as text, and both must yield the same bytes. The decoded values are then held
 * against the input, singly or in pairs according to the type, and a second decoding with
 * QUILLET_EXPAND_ALL must agree with the first. The fixed seed lets a failing iteration be
 * repeated.
 */
#include "tests/quillet/QuilletTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

using namespace quillet_test;

namespace {

// The margin scales with the representative, not the value, so argument order matters: at
// tolerance 30, 1000 may stand for 1300 (30000 <= 30000) but not for 1301, while 1301 may stand
// for 1000.
bool Within(int32_t representative, int32_t value, int32_t tolerance)
{
    return std::abs(representative - value) * 100LL <= static_cast<int64_t>(representative) * tolerance;
}

int32_t EffectiveTolerance(int32_t type, int32_t tolerance)
{
    if (tolerance >= 0 && tolerance <= 100)
        return tolerance;
    return type == 1 || type == 2 ? 30 : 50;
}

// A few recurring durations with jitter and some strays, as in a remote's code.
Values RandomList(std::mt19937& random)
{
    const size_t length = random() % 4 == 0 ? random() % 8 : random() % 1025;
    Values palette(1 + random() % 6);
    for (int32_t& duration : palette)
        duration = 50 + static_cast<int32_t>(random() % 40000);
    Values values;
    for (size_t i = 0; i < length; ++i) {
        if (random() % 8 == 0) {
            values.push_back(static_cast<int32_t>(random() % 60000));
            continue;
        }
        const int32_t base = palette[random() % palette.size()];
        const int32_t jitter = base / 5 + 1;
        // The offset runs from -jitter to jitter - 1, so a base of 50 gives 39 to 60. Nothing goes
        // below zero, which could be mistaken for the reader's closing -1.
        values.push_back(base + static_cast<int32_t>(random() % (2 * jitter)) - jitter);
    }
    return values;
}

std::string AsText(const Values& values)
{
    std::string text;
    for (const int32_t v : values)
        text += std::to_string(v) + (v % 2 ? "," : " ");
    return text;
}

// Each value comes back as itself or as the representative it was within
// tolerance of; pairs come back whole, as themselves or as a representative pair.
void ExpectRoundTrip(int32_t type, const Values& input, const Values& output, int32_t tolerance)
{
    ASSERT_EQ(output.size(), input.size());
    if (type != 1 && type != 2) {
        for (size_t i = 0; i < input.size(); ++i)
            ASSERT_TRUE(output[i] == input[i] || Within(output[i], input[i], tolerance))
                << "index " << i << ": " << input[i] << " read as " << output[i];
        return;
    }
    for (size_t p = 0; p < input.size(); p += 2) {
        // An odd count leaves a last value without a partner, which is judged alone.
        if (p + 1 == input.size()) {
            ASSERT_TRUE(output[p] == input[p] || Within(output[p], input[p], tolerance)) << "last index " << p;
            continue;
        }
        const bool same = output[p] == input[p] && output[p + 1] == input[p + 1];
        const bool represented = Within(output[p], input[p], tolerance) && Within(output[p + 1], input[p + 1], tolerance);
        ASSERT_TRUE(same || represented) << "pair at " << p << ": " << input[p] << "," << input[p + 1] << " read as "
                                         << output[p] << "," << output[p + 1];
    }
}

TEST(QuilletRoundTrip, EveryTypeGivesValuesOrTheirRepresentatives)
{
    std::mt19937 random(20240611);
    for (int iteration = 0; iteration < 400; ++iteration) {
        const int32_t type = static_cast<int32_t>(random() % 4);
        // Spans -10 to 110, so both out-of-range sides reach the defaults in EffectiveTolerance.
        const int32_t tolerance = static_cast<int32_t>(random() % 121) - 10;
        const Values input = RandomList(random);
        const Bytes data = Compress(type, input, tolerance);
        ASSERT_EQ(CompressText(type, AsText(input), tolerance), data) << "iteration " << iteration;
        // An empty result means that compression failed, which is accepted for types 0 and 3 but
        // not for 1 and 2.
        if (data.empty()) {
            ASSERT_TRUE(type != 1 && type != 2) << "iteration " << iteration;
            continue;
        }
        SCOPED_TRACE("iteration " + std::to_string(iteration) + " type " + std::to_string(type) + " tolerance " +
                     std::to_string(tolerance) + " length " + std::to_string(input.size()));
        const Values walked = Decode(data);
        ExpectRoundTrip(type, input, walked, EffectiveTolerance(type, tolerance));
        EXPECT_EQ(Decode(data, QUILLET_EXPAND_ALL), walked);
    }
}

} // namespace
