/*
 * Serves a multipart JPEG stream and single snapshots over HTTP on port 80, with one thread for
 * accepting and one for each connection. Serve picks the reply from the request path, and on the
 * stream path from the habit in force. Stall, CutNextPart and SendOversizedPart only set shared
 * state, which PlayStream checks before it sends a picture, so they act on a running stream.
 * m_lock guards the lists of open connections and workers, which the destructor needs to end them.
 */
#include "tests/peer/EncoderServer.h"

#include "tests/peer/PeerSocket.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// For "GET /a HTTP/1.1" the spaces at 3 and 6 give the two characters "/a". Without a second space
// the rest of the request is taken; without any space the result is empty.
std::string RequestPath(const std::string& request)
{
    const size_t start = request.find(' ');
    if (start == std::string::npos)
        return {};
    const size_t end = request.find(' ', start + 1);
    return request.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

std::string StreamHeader()
{
    return std::string("HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=") +
           EncoderServer::kBoundary + "\r\nCache-Control: no-cache\r\n\r\n";
}

std::string PartHeader(size_t pictureBytes)
{
    return std::string("--") + EncoderServer::kBoundary + "\r\nContent-Type: image/jpeg\r\nContent-Length: " +
           std::to_string(pictureBytes) + "\r\n\r\n";
}

} // namespace

