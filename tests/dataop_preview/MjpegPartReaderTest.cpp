/*
 * Checks how JPEG pictures are cut out of a multipart byte stream and how they then queue up
 * between threads. MjpegPartReader pulls its bytes through a receive function, so the same
 * ReadPart is fed from memory by ByteStream, from a timetable by TimedStream and from a real
 * socket by CHttpSocket. One ReadPart call may end as Skipped without a picture, so the tests call
 * it again with the same reader and stream. The FrameQueue tests cover capacity, order and how a
 * wait ends.
 */
#include "lumora/dataop/FrameQueue.h"
#include "lumora/dataop/HttpSocket.h"
#include "lumora/dataop/MjpegPartReader.h"
#include "platform/base/Time.h"

#include "tests/peer/EncoderServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Result = MjpegPartReader::Result;

// Makes a body with the start and end markers FF D8 and FF D9 around filler. The size must be at
// least 4, or the markers overlap or fall outside the string.
std::string FakeJpeg(size_t size)
{
    std::string bytes(size, '\x42');
    bytes[0] = '\xFF';
    bytes[1] = '\xD8';
    bytes[size - 2] = '\xFF';
    bytes[size - 1] = '\xD9';
    return bytes;
}

// extraHeader lands between the Content-Length line and the blank line and must bring its own line
// end. The line end after the picture is not counted in Content-Length, so it is left in the
// stream for the next read.
std::string Part(const std::string& picture, const std::string& extraHeader = "")
{
    return "--frame\r\nContent-Type: image/jpeg\r\nContent-Length: " + std::to_string(picture.size()) + "\r\n" +
           extraHeader + "\r\n" + picture + "\r\n";
}

// A stream in memory that hands out at most `chunk` bytes per receive, then 0.
class ByteStream {
public:
    ByteStream(std::string bytes, long chunk) : m_bytes(std::move(bytes)), m_chunk(chunk) {}
    MjpegPartReader::ReceiveFunction Receiver()
    {
        // The function holds a pointer to this stream, so the stream must outlive it. The position
        // is kept in the stream, and a fresh Receiver() goes on where the last one stopped.
        return [this](char* buffer, long size) {
            const long count = std::min({size, m_chunk, static_cast<long>(m_bytes.size() - m_offset)});
            std::memcpy(buffer, m_bytes.data() + m_offset, static_cast<size_t>(count));
            m_offset += static_cast<size_t>(count);
            return count;
        };
    }

private:
    std::string m_bytes;
    long m_chunk;
    size_t m_offset = 0;
};

// The tick count a test sets, for the reader's bounds.
std::atomic<ULONGLONG> g_now{0};

// Puts the tick count under the test's control for one scope. The source is global, so the
// destructor takes it away again; otherwise later tests would run on a clock that stands still.
struct TestClock {
    TestClock() { SetTickCountSource([] { return g_now.load(); }); }
    ~TestClock() { SetTickCountSource(nullptr); }
};

// Pieces that arrive at set times of the test clock: each receive hands out the rest
// of the current piece, as much as fits, and an empty piece is a receive that gives 0.
class TimedStream {
public:
    struct Piece {
        ULONGLONG atMs;
        std::string bytes;
    };
    explicit TimedStream(std::vector<Piece> pieces) : m_pieces(std::move(pieces)) {}
    MjpegPartReader::ReceiveFunction Receiver()
    {
        return [this](char* buffer, long size) {
            // Once the pieces are used up the link looks closed and the clock keeps its last
            // value. The L suffix is needed because the lambda's return statements must agree on
            // long.
            if (m_next == m_pieces.size())
                return 0L;
            const Piece& piece = m_pieces[m_next];
            // Set before the bytes are handed over, so a reader that takes the time after a
            // receive sees the arrival time of this piece.
            g_now = piece.atMs;
            const long count = std::min(size, static_cast<long>(piece.bytes.size() - m_offset));
            std::memcpy(buffer, piece.bytes.data() + m_offset, static_cast<size_t>(count));
            m_offset += static_cast<size_t>(count);
            // An empty piece meets this at once, as offset and size are both 0: it returns 0 one
            // time and the next receive gets the following piece. A 2500-byte piece read 1024 at a
            // time comes as 1024, 1024 and 452.
            if (m_offset == piece.bytes.size()) {
                ++m_next;
                m_offset = 0;
            }
            return count;
        };
    }

private:
    std::vector<Piece> m_pieces;
    size_t m_next = 0;
    size_t m_offset = 0;
};

} // namespace

