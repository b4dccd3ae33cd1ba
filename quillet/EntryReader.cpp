/*
 * Decodes entries of compressed data in place, one value at a time. An entry starts with a count
 * byte: zero announces a literal, and a larger count n announces n packed indexes that pick values
 * or pairs from the header or the table. A caller measures an entry first, which bounds its bytes,
 * and then asks for its values by position. The constructor fixes the layout that both steps
 * follow. Data and header are borrowed pointers, so both must outlive the reader.
 */
#include "quillet/EntryReader.h"

#include "quillet/Checksum.h"

namespace quillet {

namespace {
constexpr int32_t kTableOffset = 5;
constexpr int32_t kLiteralPairSize = 5;
} // namespace

EntryReader::EntryReader(const uint8_t* data, int32_t length, int format, int bitsPerIndex, const int32_t* header)
    : data_(data), length_(length), bitsPerIndex_(bitsPerIndex), header_(header)
{
    if (format == 0)
        layout_ = Layout::TwoValues;
    else if (format == 1)
        layout_ = Layout::TwoPairs;
    else
        layout_ = Layout::PairTable;
    // Data too short to hold the size byte leaves tableSize_ at 0, so every table index is then
    // refused.
    if (layout_ == Layout::PairTable && length_ >= kTableOffset)
        tableSize_ = data_[kTableOffset - 1];
}

bool EntryReader::Measure(int32_t offset, Entry& entry) const
{
    if (offset < 0 || offset >= length_)
        return false;
    const int32_t n = data_[offset];
    if (n == 0) {
        entry.size = layout_ == Layout::TwoValues ? 3 : kLiteralPairSize;
        entry.span = layout_ == Layout::TwoValues ? 1 : 2;
    } else {
        const int bits = layout_ == Layout::PairTable ? bitsPerIndex_ : 1;
        // Rounds the packed bits up to whole bytes: 10 indexes of 3 bits are 30 bits, (30 + 7) / 8
        // gives 4 bytes, and the count byte makes 5.
        entry.size = 1 + (n * bits + 7) / 8;
        entry.span = layout_ == Layout::TwoValues ? n : 2 * n;
    }
    return entry.size <= length_ - offset;
}

int32_t EntryReader::Decode(int32_t offset, int32_t k) const
{
    switch (layout_) {
    case Layout::TwoValues:
        return DecodeEntryFormat0(offset, k);
    case Layout::TwoPairs:
        return DecodeEntryFormat1(offset, k);
    case Layout::PairTable:
        break;
    }
    return DecodeEntryFormat2(offset, k);
}

// Items are packed least significant bit first across the bytes behind the count byte.
uint32_t EntryReader::Item(int32_t packedOffset, int32_t item, int bits) const
{
    if (bits == 0)
        return 0;
    const uint32_t firstBit = static_cast<uint32_t>(item) * bits;
    const uint8_t* bytes = data_ + packedOffset + firstBit / 8;
    const uint32_t shift = firstBit % 8;
    // An item may straddle bytes: item 5 of 3 bits starts at bit 15, so shift is 7 and (7 + 3 + 7)
    // / 8 gathers 2 bytes.
    const uint32_t byteCount = (shift + bits + 7) / 8;
    uint32_t gathered = 0;
    for (uint32_t i = 0; i < byteCount; ++i)
        gathered |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return (gathered >> shift) & ((1u << bits) - 1);
}

int32_t EntryReader::LiteralPairValue(int32_t offset, int32_t k) const
{
    return ReadBigEndian16(data_ + offset + 1 + (k % 2) * 2);
}

// Count bytes above 127 are never written; formats 0 and 1 read the count as
// a signed byte, so such an entry decodes to nothing.
int32_t EntryReader::DecodeEntryFormat0(int32_t offset, int32_t k) const
{
    const int8_t n = static_cast<int8_t>(data_[offset]);
    if (n == 0)
        return ReadBigEndian16(data_ + offset + 1);
    if (n < 0 || k >= n)
        return -1;
    return header_[Item(offset + 1, k, 1)];
}

int32_t EntryReader::DecodeEntryFormat1(int32_t offset, int32_t k) const
{
    const int8_t n = static_cast<int8_t>(data_[offset]);
    if (n == 0)
        return LiteralPairValue(offset, k);
    if (n < 0 || k / 2 >= n)
        return -1;
    // The header holds the pairs one after the other: k = 5 reads item 2, and a set bit there
    // selects header_[2 * 1 + 1].
    return header_[2 * Item(offset + 1, k / 2, 1) + k % 2];
}

int32_t EntryReader::DecodeEntryFormat2(int32_t offset, int32_t k) const
{
    const int32_t n = data_[offset];
    if (n == 0)
        return LiteralPairValue(offset, k);
    if (k / 2 >= n)
        return -1;
    const int32_t j = static_cast<int32_t>(Item(offset + 1, k / 2, bitsPerIndex_));
    const int32_t entryOffset = kTableOffset + kLiteralPairSize * j;
    if (j >= tableSize_ || entryOffset + kLiteralPairSize > length_)
        return -1;
    // A table row has the same five-byte shape as a literal pair entry, so the row's offset can
    // stand in for an entry's.
    return LiteralPairValue(entryOffset, k);
}

} // namespace quillet
