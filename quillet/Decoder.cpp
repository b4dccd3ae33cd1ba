// The four exported calls that open a context, decode compressed data into it,
// read values back and close it.
#include "quillet/quillet.h"

#include "quillet/Checksum.h"
#include "quillet/ContextStore.h"
#include "quillet/EntryReader.h"

#include <climits>
#include <cstdlib>
#include <cstring>

using namespace quillet;

namespace {

// The first four bytes are the check byte, the format byte and the 16-bit value count. Formats 0
// and 1 continue with header entries at byte 4; the others have the number of table pairs there
// and the pairs from byte 5.
constexpr int32_t kFormatHeaderOffset = 4;
constexpr int32_t kTableOffset = 5;
constexpr int32_t kLiteralPairSize = 5;

// The context is placed directly at the start of the caller's buffer, so the buffer must have the
// alignment of the struct.
bool IsPointerAligned(const void* buffer)
{
    return reinterpret_cast<uintptr_t>(buffer) % alignof(QuilletContext) == 0;
}

// Decodes the two header entries of formats 0 and 1 into the context's header
// values and returns the offset of the body, or -1.
int32_t DecodeHeaderEntries(QuilletContext* context, const uint8_t* data, int32_t length)
{
    const EntryReader reader(data, length, context->format, context->bitsPerIndex, context->header);
    const int32_t valuesPerEntry = context->format == 0 ? 1 : 2;
    int32_t offset = kFormatHeaderOffset;
    for (int32_t entryIndex = 0; entryIndex < 2; ++entryIndex) {
        Entry entry;
        if (!reader.Measure(offset, entry))
            return -1;
        for (int32_t k = 0; k < valuesPerEntry; ++k) {
            const int32_t value = reader.Decode(offset, k);
            if (value < 0)
                return -1;
            // Format 0 fills header[0] and header[1]. Format 1 fills four values, the second entry
            // starting at 1 * 2 + 0 = 2.
            context->header[entryIndex * valuesPerEntry + k] = value;
        }
        offset += entry.size;
    }
    return offset;
}

int32_t TableBodyOffset(const uint8_t* data, int32_t length)
{
    if (length < kTableOffset)
        return -1;
    // A table of 3 pairs puts the body at 5 + 5 * 3 = 20. A length of exactly 20 is accepted and
    // leaves the body empty.
    const int32_t bodyOffset = kTableOffset + kLiteralPairSize * data[kTableOffset - 1];
    return bodyOffset <= length ? bodyOffset : -1;
}

} // namespace

extern "C" QuilletContext* quilletOpen(void* allocator, void* buffer, uint32_t bufferSize)
{
    QuilletContext* context = nullptr;
    // A buffer that is missing, too small or misaligned is not an error: the context then comes
    // from the heap, and quilletClose() frees it.
    if (!buffer || bufferSize < QUILLET_CONTEXT_SIZE || !IsPointerAligned(buffer)) {
        context = static_cast<QuilletContext*>(std::calloc(1, sizeof(QuilletContext)));
        if (!context)
            return nullptr;
        context->ownedByLibrary = 1;
        return context;
    }
    context = static_cast<QuilletContext*>(buffer);
    std::memset(context, 0, sizeof(QuilletContext));
    // The 16-bit field holds at most 32767, so larger sizes are capped there. StoreSource() uses
    // bufferCapacity, which keeps the full size.
    context->bufferSize = static_cast<int16_t>(bufferSize > INT16_MAX ? INT16_MAX : bufferSize);
    context->bufferCapacity = bufferSize;
    return context;
}

extern "C" int32_t quilletClose(QuilletContext* context)
{
    if (!context)
        return -1;
    FreeBlocks(context);
    FreeSource(context);
    // Tested after the blocks and the copy are released, because those calls still use the
    // context. A context in the caller's buffer stays the caller's to release.
    if (context->ownedByLibrary)
        std::free(context);
    return 0;
}

extern "C" int32_t quilletDecompress(QuilletContext* context, uint32_t flags, const uint8_t* data, int32_t length)
{
    if (!context || !data || length <= 0)
        return -1;
    // The checks up to the length test come before any change, so data refused by them leaves the
    // earlier list readable.
    if (XorChecksum(data + 1, length - 1) != data[0])
        return -1;
    if (length < kFormatHeaderOffset)
        return -1;

    // From here on the context describes the new list, so nothing of an
    // earlier one may be read back through it.
    FreeBlocks(context);
    context->data = nullptr;
    context->dataLength = 0;
    // The low half of the byte is the format and the high half the index width: 0x31 means format
    // 1 with 3 bits.
    context->format = data[1] & 0x0F;
    context->bitsPerIndex = data[1] >> 4;
    context->valueCount = ReadBigEndian16(data + 2);
    std::memset(context->header, 0, sizeof(context->header));
    const int32_t bodyOffset = context->format <= 1 ? DecodeHeaderEntries(context, data, length)
                                                    : TableBodyOffset(data, length);
    // After this failure the new value count stays, but there is neither data nor blocks, so
    // reading any value gives -1.
    if (bodyOffset < 0)
        return -1;
    context->bodyOffset = bodyOffset;

    StoreSource(context, data, length);
    // The result is dropped on purpose of the return value, which is the count: values that could
    // not be decoded show up as -1 when they are read.
    if (flags & QUILLET_EXPAND_ALL)
        ExpandAllValues(context);
    return context->valueCount;
}

extern "C" int32_t quilletRead(const QuilletContext* context, int32_t index)
{
    if (!context)
        return -1;
    // A negative index asks for the number of values.
    if (index < 0)
        return context->valueCount;
    if (index >= context->valueCount)
        return -1;
    // Expanded values are preferred to walking: index 130 is slot 2 of block 2. A block the
    // expansion never reached reads as -1. If no table could be allocated, the read falls through
    // to the walk.
    if (context->blocks) {
        const int32_t blockIndex = index / kBlockValues;
        const int32_t* block = blockIndex < context->blockCount ? context->blocks[blockIndex] : nullptr;
        return block ? block[index % kBlockValues] : -1;
    }
    if (!context->data)
        return -1;
    return WalkToValue(context, index);
}