TEST(ParsePartHeader, FindsTheContentLengthLine)
{
    // start is the offset of the first picture byte: in the first row 5 + 26 + 22 + 2 = 55. Digits
    // count up to the first other character, so 12abc gives 12, no digits give 0, and a number too
    // large for int gives INT_MAX. A length line without its line end, a missing one or one in
    // lower case gives -1.
    const struct {
        std::string bytes;
        int result;
        int start;
        int length;
    } table[] = {
        {"--b\r\nContent-Type: image/jpeg\r\nContent-Length: 5000\r\n\r\n\xFF\xD8", 0, 55, 5000},
        {"\r\n--b\r\nContent-Length: 12abc\r\n\r\n", 0, 32, 12},
        {"Content-Length: \r\n\r\n", 0, 20, 0},
        {"Content-Length: 99999999999999999999\r\n\r\n", 0, 40, INT_MAX},
        {"Content-Length: 5000", -1, 0, 0},
        {"Content-Type: image/jpeg\r\n\r\n", -1, 0, 0},
        {"content-length: 5000\r\n\r\n", -1, 0, 0},
        {"", -1, 0, 0},
    };
    for (const auto& row : table) {
        int start = 0;
        int length = 0;
        EXPECT_EQ(ParsePartHeader(row.bytes.data(), static_cast<int>(row.bytes.size()), start, length), row.result)
            << row.bytes;
        // On -1 the outputs are not compared, so callers should not rely on them after a failure.
        if (row.result == 0) {
            EXPECT_EQ(start, row.start) << row.bytes;
            EXPECT_EQ(length, row.length) << row.bytes;
        }
    }
    int start = 0;
    int length = 0;
    EXPECT_EQ(ParsePartHeader(nullptr, 10, start, length), -1);
}

TEST(MjpegPartReader, ReadsPartsWhateverTheReceiveSizes)
{
    const std::string first = FakeJpeg(5000);
    const std::string second = FakeJpeg(1500);
    // The first header has 9 + 26 + 22 + 2 = 59 bytes, so even a 64-byte receive holds it whole
    // and the first picture must come through at all three sizes.
    for (long chunk : {1024L, 700L, 64L}) {
        ByteStream stream(Part(first) + Part(second), chunk);
        MjpegPartReader reader;
        std::atomic<bool> stop{false};
        std::string_view picture;
        ASSERT_EQ(reader.ReadPart(stream.Receiver(), stop, picture), Result::Picture) << chunk;
        EXPECT_EQ(picture, first);
        // The second header may be split between receives, in which case the part can be missed.
        // Smaller chunks therefore need not yield the second picture, but no size may end in
        // Dropped. The ten tries keep the loop finite.
        Result next = Result::Skipped;
        for (int tries = 0; tries < 10 && next == Result::Skipped; ++tries)
            next = reader.ReadPart(stream.Receiver(), stop, picture);
        if (chunk == 1024) {
            EXPECT_EQ(picture, second) << "a whole header in one receive keeps the reader in step";
        }
        EXPECT_NE(next, Result::Dropped);
    }
}

TEST(MjpegPartReader, RefusesPartsThatAreNotWholePictures)
{
    std::atomic<bool> stop{false};
    std::string_view picture;
    {
        ByteStream stream(Part(FakeJpeg(5000), "X-Extra: 1\r\n"), 1024);
        MjpegPartReader reader;
        EXPECT_EQ(reader.ReadPart(stream.Receiver(), stop, picture), Result::Skipped)
            << "a header line after Content-Length moves the start off FF D8";
    }
    {
        std::string notJpeg = FakeJpeg(3000);
        // Index 2999 is the last byte, so the end marker FF D9 becomes FF 00. Header and length
        // are still right, and the marker alone must get the part refused.
        notJpeg[2999] = 0;
        ByteStream stream(Part(notJpeg), 1024);
        MjpegPartReader reader;
        EXPECT_EQ(reader.ReadPart(stream.Receiver(), stop, picture), Result::Skipped);
    }
    {
        // The first call uses up the bytes, which hold no header; the second gets 0 from the
        // stream and reports the lost link.
        ByteStream stream("just some bytes", 1024);
        MjpegPartReader reader;
        EXPECT_EQ(reader.ReadPart(stream.Receiver(), stop, picture), Result::Skipped);
        EXPECT_EQ(reader.ReadPart(stream.Receiver(), stop, picture), Result::ConnectionLost);
    }
}

