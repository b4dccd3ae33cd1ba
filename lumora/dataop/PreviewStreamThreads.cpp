// The preview's download thread (stream to frame queue) and play thread (frame
// queue to decoder to windows).
#include "lumora/dataop/FfmpegDecoder.h"
#include "lumora/dataop/MjpegPartReader.h"
#include "lumora/dataop/PreviewStream.h"
#include "lumora/foundation/AppLogFile.h"
#include "platform/base/Time.h"
#include "platform/gdi/WinGdi.h"
#include "platform/ui/ScopedGetDC.h"

#include <algorithm>
#include <exception>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kAttempts = 5;
// While paused, both threads look at the flag this often.
constexpr DWORD kPausedPollMs = 5;
constexpr ULONGLONG kNoDataLimitMs = 3000;
// About 10 s without a picture before the online picture shows.
constexpr ULONGLONG kNoPictureLimitMs = 10000;
// The longest wait for a picture; a stop ends it at once.
constexpr DWORD kPictureWaitMs = 100;
// The MJPEG decoder reduces by at most 2^3 both ways.
constexpr int kMaxReduction = 3;

CAppLogFile* Log()
{
    return CAppLogFile::GetInstance();
}

} // namespace

bool CPreviewStream::CreateSocket()
{
    std::lock_guard<std::mutex> lock(SocketLock);
    if (StopRequested)
        return false;
    const int created = Http.Socket();
    if (m_wakeSocket != CHttpSocket::kNoSocket)
        ::close(m_wakeSocket);
    m_wakeSocket = created != 0 ? ::fcntl(Http.GetSocketHandle(), F_DUPFD_CLOEXEC, 0) : CHttpSocket::kNoSocket;
    return created != 0;
}

// Runs without the socket lock: a stop meanwhile shuts the socket down through the
// second descriptor, which ends the connect's wait.
bool CPreviewStream::ConnectSocket(const std::string& host)
{
    if (StopRequested)
        return false;
    const bool connected = Http.Connect(host.c_str(), 80) != 0;
    if (!connected)
        DropWakeSocket();
    // A socket shut down before its connect began reports no error.
    return connected && !StopRequested;
}

void CPreviewStream::CloseSocket()
{
    Http.CloseSocket();
    DropWakeSocket();
}

void CPreviewStream::DropWakeSocket()
{
    std::lock_guard<std::mutex> lock(SocketLock);
    if (m_wakeSocket != CHttpSocket::kNoSocket)
        ::close(m_wakeSocket);
    m_wakeSocket = CHttpSocket::kNoSocket;
}

bool CPreviewStream::PauseUnlessStopped(DWORD milliseconds)
{
    return WaitForSingleObject(m_stopEvent, milliseconds) == WAIT_TIMEOUT;
}

// An encoder that accepts and closes at once would otherwise be linked to hundreds
// of times a second, for as long as the tile shows.
void CPreviewStream::PauseBeforeRelink()
{
    m_relinkPause = m_relinkPause == 0 ? Settings.FirstRelinkPause
                                       : std::min(m_relinkPause * 2, Settings.LongestRelinkPause);
    Log()->Print("Download thread: no whole picture came over the link; the next one in %lu ms.pThis = %p",
                 static_cast<unsigned long>(m_relinkPause), static_cast<void*>(this));
    PauseUnlessStopped(m_relinkPause);
}

void CPreviewStream::DownloadThread()
{
    m_relinkPause = 0;
    // The download restarts by running again on the same thread, so that a stop
    // has exactly one thread to join.
    for (;;) {
        const bool setUp = DownloadRun();
        Receiving = false;
        CloseSocket();
        if (StopRequested) {
            Log()->Print("A Download thread exit!");
            return;
        }
        if (!setUp)
            PauseUnlessStopped(Settings.FailedSocketPause);
        Log()->Print("A Download thread has restart!");
    }
}

