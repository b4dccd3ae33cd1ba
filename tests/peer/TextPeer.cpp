/*
 * Runs a line-based text server for tests: one serving thread polls the listener, a wake
 * descriptor and the open links. Accept adds a link, Read records its bytes and splits them into
 * lines, and Answer sends the reply blocks of the matching rule. Only that thread adds, closes and
 * removes links; other threads send on them, shut them down or set flags for it. m_lock guards the
 * links, the rules and the record, and m_changed tells waiting callers when the record or the
 * links have changed.
 */
#include "tests/peer/TextPeer.h"

#include "tests/peer/PeerSocket.h"

#include <algorithm>
#include <chrono>

#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr char kBlockEnd[] = "\r\n\r\n";

std::string Expand(const std::string& text, const std::string& line)
{
    std::string result = text;
    static const std::string kLine = "{line}";
    // The search skips the inserted line, so a received line that itself holds "{line}" is not
    // expanded again and the loop ends.
    for (size_t at = 0; (at = result.find(kLine, at)) != std::string::npos; at += line.size())
        result.replace(at, kLine.size(), line);
    return result;
}

} // namespace

TextPeer::TextPeer(std::string address, int port) : m_address(std::move(address)), m_port(port)
{
    m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

TextPeer::~TextPeer()
{
    // The serving thread must be gone before the descriptor it polls is closed.
    Stop();
    ::close(m_wakeFd);
}

bool TextPeer::Start()
{
    return m_server.Start(m_address, m_port, [this] { Serve(); });
}

void TextPeer::Stop()
{
    m_server.Stop([this] { SignalWake(m_wakeFd); });
}

void TextPeer::SetRules(std::vector<PeerRule> rules)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_rules = std::move(rules);
}

void TextPeer::AddRule(PeerRule rule)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Goes to the front, so it wins over earlier rules that match the same line.
    m_rules.insert(m_rules.begin(), std::move(rule));
}

void TextPeer::SendRaw(const std::string& bytes)
{
    // Holding the lock keeps the serving thread from closing a descriptor while it is written to,
    // and keeps blocks from different threads from mixing.
    std::lock_guard<std::mutex> guard(m_lock);
    for (const Link& link : m_links)
        SendAll(link.fd, bytes);
}

void TextPeer::SendReply(const std::string& text)
{
    SendRaw(text + kBlockEnd);
}

void TextPeer::DropLinks()
{
    // A stalled peer does not poll its links, so dropped ones stay listed until the stall ends.
    std::lock_guard<std::mutex> guard(m_lock);
    // The serving thread sees the end of each link and closes it.
    for (const Link& link : m_links)
        ::shutdown(link.fd, SHUT_RDWR);
}

void TextPeer::ResetLinks()
{
    m_resetAsked = true;
    SignalWake(m_wakeFd);
}

void TextPeer::DropNextConnections(int count)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_dropNext = count;
}

void TextPeer::SetStalled(bool stalled)
{
    m_stalled = stalled;
    SignalWake(m_wakeFd);
}

void TextPeer::SetMuted(bool muted)
{
    m_muted = muted;
}

std::vector<ReceivedLine> TextPeer::Lines() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

std::string TextPeer::ReceivedBytes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bytes;
}

void TextPeer::ClearRecord()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_lines.clear();
    m_bytes.clear();
    m_acceptTimes.clear();
}

bool TextPeer::WaitForLines(size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_lines.size() >= count; });
}

bool TextPeer::WaitForLine(const std::string& text, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return std::any_of(m_lines.begin(), m_lines.end(), [&](const ReceivedLine& line) { return line.text == text; });
    });
}

std::vector<std::string> TextPeer::LinesBeforeMarker(const std::string& marker, size_t& taken, int timeoutMs) const
{
    std::vector<std::string> lines;
    // The marker must be a text not used before, since an older one ends the wait at once. With
    // lines A, B, M and taken 0, the result is A, B and taken becomes 3, where the next call
    // starts; a timeout gives an empty list and leaves taken alone.
    if (!WaitForLine(marker, timeoutMs))
        return lines;
    const std::vector<ReceivedLine> received = Lines();
    for (size_t i = taken; i < received.size(); ++i) {
        if (received[i].text == marker) {
            taken = i + 1;
            break;
        }
        lines.push_back(received[i].text);
    }
    return lines;
}

int TextPeer::OpenLinks() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_links.size());
}

std::vector<uint64_t> TextPeer::AcceptTimes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_acceptTimes;
}

bool TextPeer::WaitForAccepted(size_t count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_acceptTimes.size() >= count; });
}

bool TextPeer::WaitForOpenLinks(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return static_cast<int>(m_links.size()) == count; });
}

