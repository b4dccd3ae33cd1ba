#pragma once

#include <cstdint>

namespace quillet {

// Where one entry of compressed data lies and how many values it stands for.
struct Entry {
    int32_t size = 0;
    int32_t span = 0;
};

// Reads the entries of compressed data. Every read stays inside the data:
// an entry that would reach past its end, or a table index beyond the table,
// is reported as a failure rather than read.
class EntryReader {
public:
    EntryReader(const uint8_t* data, int32_t length, int format, int bitsPerIndex, const int32_t* header);

    // Measures the entry at offset; false when it does not lie wholly inside the data.
    bool Measure(int32_t offset, Entry& entry) const;
    // Value k of the entry at offset, which Measure has accepted; -1 when it cannot be decoded.
    int32_t Decode(int32_t offset, int32_t k) const;

private:
    enum class Layout { TwoValues, TwoPairs, PairTable };

    uint32_t Item(int32_t packedOffset, int32_t item, int bits) const;
    int32_t DecodeEntryFormat0(int32_t offset, int32_t k) const;
    int32_t DecodeEntryFormat1(int32_t offset, int32_t k) const;
    int32_t DecodeEntryFormat2(int32_t offset, int32_t k) const;
    int32_t LiteralPairValue(int32_t offset, int32_t k) const;

    const uint8_t* data_ = nullptr;
    int32_t length_ = 0;
    Layout layout_ = Layout::TwoValues;
    int bitsPerIndex_ = 0;
    int32_t tableSize_ = 0;
    const int32_t* header_ = nullptr;
};

} // namespace quillet
