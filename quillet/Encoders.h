#pragma once

#include "quillet/InputList.h"

#include <cstdint>

namespace quillet {

// Each encoder writes the format of its own number into output and returns
// the compressed length, or -1. tolerance is already within 0 to 100.
int32_t EncodeTwoValues(const InputList& list, int32_t tolerance, uint8_t* output, int32_t capacity);
int32_t EncodeTwoPairs(const InputList& list, int32_t tolerance, uint8_t* output, int32_t capacity);
int32_t EncodePairTable(const InputList& list, int32_t tolerance, uint8_t* output, int32_t capacity);

} // namespace quillet
