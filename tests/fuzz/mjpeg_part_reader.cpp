// The MJPEG part reader over arbitrary stream bytes, handed out in receive sizes
// chosen by the input's first byte.
#include "lumora/dataop/MjpegPartReader.h"

#include <algorithm>
#include <cstring>

// Parses the start of the input as a part header, then reads parts until the reader reports
// ConnectionLost. A picture that isn't empty has to start with 0xFF and end with 0xD9, or the run
// traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // A first byte of 0 gives receives of 1 byte, one of 255 gives up to 2041.
    const long chunk = 1 + data[0] * 8;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;

    int start = 0;
    int pictureLength = 0;
    ParsePartHeader(bytes, static_cast<int>(std::min<size_t>(length, 1024)), start, pictureLength);

    size_t offset = 0;
    const MjpegPartReader::ReceiveFunction receive = [&](char* buffer, long wanted) {
        // Once offset reaches length the count is 0, and it stays 0 for later calls.
        const long count = std::min({wanted, chunk, static_cast<long>(length - offset)});
        std::memcpy(buffer, bytes + offset, static_cast<size_t>(count));
        offset += static_cast<size_t>(count);
        return count;
    };
    static MjpegPartReader reader;
    const std::atomic<bool> stop{false};
    std::string_view picture;
    while (reader.ReadPart(receive, stop, picture) != MjpegPartReader::Result::ConnectionLost) {
        if (!picture.empty() && (static_cast<unsigned char>(picture.front()) != 0xFF ||
                                 static_cast<unsigned char>(picture.back()) != 0xD9))
            __builtin_trap();
    }
    return 0;
}
