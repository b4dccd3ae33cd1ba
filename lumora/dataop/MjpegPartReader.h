#pragma once
// Reads the parts of an encoder's MJPEG multipart stream, one picture per part.
// Every part's header must end with its "Content-Length: " line.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// Finds "Content-Length: N" CR in the received bytes: the picture starts 4 bytes
// after that CR. 0 when found; -1 for no bytes, no such line, or no CR after it.
int ParsePartHeader(const char* buffer, int length, int& pictureStart, int& pictureLength);

class MjpegPartReader {
public:
    static constexpr int kBufferSize = 0x30000;
    static constexpr int kPieceSize = 1024;
    // A picture is kept only when it fits a frame buffer with a piece to spare.
    static constexpr int kFrameBufferSize = 0x30400;
    // From a part's first bytes to its last, and from the first bytes skipped while
    // looking for a part header to the header: an encoder that sends each byte just
    // inside the receive time-out would otherwise hold the reader for hours. Noticed
    // at the piece that comes after it, so a part or a search is given up at most one
    // receive time-out later.
    static constexpr unsigned long long kWholePartLimitMs = 5000;

    enum class Result {
        Picture,         // `picture` holds one JPEG from FF D8 to FF D9
        Skipped,         // data came, but no part header or not a picture
        Dropped,         // the part was too large for the buffer and was read off
        TooSlow,         // the part was not whole, or no part header came, within kWholePartLimitMs
        ConnectionLost,  // a receive gave no data: the peer closed, a time-out or an error
        Stopped,         // the stop flag was seen inside a part
    };

    // Receives at most `size` bytes into `buffer`: the byte count, 0 when the peer
    // closed, negative on error.
    using ReceiveFunction = std::function<long(char* buffer, long size)>;

    // Reads one part; `picture` points into the reader's buffer until the next read.
    Result ReadPart(const ReceiveFunction& receive, const std::atomic<bool>& stop, std::string_view& picture);

private:
    // Bytes without a part header: Skipped until the search has lasted kWholePartLimitMs.
    Result SkipWhileSearching(unsigned long long now);
    bool ReadRest(const ReceiveFunction& receive, const std::atomic<bool>& stop, int received, int partEnd,
                  bool discard, unsigned long long deadline, Result& failure);

    std::vector<char> m_buffer = std::vector<char>(kBufferSize);
    std::vector<char> m_scratch = std::vector<char>(kPieceSize);
    // When the search for the next part header gives up; 0 while none runs. A part
    // header or a lost link ends the search.
    unsigned long long m_searchDeadline = 0;
};
