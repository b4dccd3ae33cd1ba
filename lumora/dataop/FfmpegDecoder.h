#pragma once
// One preview's MJPEG decoder: context, decoder, decoded picture and packet of one
// run of its play thread, freed when the run ends.
#include "lumora/dataop/FfmpegLibrary.h"

#include <cstdint>

// The planes of the last decoded picture; valid until the next decode.
struct DecodedPicture {
    const uint8_t* Y = nullptr;
    const uint8_t* U = nullptr;
    const uint8_t* V = nullptr;
    int YStride = 0;
    int UVStride = 0;
    int Width = 0;
    int Height = 0;
    // The stream's own size: the picture's size before any reduction.
    int FullWidth = 0;
    int FullHeight = 0;
    // log2 of the chroma subsampling: 1, 1 for 4:2:0; 1, 0 for 4:2:2; 0, 0 for 4:4:4.
    int ChromaShiftX = 1;
    int ChromaShiftY = 1;
};

class FfmpegDecoder {
public:
    FfmpegDecoder() = default;
    ~FfmpegDecoder();
    FfmpegDecoder(const FfmpegDecoder&) = delete;
    FfmpegDecoder& operator=(const FfmpegDecoder&) = delete;

    // Opens the MJPEG decoder under the process's decoder-open lock, decoding every
    // picture reduced 2^reduction times both ways (0 to 3); false when the libraries,
    // a function or the decoder are missing, or it cannot be opened.
    bool Open(int reduction = 0);
    // Closes and opens again with another reduction, which the decoder fixes at opening.
    bool Reopen(int reduction);
    bool IsOpen() const { return m_context != nullptr; }
    int Reduction() const { return m_reduction; }
    // Decodes one whole JPEG picture.
    bool Decode(const uint8_t* data, int length, DecodedPicture& picture);

    // The largest picture that goes to the decoder in a buffer of its own.
    static constexpr int kPooledPictureSize = 0x30400;

private:
    void Free();
    // Puts the picture into a buffer from the decoder's pool, which FFmpeg keeps a
    // reference to instead of allocating and copying a buffer for every picture;
    // false (nothing set) without the pool or for a larger picture.
    bool FillPooledPacket(const uint8_t* data, int length);

    FfmpegLibrary& m_library = FfmpegLibrary::Get();
    AVCodecContext* m_context = nullptr;
    const AVCodec* m_codec = nullptr;
    AVFrame* m_picture = nullptr;
    AVPacket* m_packet = nullptr;
    AVBufferPool* m_packetPool = nullptr;
    int m_reduction = 0;
};

// One decode at a time in the whole process (the preview callback lock); a failure
// of any kind, an exception included, is a picture not decoded.
bool InvokeDecodeCallback(FfmpegDecoder& decoder, const uint8_t* data, int length, DecodedPicture& picture);
