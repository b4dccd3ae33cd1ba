#pragma once
// FFmpeg's decoder libraries, loaded at run time by name once per process and kept
// loaded until the process ends. A missing library or function leaves the matching
// pointer null; callers check before they decode.
#include "platform/base/Sync.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

class FfmpegLibrary {
public:
    static constexpr char kAvcodecName[] = "libavcodec.so.59";
    static constexpr char kAvutilName[] = "libavutil.so.57";

    // The process-wide instance; the first call loads the libraries.
    static FfmpegLibrary& Get();

    bool IsLoaded() const { return m_avcodec != nullptr && m_avutil != nullptr; }

    const AVCodec* (*avcodec_find_decoder)(enum AVCodecID) = nullptr;
    AVCodecContext* (*avcodec_alloc_context3)(const AVCodec*) = nullptr;
    int (*avcodec_open2)(AVCodecContext*, const AVCodec*, AVDictionary**) = nullptr;
    void (*avcodec_free_context)(AVCodecContext**) = nullptr;
    int (*avcodec_send_packet)(AVCodecContext*, const AVPacket*) = nullptr;
    int (*avcodec_receive_frame)(AVCodecContext*, AVFrame*) = nullptr;
    AVPacket* (*av_packet_alloc)() = nullptr;
    void (*av_packet_free)(AVPacket**) = nullptr;
    AVFrame* (*av_frame_alloc)() = nullptr;
    void (*av_frame_free)(AVFrame**) = nullptr;
    int (*av_pix_fmt_get_chroma_sub_sample)(enum AVPixelFormat, int*, int*) = nullptr;
    // Optional: without them a decoder lets FFmpeg copy every picture it is given.
    void (*av_packet_unref)(AVPacket*) = nullptr;
    AVBufferPool* (*av_buffer_pool_init)(size_t, AVBufferRef* (*)(size_t)) = nullptr;
    AVBufferRef* (*av_buffer_pool_get)(AVBufferPool*) = nullptr;
    void (*av_buffer_pool_uninit)(AVBufferPool**) = nullptr;

    // Serialises the opening of decoders of every preview in the process.
    CRITICAL_SECTION DecoderOpenLock;
    // Serialises every decode call of every preview in the process.
    CRITICAL_SECTION PreviewCallbackLock;

private:
    FfmpegLibrary();

    void* m_avutil = nullptr;
    void* m_avcodec = nullptr;
};