void TextPeer::Serve()
{
    while (!m_server.Stopping()) {
        // Slots 0 and 1 are fixed, so the links start at 2. The list is built anew each turn, as
        // links come and go.
        std::vector<pollfd> watched{{m_server.Fd(), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // Bytes left unread while stalled fill the socket buffers, until TCP holds the
            // client's sending back.
            if (!m_stalled) {
                for (const Link& link : m_links)
                    watched.push_back({link.fd, POLLIN, 0});
            }
        }
        const int ready = ::poll(watched.data(), watched.size(), 100);
        // Looked at before the poll result, so a reset also works when the poll timed out.
        if (m_resetAsked.exchange(false)) {
            std::lock_guard<std::mutex> guard(m_lock);
            for (Link& link : m_links) {
                // Lingering for 0 seconds makes close abort the connection with a reset instead of
                // ending it in order.
                const linger abort{1, 0};
                ::setsockopt(link.fd, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
                ::close(link.fd);
                link.fd = -1;
            }
            m_links.clear();
            m_changed.notify_all();
            // The polled list now names closed descriptors, so it has to be built again.
            continue;
        }
        if (ready <= 0)
            continue;
        if (watched[1].revents & POLLIN)
            DrainWake(m_wakeFd);
        if (watched[0].revents & POLLIN)
            Accept();
        for (size_t i = 2; i < watched.size(); ++i) {
            if (watched[i].revents == 0)
                continue;
            // Looked up by descriptor, because Accept may have moved the links in memory. No lock
            // is taken, as only this thread changes the list.
            const auto link = std::find_if(m_links.begin(), m_links.end(),
                                           [&](const Link& each) { return each.fd == watched[i].fd; });
            if (link != m_links.end())
                Read(*link);
        }
        std::lock_guard<std::mutex> guard(m_lock);
        // Read only marks an ended link with -1; it is removed here, when no reference to it is in
        // use.
        const auto closed = std::remove_if(m_links.begin(), m_links.end(), [](const Link& link) { return link.fd < 0; });
        if (closed != m_links.end()) {
            m_links.erase(closed, m_links.end());
            m_changed.notify_all();
        }
    }

    std::lock_guard<std::mutex> guard(m_lock);
    for (const Link& link : m_links)
        ::close(link.fd);
    m_links.clear();
    // Closed on this thread; the later Close in Stop then finds -1 and does nothing.
    m_server.Close();
    m_changed.notify_all();
}

void TextPeer::Accept()
{
    const int fd = AcceptConnection(m_server.Fd());
    if (fd < 0)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_acceptTimes.push_back(PeerNowMs());
    // The time is recorded even for a connection dropped here, so WaitForAccepted counts it too.
    if (m_dropNext > 0) {
        --m_dropNext;
        ::close(fd);
    } else {
        // Descriptors are reused by the system, so a running id tells links apart in the recorded
        // lines.
        m_links.push_back(Link{fd, m_nextId++, {}});
    }
    m_changed.notify_all();
}

void TextPeer::Read(Link& link)
{
    char chunk[65536];
    const ssize_t received = ::recv(link.fd, chunk, sizeof(chunk), 0);
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // 0 means the client closed, below 0 an error; an unfinished line in pending is lost.
        if (received <= 0) {
            ::close(link.fd);
            link.fd = -1;
            return;
        }
        m_bytes.append(chunk, static_cast<size_t>(received));
        link.pending.append(chunk, static_cast<size_t>(received));
        size_t end;
        // Hand-typed lines (nc) end with LF alone; the console ends them with CR LF.
        while ((end = link.pending.find('\n')) != std::string::npos) {
            // From "ab\r\ncd" this takes "ab" and leaves "cd" pending until its LF arrives.
            std::string line = link.pending.substr(0, end);
            link.pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            m_lines.push_back(ReceivedLine{PeerNowMs(), link.id, line});
            lines.push_back(std::move(line));
        }
        m_changed.notify_all();
    }
    // Answered after the lock is released, because Answer takes it again and one thread cannot
    // lock a std::mutex twice.
    if (!m_muted) {
        for (const std::string& line : lines)
            Answer(link, line);
    }
}

void TextPeer::Answer(const Link& from, const std::string& line)
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto rule = std::find_if(m_rules.begin(), m_rules.end(), [&](const PeerRule& each) { return each.Matches(line); });
    if (rule == m_rules.end())
        return;
    for (const PeerReply& reply : rule->replies) {
        const std::string block = Expand(reply.text, line) + kBlockEnd;
        for (const Link& link : m_links) {
            const bool isSender = link.id == from.id;
            // A link closed earlier in this turn still stands in the list with -1 and is skipped.
            if (link.fd < 0 || (reply.to == PeerAudience::Sender && !isSender) ||
                (reply.to == PeerAudience::Others && isSender))
                continue;
            SendAll(link.fd, block);
        }
    }
}
