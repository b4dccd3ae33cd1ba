#pragma once

#include <cstdint>

namespace quillet {

// Arithmetic is widened to 64 bits so that large or negative text input can
// never overflow; for durations it gives the same results as 32 bits.
inline bool WithinTolerance(int32_t center, int32_t value, int32_t tolerance)
{
    int64_t difference = static_cast<int64_t>(center) - value;
    if (difference < 0)
        difference = -difference;
    return difference <= static_cast<int64_t>(center) * tolerance / 100;
}

inline bool PairMatches(int32_t firstCenter, int32_t secondCenter, int32_t first, int32_t second, int32_t tolerance)
{
    return WithinTolerance(firstCenter, first, tolerance) && WithinTolerance(secondCenter, second, tolerance);
}

constexpr int64_t kLargestDuration = 0xFFFF;

// The mean rounds up from half of the count, so a single member's mean is its
// value plus 1; but never from the largest duration to one that would be
// written as 0.
inline int32_t RoundedMean(int64_t sum, int32_t count)
{
    int64_t mean = sum / count;
    if (sum % count >= count / 2 && mean != kLargestDuration)
        ++mean;
    return static_cast<int32_t>(mean);
}

} // namespace quillet
