/*
 * Quillet: compact, checksummed storage of infrared pulse-duration lists.
 *
 * Compress a list of up to 1024 durations with quilletCompress; read a
 * compressed list back with quilletOpen, quilletDecompress, quilletRead and
 * quilletClose. Every failure is reported by the result alone: -1, or a null
 * context from quilletOpen.
 */
#ifndef QUILLET_H
#define QUILLET_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QUILLET_API __attribute__((visibility("default")))

/*
 * The decoding context. Its fields belong to the library: read them if you
 * like, never write them. A caller may place it at the start of its own
 * buffer (see quilletOpen); such a buffer must be aligned like a pointer.
 */
typedef struct QuilletContext {
    int16_t bufferSize;        /* size of the caller's buffer (capped at 32767); 0 when the library allocated the context */
    uint8_t format;            /* low nibble of the format byte */
    uint8_t bitsPerIndex;      /* high nibble of the format byte */
    const uint8_t* data;       /* the kept copy of the compressed data, or null */
    int32_t dataLength;
    uint8_t* copy;             /* heap copy buffer, null until needed */
    int32_t copyCapacity;
    int32_t** blocks;          /* table of blocks of 64 decoded values, null until expanded */
    int32_t blockCount;
    int32_t valueCount;
    int32_t header[4];         /* two values (format 0) or two pairs (format 1) */
    int32_t bodyOffset;
    uint32_t bufferCapacity;   /* real size of the caller's buffer; 0 when the library allocated the context */
    uint8_t ownedByLibrary;    /* 1 when quilletClose frees the context itself */
} QuilletContext;

/* Bytes that a caller's buffer needs to hold the context. Data up to the
 * buffer's size minus this is kept inside the buffer, with no heap copy. */
#define QUILLET_CONTEXT_SIZE (sizeof(QuilletContext))

/* quilletDecompress flag: decode every value at once so that reads take constant time. */
#define QUILLET_EXPAND_ALL 0x100

/* Returns the next value of the source, or a negative number when there are no more. */
typedef int32_t (*QuilletReader)(const void* source, int32_t sourceLength);

/*
 * Compresses up to 1024 durations into output. type 1 writes two pairs, type 2
 * a pair table, any other type two values. tolerance is in percent; outside
 * 0 to 100 it becomes 50 for two values and 30 otherwise. With a reader the
 * values come from reader(source, sourceLength); without one, source is text
 * of numbers (decimal or 0x hexadecimal, optionally negative), each followed
 * by one separator character. Returns the compressed length, or -1 when
 * output or source is null, the data does not fit outputSize, or (two values
 * only) the list has fewer than two distinct clusters.
 */
QUILLET_API int32_t quilletCompress(int32_t type, uint8_t* output, int32_t outputSize, int32_t tolerance,
                                    QuilletReader reader, const void* source, int32_t sourceLength);

/*
 * Opens a context. With a null buffer, a buffer smaller than
 * QUILLET_CONTEXT_SIZE or one not aligned like a pointer, the context is
 * allocated on the heap; otherwise it lives at the start of buffer, which
 * stays the caller's and is never freed. allocator is ignored.
 */
QUILLET_API QuilletContext* quilletOpen(void* allocator, void* buffer, uint32_t bufferSize);

/* Releases everything the context holds and the context itself when the library allocated it. */
QUILLET_API int32_t quilletClose(QuilletContext* context);

/*
 * Checks and decodes compressed data into the context, keeping a copy of it so
 * the caller may free its data at once. Returns the value count, or -1.
 */
QUILLET_API int32_t quilletDecompress(QuilletContext* context, uint32_t flags, const uint8_t* data, int32_t length);

/* The value at index; the value count for a negative index; -1 for an index out of range or undecodable. */
QUILLET_API int32_t quilletRead(const QuilletContext* context, int32_t index);

#ifdef __cplusplus
}
#endif

#endif
