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

class CPreviewStream {
public:
    explicit CPreviewStream(PreviewSettings settings = {});
    // Stops and joins both threads; draws nothing.
    ~CPreviewStream();
    CPreviewStream(const CPreviewStream&) = delete;
    CPreviewStream& operator=(const CPreviewStream&) = delete;

    // 0 when started; -1 when no stream address could be found (no thread runs, the
    // first window stays attached). A running preview's threads are stopped first;
    // the windows attached stay so, each once, with the first window at the head.
    int StartPreview(const char* streamUrl, const char* txName, const char* caption, int, int, HWND firstWindow);
    // Ends and joins both threads, shows "tx_offline.png" and detaches every window.
    int StopPreview();
    // The same window may be attached twice. The first window of the list, and the
    // window the preview was started for wherever it stands, lose their name strip at
    // the bottom.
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
    // Pictures handed to the decoder since the preview was made.
    long GetDecodedPictures() const { return DecodedPictures; }

private:
    void StopThreads();
    std::string ChooseSource(const std::string& streamUrl, bool& stream);
    void DownloadThread();
    // One life of the download thread; false when its socket could not be set up.
    bool DownloadRun();
    void ConnectStream(const std::string& host);
    void ReconnectStream(const std::string& host);
    // Sends the request and reads the response header; false when the send failed.
    bool SendStreamRequest();
    bool CreateSocket();
    bool ConnectSocket(const std::string& host);
    void CloseSocket();
    // Closes the socket's second descriptor, under SocketLock.
    void DropWakeSocket();
    // Waits out a pause of either thread; false when the stop ended it.
    bool PauseUnlessStopped(DWORD milliseconds);
    // The download thread's wait before it links again after a link that gave no
    // whole picture; each such wait is longer than the last, up to the longest.
    void PauseBeforeRelink();
    void PlayThread();
    // Puts the start's window at the head of the list, attaching it when it is not.
    void AttachFirstWindow(HWND window);
    // Under RendererLock.
    bool KeepsNameStrip(HWND window, bool first) const;
    bool TargetRect(const CRender& renderer, bool first, RECT& target) const;
    // True while some attached window shows a pixel; a picture nobody would see is
    // not decoded.
    bool AnyWindowShows();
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
    // A second descriptor of the download thread's socket, which only that thread
    // closes, under SocketLock: a stop shuts the socket down through it, waking a
    // connect or a receive, and never meets a number closed and handed out again,
    // even while a failed connect closes the first descriptor. The lock is never
    // held across a network wait, so a stop never waits for one.
    std::mutex SocketLock;
    int m_wakeSocket = CHttpSocket::kNoSocket;
    // Set by a stop, reset by a start: ends every pause of both threads at once.
    HANDLE m_stopEvent = nullptr;
    // Download thread only: the next PauseBeforeRelink's length, 0 for the first pause.
    DWORD m_relinkPause = 0;
    FrameQueue Frames;
    std::list<std::unique_ptr<CRender>> Renderers;
    int RendererCount = 0;
    CRITICAL_SECTION RendererLock;
    // The window of the last start (the tile), under RendererLock: its name strip
    // stays free whatever the order windows were attached in.
    HWND m_startWindow = nullptr;
    std::atomic<bool> Receiving = false;
    std::atomic<long> DrawnPictures = 0;
    std::atomic<long> DecodedPictures = 0;
    bool StreamStarted = false;
    std::thread PlayWorker;
    std::thread DownloadWorker;
};
