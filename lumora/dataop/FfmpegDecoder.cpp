/*
 * Decodes single JPEG pictures through FFmpeg functions reached by pointers in a shared library
 * object. Open must succeed before Decode, which sends one packet, receives one frame and hands
 * out pointers into that frame without copying pixels. Opening and decoding are each serialised by
 * a lock of the library object, the second taken in InvokeDecodeCallback.
 */
#include "lumora/dataop/FfmpegDecoder.h"

#include "lumora/foundation/AppLogFile.h"

#include <cstring>
#include <exception>

FfmpegDecoder::~FfmpegDecoder()
{
    Free();
}

bool FfmpegDecoder::Open(int reduction)
{
    CriticalSectionLock lock(m_library.DecoderOpenLock);
    const FfmpegLibrary& f = m_library;
    // Decode and Free call these functions without testing them again. A decoder already open is
    // refused and left as it is.
    if (m_context != nullptr || f.avcodec_find_decoder == nullptr || f.avcodec_alloc_context3 == nullptr ||
        f.avcodec_open2 == nullptr || f.avcodec_free_context == nullptr || f.avcodec_send_packet == nullptr ||
        f.avcodec_receive_frame == nullptr || f.av_packet_alloc == nullptr || f.av_packet_free == nullptr ||
        f.av_frame_alloc == nullptr || f.av_frame_free == nullptr || f.av_pix_fmt_get_chroma_sub_sample == nullptr)
        return false;
    m_codec = f.avcodec_find_decoder(AV_CODEC_ID_MJPEG);
    if (m_codec == nullptr)
        return false;
    m_context = f.avcodec_alloc_context3(m_codec);
    m_picture = f.av_frame_alloc();
    m_packet = f.av_packet_alloc();
    if (m_context == nullptr || m_picture == nullptr || m_packet == nullptr) {
        Free();
        return false;
    }
    // lowres counts only when set before avcodec_open2.
    m_context->lowres = reduction;
    if (f.avcodec_open2(m_context, m_codec, nullptr) < 0) {
        Free();
        return false;
    }
    m_reduction = reduction;
    // The pool is optional: without these functions m_packetPool stays null and Decode lends the
    // caller's bytes instead. Each buffer has room for the padding that FillPooledPacket clears.
    if (f.av_packet_unref != nullptr && f.av_buffer_pool_init != nullptr && f.av_buffer_pool_get != nullptr &&
        f.av_buffer_pool_uninit != nullptr)
        m_packetPool = f.av_buffer_pool_init(kPooledPictureSize + AV_INPUT_BUFFER_PADDING_SIZE, nullptr);
    return true;
}

bool FfmpegDecoder::Reopen(int reduction)
{
    {
        // The inner block releases the lock before Open takes it again. If Open fails, the decoder
        // stays closed with reduction 0.
        CriticalSectionLock lock(m_library.DecoderOpenLock);
        Free();
    }
    return Open(reduction);
}

bool FfmpegDecoder::Decode(const uint8_t* data, int length, DecodedPicture& picture)
{
    if (m_context == nullptr || data == nullptr || length <= 0)
        return false;
    int sent = 0;
    if (FillPooledPacket(data, length)) {
        sent = m_library.avcodec_send_packet(m_context, m_packet);
        // Drops the packet's reference, also after a failed send; the buffer returns to the pool
        // once the decoder has dropped its own.
        m_library.av_packet_unref(m_packet);
    } else {
        // The packet only borrows the caller's bytes: without a buffer reference
        // the decoder copies what it keeps.
        m_packet->data = const_cast<uint8_t*>(data);
        m_packet->size = length;
        sent = m_library.avcodec_send_packet(m_context, m_packet);
        m_packet->data = nullptr;
        m_packet->size = 0;
    }
    if (sent < 0 || m_library.avcodec_receive_frame(m_context, m_picture) < 0)
        return false;
    // All three planes must exist, so a grey picture with only a Y plane is refused. U and V need
    // equal strides because DecodedPicture has one UVStride for both.
    if (m_picture->data[0] == nullptr || m_picture->data[1] == nullptr || m_picture->data[2] == nullptr ||
        m_picture->linesize[1] != m_picture->linesize[2])
        return false;
    int shiftX = 0;
    int shiftY = 0;
    if (m_library.av_pix_fmt_get_chroma_sub_sample(static_cast<AVPixelFormat>(m_picture->format), &shiftX, &shiftY) < 0)
        return false;
    picture.Y = m_picture->data[0];
    picture.U = m_picture->data[1];
    picture.V = m_picture->data[2];
    picture.YStride = m_picture->linesize[0];
    picture.UVStride = m_picture->linesize[1];
    picture.Width = m_picture->width;
    picture.Height = m_picture->height;
    // The decoder keeps the stream's size as the coded size when it reduces.
    picture.FullWidth = m_context->coded_width > 0 ? m_context->coded_width : m_picture->width << m_reduction;
    // Without a coded height the reduction is undone by shifting: 90 rows at reduction 3 give 90
    // << 3 = 720.
    picture.FullHeight = m_context->coded_height > 0 ? m_context->coded_height : m_picture->height << m_reduction;
    picture.ChromaShiftX = shiftX;
    picture.ChromaShiftY = shiftY;
    return true;
}

bool FfmpegDecoder::FillPooledPacket(const uint8_t* data, int length)
{
    // The limit 0x30400 is 197632 bytes: a picture of exactly that length still fits, and one byte
    // more makes Decode lend the caller's bytes.
    if (m_packetPool == nullptr || length > kPooledPictureSize)
        return false;
    AVBufferRef* buffer = m_library.av_buffer_pool_get(m_packetPool);
    if (buffer == nullptr)
        return false;
    std::memcpy(buffer->data, data, static_cast<size_t>(length));
    // The decoder may read this far past the end.
    std::memset(buffer->data + length, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    m_packet->buf = buffer;
    m_packet->data = buffer->data;
    m_packet->size = length;
    return true;
}

void FfmpegDecoder::Free()
{
    // Each FFmpeg call here sets the pointer it is given to null, so a second Free does nothing.
    // The tests let it clean up a half-finished Open.
    if (m_context != nullptr)
        m_library.avcodec_free_context(&m_context);
    if (m_picture != nullptr)
        m_library.av_frame_free(&m_picture);
    if (m_packet != nullptr)
        m_library.av_packet_free(&m_packet);
    // Buffers the decoder still holds free the pool when they come back.
    if (m_packetPool != nullptr)
        m_library.av_buffer_pool_uninit(&m_packetPool);
    m_codec = nullptr;
    m_reduction = 0;
}

bool InvokeDecodeCallback(FfmpegDecoder& decoder, const uint8_t* data, int length, DecodedPicture& picture)
{
    // Taken outside the try block, so it is still held while a failure is logged.
    CriticalSectionLock lock(FfmpegLibrary::Get().PreviewCallbackLock);
    try {
        return decoder.Decode(data, length, picture);
    } catch (const std::exception& error) {
        CAppLogFile::GetInstance()->Print("Decoding a preview picture failed: %s", error.what());
        return false;
    }
}
