/*
 * Controls the life of one preview: picks where its picture comes from, starts and joins its
 * worker threads, and keeps the list of windows it draws into. A start stops the old workers, puts
 * its window at the head of the list, clears the stop signals and only then chooses a source,
 * because choosing may already launch the snapshot fetch. A stop raises one flag and then wakes
 * whatever a worker may be blocked on before joining it. RendererLock guards the window list,
 * which workers also use when they draw a status picture.
 */
#include "lumora/dataop/PreviewStream.h"

#include "lumora/dataop/FfmpegLibrary.h"
#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/PictureLoading.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/Trace.h"
#include "platform/gdi/GdiScoped.h"
#include "platform/ui/ScopedGetDC.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include <sys/socket.h>

CPreviewStream::CPreviewStream(PreviewSettings settings) : Settings(std::move(settings))
{
    InitializeCriticalSection(&RendererLock);
    // Manual reset, so one SetEvent ends the pauses of both threads and stays in force until the
    // next start resets it.
    m_stopEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    FfmpegLibrary::Get();
}

CPreviewStream::~CPreviewStream()
{
    // The workers use the event and the lock, so both must outlive the joins.
    StopThreads();
    CloseHandle(m_stopEvent);
    DeleteCriticalSection(&RendererLock);
}

int CPreviewStream::StartPreview(const char* streamUrl, const char* txName, const char* caption, int, int,
                                 HWND firstWindow)
{
    // The strings below have no lock, so they change only while no worker runs. Assigning to a
    // std::thread that is still joinable would also terminate the program.
    StopThreads();
    TxName = txName != nullptr ? txName : "";
    Caption = caption != nullptr ? caption : "";
    FrameWidth = 352;
    FrameHeight = 288;
    Http.Init();
    Frames.Allocate();
    AttachFirstWindow(firstWindow);

    const FfmpegLibrary& library = FfmpegLibrary::Get();
    // The outcome is only logged; a start goes on without a decoder.
    if (library.IsLoaded() && library.avcodec_find_decoder != nullptr &&
        library.avcodec_find_decoder(AV_CODEC_ID_MJPEG) != nullptr)
        CAppLogFile::GetInstance()->Print("register all avcodec");
    else
        TraceText("ffmpeg alloc memory failed!\n");

    // Must come before ChooseSource: a snapshot's fetch thread starts in there and would give up
    // at once on a stop flag left set.
    StopRequested = false;
    ResetEvent(m_stopEvent);
    Paused = false;
    StreamStarted = false;
    bool stream = false;
    StreamUrl = ChooseSource(streamUrl != nullptr ? streamUrl : "", stream);
    // A snapshot also leaves the URL empty, but with stream false, so it passes here and gets its
    // play thread.
    if (stream && StreamUrl.empty())
        return -1;

    PlayWorker = std::thread([this] { PlayThread(); });
    if (stream) {
        StreamStarted = true;
        DownloadWorker = std::thread([this] { DownloadThread(); });
    }
    return 0;
}

// The source of the picture: a stream (its URL, stream = true), a snapshot that is
// already queued, or nothing the data model knows of.
std::string CPreviewStream::ChooseSource(const std::string& streamUrl, bool& stream)
{
    stream = false;
    std::string url;
    const std::shared_ptr<CLMDevice> record = CJsonDataManager::GetInstance()->FindTransmitter(TxName.c_str());
    // An unknown encoder gives no stream and no URL, so StartPreview still runs the play thread
    // and returns 0.
    if (!record)
        return url;
    if (!record->previewurl.empty()) {
        stream = DownloadPreviewImage(*record, TxName, Caption, url) == 0;
        return url;
    }
    if (record->kind != e_DevKind_HTX) {
        stream = true;
        return streamUrl;
    }
    const std::shared_ptr<CLMDevice> member = FindKDR4400HMember(*record);
    if (!member)
        return url;
    // The fault log names the member, while the picture carries the alias of the bundle it belongs
    // to.
    if (!member->previewurl.empty()) {
        stream = DownloadPreviewImage(*member, member->trueName, record->aliasName, url) == 0;
        return url;
    }
    stream = true;
    // A refused address leaves url empty, which makes StartPreview return -1.
    OpenStreamUrl(member.get(), url);
    return url;
}

int CPreviewStream::StopPreview()
{
    StopThreads();
    Frames.FreeAll();
    // Needs the renderers, so it precedes the clear, and follows the joins so that no worker draws
    // over it.
    DrawStatusImage("tx_offline.png");
    CriticalSectionLock lock(RendererLock);
    Renderers.clear();
    RendererCount = 0;
    return 0;
}

