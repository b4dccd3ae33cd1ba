/*
 * Checks how compressed streams are unpacked and read back, using streams from the compressor and
 * streams written out byte by byte. The usual path is to seal the bytes with a check byte,
 * decompress them into a context and read by index. Reads either walk the data or use blocks
 * expanded up front, and one helper holds both ways to the same answers. The last tests place
 * contexts in their own buffers, so each context is closed before its buffer is freed.
 */
#include "tests/quillet/QuilletTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

using namespace quillet_test;

namespace {

Bytes Hex(std::initializer_list<int> bytes)
{
    return Bytes(bytes.begin(), bytes.end());
}

// Durations that recur with some jitter, and now and then one that does not.
Values InfraredLikeList(size_t length, unsigned seed)
{
    std::mt19937 random(seed);
    const int32_t usual[] = {560, 1690, 4500, 9000};
    Values values;
    for (size_t i = 0; i < length; ++i) {
        // About one value in ten falls anywhere from 0 to 59999. The others stay near a usual
        // duration, so 560 becomes 540 to 579.
        if (random() % 10 == 0)
            values.push_back(static_cast<int32_t>(random() % 60000));
        else
            values.push_back(usual[random() % 4] + static_cast<int32_t>(random() % 40) - 20);
    }
    return values;
}

// Both ways of reading must give the same answer for every index, including the ones out of range.
void ExpectExpandedMatchesWalked(const Bytes& data, const std::string& label)
{
    // Both contexts get the same bytes, and the blocks pointer proves that the second one really
    // expanded them. Otherwise the loop might compare walking with walking.
    Context walked;
    Context expanded;
    const int32_t count = walked.Decompress(data, 0);
    ASSERT_EQ(expanded.Decompress(data, QUILLET_EXPAND_ALL), count) << label;
    ASSERT_NE(expanded.get()->blocks, nullptr) << label;
    // Index -1 asks for the count, and the last two indices lie past the end: a list of 5 is
    // compared from -1 to 6.
    for (int32_t i = -1; i <= count + 1; ++i)
        ASSERT_EQ(quilletRead(expanded.get(), i), quilletRead(walked.get(), i)) << label << " index " << i;
}

TEST(QuilletDecoder, AnySingleByteChangeIsRejected)
{
    const Values input = InfraredLikeList(300, 1);
    for (const int32_t type : {0, 1, 2}) {
        const Bytes data = Compress(type, input, -1);
        ASSERT_FALSE(data.empty());
        for (size_t at = 0; at < data.size(); ++at) {
            // XOR with 1 to 255 gives each of the 255 other values of the byte; 0 would change
            // nothing. Position 0, the check byte itself, is changed too.
            for (int delta = 1; delta < 256; ++delta) {
                Bytes changed = data;
                changed[at] = static_cast<uint8_t>(changed[at] ^ delta);
                Context context;
                ASSERT_EQ(context.Decompress(changed), -1) << "type " << type << " byte " << at;
            }
        }
    }
}

TEST(QuilletDecoder, RejectsMissingContextOrData)
{
    // The data is valid, so each failed decompression below comes from the one argument that is
    // wrong in that call.
    const Bytes data = Compress(2, {1, 2, 3}, 30);
    Context context;
    EXPECT_EQ(quilletDecompress(nullptr, 0, data.data(), static_cast<int32_t>(data.size())), -1);
    EXPECT_EQ(quilletDecompress(context.get(), 0, nullptr, static_cast<int32_t>(data.size())), -1);
    EXPECT_EQ(quilletDecompress(context.get(), 0, data.data(), 0), -1);
    EXPECT_EQ(quilletDecompress(context.get(), 0, data.data(), -5), -1);
    EXPECT_EQ(quilletRead(nullptr, 0), -1);
    EXPECT_EQ(quilletRead(nullptr, -1), -1);
    EXPECT_EQ(quilletClose(nullptr), -1);
}

TEST(QuilletDecoder, ReadsOutsideTheList)
{
    Context fresh;
    EXPECT_EQ(quilletRead(fresh.get(), -1), 0);
    EXPECT_EQ(quilletRead(fresh.get(), 0), -1);
    EXPECT_EQ(quilletRead(fresh.get(), 5), -1);

    const Bytes empty = Sealed(Hex({0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x06}));
    for (const uint32_t flags : {0u, unsigned{QUILLET_EXPAND_ALL}}) {
        Context context;
        EXPECT_EQ(context.Decompress(empty, flags), 0);
        EXPECT_EQ(quilletRead(context.get(), -1), 0);
        EXPECT_EQ(quilletRead(context.get(), 0), -1);
    }

    const Bytes five = Compress(0, {100, 200, 100, 200, 900}, 50);
    Context context;
    ASSERT_EQ(context.Decompress(five), 5);
    EXPECT_EQ(quilletRead(context.get(), -1), 5);
    // A negative index need not be -1 to give the count. The list ends at index 4, so 5 is the
    // first to fail.
    EXPECT_EQ(quilletRead(context.get(), -1000), 5);
    EXPECT_EQ(quilletRead(context.get(), 4), 900);
    EXPECT_EQ(quilletRead(context.get(), 5), -1);
}

// Literal pairs give their first value at even offsets and their second at odd
// ones; the last pair of an odd list stops after its first value.
TEST(QuilletDecoder, LiteralPairsAndOddCounts)
{
    // Byte 0 is left for Sealed, byte 1 selects format 1 and the next two bytes give a count of 3.
    // Then come two literal entries, each a 0 byte and two 16-bit values, high byte first: 1, 2
    // and 3, 4.
    const Bytes header = Hex({0, 0x01, 0x00, 0x03, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x03, 0x00, 0x04});
    Bytes data = header;
    // These literals hold 10, 11 and 12, 13. The count of 3 ends the list inside the second one,
    // so 13 is in the data but never part of the list.
    for (const int b : {0x00, 0x00, 0x0A, 0x00, 0x0B, 0x00, 0x00, 0x0C, 0x00, 0x0D})
        data.push_back(static_cast<uint8_t>(b));
    data = Sealed(data);
    EXPECT_EQ(Decode(data), (Values{10, 11, 12}));
    ExpectExpandedMatchesWalked(data, "odd literal pairs");

    Context context;
    ASSERT_EQ(context.Decompress(data), 3);
    EXPECT_EQ(quilletRead(context.get(), 3), -1);
}

TEST(QuilletDecoder, RunOf127PairItems)
{
    Bytes data = Hex({0, 0x01, 0x00, 0xFE, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x03, 0x00, 0x04, 127});
    // The 127 one-bit items need 16 bytes. Bits are taken from the lowest up, so 0xAA gives 0, 1,
    // 0, 1 and so on: even items pick the pair 1, 2 and odd items the pair 3, 4.
    data.resize(data.size() + 16, 0xAA);
    data = Sealed(data);
    Values expected;
    for (int i = 0; i < 127; ++i) {
        expected.push_back(i % 2 ? 3 : 1);
        expected.push_back(i % 2 ? 4 : 2);
    }
    EXPECT_EQ(Decode(data), expected);
    EXPECT_EQ(Decode(data, QUILLET_EXPAND_ALL), expected);
}

// Format nibbles above 2 are read as pair tables.
TEST(QuilletDecoder, HighFormatNibblesReadAsPairTable)
{
    const Values input = InfraredLikeList(101, 2);
    const Bytes data = Compress(2, input, 30);
    const Values expected = Decode(data);
    ASSERT_EQ(expected.size(), input.size());
    for (int format = 3; format <= 15; ++format) {
        Bytes changed = data;
        // Only the low nibble changes, because the high one holds the bits per index that the runs
        // depend on. The check byte no longer matches afterwards, so the data is sealed again.
        changed[1] = static_cast<uint8_t>((changed[1] & 0xF0) | format);
        EXPECT_EQ(Decode(Sealed(changed)), expected) << format;
    }
}

TEST(QuilletDecoder, ExpandedReadsMatchWalkedReads)
{
    for (const size_t length : {0, 1, 2, 3, 5, 63, 64, 65, 127, 128, 129, 255, 1023, 1024}) {
        for (const int32_t type : {0, 1, 2}) {
            for (const unsigned seed : {1u, 2u}) {
                const Bytes data = Compress(type, InfraredLikeList(length, seed), -1);
                if (data.empty())
                    continue; // two values need at least two clusters
                ExpectExpandedMatchesWalked(data, "type " + std::to_string(type) + " length " + std::to_string(length));
            }
        }
    }
    // Two values cannot compress lists this short, so they are written by hand.
    ExpectExpandedMatchesWalked(Sealed(Hex({0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x06})), "empty");
    // The run byte 1 announces one item, and its set lowest bit picks the second header value, so
    // the list is just 6.
    ExpectExpandedMatchesWalked(Sealed(Hex({0, 0x00, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x00, 0x06, 0x01, 0x01})),
                                "single");
}

// Malformed data that still carries a valid check byte: nothing beyond the
// data is read, and what cannot be decoded reads as -1.
TEST(QuilletDecoder, MalformedDataFailsWithoutReadingPastIt)
{
    // A stream cut inside its header is refused, while damage further on shows only when reading.
    // For the index beyond the table, the run byte 2 covers two pairs and the bits 0x02 give
    // indices 0 and 1; the table has one entry, so the reads are 1, 2, -1, -1.
    const struct {
        const char* name;
        Bytes data;
        int32_t count;
        // An entry that is cut short is lost as a whole: 0x10 announces 16 items, which need 2
        // bytes, and with one byte present all 4 values read as -1.
        Values values;
    } cases[] = {
        {"one byte", Hex({0x00}), -1, {}},
        {"no value count", Sealed(Hex({0, 0x00, 0x00})), -1, {}},
        {"cut literal in header", Sealed(Hex({0, 0x00, 0x00, 0x01, 0x00, 0x00})), -1, {}},
        {"missing second header entry", Sealed(Hex({0, 0x01, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x02})), -1, {}},
        {"header run above 127", Sealed(Hex({0, 0x00, 0x00, 0x01, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                             0, 0, 0x00, 0x00, 0x06})),
         -1, {}},
        {"no table size", Sealed(Hex({0, 0x12, 0x00, 0x02})), -1, {}},
        {"table beyond data", Sealed(Hex({0, 0x12, 0x00, 0x02, 0x02, 0x00, 0x00, 0x01, 0x00, 0x02})), -1, {}},
        {"index beyond table", Sealed(Hex({0, 0x12, 0x00, 0x04, 0x01, 0x00, 0x00, 0x01, 0x00, 0x02, 0x02, 0x02})), 4,
         {1, 2, -1, -1}},
        {"wide index beyond table",
         Sealed(Hex({0, 0xF2, 0x00, 0x02, 0x01, 0x00, 0x00, 0x01, 0x00, 0x02, 0x01, 0xFF, 0x7F})), 2, {-1, -1}},
        {"wide index in table", Sealed(Hex({0, 0xF2, 0x00, 0x02, 0x01, 0x00, 0x00, 0x01, 0x00, 0x02, 0x01, 0x00, 0x00})),
         2, {1, 2}},
        {"cut run", Sealed(Hex({0, 0x00, 0x00, 0x04, 0x00, 0x00, 0x05, 0x00, 0x00, 0x06, 0x10, 0xFF})), 4,
         {-1, -1, -1, -1}},
        {"cut literal pair", Sealed(Hex({0, 0x01, 0x00, 0x02, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x03, 0x00,
                                         0x04, 0x00, 0x00, 0x0A})),
         2, {-1, -1}},
        {"count beyond body", Sealed(Hex({0, 0x00, 0x00, 0x04, 0x00, 0x00, 0x05, 0x00, 0x00, 0x06, 0x02, 0x02})), 4,
         {5, 6, -1, -1}},
    };
    for (const auto& c : cases) {
        Context context;
        ASSERT_EQ(context.Decompress(c.data), c.count) << c.name;
        if (c.count < 0) {
            EXPECT_EQ(quilletRead(context.get(), 0), -1) << c.name;
            continue;
        }
        EXPECT_EQ(context.ReadAll(), c.values) << c.name;
        ExpectExpandedMatchesWalked(c.data, c.name);
    }
}

// Count bytes above 127 are never written: formats 0 and 1 step over such an
// entry and read its values as -1, a pair table reads it as a run.
TEST(QuilletDecoder, CountBytesAbove127)
{
    Bytes twoValues = Hex({0, 0x00, 0x00, 130, 0x00, 0x00, 0x05, 0x00, 0x00, 0x06, 129});
    // 129 one-bit items take 17 bytes. With all bits set, a run would read as 6 throughout, so the
    // expected -1 shows that it is skipped, and the 7 after it that the skip has the right length.
    twoValues.resize(twoValues.size() + 17, 0xFF);
    for (const int b : {0x00, 0x00, 0x07})
        twoValues.push_back(static_cast<uint8_t>(b));
    Values expected(129, -1);
    expected.push_back(7);
    EXPECT_EQ(Decode(Sealed(twoValues)), expected);
    ExpectExpandedMatchesWalked(Sealed(twoValues), "two values");

    // The count 0x0102 is 258 values, or 129 pairs. The 17 zero bytes give index 0 for each item,
    // the table's only pair.
    Bytes pairTable = Hex({0, 0x12, 0x01, 0x02, 0x01, 0x00, 0x00, 0x01, 0x00, 0x02, 129});
    pairTable.resize(pairTable.size() + 17, 0x00);
    Values pairs;
    for (int i = 0; i < 129; ++i) {
        pairs.push_back(1);
        pairs.push_back(2);
    }
    EXPECT_EQ(Decode(Sealed(pairTable)), pairs);
    ExpectExpandedMatchesWalked(Sealed(pairTable), "pair table");
}

// A later decompression replaces the list completely, even the expanded blocks of the earlier one.
TEST(QuilletDecoder, SecondDecompressionReplacesTheList)
{
    const Values first = InfraredLikeList(200, 3);
    const Values second = InfraredLikeList(70, 4);
    Context context;
    ASSERT_EQ(context.Decompress(Compress(2, first, 0), QUILLET_EXPAND_ALL), 200);
    ASSERT_EQ(context.Decompress(Compress(2, second, 0), 0), 70);
    // Blocks kept from the first pass would still describe the old list, so a pass without
    // expansion must clear them.
    EXPECT_EQ(context.get()->blocks, nullptr);
    Values expected;
    for (const int32_t v : second)
        expected.push_back(v & 0xFFFF);
    EXPECT_EQ(context.ReadAll(), expected);

    ASSERT_EQ(context.Decompress(Compress(2, first, 0), QUILLET_EXPAND_ALL), 200);
    // The header announces 9 values and breaks off inside its first entry. The call fails, yet
    // index -1 already gives the new count, so only the return value tells whether there is a list
    // to read.
    const Bytes broken = Sealed(Hex({0, 0x00, 0x00, 0x09, 0x00, 0x00}));
    EXPECT_EQ(context.Decompress(broken), -1);
    EXPECT_EQ(quilletRead(context.get(), -1), 9);
    EXPECT_EQ(quilletRead(context.get(), 0), -1);
}

// Caller buffers: too small (or misaligned) ones are left alone and the
// context goes to the heap; usable ones hold the context, and the data too
// when it fits behind it. quilletClose never frees the caller's buffer, which
// is freed here; freeing it twice would be reported.
class QuilletCallerBuffer : public ::testing::Test {
protected:
    // Must stay above values_, which is decoded from it, since members are initialised in
    // declaration order.
    const Bytes data_ = Compress(1, InfraredLikeList(150, 5), 30);
    const Values values_ = Decode(data_);

