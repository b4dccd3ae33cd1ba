#pragma once
// An encoder on HTTP port 80 of one loopback address: "/stream" plays an MJPEG
// multipart stream of generated pictures at a set rate, and the snapshot path
// answers one JPEG. Faults are injected on demand into the streams being played.
#include "tests/peer/MjpegFrameSet.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct EncoderOptions {
    std::string address = "127.0.0.1";
    int width = 352;
    int height = 288;
    ChromaSubsampling subsampling = ChromaSubsampling::k420;
    int framesPerSecond = 25;
    int frameCount = 4;
    int quality = 85;
    // A trickling stream sends one picture byte this often.
    int trickleIntervalMs = 500;
};

// How the stream connections made from now on behave.
enum class StreamHabit {
    Plays,            // pictures at the set rate
    ClosesAtOnce,     // reads the request and closes without an answer
    SendsAFewBytes,   // sends the start of the response line and closes
    SendsOnePicture,  // sends the response header and one whole part, then closes
    Trickles,         // sends the headers of a part at once, then its picture byte by byte
    TricklesItsHead,      // sends the response header byte by byte
    TricklesBeforeAPart,  // sends the response header at once, then a part byte by byte from its header on
};

class EncoderServer {
public:
    static constexpr char kStreamPath[] = "/stream";
    static constexpr char kSnapshotPath[] = "/snapshot.jpg";
    // Status 200 with the first half of the snapshot picture.
    static constexpr char kHalfSnapshotPath[] = "/half-snapshot.jpg";
    // Status 200 with bytes that are no JPEG at all.
    static constexpr char kNoPictureSnapshotPath[] = "/no-picture.jpg";
    static constexpr char kBoundary[] = "corvaneframe";

    explicit EncoderServer(EncoderOptions options);
    ~EncoderServer();
    EncoderServer(const EncoderServer&) = delete;
    EncoderServer& operator=(const EncoderServer&) = delete;

    const MjpegFrameSet& Frames() const { return m_frames; }
    std::string SnapshotUrl(const char* path = kSnapshotPath) const;

    // Every stream sends nothing for this long from now on.
    void Stall(int milliseconds);
    // The next part announces its full length, sends half of it and the connection closes.
    void CutNextPart();
    // The next part is a picture-shaped block (FF D8 ... FF D9) of this many bytes.
    void SendOversizedPart(size_t bytes);
    // Stops playing pictures on every stream (connections stay open) until resumed.
    void SetSilent(bool silent) { m_silent = silent; }
    // Every stream plays this one picture from now on, so that a window showing the
    // stream can be captured the same each time; -1 plays them in turn again.
    void HoldPicture(int index) { m_heldPicture = index; }
    void SetStreamHabit(StreamHabit habit) { m_habit = habit; }

    long PartsSent() const { return m_partsSent.load(); }
    int StreamConnections() const { return m_streamConnections.load(); }
    // Requests for any of the snapshot paths.
    int SnapshotRequests() const { return m_snapshotRequests.load(); }

private:
    void AcceptLoop();
    void Serve(int fd);
    void PlayStream(int fd);
    void TrickleStream(int fd, StreamHabit habit);
    // One byte each trickle interval, until the bytes, the stop or the reader end.
    void Trickle(int fd, const std::string& bytes);
    bool SendPart(int fd, const std::string& picture, size_t bytesToSend);
    void SendSnapshot(int fd, const std::string& body);

    EncoderOptions m_options;
    MjpegFrameSet m_frames;
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_silent{false};
    std::atomic<int> m_heldPicture{-1};
    std::atomic<StreamHabit> m_habit{StreamHabit::Plays};
    std::atomic<uint64_t> m_stallUntilMs{0};
    std::atomic<bool> m_cutPending{false};
    std::atomic<size_t> m_oversizedPending{0};
    std::atomic<long> m_partsSent{0};
    std::atomic<int> m_streamConnections{0};
    std::atomic<int> m_snapshotRequests{0};
    std::mutex m_lock;
    std::vector<int> m_openConnections;
    std::vector<std::thread> m_workers;
    // Workers whose connection is closed, joined at the next accept.
    std::vector<std::thread::id> m_endedWorkers;
    std::thread m_acceptor;
};
