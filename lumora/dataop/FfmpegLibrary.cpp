/*
 * Resolves FFmpeg's decoder functions at run time, so the program starts even where the libraries
 * are missing. The first Get builds the instance: its constructor prepares the two locks, opens
 * both libraries and looks up each function, and it goes on after a failed load, leaving pointers
 * null.
 */
#include "lumora/dataop/FfmpegLibrary.h"

#include "lumora/foundation/Trace.h"

#include <cstdio>

#include <dlfcn.h>

namespace {

// A null handle is caught before dlsym, which on glibc would take it as RTLD_DEFAULT and search
// the whole process for the name.
template <typename Function>
void Bind(void* library, const char* name, Function& function)
{
    function = library != nullptr ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}

} // namespace

FfmpegLibrary& FfmpegLibrary::Get()
{
    // Never destroyed: decoders of previews may still be freed during process exit.
    static FfmpegLibrary* const instance = new FfmpegLibrary();
    return *instance;
}

FfmpegLibrary::FfmpegLibrary()
{
    InitializeCriticalSection(&DecoderOpenLock);
    InitializeCriticalSection(&PreviewCallbackLock);
    // RTLD_NOW makes an unresolved symbol fail here rather than at a later decode call.
    m_avutil = dlopen(kAvutilName, RTLD_NOW | RTLD_LOCAL);
    m_avcodec = dlopen(kAvcodecName, RTLD_NOW | RTLD_LOCAL);
    if (!IsLoaded())
        TraceText("load ffmpeg dll failed!\n");

    Bind(m_avcodec, "avcodec_find_decoder", avcodec_find_decoder);
    Bind(m_avcodec, "avcodec_alloc_context3", avcodec_alloc_context3);
    Bind(m_avcodec, "avcodec_open2", avcodec_open2);
    Bind(m_avcodec, "avcodec_free_context", avcodec_free_context);
    Bind(m_avcodec, "avcodec_send_packet", avcodec_send_packet);
    Bind(m_avcodec, "avcodec_receive_frame", avcodec_receive_frame);
    Bind(m_avcodec, "av_packet_alloc", av_packet_alloc);
    Bind(m_avcodec, "av_packet_free", av_packet_free);
    Bind(m_avutil, "av_frame_alloc", av_frame_alloc);
    Bind(m_avutil, "av_frame_free", av_frame_free);
    Bind(m_avutil, "av_pix_fmt_get_chroma_sub_sample", av_pix_fmt_get_chroma_sub_sample);
    Bind(m_avcodec, "av_packet_unref", av_packet_unref);
    Bind(m_avutil, "av_buffer_pool_init", av_buffer_pool_init);
    Bind(m_avutil, "av_buffer_pool_get", av_buffer_pool_get);
    Bind(m_avutil, "av_buffer_pool_uninit", av_buffer_pool_uninit);
}
