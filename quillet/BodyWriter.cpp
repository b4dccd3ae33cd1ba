/*
 * Builds compressed data front to back in a fixed buffer, as literals and as runs of packed items.
 * A run stays open across AppendRunItem() calls until it is full or a byte or literal is put,
 * which resets runOffset_. Header space is reserved with PutZeros() and filled later, and Finish()
 * must come last because its check byte covers everything after byte 0.
 */
#include "quillet/BodyWriter.h"

#include "quillet/Checksum.h"

namespace quillet {

BodyWriter::BodyWriter(uint8_t* output, int32_t capacity, int bitsPerItem)
    : output_(output), capacity_(capacity), bitsPerItem_(bitsPerItem)
{
}

// Failure is permanent: after one refused write even a smaller one that would fit is refused, so
// the output has no gaps.
bool BodyWriter::Fits(int32_t count)
{
    if (!failed_ && count > capacity_ - position_)
        failed_ = true;
    return !failed_;
}

void BodyWriter::PutZeros(int32_t count)
{
    if (!Fits(count))
        return;
    for (int32_t i = 0; i < count; ++i)
        output_[position_++] = 0;
}

void BodyWriter::PutByte(int32_t value)
{
    runOffset_ = -1;
    if (Fits(1))
        output_[position_++] = static_cast<uint8_t>(value);
}

// Writes the high byte first and does no check; the caller must have reserved both bytes through
// Fits().
void BodyWriter::Put16(int32_t value)
{
    output_[position_++] = static_cast<uint8_t>(value >> 8);
    output_[position_++] = static_cast<uint8_t>(value);
}

void BodyWriter::PutLiteralValue(int32_t value)
{
    runOffset_ = -1;
    if (!Fits(3))
        return;
    // The 0 marks a literal. A run cannot be mistaken for it, as its count byte is at least 1 once
    // an item is stored.
    output_[position_++] = 0;
    Put16(value);
}

void BodyWriter::PutLiteralPair(int32_t first, int32_t second)
{
    runOffset_ = -1;
    if (!Fits(5))
        return;
    output_[position_++] = 0;
    Put16(first);
    Put16(second);
}

void BodyWriter::PatchLiteralPair(int32_t offset, int32_t first, int32_t second)
{
    // Only bytes already written may be patched; position_ and an open run stay as they are.
    if (failed_ || offset < 0 || offset + 5 > position_)
        return;
    uint8_t* entry = output_ + offset;
    entry[0] = 0;
    entry[1] = static_cast<uint8_t>(first >> 8);
    entry[2] = static_cast<uint8_t>(first);
    entry[3] = static_cast<uint8_t>(second >> 8);
    entry[4] = static_cast<uint8_t>(second);
}

// The run's bytes are written in full as the items first reach them, so the
// bits behind the last item stay 0.
void BodyWriter::AppendRunItem(uint32_t item)
{
    if (runOffset_ < 0) {
        if (!Fits(1))
            return;
        runOffset_ = position_;
        runItems_ = 0;
        output_[position_++] = 0;
    }
    const int32_t firstBit = runItems_ * bitsPerItem_;
    // With 3 bits per item, the third item starts at bit 6 and needs 1 + (6 + 3 + 7) / 8 = 3
    // bytes, one more than the second did.
    const int32_t bytesNeeded = 1 + (firstBit + bitsPerItem_ + 7) / 8;
    const int32_t missing = runOffset_ + bytesNeeded - position_;
    if (missing > 0)
        PutZeros(missing);
    if (failed_)
        return;
    uint8_t* packed = output_ + runOffset_ + 1;
    // The lowest bit goes first, and an item may cross into the next byte.
    for (int bit = 0; bit < bitsPerItem_; ++bit) {
        if (item & (1u << bit)) {
            const int32_t at = firstBit + bit;
            packed[at / 8] |= static_cast<uint8_t>(1u << (at % 8));
        }
    }
    ++output_[runOffset_];
    if (++runItems_ == kMaxRunItems)
        runOffset_ = -1;
}

int32_t BodyWriter::Finish(int32_t valueCount)
{
    if (failed_ || position_ < 4)
        return -1;
    output_[2] = static_cast<uint8_t>(valueCount >> 8);
    output_[3] = static_cast<uint8_t>(valueCount);
    output_[0] = XorChecksum(output_ + 1, position_ - 1);
    return position_;
}

} // namespace quillet
