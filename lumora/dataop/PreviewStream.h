#pragma once
// One encoder's live picture: a download thread reads its MJPEG stream over HTTP
// and queues each JPEG; a play thread decodes the oldest and draws it into every
// attached window, each through its own renderer. An encoder that names a snapshot
// picture instead shows that one picture with its name written on it.
//
// Start, stop, attach, detach and the status pictures run on the UI thread.
#include "lumora/dataop/FrameQueue.h"
#include "lumora/dataop/HttpSocket.h"
#include "lumora/dataop/LMDevice.h"
#include "lumora/dataop/PreviewSettings.h"
#include "lumora/dataop/Render.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct DecodedPicture;

// The tile's name strip under the first window's picture: pictures leave it free.
constexpr int kNameStripHeight = 25;

class CPreviewStream {
public:
    explicit CPreviewStream(PreviewSettings settings = {});
    // Stops and joins both threads; draws nothing.
    ~CPreviewStream();
    CPreviewStream(const CPreviewStream&) = delete;
    CPreviewStream& operator=(const CPreviewStream&) = delete;

    // 0 when started; -1 when no stream address could be found (no thread runs, the
    // first window stays attached). A running preview is stopped first.
    int StartPreview(const char* streamUrl, const char* txName, const char* caption, int, int, HWND firstWindow);
    // Ends and joins both threads, shows "tx_offline.png" and detaches every window.
    int StopPreview();
    // The same window may be attached twice; the first window of the list loses
    // its name strip at the bottom.
    int AttachWindow(HWND window);
    int DetachWindow(HWND window);
    void DrawStatusImage(const char* fileName);

    // 1 when a snapshot was handled, 0 for a stream (its URL in streamUrl).
    int DownloadPreviewImage(const CLMDevice& record, const std::string& name, const std::string& caption,
                             std::string& streamUrl);
    static int OpenStreamUrl(const CLMDevice* record, std::string& url);
    static std::shared_ptr<CLMDevice> FindKDR4400HMember(const CLMDevice& record);

    void SetPaused(bool paused) { Paused = paused; }
    bool IsPaused() const { return Paused; }
    bool IsReceiving() const { return Receiving; }
    int GetRendererCount();
    int GetFrameWidth() const { return FrameWidth; }
    int GetFrameHeight() const { return FrameHeight; }
    // log2 of how many times the current pictures are reduced both ways (0 to 3):
    // the largest reduction whose picture still covers every attached window.
    int GetDecodeReduction() const { return DecodeReduction; }
    // Pictures drawn since the preview was made, for throughput measurements.
    long GetDrawnPictures() const { return DrawnPictures; }

private:
    void StopThreads();
    std::string ChooseSource(const std::string& streamUrl, bool& stream);
    void DownloadThread();
    // One life of the download thread; false when its socket could not be set up.
    bool DownloadRun();
    void ConnectStream(const std::string& host);
    void ReconnectStream(const std::string& host);
    bool CreateSocket();
    bool ConnectSocket(const std::string& host);
    void CloseSocket();
    void PlayThread();
    static bool TargetRect(const CRender& renderer, bool first, RECT& target);
    int ChooseReduction();
    void DrawPicture(const DecodedPicture& picture);

    PreviewSettings Settings;
    std::string StreamUrl;
    std::string TxName;
    std::string Caption;
    std::atomic<int> FrameWidth = 352;
    std::atomic<int> FrameHeight = 288;
    std::atomic<int> DecodeReduction = 0;
    std::atomic<bool> StopRequested = false;
    std::atomic<bool> Paused = false;
    CHttpSocket Http;
    // Held while the download thread makes, connects or closes its socket, so that
    // a stop never shuts down a descriptor that was closed and handed out again.
    std::mutex SocketLock;
    int LiveSocket = CHttpSocket::kNoSocket;
    FrameQueue Frames;
    std::list<std::unique_ptr<CRender>> Renderers;
    int RendererCount = 0;
    CRITICAL_SECTION RendererLock;
    std::atomic<bool> Receiving = false;
    std::atomic<long> DrawnPictures = 0;
    bool StreamStarted = false;
    std::thread PlayWorker;
    std::thread DownloadWorker;
};
