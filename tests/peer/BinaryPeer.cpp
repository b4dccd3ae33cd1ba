/*
 * Runs one thread that polls the listener, a wake descriptor and the open links, and shares its
 * state with callers under m_lock. Bytes from a link gather in its pending text until a whole
 * frame is there; the frame is answered, recorded and announced through m_changed, on which the
 * waiting methods sleep. Send only queues bytes and wakes the thread, so writes to the links all
 * come from that thread.
 */
#include "tests/peer/BinaryPeer.h"

#include "tests/peer/PeerSocket.h"

#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr size_t kHeaderSize = 24;
// Larger claimed lengths are garbage: the link is closed.
constexpr uint32_t kLargestFrame = 0x10000;

void AppendU32(std::string& bytes, uint32_t value)
{
    const char b[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                       static_cast<char>(value)};
    bytes.append(b, 4);
}

void WriteU32(std::string& bytes, size_t offset, uint32_t value)
{
    std::string word;
    AppendU32(word, value);
    bytes.replace(offset, 4, word);
}

} // namespace

// The first word is a placeholder of 0 for the total length, which BytesWithTotal fills in on a
// copy; the six words make up the 24 bytes of kHeaderSize.
BinaryFrame::BinaryFrame(uint32_t id, uint32_t word5)
{
    for (const uint32_t word : {0u, id, 1u, 1u, word5, 0u})
        AppendU32(m_bytes, word);
}

BinaryFrame& BinaryFrame::U8(uint8_t value)
{
    m_bytes.push_back(static_cast<char>(value));
    return *this;
}

BinaryFrame& BinaryFrame::U32(uint32_t value)
{
    AppendU32(m_bytes, value);
    return *this;
}

BinaryFrame& BinaryFrame::Str(const std::string& text)
{
    AppendU32(m_bytes, static_cast<uint32_t>(text.size() + 4));
    m_bytes += text;
    return *this;
}

BinaryFrame& BinaryFrame::ListText(const std::string& text)
{
    AppendU32(m_bytes, static_cast<uint32_t>(text.size()));
    m_bytes += text;
    return *this;
}

BinaryFrame& BinaryFrame::Addr(uint32_t ret, const std::string& devAddr, uint32_t devPort, uint32_t devType)
{
    return U32(ret).Str(devAddr).U32(devPort).U32(devType);
}

BinaryFrame& BinaryFrame::Raw(const std::string& bytes)
{
    m_bytes += bytes;
    return *this;
}

std::string BinaryFrame::Bytes() const
{
    return BytesWithTotal(static_cast<uint32_t>(m_bytes.size()));
}

std::string BinaryFrame::BytesWithTotal(uint32_t total) const
{
    std::string bytes = m_bytes;
    WriteU32(bytes, 0, total);
    return bytes;
}

// The bytes go through unsigned char because a plain char of 0x80 or more could be negative and
// spoil the upper bits. The caller makes sure that four bytes exist at the offset.
uint32_t BinaryFrame::ReadU32(const std::string& bytes, size_t offset)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
}

BinaryPeer::BinaryPeer(std::string address, int port) : m_address(std::move(address)), m_port(port) {}

BinaryPeer::~BinaryPeer()
{
    Stop();
}

bool BinaryPeer::Start()
{
    m_listener = ListenOn(m_address, m_port);
    if (m_listener < 0)
        return false;
    // With port 0 the kernel has picked the port, so the bound one is read back; a later Start
    // after Stop then asks for the same port again.
    sockaddr_in bound{};
    socklen_t length = sizeof(bound);
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&bound), &length);
    m_port = ntohs(bound.sin_port);
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    m_stop = false;
    m_thread = std::thread([this] { Serve(); });
    return true;
}

void BinaryPeer::Stop()
{
    if (!m_thread.joinable())
        return;
    m_stop = true;
    SignalWake(m_wakeFd);
    // Serve uses both descriptors and the links, so none of them may be closed until the thread
    // has ended.
    m_thread.join();
    ::close(m_listener);
    ::close(m_wakeFd);
    m_listener = -1;
    m_wakeFd = -1;
    std::lock_guard<std::mutex> guard(m_lock);
    for (Link& link : m_links)
        ::close(link.fd);
    m_links.clear();
}

