#pragma once

#include <cstdint>

namespace quillet {

// Writes compressed data into the caller's output buffer. Every byte is
// checked against the buffer's size before it is written; once one does not
// fit, the writer fails and writes nothing more.
class BodyWriter {
public:
    BodyWriter(uint8_t* output, int32_t capacity, int bitsPerItem);

    // Writes count zero bytes, for header fields that are filled in later.
    void PutZeros(int32_t count);
    void PutByte(int32_t value);
    void PutLiteralValue(int32_t value);
    void PutLiteralPair(int32_t first, int32_t second);
    // Overwrites a literal pair that PutZeros reserved at offset.
    void PatchLiteralPair(int32_t offset, int32_t first, int32_t second);
    // Adds one item to the open run, opening a run when none is open.
    void AppendRunItem(uint32_t item);

    // Writes the value count and the check byte; returns the total length, or -1 when the data did not fit.
    int32_t Finish(int32_t valueCount);

private:
    static constexpr int32_t kMaxRunItems = 127;

    bool Fits(int32_t count);
    void Put16(int32_t value);

    uint8_t* output_ = nullptr;
    int32_t capacity_ = 0;
    int bitsPerItem_ = 1;
    int32_t position_ = 0;
    bool failed_ = false;
    int32_t runOffset_ = -1;
    int32_t runItems_ = 0;
};

} // namespace quillet
