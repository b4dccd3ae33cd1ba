/*
 * Answers GET requests for a test zone. Serve passes each accepted connection to Handle and then
 * closes it; Handle reads the request head, records the target and has Route pick the password
 * check, the zone's own data or a web page. A path set hostile gets the broken reply of
 * SendHostile in place of the routed one, while a stall holds back ordinary replies. Tests steer
 * this from outside: m_lock guards the recorded requests and the hostile paths, and the stall flag
 * is atomic. Stalls and hostile sends watch Stopping() so that the port can end.
 */
#include "tests/peer/HttpPeer.h"

#include "lumora/foundation/Md5.h"
#include "tests/peer/PeerSocket.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <map>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr size_t kMaxRequestHead = 16384;
constexpr int kReadTimeoutMs = 2000;

// Turns "a%2Bb+c" into "a+b c". A '%' without two hex digits after it stays as it is, so std::stoi
// never sees text it would throw on.
std::string PercentDecoded(const std::string& text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            result += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            result += text[i] == '+' ? ' ' : text[i];
        }
    }
    return result;
}

// Splits at '&' and '=' before decoding, so an encoded "%26" stays inside its value. A piece
// without '=' is dropped, and of two fields with the same name the last wins.
std::map<std::string, std::string> QueryFields(const std::string& query)
{
    std::map<std::string, std::string> fields;
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos)
            end = query.size();
        const std::string pair = query.substr(start, end - start);
        const size_t equals = pair.find('=');
        if (equals != std::string::npos)
            fields[PercentDecoded(pair.substr(0, equals))] = PercentDecoded(pair.substr(equals + 1));
        // For "a=1&b" start goes 0, 4, 6; the step past the last piece always exceeds the size and
        // ends the loop.
        start = end + 1;
    }
    return fields;
}

const char* ReasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    default:
        return "Not Found";
    }
}

} // namespace

// The pages load from m_zone.folder, not from the moved-from parameter, which relies on m_zone
// being declared before m_web.
HttpPeer::HttpPeer(std::string address, PeerZone zone, int port)
    : m_address(std::move(address)), m_zone(std::move(zone)), m_web(PeerWeb::Load(m_zone.folder)), m_port(port)
{
}

HttpPeer::~HttpPeer()
{
    Stop();
}

bool HttpPeer::Start()
{
    return m_server.Start(m_address, m_port, [this] { Serve(); });
}

void HttpPeer::Stop()
{
    m_server.Stop();
}

std::vector<std::string> HttpPeer::Requests() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

void HttpPeer::SetStalled(bool stalled)
{
    m_stalled = stalled;
}

void HttpPeer::SetHostile(const std::string& path, Hostile how)
{
    // Setting Hostile::None mends the path, and a reply stalled after its head notices that within
    // about 10 ms.
    std::lock_guard<std::mutex> guard(m_lock);
    m_hostile[path] = how;
}

HttpPeer::Hostile HttpPeer::HostilityOf(const std::string& target) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Without a '?' find gives npos and substr keeps the whole target; a query never affects the
    // match.
    const auto found = m_hostile.find(target.substr(0, target.find('?')));
    return found == m_hostile.end() ? Hostile::None : found->second;
}

bool HttpPeer::SendWhileRunning(int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        if (m_server.Stopping())
            return false;
        // The short wait returns to the Stopping() check every 20 ms, even when the client has
        // stopped reading and its window is full.
        pollfd entry{fd, POLLOUT, 0};
        if (::poll(&entry, 1, 20) <= 0)
            continue;
        if ((entry.revents & (POLLERR | POLLHUP)) != 0)
            return false;
        // MSG_NOSIGNAL turns a closed connection into an error instead of a SIGPIPE that would end
        // the test process; MSG_DONTWAIT sends what fits now, and the loop goes on from there.
        const ssize_t written = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (written <= 0)
            return false;
        sent += static_cast<size_t>(written);
    }
    return true;
}