// Answers to one id add up: a request with it gets all of them, in the order they were added.
void BinaryPeer::Answer(uint32_t requestId, const std::string& bytes)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_answers[requestId].push_back(bytes);
}

// The bytes go to the links open when the thread takes the queue; with none open they are dropped.
void BinaryPeer::Send(const std::string& bytes)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_outbox.push_back(bytes);
    }
    SignalWake(m_wakeFd);
}

std::vector<ReceivedFrame> BinaryPeer::Frames() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_frames;
}

std::vector<ReceivedFrame> BinaryPeer::FramesWithId(uint32_t id) const
{
    std::vector<ReceivedFrame> found;
    for (const ReceivedFrame& frame : Frames()) {
        if (frame.id == id)
            found.push_back(frame);
    }
    return found;
}

// Counts from the first frame recorded, so frames that came before the call count too. False when
// the time runs out first.
bool BinaryPeer::WaitForFrameId(uint32_t id, size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        size_t seen = 0;
        for (const ReceivedFrame& frame : m_frames)
            seen += frame.id == id ? 1 : 0;
        return seen >= count;
    });
}

int BinaryPeer::OpenLinks() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_links.size());
}

// Waits for exactly this number, so 0 waits until the last link is gone.
bool BinaryPeer::WaitForOpenLinks(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return static_cast<int>(m_links.size()) == count; });
}

int BinaryPeer::Accepted() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_accepted;
}

void BinaryPeer::Serve()
{
    while (!m_stop) {
        // Index 0 is the listener, 1 the wake descriptor, and links start at 2; the checks below
        // rely on this order.
        std::vector<pollfd> watched{{m_listener, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        {
            std::lock_guard<std::mutex> guard(m_lock);
            for (const Link& link : m_links)
                watched.push_back(pollfd{link.fd, POLLIN, 0});
        }
        if (::poll(watched.data(), watched.size(), 50) < 0)
            continue;
        if (watched[1].revents & POLLIN)
            DrainWake(m_wakeFd);
        if (watched[0].revents & POLLIN)
            Accept();

        // Queue and links are taken out under the lock so that slow sends do not hold up callers.
        // The descriptors stay valid meanwhile, since only this thread closes them while it runs.
        std::vector<std::string> outbox;
        std::vector<Link> links;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            outbox.swap(m_outbox);
            links = m_links;
        }
        for (const std::string& bytes : outbox) {
            for (const Link& link : links)
                SendAll(link.fd, bytes);
        }
        for (size_t i = 2; i < watched.size(); ++i) {
            if ((watched[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            std::lock_guard<std::mutex> guard(m_lock);
            // Links accepted or dropped in this pass make positions in m_links differ from those
            // in watched, so the link is found by its descriptor.
            for (auto it = m_links.begin(); it != m_links.end(); ++it) {
                if (it->fd != watched[i].fd)
                    continue;
                if (!Read(*it)) {
                    ::close(it->fd);
                    m_links.erase(it);
                    m_changed.notify_all();
                }
                break;
            }
        }
    }
}

void BinaryPeer::Accept()
{
    const int fd = AcceptConnection(m_listener);
    if (fd < 0)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_links.push_back(Link{fd, std::string()});
    ++m_accepted;
    m_changed.notify_all();
}

// Called under m_lock; false when the link ended or sent garbage.
bool BinaryPeer::Read(Link& link)
{
    char chunk[4096];
    const ssize_t received = ::recv(link.fd, chunk, sizeof(chunk), MSG_DONTWAIT);
    if (received <= 0)
        return false;
    link.pending.append(chunk, static_cast<size_t>(received));
    while (link.pending.size() >= kHeaderSize) {
        const uint32_t total = BinaryFrame::ReadU32(link.pending, 0);
        if (total < kHeaderSize || total > kLargestFrame)
            return false;
        // With a total of 40 and 30 bytes pending, the 30 stay in place until a later receive
        // brings the rest.
        if (link.pending.size() < total)
            break;
        ReceivedFrame frame{PeerNowMs(), BinaryFrame::ReadU32(link.pending, 4), link.pending.substr(0, total)};
        link.pending.erase(0, total);
        for (const std::string& answer : m_answers[frame.id])
            SendAll(link.fd, answer);
        m_frames.push_back(std::move(frame));
        m_changed.notify_all();
    }
    return true;
}