TEST(MjpegPartReader, ReadsOffAnOversizedPartAndGoesOn)
{
    const std::string next = FakeJpeg(2000);
    // kBufferSize itself is already too large, so the first size tests the limit and the second a
    // part far beyond it. In both cases the reader must get past the body to find the next part.
    for (size_t size : {size_t{MjpegPartReader::kBufferSize}, size_t{3000000}}) {
        ByteStream stream(Part(FakeJpeg(size)) + Part(next), 1024);
        MjpegPartReader reader;
        std::atomic<bool> stop{false};
        std::string_view picture;
        EXPECT_EQ(reader.ReadPart(stream.Receiver(), stop, picture), Result::Dropped) << size;
        EXPECT_TRUE(picture.empty());
        Result result = Result::Skipped;
        // Ends without a counter, because an exhausted stream turns the result into
        // ConnectionLost.
        while (result == Result::Skipped)
            result = reader.ReadPart(stream.Receiver(), stop, picture);
        EXPECT_EQ(result, Result::Picture);
        EXPECT_EQ(picture, next);
    }
}

TEST(MjpegPartReader, ACutPartOrAStopEndsThePart)
{
    const std::string whole = Part(FakeJpeg(20000));
    std::string_view picture;
    {
        // The header takes 60 bytes here, so the stream ends after 8940 of the 20000 picture
        // bytes.
        ByteStream stream(whole.substr(0, 9000), 1024);
        MjpegPartReader reader;
        std::atomic<bool> stop{false};
        EXPECT_EQ(reader.ReadPart(stream.Receiver(), stop, picture), Result::ConnectionLost);
    }
    {
        ByteStream stream(whole, 1024);
        MjpegPartReader reader;
        // Set before the first call, so the result must be Stopped although a whole part is ready
        // to be read.
        std::atomic<bool> stop{true};
        EXPECT_EQ(reader.ReadPart(stream.Receiver(), stop, picture), Result::Stopped);
    }
}

// Bytes without a part header are skipped for as long as a part may take to come
// whole, counted from the first of them; a part header or a lost link ends the search.
TEST(MjpegPartReader, TheSearchForAPartHeaderIsBoundedAsAPartIs)
{
    const TestClock clock;
    const std::string part = Part(FakeJpeg(2000));
    // The limit is 5000 ms, and reaching it is too late. In the first case the search starts at
    // 1000, so 5999 (4999 ms) is still Skipped and 6000 is TooSlow; 6001 then starts a new search.
    // In the last case the lost link at 1000 clears the search, so the byte at 6000 starts afresh
    // and TooSlow comes at 11000, not at 6000.
    const struct {
        const char* name;
        std::vector<TimedStream::Piece> pieces;
        // One entry per ReadPart call, not per piece: a piece with a whole part takes two calls,
        // Picture and then Skipped for its closing line end. Four pieces thus give six results in
        // the second case.
        std::vector<Result> results;
    } cases[] = {
        {"bytes that never make a header",
         {{1000, "C"}, {3000, "o"}, {5999, "n"}, {6000, "t"}, {6001, "e"}},
         {Result::Skipped, Result::Skipped, Result::Skipped, Result::TooSlow, Result::Skipped}},
        // Each part's closing line end comes alone and starts a search; the next header
        // ends it, however late it comes.
        {"parts and their line ends", {{0, part}, {7000, part}, {11999, "x"}, {12000, "x"}},
         {Result::Picture, Result::Skipped, Result::Picture, Result::Skipped, Result::Skipped, Result::TooSlow}},
        {"a lost link", {{0, "x"}, {1000, ""}, {6000, "x"}, {10999, "x"}, {11000, "x"}},
         {Result::Skipped, Result::ConnectionLost, Result::Skipped, Result::Skipped, Result::TooSlow}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TimedStream stream(c.pieces);
        // A new reader for each case, because the clock jumps back between them and a search start
        // kept from the last case would be wrong.
        MjpegPartReader reader;
        std::atomic<bool> stop{false};
        std::string_view picture;
        for (size_t i = 0; i < c.results.size(); ++i)
            EXPECT_EQ(reader.ReadPart(stream.Receiver(), stop, picture), c.results[i]) << "read " << i;
    }
}

TEST(MjpegPartReader, ReadsTheEncodersStreamOverHttp)
{
    EncoderOptions options;
    options.address = "127.0.0.62";
    options.framesPerSecond = 50;
    EncoderServer encoder(options);

    CHttpSocket client;
    client.Init();
    ASSERT_EQ(client.Socket(), 1);
    ASSERT_EQ(client.Connect(options.address.c_str(), 80), 1);
    client.SetTimeout(2000, 0);
    long length = 0;
    client.FormatRequestHeader(options.address.c_str(), EncoderServer::kStreamPath, length);
    ASSERT_EQ(client.SendRequest(), 1);
    ASSERT_EQ(client.GetServerState(), 200);

    MjpegPartReader reader;
    std::atomic<bool> stop{false};
    const auto receive = [&](char* buffer, long size) { return client.Receive(buffer, size); };
    auto nextResult = [&](std::string_view& picture) {
        // Hides the Skipped results, which the line ends between parts can cause, so the checks
        // below see pictures and real failures.
        Result result = Result::Skipped;
        while (result == Result::Skipped)
            result = reader.ReadPart(receive, stop, picture);
        return result;
    };
    // Pictures sent before a damaged part may still wait in the socket on a loaded
    // machine: the damage shows in the first result that is not a picture.
    auto afterThePictures = [&](std::string_view& picture) {
        Result result = Result::Picture;
        for (int i = 0; i < 1000 && result == Result::Picture; ++i)
            result = nextResult(picture);
        return result;
    };
    std::string_view picture;
    // The pictures must match the encoder's frames from index 0 on, which shows that none is lost
    // or repeated at the start of the stream.
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(nextResult(picture), Result::Picture);
        EXPECT_EQ(picture, encoder.Frames().Frame(i));
    }
    // After the oversized part the same connection must still yield a picture. The cut comes last
    // because it ends the link.
    encoder.SendOversizedPart(0x40000);
    EXPECT_EQ(afterThePictures(picture), Result::Dropped);
    ASSERT_EQ(nextResult(picture), Result::Picture);
    encoder.CutNextPart();
    EXPECT_EQ(afterThePictures(picture), Result::ConnectionLost);
    client.CloseSocket();
}

