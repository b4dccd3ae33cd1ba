/*
 * Cuts a received byte stream into parts and hands out those that look like a whole JPEG. ReadPart
 * takes a first piece, finds the length in it with ParsePartHeader, lets ReadRest fetch or discard
 * the bytes still missing, and checks the picture's first and last two bytes. The buffer is
 * refilled from its start on each call; only the search deadline carries over from one call to the
 * next.
 */
#include "lumora/dataop/MjpegPartReader.h"

#include "lumora/foundation/AppLogFile.h"
#include "platform/base/Time.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr std::string_view kContentLength = "Content-Length: ";

} // namespace

int ParsePartHeader(const char* buffer, int length, int& pictureStart, int& pictureLength)
{
    if (buffer == nullptr || length < 1)
        return -1;
    const std::string_view received(buffer, static_cast<size_t>(length));
    const size_t name = received.find(kContentLength);
    if (name == std::string_view::npos)
        return -1;
    const size_t digits = name + kContentLength.size();
    const size_t cr = received.find('\r', digits);
    if (cr == std::string_view::npos)
        return -1;
    long long value = 0;
    // Capping after each digit keeps the value from overflowing, however long the number is. The
    // first character that is not a digit ends it, and no digits give length 0.
    for (size_t i = digits; i < cr && received[i] >= '0' && received[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (received[i] - '0'), INT_MAX);
    // The 4 covers CR LF CR LF. With the name at 40 and "12000" after it, the digits start at 56,
    // the CR is at 61 and the picture at 65, perhaps beyond the bytes received so far.
    const long long start = static_cast<long long>(cr) + 4;
    if (start > INT_MAX)
        return -1;
    pictureStart = static_cast<int>(start);
    pictureLength = static_cast<int>(value);
    return 0;
}

MjpegPartReader::Result MjpegPartReader::ReadPart(const ReceiveFunction& receive, const std::atomic<bool>& stop,
                                                  std::string_view& picture)
{
    picture = {};
    const long first = receive(m_buffer.data(), kPieceSize);
    if (first <= 0) {
        m_searchDeadline = 0;
        return Result::ConnectionLost;
    }
    const unsigned long long now = GetTickCount64();
    const unsigned long long deadline = now + kWholePartLimitMs;
    const int received = static_cast<int>(std::min<long>(first, kPieceSize));
    int start = 0;
    int length = 0;
    // The length line must lie whole in this one piece, since the next call overwrites it instead
    // of joining the two.
    if (ParsePartHeader(m_buffer.data(), received, start, length) != 0)
        return SkipWhileSearching(now);
    m_searchDeadline = 0;

    const long long partEnd = static_cast<long long>(start) + length;
    // With start 65 the longest part kept is 196542 bytes, ending at 196607; one byte more reaches
    // kBufferSize and is read off.
    const bool dropped = partEnd >= kBufferSize;
    if (dropped)
        CAppLogFile::GetInstance()->Print("*****************drop thread mjpeg len = %d**************\n", length);

    Result failure = Result::ConnectionLost;
    if (!ReadRest(receive, stop, received, static_cast<int>(std::min<long long>(partEnd, INT_MAX)), dropped, deadline,
                  failure)) {
        if (failure == Result::TooSlow)
            CAppLogFile::GetInstance()->Print("A stream part of %d bytes was not whole within %llu ms and is dropped.",
                                              length, kWholePartLimitMs);
        return failure;
    }
    if (dropped)
        return Result::Dropped;

    const auto* bytes = reinterpret_cast<const unsigned char*>(m_buffer.data() + start);
    // The length test comes first because the tail checks would index before a picture shorter
    // than two bytes.
    if (length < 4 || length + kPieceSize >= kFrameBufferSize || bytes[0] != 0xFF || bytes[1] != 0xD8 ||
        bytes[length - 2] != 0xFF || bytes[length - 1] != 0xD9)
        return Result::Skipped;
    picture = std::string_view(m_buffer.data() + start, static_cast<size_t>(length));
    return Result::Picture;
}

MjpegPartReader::Result MjpegPartReader::SkipWhileSearching(unsigned long long now)
{
    if (m_searchDeadline == 0) {
        m_searchDeadline = now + kWholePartLimitMs;
        return Result::Skipped;
    }
    // If the first skipped piece came at 1000 ms, one at 5999 is still skipped and one at 6000
    // gives TooSlow, after which a new search may start.
    if (now < m_searchDeadline)
        return Result::Skipped;
    m_searchDeadline = 0;
    CAppLogFile::GetInstance()->Print("No stream part header came within %llu ms; the bytes before it are dropped.",
                                      kWholePartLimitMs);
    return Result::TooSlow;
}

bool MjpegPartReader::ReadRest(const ReceiveFunction& receive, const std::atomic<bool>& stop, int received,
                               int partEnd, bool discard, unsigned long long deadline, Result& failure)
{
    long long remaining = static_cast<long long>(partEnd) - received;
    int offset = received;
    // When the first piece already held the whole part, nothing remains and neither the stop flag
    // nor the clock is looked at.
    while (remaining > 0) {
        if (stop) {
            failure = Result::Stopped;
            return false;
        }
        // A part that fits is taken in as few receives as the socket allows; one too
        // large for the buffer is counted off through the scratch piece. Never past
        // the part's end, so the next receive starts at the next part's header.
        const long piece = static_cast<long>(discard ? std::min<long long>(remaining, kPieceSize) : remaining);
        char* target = discard ? m_scratch.data() : m_buffer.data() + offset;
        const long count = receive(target, piece);
        if (count <= 0) {
            failure = Result::ConnectionLost;
            return false;
        }
        const long taken = std::min(count, piece);
        remaining -= taken;
        if (!discard)
            offset += static_cast<int>(taken);
        // Checked only while bytes are missing, so a part whose last byte comes late still counts
        // as whole.
        if (remaining > 0 && GetTickCount64() >= deadline) {
            failure = Result::TooSlow;
            return false;
        }
    }
    return true;
}
