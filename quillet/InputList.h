#pragma once

#include "quillet/quillet.h"

#include <cstdint>

namespace quillet {

constexpr int32_t kMaxInputValues = 1024;

// The durations to compress, read in full before encoding starts.
class InputList {
public:
    // Reads from reader when one is given, else parses source as text.
    InputList(QuilletReader reader, const void* source, int32_t sourceLength);

    int32_t Count() const { return count_; }
    // Value i; positions beyond the list read as 0, which pads a trailing single value into a pair.
    int32_t At(int32_t i) const { return i < count_ ? values_[i] : 0; }

    // Reads one number at the start of text, no further than length characters;
    // returns how many characters it used, 0 when none.
    static int32_t ParseInteger(const char* text, int32_t length, int32_t& value);

private:
    void ReadFromReader(QuilletReader reader, const void* source, int32_t sourceLength);
    void ReadFromText(const char* text, int32_t length);

    int32_t values_[kMaxInputValues] = {};
    int32_t count_ = 0;
};

} // namespace quillet
