/*
 * Fills the fixed array of input values, either by calling a reader until it returns a negative
 * number or by parsing text. Both paths stop at kMaxInputValues and drop whatever follows without
 * reporting it.
 */
#include "quillet/InputList.h"

namespace quillet {

namespace {

int DigitValue(char c, bool hexadecimal)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (!hexadecimal)
        return -1;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

InputList::InputList(QuilletReader reader, const void* source, int32_t sourceLength)
{
    if (reader)
        ReadFromReader(reader, source, sourceLength);
    else
        ReadFromText(static_cast<const char*>(source), sourceLength);
}

void InputList::ReadFromReader(QuilletReader reader, const void* source, int32_t sourceLength)
{
    while (count_ < kMaxInputValues) {
        const int32_t value = reader(source, sourceLength);
        // A negative result marks the end, so negative values can enter the list through text
        // only.
        if (value < 0)
            break;
        values_[count_++] = value;
    }
}

// Each number is followed by exactly one separator character of any kind.
void InputList::ReadFromText(const char* text, int32_t length)
{
    int32_t position = 0;
    while (count_ < kMaxInputValues && position < length) {
        int32_t value = 0;
        const int32_t used = ParseInteger(text + position, length - position, value);
        // Two separators in a row end the list here: "12,,5" yields just 12, because the second
        // comma is not a number.
        if (used == 0)
            break;
        values_[count_++] = value;
        // After the last number this may pass length by one, which the loop condition tolerates.
        position += used + 1;
    }
}

int32_t InputList::ParseInteger(const char* text, int32_t length, int32_t& value)
{
    int32_t position = 0;
    const bool negative = position < length && text[position] == '-';
    if (negative)
        ++position;
    bool hexadecimal = false;
    if (position + 1 < length && text[position] == '0' && (text[position + 1] == 'x' || text[position + 1] == 'X')) {
        hexadecimal = true;
        position += 2;
    }
    // Unsigned so that over-long numbers wrap instead of overflowing; only the low 16 bits are kept anyway.
    uint32_t magnitude = 0;
    for (; position < length; ++position) {
        const int digit = DigitValue(text[position], hexadecimal);
        if (digit < 0)
            break;
        magnitude = magnitude * (hexadecimal ? 16u : 10u) + static_cast<uint32_t>(digit);
    }
    // Negation modulo 2^32 gives the two's complement pattern: "-5" becomes 0xFFFFFFFB, which
    // converts to -5.
    value = static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
    return position;
}

} // namespace quillet