void CPreviewStream::StopThreads()
{
    // Set before the wake-ups, so a woken thread finds it and does not wait again. Never call this
    // while holding RendererLock: a snapshot worker that draws the offline picture needs that
    // lock, and the join would never return.
    StopRequested = true;
    SetEvent(m_stopEvent);
    Frames.Wake();
    {
        // Wakes a download thread blocked in a connect or a receive; the thread
        // itself closes the socket.
        std::lock_guard<std::mutex> lock(SocketLock);
        if (m_wakeSocket != CHttpSocket::kNoSocket)
            ::shutdown(m_wakeSocket, SHUT_RDWR);
    }
    // A worker that already ended by itself is still joinable and has to be joined too.
    if (DownloadWorker.joinable()) {
        DownloadWorker.join();
        TraceText("download thread safe quit.\n");
    }
    if (PlayWorker.joinable()) {
        PlayWorker.join();
        TraceText("play thread safe quit.\n");
    }
    StreamStarted = false;
}

int CPreviewStream::AttachWindow(HWND window)
{
    CriticalSectionLock lock(RendererLock);
    auto renderer = std::make_unique<CRender>();
    RECT client{};
    GetClientRect(window, &client);
    renderer->Init(client.right - client.left, client.bottom - client.top, window);
    Renderers.push_back(std::move(renderer));
    ++RendererCount;
    return 0;
}

// A restart, or a start after wall windows attached to the stopped preview, finds
// the window attached already or behind others: it must neither get a second
// renderer (drawn over its name strip) nor stay behind a wall window.
void CPreviewStream::AttachFirstWindow(HWND window)
{
    CriticalSectionLock lock(RendererLock);
    m_startWindow = window;
    const auto attached = std::find_if(Renderers.begin(), Renderers.end(),
                                       [window](const auto& renderer) { return renderer->GetWindow() == window; });
    if (attached != Renderers.end()) {
        // Moves the entry without touching the count: with windows A, B and a start for B, the
        // order becomes B, A.
        Renderers.splice(Renderers.begin(), Renderers, attached);
        return;
    }
    // Takes RendererLock a second time, which a critical section allows its owning thread.
    AttachWindow(window);
    Renderers.splice(Renderers.begin(), Renderers, std::prev(Renderers.end()));
}

bool CPreviewStream::KeepsNameStrip(HWND window, bool first) const
{
    // When the head window is detached, the next one becomes first and gives up its strip in turn.
    return first || window == m_startWindow;
}

int CPreviewStream::DetachWindow(HWND window)
{
    CriticalSectionLock lock(RendererLock);
    for (auto entry = Renderers.begin(); entry != Renderers.end(); ++entry) {
        if ((*entry)->GetWindow() == window) {
            // Removes one entry only, so a window attached twice needs two detaches.
            Renderers.erase(entry);
            --RendererCount;
            break;
        }
    }
    return 0;
}

int CPreviewStream::GetRendererCount()
{
    CriticalSectionLock lock(RendererLock);
    return RendererCount;
}

void CPreviewStream::DrawStatusImage(const char* fileName)
{
    CriticalSectionLock lock(RendererLock);
    // Each drawing loads its own copy: play threads of several previews draw at once.
    CImage picture;
    LoadTransparentImg(picture, Settings.SkinFolder + Utf8ToWide(fileName));
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    bool first = true;
    for (const auto& renderer : Renderers) {
        const HWND window = renderer->GetWindow();
        RECT area{};
        GetClientRect(window, &area);
        // With a strip of 25, a client area 300 wide and 200 high gets a picture 300 by 175.
        if (KeepsNameStrip(window, first))
            area.bottom -= Settings.NameStripHeight;
        first = false;
        if (const ScopedGetDC dc(window); dc && !picture.IsNull()) {
            const OwnedMemoryDC memory(dc.Get());
            const ScopedSelectObject selection(memory.Get(), static_cast<HBITMAP>(picture));
            SetStretchBltMode(dc.Get(), HALFTONE);
            StretchBlt(dc.Get(), area.left, area.top, area.right - area.left, area.bottom - area.top, memory.Get(), 0,
                       0, width, height, SRCCOPY);
        }
        InvalidateRect(window, &area, TRUE);
        UpdateWindow(window);
    }
}
