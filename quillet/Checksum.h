#pragma once

#include <cstdint>

namespace quillet {

// The check byte of compressed data: the XOR of the bytes it covers.
inline uint8_t XorChecksum(const uint8_t* bytes, int32_t count)
{
    uint8_t sum = 0;
    for (int32_t i = 0; i < count; ++i)
        sum ^= bytes[i];
    return sum;
}

inline int32_t ReadBigEndian16(const uint8_t* bytes)
{
    return (bytes[0] << 8) | bytes[1];
}

} // namespace quillet
