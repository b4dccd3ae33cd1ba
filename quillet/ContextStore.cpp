/*
 * Keeps the compressed bytes of a context and turns them back into values. StoreSource() must come
 * first, since both ways of reading work on the kept copy: ExpandAllValues() decodes the list once
 * into blocks, and WalkToValue() decodes a single value on demand. Both step through the entries
 * in the same way, adding each entry's span to the value index and its size to the byte offset.
 */
#include "quillet/ContextStore.h"

#include "quillet/EntryReader.h"

#include <cstdlib>
#include <cstring>

namespace quillet {

namespace {

EntryReader ReaderOf(const QuilletContext* context)
{
    return EntryReader(context->data, context->dataLength, context->format, context->bitsPerIndex, context->header);
}

// Blocks start as -1 so that a value the expansion could not decode reads as a failure.
int32_t* NewBlock()
{
    auto* block = static_cast<int32_t*>(std::malloc(kBlockValues * sizeof(int32_t)));
    // Filling with 0xFF bytes makes each 32-bit value -1.
    if (block)
        std::memset(block, 0xFF, kBlockValues * sizeof(int32_t));
    return block;
}

// Makes the table hold at least the needed number of blocks and never shrinks it. New slots are
// null, and their blocks are allocated when a value first falls into them.
bool ReserveBlockTable(QuilletContext* context, int32_t needed)
{
    if (context->blocks && context->blockCount >= needed)
        return true;
    auto** table = static_cast<int32_t**>(std::calloc(static_cast<size_t>(needed) + 1, sizeof(int32_t*)));
    if (!table)
        return false;
    if (context->blocks) {
        // The old blocks are moved over by pointer, so values decoded earlier stay valid and only
        // the old table is freed.
        std::memcpy(table, context->blocks, static_cast<size_t>(context->blockCount) * sizeof(int32_t*));
        std::free(context->blocks);
    }
    context->blocks = table;
    context->blockCount = needed;
    return true;
}

} // namespace

void StoreSource(QuilletContext* context, const uint8_t* data, int32_t length)
{
    uint8_t* target = nullptr;
    const auto size = static_cast<size_t>(length);
    // Ownership is tested first because a context from the heap has no buffer behind it. For a
    // caller's buffer the subtraction cannot go below 0, as quilletOpen() accepts none smaller
    // than the context.
    if (!context->ownedByLibrary && context->bufferCapacity - QUILLET_CONTEXT_SIZE >= size) {
        target = reinterpret_cast<uint8_t*>(context) + QUILLET_CONTEXT_SIZE;
    } else if (context->copy && length <= context->copyCapacity) {
        target = context->copy;
    } else {
        std::free(context->copy);
        context->copy = static_cast<uint8_t*>(std::malloc(size + 1));
        context->copyCapacity = context->copy ? length : 0;
        target = context->copy;
    }
    // With data left null, ExpandAllValues() and quilletRead() answer -1 instead of reading old
    // bytes.
    if (!target) {
        context->data = nullptr;
        context->dataLength = 0;
        return;
    }
    // The caller may hand back data that already lies in the context's own copy.
    std::memmove(target, data, size);
    context->data = target;
    context->dataLength = length;
}

// A value that cannot be decoded is left at -1 and the expansion goes on, so
// that expanded reads give exactly what walked reads give; only data that ends
// inside an entry, or a failed allocation, stops it.
int32_t ExpandAllValues(QuilletContext* context)
{
    if (!context->data)
        return -1;
    // Rounds up to whole blocks: 64 values need 1 block and 65 need 2. An empty list still gets a
    // table of 1.
    const int32_t needed = (context->valueCount - 1) / kBlockValues + 1;
    if (!ReserveBlockTable(context, needed))
        return -1;
    const EntryReader reader = ReaderOf(context);
    int32_t result = 0;
    int32_t offset = context->bodyOffset;
    int32_t base = 0;
    while (base < context->valueCount) {
        Entry entry;
        if (!reader.Measure(offset, entry))
            return -1;
        // The second condition cuts off an entry that reaches past the value count, such as a pair
        // at the end of an odd list.
        for (int32_t k = 0; k < entry.span && base + k < context->valueCount; ++k) {
            const int32_t index = base + k;
            // A reference to the table slot, so a block allocated on the next line is stored in
            // the table and freed by FreeBlocks().
            int32_t*& block = context->blocks[index / kBlockValues];
            if (!block && !(block = NewBlock()))
                return -1;
            const int32_t value = reader.Decode(offset, k);
            if (value < 0)
                result = -1;
            block[index % kBlockValues] = value;
        }
        base += entry.span;
        offset += entry.size;
    }
    return result;
}

int32_t WalkToValue(const QuilletContext* context, int32_t index)
{
    const EntryReader reader = ReaderOf(context);
    int32_t offset = context->bodyOffset;
    int32_t base = 0;
    while (base < context->valueCount) {
        Entry entry;
        if (!reader.Measure(offset, entry))
            return -1;
        // The value lies in this entry, at its distance from the entry's first value. Earlier
        // entries are measured but not decoded, so the cost grows with the number of entries
        // before the index.
        if (index < base + entry.span)
            return reader.Decode(offset, index - base);
        base += entry.span;
        offset += entry.size;
    }
    return -1;
}

// Slots that never got a block are null, which free() accepts. The reset fields allow a second
// call.
void FreeBlocks(QuilletContext* context)
{
    if (context->blocks) {
        for (int32_t i = 0; i < context->blockCount; ++i)
            std::free(context->blocks[i]);
        std::free(context->blocks);
    }
    context->blocks = nullptr;
    context->blockCount = 0;
}

void FreeSource(QuilletContext* context)
{
    // Only the heap copy is freed. The data pointer may point into the caller's buffer, so it is
    // just cleared.
    std::free(context->copy);
    context->copy = nullptr;
    context->copyCapacity = 0;
    context->data = nullptr;
    context->dataLength = 0;
}

} // namespace quillet