bool CPreviewStream::DownloadRun()
{
    Log()->Print("Start DownloadThread!");
    std::string host;
    std::string path;
    SplitHttpUrl(StreamUrl, host, path);
    long requestLength = 0;
    Http.FormatRequestHeader(host.c_str(), path.c_str(), requestLength);
    Http.SetResponseHeaderLimit(MjpegPartReader::kWholePartLimitMs);
    if (Http.IsConnected() || !CreateSocket()) {
        Log()->Print("Download thread will goto END because socket init fail.");
        return false;
    }
    ConnectStream(host);

    ULONGLONG lastData = GetTickCount64();
    Log()->Print("Download thread loop will start ..., pThis = %p", static_cast<void*>(this));
    MjpegPartReader reader;
    const MjpegPartReader::ReceiveFunction receive = [this](char* buffer, long size) {
        return Http.Receive(buffer, size);
    };
    bool linkGavePicture = false;
    while (!StopRequested) {
        if (Paused) {
            PauseUnlessStopped(kPausedPollMs);
            continue;
        }
        using Result = MjpegPartReader::Result;
        auto result = Result::ConnectionLost;
        std::string_view picture;
        if (Http.IsConnected())
            result = reader.ReadPart(receive, StopRequested, picture);
        if (result == Result::Stopped)
            break;
        if (result != Result::ConnectionLost)
            lastData = GetTickCount64();
        if (result == Result::Picture) {
            Frames.PushFrame(reinterpret_cast<const uint8_t*>(picture.data()), static_cast<int>(picture.size()));
            Receiving = true;
            linkGavePicture = true;
            m_relinkPause = 0;
        }
        // No pause, not even after a skipped chunk (the line end behind each
        // picture arrives as one): the next receive waits for the encoder. A part
        // too slow to come whole ends the link, as a lost one does.
        if (result != Result::ConnectionLost && result != Result::TooSlow)
            continue;
        if (result == Result::ConnectionLost)
            Log()->Print("Download thread: the http socket get error...pThis = %p", static_cast<void*>(this));
        if (!linkGavePicture)
            PauseBeforeRelink();
        if (StopRequested)
            break;
        if (GetTickCount64() - lastData > kNoDataLimitMs) {
            Log()->Print("Download thread loop will finish because no data received in 30 sec...pThis = %p",
                         static_cast<void*>(this));
            break;
        }
        ReconnectStream(host);
        linkGavePicture = false;
        PauseUnlessStopped(1);
    }
    return true;
}

void CPreviewStream::ConnectStream(const std::string& host)
{
    for (int attempt = 0; attempt < kAttempts && !StopRequested; ++attempt) {
        if (Http.GetSocketHandle() == CHttpSocket::kNoSocket && !CreateSocket())
            break;
        if (ConnectSocket(host))
            break;
        PauseUnlessStopped(Settings.RetryPause);
    }
    Http.SetTimeout(Settings.TimeOut, 0);
    Http.SetTimeout(Settings.TimeOut, 1);
    for (int attempt = 0; attempt < kAttempts && !StopRequested; ++attempt) {
        if (Http.IsConnected() && SendStreamRequest())
            break;
        PauseUnlessStopped(Settings.RetryPause);
    }
}

void CPreviewStream::ReconnectStream(const std::string& host)
{
    CloseSocket();
    if (!CreateSocket() || !ConnectSocket(host)) {
        Log()->Print("Download thread: the http socket reconnect fail.pThis = %p", static_cast<void*>(this));
        PauseUnlessStopped(Settings.FailedSocketPause);
        return;
    }
    // A new socket needs its time-outs too, or a silent encoder would block the
    // receive for good.
    Http.SetTimeout(Settings.TimeOut, 0);
    Http.SetTimeout(Settings.TimeOut, 1);
    SendStreamRequest();
    Log()->Print("Download thread: the http socket reconnect success.pThis = %p", static_cast<void*>(this));
}

// A response header that does not come whole within a part's bound ends the link, as
// such a part does; the next link's header is then read as bytes before a part.
bool CPreviewStream::SendStreamRequest()
{
    if (!Http.SendRequest())
        return false;
    if (Http.ResponseHeaderTimedOut()) {
        Log()->Print("Download thread: the stream's response header was not whole within %llu ms; the link is "
                     "made anew.pThis = %p",
                     MjpegPartReader::kWholePartLimitMs, static_cast<void*>(this));
        CloseSocket();
    }
    return true;
}

