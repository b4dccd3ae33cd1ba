#pragma once
// MD5 message digest (RFC 1321); the zone password travels as its lowercase hex.
#include <cstddef>
#include <cstdint>
#include <string>

struct Md5Context {
    uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    uint64_t bitCount = 0;
    uint8_t buffer[64] = {};
};

void Md5Transform(uint32_t state[4], const uint8_t block[64]);
void Md5Update(Md5Context& context, const uint8_t* data, size_t length);
void Md5Digest(uint8_t digest[16], const void* data, size_t length);
std::string Md5ToHex(const uint8_t digest[16]);