void HttpPeer::SendHostile(int fd, const std::string& target, Hostile how)
{
    switch (how) {
    case Hostile::StallAfterHead:
        if (!SendWhileRunning(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{"))
            return;
        // Until the client gives up, so that its next request is served and recorded.
        while (HostilityOf(target) == Hostile::StallAfterHead && !m_server.Stopping()) {
            pollfd entry{fd, POLLIN, 0};
            char byte = 0;
            // MSG_PEEK looks without consuming: 0 means that the client closed, a negative result
            // that the connection failed.
            if (::poll(&entry, 1, 10) == 1 && ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0)
                return;
        }
        return;
    case Hostile::EndlessBody: {
        if (!SendWhileRunning(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"))
            return;
        // Chunk sizes are hexadecimal: 4000 announces the 0x4000 (16384) spaces that follow. The
        // closing zero-size chunk is never sent, so the body stays incomplete even at the cap.
        const std::string chunk = "4000\r\n" + std::string(0x4000, ' ') + "\r\n";
        // The count runs across all endless replies of this object, so the cap is shared by them
        // and not renewed for each request.
        while (m_endlessBytes < kEndlessBodyCap && SendWhileRunning(fd, chunk))
            m_endlessBytes += 0x4000;
        return;
    }
    case Hostile::OversizedHead: {
        std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n";
        // 1024 lines of over 1000 bytes each make a head of more than a million bytes.
        for (int line = 0; line < 1024; ++line)
            head += "X-Filler-" + std::to_string(line) + ": " + std::string(1000, 'f') + "\r\n";
        SendWhileRunning(fd, head + "\r\n{}");
        return;
    }
    case Hostile::None:
        return;
    }
}

void HttpPeer::Serve()
{
    AcceptUntilStopped(m_server.Fd(), m_server.Stopping(), [this](int fd) {
        Handle(fd);
        ::close(fd);
    });
}

void HttpPeer::Handle(int fd)
{
    std::string head;
    while (head.find("\r\n\r\n") == std::string::npos) {
        // Checked before each read, so a head can pass the limit by up to one chunk before the
        // connection is dropped without an answer.
        if (head.size() > kMaxRequestHead)
            return;
        pollfd entry{fd, POLLIN, 0};
        // The limit applies to each wait for more bytes, not to the request as a whole.
        if (::poll(&entry, 1, kReadTimeoutMs) <= 0)
            return;
        char chunk[4096];
        const ssize_t received = ::recv(fd, chunk, sizeof(chunk), 0);
        if (received <= 0)
            return;
        head.append(chunk, static_cast<size_t>(received));
    }

    // Stays in place for a method other than GET or a request line without two spaces.
    Response response{400, "text/plain", "bad request"};
    const size_t methodEnd = head.find(' ');
    const size_t targetEnd = methodEnd == std::string::npos ? std::string::npos : head.find(' ', methodEnd + 1);
    if (targetEnd != std::string::npos && head.compare(0, methodEnd, "GET") == 0) {
        // In "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, which leaves the 6 characters
        // "/a?x=1".
        const std::string target = head.substr(methodEnd + 1, targetEnd - methodEnd - 1);
        {
            // The block releases m_lock before HostilityOf takes it again; holding it on would
            // deadlock. Recording comes before any reply, so a client that has its answer finds
            // its request in Requests().
            std::lock_guard<std::mutex> guard(m_lock);
            m_requests.push_back(target);
        }
        response = Route(target);
        if (const Hostile how = HostilityOf(target); how != Hostile::None) {
            SendHostile(fd, target, how);
            return;
        }
    }
    while (m_stalled && !m_server.Stopping())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Still stalled here means that the port is stopping, so the client gets no answer; when the
    // stall has ended, the reply routed before it goes out.
    if (m_stalled)
        return;
    const std::string reply = "HTTP/1.1 " + std::to_string(response.status) + " " + ReasonOf(response.status) +
                              "\r\nContent-Type: " + response.type +
                              "\r\nContent-Length: " + std::to_string(response.body.size()) + "\r\n" +
                              response.headers +
                              "Connection: close\r\n\r\n" + response.body;
    SendAll(fd, reply);
}

HttpPeer::Response HttpPeer::Route(const std::string& target) const
{
    const size_t mark = target.find('?');
    const std::string path = target.substr(0, mark);
    const std::string query = mark == std::string::npos ? std::string() : target.substr(mark + 1);
    if (path == "/api/v1/action")
        return VerifyPassword(query);
    // With no page list in the zone, the path falls through to the web pages, as the logo does
    // below.
    if (path == "/api/v1/zones/page" && !m_zone.pagesJson.empty())
        return Response{200, "application/json", m_zone.pagesJson};
    if (path == "/customization/logoforwindows.png" && !m_zone.logoPng.empty())
        return Response{200, "image/png", m_zone.logoPng};
    if (const auto page = m_web.Serve(path)) {
        Response response{page->status, page->type, page->body};
        for (const auto& [name, value] : page->headers)
            response.headers += name + ": " + value + "\r\n";
        return response;
    }
    return Response{};
}

// The client proves the password by its MD5 in hex, in the exact form Md5ToHex writes. Another
// command gets 400, a wrong name or password 401.
HttpPeer::Response HttpPeer::VerifyPassword(const std::string& query) const
{
    const std::map<std::string, std::string> fields = QueryFields(query);
    const auto field = [&](const char* name) {
        const auto found = fields.find(name);
        return found == fields.end() ? std::string() : found->second;
    };
    if (field("cmdtype") != "control" || field("cmdstr") != "verifypasswd")
        return Response{400, "text/plain", "unknown action"};
    uint8_t digest[16];
    Md5Digest(digest, m_zone.password.data(), m_zone.password.size());
    // A missing field reads as empty, so without the first test a zone with no id would match a
    // request that has no username.
    if (!m_zone.zoneId.empty() && field("username") == m_zone.zoneId && field("passwd") == Md5ToHex(digest))
        return Response{200, "application/json", "{\"result\":\"ok\"}"};
    return Response{401, "application/json", "{\"result\":\"denied\"}"};
}
