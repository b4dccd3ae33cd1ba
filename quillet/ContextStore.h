#pragma once

#include "quillet/quillet.h"

#include <cstdint>

namespace quillet {

// What a context owns besides itself: the kept copy of the data and the
// expanded blocks of values.
constexpr int32_t kBlockValues = 64;

// Keeps a copy of data in the caller's buffer behind the context when it fits,
// else in the heap copy; on allocation failure the context keeps no data.
void StoreSource(QuilletContext* context, const uint8_t* data, int32_t length);
// Decodes every value into blocks of 64; 0 when all were stored, -1 otherwise.
int32_t ExpandAllValues(QuilletContext* context);
// Decodes one value by walking the entries from the start of the body.
int32_t WalkToValue(const QuilletContext* context, int32_t index);
void FreeBlocks(QuilletContext* context);
void FreeSource(QuilletContext* context);

} // namespace quillet