// m_frames is built from m_options, so m_options has to be declared first in the class. The thread
// starts last, after a failed listen would have thrown.
EncoderServer::EncoderServer(EncoderOptions options)
    : m_options(std::move(options)),
      m_frames(m_options.width, m_options.height, m_options.subsampling, m_options.frameCount, m_options.quality)
{
    m_listener = ListenOn(m_options.address, 80);
    if (m_listener < 0)
        throw std::runtime_error("encoder cannot listen on " + m_options.address + ":80");
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

EncoderServer::~EncoderServer()
{
    m_stop = true;
    // Once the acceptor has ended, no connection or worker can be added, so the lists below are
    // complete.
    m_acceptor.join();
    {
        // The shutdown ends receives and sends that workers are blocked in. The lock is released
        // before the joins, because a worker needs it to finish.
        std::lock_guard<std::mutex> guard(m_lock);
        for (int fd : m_openConnections)
            ::shutdown(fd, SHUT_RDWR);
    }
    for (auto& worker : m_workers)
        worker.join();
    ::close(m_listener);
}

std::string EncoderServer::SnapshotUrl(const char* path) const
{
    return "http://" + m_options.address + path;
}

// A new call replaces the earlier deadline, so 0 ends a stall.
void EncoderServer::Stall(int milliseconds)
{
    m_stallUntilMs = PeerNowMs() + milliseconds;
}

void EncoderServer::CutNextPart()
{
    m_cutPending = true;
}

void EncoderServer::SendOversizedPart(size_t bytes)
{
    m_oversizedPending = bytes;
}

void EncoderServer::AcceptLoop()
{
    AcceptUntilStopped(m_listener, m_stop, [this](int fd) {
        std::lock_guard<std::mutex> guard(m_lock);
        // A client that reconnects at once would otherwise pile up ended workers.
        for (const std::thread::id ended : m_endedWorkers) {
            const auto worker = std::find_if(m_workers.begin(), m_workers.end(),
                                             [ended](const std::thread& thread) { return thread.get_id() == ended; });
            // The worker reported its end under m_lock as its last step, so this join is brief and
            // cannot deadlock.
            worker->join();
            m_workers.erase(worker);
        }
        m_endedWorkers.clear();
        m_openConnections.push_back(fd);
        // The lock is still held here, so the worker is in m_workers before it can report its end.
        m_workers.emplace_back([this, fd] {
            Serve(fd);
            std::lock_guard<std::mutex> closing(m_lock);
            // Taken off the list before the close, or the destructor could shut down a descriptor
            // number already reused.
            m_openConnections.erase(std::find(m_openConnections.begin(), m_openConnections.end(), fd));
            ::close(fd);
            m_endedWorkers.push_back(std::this_thread::get_id());
        });
    });
}

void EncoderServer::Serve(int fd)
{
    const std::string path = RequestPath(ReadRequestHead(fd, 8192));
    const std::string& picture = m_frames.Frame(0);
    if (path == kStreamPath) {
        // Taken before the connection counts: a test that changes the habit once it
        // sees a connection changes the next one.
        const StreamHabit habit = m_habit.load();
        ++m_streamConnections;
        switch (habit) {
        case StreamHabit::Plays:
            PlayStream(fd);
            break;
        case StreamHabit::ClosesAtOnce:
            break;
        case StreamHabit::SendsAFewBytes:
            SendAll(fd, "HTTP/1.1 2");
            break;
        case StreamHabit::SendsOnePicture:
            if (SendAll(fd, StreamHeader()))
                SendPart(fd, picture, picture.size());
            break;
        case StreamHabit::Trickles:
        case StreamHabit::TricklesItsHead:
        case StreamHabit::TricklesBeforeAPart:
            TrickleStream(fd, habit);
            break;
        }
    } else if (path == kSnapshotPath) {
        SendSnapshot(fd, picture);
    } else if (path == kHalfSnapshotPath) {
        // Content-Length fits the halved body, so the reply is complete as HTTP and only the
        // picture is cut short.
        SendSnapshot(fd, picture.substr(0, picture.size() / 2));
    } else if (path == kNoPictureSnapshotPath) {
        SendSnapshot(fd, "This is no picture at all.");
    } else {
        SendAll(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    }
}

void EncoderServer::SendSnapshot(int fd, const std::string& body)
{
    ++m_snapshotRequests;
    SendAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\nConnection: close\r\n\r\n" + body);
}

void EncoderServer::PlayStream(int fd)
{
    if (!SendAll(fd, StreamHeader()))
        return;
    // 25 frames a second give 40000 microseconds; 0 or less counts as 1 frame a second.
    const auto period = std::chrono::microseconds(1000000 / std::max(m_options.framesPerSecond, 1));
    auto next = std::chrono::steady_clock::now();
    for (int index = 0; !m_stop; ++index) {
        std::this_thread::sleep_until(next);
        next += period;
        if (m_silent || PeerNowMs() < m_stallUntilMs) {
            // The schedule restarts from now, or the missed pictures would all go out in a burst
            // after the pause.
            next = std::chrono::steady_clock::now() + period;
            continue;
        }
        if (const size_t oversized = m_oversizedPending.exchange(0); oversized > 0) {
            std::string block(oversized, '\x55');
            block[0] = '\xFF';
            block[1] = '\xD8';
            block[oversized - 2] = '\xFF';
            block[oversized - 1] = '\xD9';
            if (!SendPart(fd, block, block.size()))
                return;
            continue;
        }
        const int held = m_heldPicture;
        const std::string& picture = m_frames.Frame(held >= 0 ? held : index);
        if (m_cutPending.exchange(false)) {
            // The part header still promises the full size, so the reader sees the connection end
            // in the middle of a picture.
            SendPart(fd, picture, picture.size() / 2);
            return;
        }
        if (!SendPart(fd, picture, picture.size()))
            return;
    }
}

// Each byte comes well within a reader's receive time-out, the whole header or
// picture never within any bound a viewer would wait for.
void EncoderServer::TrickleStream(int fd, StreamHabit habit)
{
    const std::string& picture = m_frames.Frame(0);
    switch (habit) {
    case StreamHabit::TricklesItsHead:
        Trickle(fd, StreamHeader());
        break;
    case StreamHabit::TricklesBeforeAPart:
        if (SendAll(fd, StreamHeader()))
            Trickle(fd, PartHeader(picture.size()) + picture);
        break;
    default:
        if (SendAll(fd, StreamHeader() + PartHeader(picture.size())))
            Trickle(fd, picture);
        break;
    }
}

void EncoderServer::Trickle(int fd, const std::string& bytes)
{
    for (size_t sent = 0; sent < bytes.size() && !m_stop; ++sent) {
        const uint64_t next = PeerNowMs() + static_cast<uint64_t>(m_options.trickleIntervalMs);
        // Waits in steps of 10 ms so that the destructor is not held up for a whole interval.
        while (PeerNowMs() < next && !m_stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!SendAll(fd, &bytes[sent], 1))
            return;
    }
}

bool EncoderServer::SendPart(int fd, const std::string& picture, size_t bytesToSend)
{
    // Header and picture go out in one write so that a reader's first receive
    // usually holds the whole part header.
    std::string part = PartHeader(picture.size());
    part.append(picture, 0, bytesToSend);
    // Only a full picture gets the closing line break; a shortened one still counts in
    // m_partsSent.
    if (bytesToSend == picture.size())
        part.append("\r\n");
    const bool sent = SendAll(fd, part);
    if (sent)
        ++m_partsSent;
    return sent;
}