TEST(FrameQueue, KeepsThirtyPicturesInOrderAndDropsTheRest)
{
    FrameQueue queue;
    const std::string picture = FakeJpeg(4000);
    const auto* bytes = reinterpret_cast<const uint8_t*>(picture.data());
    EXPECT_EQ(queue.PushFrame(bytes, 4000), -1) << "no buffers before Allocate";
    queue.Allocate();
    // The lengths 100, 101 and so on mark the pictures, so the loop that pops them can prove the
    // order.
    for (int i = 0; i < FrameQueue::kBufferCount; ++i)
        ASSERT_EQ(queue.PushFrame(bytes, 100 + i), 0);
    EXPECT_EQ(queue.PushFrame(bytes, 4000), -1) << "a full queue drops the new picture";
    EXPECT_EQ(queue.PushFrame(nullptr, 10), -1);

    FrameBuffer working;
    for (int i = 0; i < FrameQueue::kBufferCount; ++i) {
        ASSERT_TRUE(queue.PopFrame(working));
        EXPECT_EQ(working.Length, 100 + i);
    }
    EXPECT_FALSE(queue.PopFrame(working));

    const std::string tooLong = FakeJpeg(FrameBuffer::kCapacity);
    // The capacity is an exclusive limit: a picture of exactly kCapacity bytes is refused, and one
    // byte less fits.
    EXPECT_EQ(queue.PushFrame(reinterpret_cast<const uint8_t*>(tooLong.data()), FrameBuffer::kCapacity), -1);
    EXPECT_EQ(queue.PushFrame(reinterpret_cast<const uint8_t*>(tooLong.data()), FrameBuffer::kCapacity - 1), 0);
    // One picture is still waiting here. FreeAll discards it along with the buffers, so pushing
    // fails again as it did before Allocate.
    queue.FreeAll();
    EXPECT_EQ(queue.ReadyCount(), 0);
    EXPECT_EQ(queue.PushFrame(bytes, 10), -1);
}

TEST(FrameQueue, AWaitEndsWithThePictureAnotherThreadPushesOrWithAWake)
{
    FrameQueue queue;
    queue.Allocate();
    const std::string picture = FakeJpeg(4000);
    FrameBuffer working;
    // The bound only keeps a broken wake from hanging the test.
    constexpr DWORD kBound = 60000;

    // The push may come before or after the wait begins, and the wait must return the picture
    // either way.
    std::thread pusher([&] { queue.PushFrame(reinterpret_cast<const uint8_t*>(picture.data()), 4000); });
    EXPECT_TRUE(queue.WaitFrame(working, kBound));
    EXPECT_EQ(working.Length, 4000);
    pusher.join();

    std::thread waker([&] { queue.Wake(); });
    EXPECT_FALSE(queue.WaitFrame(working, kBound)) << "a stop ends the wait without a picture";
    waker.join();

    // A wake that comes before the wait ends that one wait only.
    queue.Wake();
    queue.PushFrame(reinterpret_cast<const uint8_t*>(picture.data()), 3000);
    // The remembered wake wins over the picture that is already queued, so this wait returns
    // false. The picture is not lost: the next wait delivers its 3000 bytes.
    EXPECT_FALSE(queue.WaitFrame(working, kBound));
    EXPECT_TRUE(queue.WaitFrame(working, kBound));
    EXPECT_EQ(working.Length, 3000);
}