void CPreviewStream::PlayThread()
{
    Log()->Print("A Play thread start ...");
    FfmpegDecoder decoder;
    if (!decoder.Open()) {
        Log()->Print("PlayThread: ResetAVDecoder fail, the Play thread will exit!");
        return;
    }
    const auto working = std::make_unique<FrameBuffer>();
    ULONGLONG lastPicture = GetTickCount64();
    bool onlineShown = false;
    bool sizeKnown = false;
    while (!StopRequested) {
        if (Paused) {
            PauseUnlessStopped(kPausedPollMs);
            continue;
        }
        // Waits for the download thread's next picture rather than polling for it:
        // sixteen tiles polling every 10 ms woke more often than they drew.
        if (!Frames.WaitFrame(*working, kPictureWaitMs)) {
            if (GetTickCount64() - lastPicture > kNoPictureLimitMs) {
                lastPicture = GetTickCount64();
                if (!onlineShown)
                    DrawStatusImage("tx_online.png");
                onlineShown = true;
            }
            continue;
        }
        if (Paused || StopRequested)
            continue;
        // Dropped unseen (console minimised, another page shown, the tile paged
        // away): the next picture after a window shows again is drawn, and a hidden
        // preview does not count as one without pictures.
        if (!AnyWindowShows()) {
            lastPicture = GetTickCount64();
            continue;
        }
        try {
            // The run's first picture decodes full size: until then the stream's size is unknown.
            const int reduction = sizeKnown ? ChooseReduction() : 0;
            if (reduction != decoder.Reduction() && !decoder.Reopen(reduction)) {
                Log()->Print("PlayThread: ResetAVDecoder fail, the Play thread will exit!");
                break;
            }
            DecodeReduction = decoder.Reduction();
            DecodedPicture picture;
            ++DecodedPictures;
            if (!InvokeDecodeCallback(decoder, working->Data.get(), working->Length, picture))
                continue;
            if (StopRequested)
                break;
            sizeKnown = true;
            if (picture.FullWidth != FrameWidth || picture.FullHeight != FrameHeight) {
                FrameWidth = picture.FullWidth;
                FrameHeight = picture.FullHeight;
                Log()->Print("!!!change video frame size:[width:%d height:%d]", picture.FullWidth,
                             picture.FullHeight);
            }
            DrawPicture(picture);
            ++DrawnPictures;
            lastPicture = GetTickCount64();
            onlineShown = false;
        } catch (const std::exception& error) {
            Log()->Print("A Play thread get a exception, the picture is dropped: %s", error.what());
        }
    }
    Log()->Print("A Play thread has exit!");
}

bool CPreviewStream::TargetRect(const CRender& renderer, bool first, RECT& target) const
{
    target = RECT{};
    if (GetWindowRect(renderer.GetWindow(), &target) == FALSE)
        return false;
    if (KeepsNameStrip(renderer.GetWindow(), first))
        target.bottom -= Settings.NameStripHeight;
    return true;
}

namespace {

// Shown: the window and its ancestors visible, its top-level window not minimised,
// and some part of it not clipped away by its parents.
bool WindowShows(HWND window)
{
    if (!IsWindowVisible(window) || IsIconic(GetAncestor(window, GA_ROOT)))
        return false;
    const ScopedGetDC dc(window);
    RECT box{};
    return dc && GetClipBox(dc.Get(), &box) > NULLREGION;
}

} // namespace

bool CPreviewStream::AnyWindowShows()
{
    CriticalSectionLock lock(RendererLock);
    return std::any_of(Renderers.begin(), Renderers.end(),
                       [](const auto& renderer) { return WindowShows(renderer->GetWindow()); });
}

int CPreviewStream::ChooseReduction()
{
    LONG widest = 0;
    LONG tallest = 0;
    {
        CriticalSectionLock lock(RendererLock);
        bool first = true;
        for (const auto& renderer : Renderers) {
            RECT target{};
            if (TargetRect(*renderer, first, target)) {
                widest = std::max(widest, target.right - target.left);
                tallest = std::max(tallest, target.bottom - target.top);
            }
            first = false;
        }
    }
    const int width = FrameWidth;
    const int height = FrameHeight;
    for (int reduction = kMaxReduction; reduction > 0; --reduction) {
        // The decoder rounds a reduced size up.
        const int step = 1 << reduction;
        if ((width + step - 1) / step >= widest && (height + step - 1) / step >= tallest)
            return reduction;
    }
    return 0;
}

void CPreviewStream::DrawPicture(const DecodedPicture& picture)
{
    CriticalSectionLock lock(RendererLock);
    bool first = true;
    for (const auto& renderer : Renderers) {
        RECT target{};
        if (TargetRect(*renderer, first, target))
            renderer->RenderYV12(picture.Y, picture.YStride, picture.U, picture.V, picture.UVStride, picture.Width,
                                 picture.Height, picture.ChromaShiftX, picture.ChromaShiftY, &target);
        first = false;
    }
}