    struct Opened {
        QuilletContext* context;
        bool dataInBuffer;
    };

    Opened OpenDecompressRead(unsigned char* buffer, uint32_t size)
    {
        QuilletContext* context = quilletOpen(nullptr, buffer, size);
        EXPECT_NE(context, nullptr);
        {
            // The source bytes are wiped and released before the reads, which therefore succeed
            // only if the context keeps its own copy.
            Bytes transient = data_;
            EXPECT_EQ(quilletDecompress(context, 0, transient.data(), static_cast<int32_t>(transient.size())),
                      static_cast<int32_t>(values_.size()));
            std::memset(transient.data(), 0, transient.size());
        }
        Values read;
        for (int32_t i = 0; i < static_cast<int32_t>(values_.size()); ++i)
            read.push_back(quilletRead(context, i));
        EXPECT_EQ(read, values_);
        const auto* kept = reinterpret_cast<const unsigned char*>(context->data);
        return {context, buffer && kept >= buffer && kept < buffer + size};
    }
};

TEST_F(QuilletCallerBuffer, TooSmallBufferIsNotUsed)
{
    // One byte too few for a context. The 0xAB fill makes stray writes visible, and it is checked
    // after closing so that quilletClose is covered too.
    const uint32_t size = QUILLET_CONTEXT_SIZE - 1;
    auto* buffer = static_cast<unsigned char*>(std::malloc(size));
    std::memset(buffer, 0xAB, size);
    const Opened opened = OpenDecompressRead(buffer, size);
    EXPECT_NE(static_cast<void*>(opened.context), static_cast<void*>(buffer));
    EXPECT_EQ(opened.context->bufferSize, 0);
    EXPECT_FALSE(opened.dataInBuffer);
    EXPECT_EQ(quilletClose(opened.context), 0);
    for (uint32_t i = 0; i < size; ++i)
        ASSERT_EQ(buffer[i], 0xAB) << i;
    std::free(buffer);
}

TEST_F(QuilletCallerBuffer, MisalignedBufferIsNotUsed)
{
    const uint32_t size = QUILLET_CONTEXT_SIZE + 1000;
    // malloc aligns for the ordinary types, so one byte further is misaligned. The extra byte
    // keeps the shifted buffer at full size, leaving alignment as the only reason to refuse it.
    // The unshifted pointer is the one to free.
    auto* buffer = static_cast<unsigned char*>(std::malloc(size + 1));
    const Opened opened = OpenDecompressRead(buffer + 1, size);
    EXPECT_NE(static_cast<void*>(opened.context), static_cast<void*>(buffer + 1));
    EXPECT_EQ(quilletClose(opened.context), 0);
    std::free(buffer);
}

TEST_F(QuilletCallerBuffer, ContextOnlyBufferKeepsDataOnHeap)
{
    const uint32_t size = QUILLET_CONTEXT_SIZE;
    auto* buffer = static_cast<unsigned char*>(std::malloc(size));
    const Opened opened = OpenDecompressRead(buffer, size);
    EXPECT_EQ(static_cast<void*>(opened.context), static_cast<void*>(buffer));
    EXPECT_EQ(opened.context->bufferSize, static_cast<int16_t>(size));
    EXPECT_FALSE(opened.dataInBuffer);
    EXPECT_NE(opened.context->copy, nullptr);
    EXPECT_EQ(quilletClose(opened.context), 0);
    std::free(buffer);
}

TEST_F(QuilletCallerBuffer, DataFitsBehindContext)
{
    // The smallest size that works: data placed right behind the context ends on the buffer's last
    // byte, and copy stays null.
    const uint32_t size = static_cast<uint32_t>(QUILLET_CONTEXT_SIZE + data_.size());
    auto* buffer = static_cast<unsigned char*>(std::malloc(size));
    const Opened opened = OpenDecompressRead(buffer, size);
    EXPECT_EQ(static_cast<void*>(opened.context), static_cast<void*>(buffer));
    EXPECT_TRUE(opened.dataInBuffer);
    EXPECT_EQ(opened.context->copy, nullptr);
    EXPECT_EQ(quilletClose(opened.context), 0);

    // One byte less and the data goes to the heap.
    const Opened tight = OpenDecompressRead(buffer, size - 1);
    EXPECT_FALSE(tight.dataInBuffer);
    EXPECT_EQ(quilletClose(tight.context), 0);
    std::free(buffer);
}

// A size that the context's 16-bit field cannot record still bounds the copy by the real size.
TEST_F(QuilletCallerBuffer, LargeBuffer)
{
    const uint32_t size = 40000;
    auto* buffer = static_cast<unsigned char*>(std::malloc(size));
    const Opened opened = OpenDecompressRead(buffer, size);
    EXPECT_EQ(static_cast<void*>(opened.context), static_cast<void*>(buffer));
    // 40000 is above INT16_MAX, which is 32767, so this field stops there while bufferCapacity
    // keeps the full size.
    EXPECT_EQ(opened.context->bufferSize, INT16_MAX);
    EXPECT_EQ(opened.context->bufferCapacity, size);
    EXPECT_TRUE(opened.dataInBuffer);
    EXPECT_EQ(quilletClose(opened.context), 0);
    std::free(buffer);
}

} // namespace
