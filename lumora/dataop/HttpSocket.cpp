/*
 * Sends an HTTP GET over an IPv4 TCP socket and reads the answer's header, leaving the body to the
 * caller. The calls go in the order Socket, Connect, FormatRequestHeader, SendRequest, then
 * Receive, with CloseSocket at the end. FormatRequestHeader keeps its text in the object, where
 * SendRequest finds it when given none; SendRequest in turn stores the response header there for
 * GetServerState, GetField and GetResponseLine. The calls that open, connect, send and close
 * return 1 for success and 0 for failure.
 */
#include "lumora/dataop/HttpSocket.h"

#include "lumora/foundation/AppLogFile.h"
#include "platform/base/Time.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <strings.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

constexpr int kHttpPort = 80;
// One second and 500 microseconds, rounded up to poll's millisecond resolution.
constexpr int kConnectWaitMs = 1001;

// Uses the reentrant lookup, whose result lives in the local entry and scratch buffer, so threads
// do not share a static one. A system without a protocol database gets IPPROTO_TCP.
int TcpProtocolNumber()
{
    protoent entry{};
    protoent* found = nullptr;
    char scratch[256];
    if (getprotobyname_r("tcp", &entry, scratch, sizeof scratch, &found) == 0 && found != nullptr)
        return found->p_proto;
    return IPPROTO_TCP;
}

bool SetBlocking(int fd, bool blocking)
{
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0)
        return false;
    const int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return fcntl(fd, F_SETFL, wanted) == 0;
}

// Bounds the connect by waitMs, which a blocking connect could exceed by far. On failure the
// descriptor stays open, possibly still non-blocking, and Connect closes it.
bool ConnectWithin(int fd, const sockaddr_in& target, int waitMs)
{
    if (!SetBlocking(fd, false))
        return false;
    // A non-blocking connect normally reports EINPROGRESS, which means started, not failed.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0 && errno != EINPROGRESS)
        return false;
    pollfd watch{fd, POLLOUT, 0};
    if (poll(&watch, 1, waitMs) != 1)
        return false;
    // The socket also turns writable when the connect fails, so only SO_ERROR tells whether the
    // connection stands.
    int error = 0;
    socklen_t errorLength = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &errorLength) != 0 || error != 0)
        return false;
    // Receive and the header read rely on blocking calls and their time-outs, so the mode is put
    // back.
    return SetBlocking(fd, true);
}

} // namespace

CHttpSocket::CHttpSocket() = default;
CHttpSocket::CHttpSocket(const CHttpSocket& other) = default;
CHttpSocket& CHttpSocket::operator=(const CHttpSocket& other) = default;
CHttpSocket::~CHttpSocket() = default;

int CHttpSocket::Init()
{
    HostAddress.clear();
    RequestHeader.clear();
    ResponseHeader.clear();
    return 1;
}

int CHttpSocket::Socket()
{
    if (Connected)
        return 0;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, TcpProtocolNumber());
    if (fd < 0) {
        CAppLogFile::GetInstance()->Print("Create socket fail!\n");
        return 0;
    }
    SocketHandle = fd;
    return 1;
}

// Needs a descriptor from Socket and resolves the host before using it, so HostAddress is filled
// even when the connection then fails.
int CHttpSocket::Connect(const char* host, int port)
{
    if (host == nullptr)
        return 0;
    if (Connected) {
        if (SocketHandle == kNoSocket || ::close(SocketHandle) == 0)
            SocketHandle = kNoSocket;
        Connected = 0;
    }
    Port = port;

    addrinfo hints{};
    // Asking for IPv4 only is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) {
        CAppLogFile::GetInstance()->Print("Socet gethostbyname fail!\n");
        return 0;
    }
    // Copied by value because freeaddrinfo releases the list; only the first address is tried.
    sockaddr_in target = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    freeaddrinfo(found);
    target.sin_port = htons(kHttpPort);
    char dotted[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &target.sin_addr, dotted, sizeof dotted);
    HostAddress = dotted;

    if (SocketHandle == kNoSocket)
        return 0;
    if (!ConnectWithin(SocketHandle, target, kConnectWaitMs)) {
        ::close(SocketHandle);
        SocketHandle = kNoSocket;
        return 0;
    }
    Connected = 1;
    CAppLogFile::GetInstance()->Print("\n Http Socket has connected! \n");
    return 1;
}

// Builds the text in RequestHeader and returns a pointer into it, good until the object next
// changes that string. A null host or path counts as empty.
const char* CHttpSocket::FormatRequestHeader(const char* host, const char* path, long& length, const char*,
                                             const char*, long, long, int)
{
    RequestHeader.clear();
    RequestHeader.append("GET ").append(path != nullptr ? path : "").append(" HTTP/1.1\r\n");
    RequestHeader.append("Accept:*/*\r\n");
    RequestHeader.append("User-Agent:Rcftu19049013\r\n");
    RequestHeader.append("Host:").append(host != nullptr ? host : "").append("\r\n");
    RequestHeader.append("Cache-Control:no-cache\r\n");
    // The empty line ends the header; without it the server would go on waiting for more fields.
    RequestHeader.append("\r\n");
    length = static_cast<long>(RequestHeader.size());
    return RequestHeader.c_str();
}

// A null request stands for the text of FormatRequestHeader, and length 0 for the length up to the
// terminator. The result speaks for the sending; how the server answered is for GetServerState to
// tell.
int CHttpSocket::SendRequest(const char* request, long length)
{
    if (!Connected)
        return 0;
    if (request == nullptr)
        request = RequestHeader.c_str();
    if (length == 0)
        length = static_cast<long>(std::strlen(request));
    // MSG_NOSIGNAL turns a connection closed by the peer into an error return instead of a
    // SIGPIPE, which would end the process.
    if (length < 0 || ::send(SocketHandle, request, static_cast<size_t>(length), MSG_NOSIGNAL) < 0) {
        CAppLogFile::GetInstance()->Print("Http SendRequest fail!\n");
        return 0;
    }
    int headerLength = 0;
    GetResponseHeader(headerLength);
    return 1;
}

// Passes on what recv gives: the byte count, 0 once the peer has closed, or -1 on an error or
// time-out. A missing connection or an unusable buffer gives 0 too.
long CHttpSocket::Receive(char* buffer, long size)
{
    if (!Connected || buffer == nullptr || size <= 0)
        return 0;
    return static_cast<long>(::recv(SocketHandle, buffer, static_cast<size_t>(size), 0));
}

int CHttpSocket::GetRequestHeader(char* buffer, int size) const
{
    if (buffer == nullptr || size <= 0)
        return 0;
    // Cut to the buffer's size and not terminated, so callers must go by the returned count.
    const int count = std::min(size, static_cast<int>(RequestHeader.size()));
    std::memcpy(buffer, RequestHeader.data(), static_cast<size_t>(count));
    return count;
}

int CHttpSocket::SetTimeout(int milliseconds, int kind)
{
    // 1500 ms, for example, becomes 1 second and 500000 microseconds.
    timeval limit{};
    limit.tv_sec = milliseconds / 1000;
    limit.tv_usec = (milliseconds % 1000) * 1000;
    const int option = kind == 0 ? SO_RCVTIMEO : SO_SNDTIMEO;
    if (SocketHandle == kNoSocket || setsockopt(SocketHandle, SOL_SOCKET, option, &limit, sizeof limit) != 0) {
        CAppLogFile::GetInstance()->Print("Http socket SetTimeout fail! \n");
        return 0;
    }
    return 1;
}

// Reads the header on the first call and serves the stored copy afterwards, also when that read
// ended early. The returned text belongs to the object.
const char* CHttpSocket::GetResponseHeader(int& length)
{
    m_headerTimedOut = false;
    if (!ResponseHeaderRead) {
        const unsigned long long deadline = m_headerLimitMs != 0 ? GetTickCount64() + m_headerLimitMs : 0;
        ResponseHeader.clear();
        // One byte at a time, so that reading stops exactly behind the blank line and the first
        // Receive starts with the body.
        while (static_cast<int>(ResponseHeader.size()) < kResponseHeaderCapacity) {
            char byte = 0;
            if (SocketHandle == kNoSocket || ::recv(SocketHandle, &byte, 1, 0) != 1)
                break;
            ResponseHeader.push_back(byte);
            if (ResponseHeader.size() >= 4 && ResponseHeader.compare(ResponseHeader.size() - 4, 4, "\r\n\r\n") == 0)
                break;
            if (deadline != 0 && GetTickCount64() >= deadline) {
                m_headerTimedOut = true;
                break;
            }
        }
        ResponseHeaderLength = static_cast<int>(ResponseHeader.size());
        ResponseHeaderRead = 1;
    }
    length = ResponseHeaderLength;
    return ResponseHeader.data();
}

// Copies the next line with its line break but no terminator, or a piece of it when the buffer is
// smaller. At the end it returns -1 and rewinds, so the next call starts over with the first line.
int CHttpSocket::GetResponseLine(char* buffer, int size)
{
    if (LineCursor >= ResponseHeaderLength) {
        LineCursor = 0;
        return -1;
    }
    int count = 0;
    while (count < size && LineCursor < ResponseHeaderLength) {
        const char byte = ResponseHeader[static_cast<size_t>(LineCursor++)];
        buffer[count++] = byte;
        if (byte == '\n')
            break;
    }
    return count;
}

// Finds the first occurrence of the name, case included, and returns the length of its value, or
// -1.
int CHttpSocket::GetField(const char* name, char* value, int size)
{
    if (!ResponseHeaderRead || name == nullptr || value == nullptr || size <= 0)
        return -1;
    const std::string_view header(ResponseHeader.data(), static_cast<size_t>(std::max(ResponseHeaderLength, 0)));
    const size_t at = header.find(name);
    if (at == std::string_view::npos)
        return -1;
    const size_t nameEnd = at + std::strlen(name);
    // Skips the colon and one space: in "Length: 42" the name ends at 6, the value starts at 8 and
    // the line ends at 10, which gives 2 characters.
    const size_t valueStart = nameEnd + 2;
    const size_t lineEnd = header.find("\r\n", nameEnd);
    if (lineEnd == std::string_view::npos || lineEnd < valueStart) {
        value[0] = '\0';
        return -1;
    }
    const size_t valueLength = lineEnd - valueStart;
    // The extra byte is for the terminator; a value too long is refused, not cut.
    if (valueLength + 1 > static_cast<size_t>(size)) {
        CAppLogFile::GetInstance()->Print("Http field %s is longer than its buffer of %d bytes\n", name, size);
        value[0] = '\0';
        return -1;
    }
    std::memcpy(value, header.data() + valueStart, valueLength);
    value[valueLength] = '\0';
    return static_cast<int>(valueLength);
}

int CHttpSocket::GetServerState()
{
    if (!ResponseHeaderRead)
        return -1;
    // The status code follows the 9 characters of "HTTP/1.1 ", so "HTTP/1.1 200 OK" gives 200. The
    // fourth element stays zero and ends the string for atoi; a header too short to hold a code
    // gives 0.
    char code[4] = {};
    for (int i = 0; i < 3 && 9 + i < ResponseHeaderLength; ++i)
        code[i] = ResponseHeader[static_cast<size_t>(9 + i)];
    return std::atoi(code);
}

// Does nothing but reset the state when no socket is open, so it can be called twice. If close
// fails, the handle and the connected state are kept.
int CHttpSocket::CloseSocket()
{
    if (SocketHandle != kNoSocket && ::close(SocketHandle) != 0)
        return 0;
    SocketHandle = kNoSocket;
    Connected = 0;
    return 1;
}

int CHttpSocket::UnInit()
{
    return CloseSocket();
}

int CHttpSocket::Shutdown()
{
    if (SocketHandle == kNoSocket)
        return 0;
    return ::shutdown(SocketHandle, SHUT_RDWR) == 0 ? 1 : 0;
}

// Splits "cam:81/a" into host "cam" and path "/a"; without a slash the path is "/". The scheme may
// be in any case or absent.
bool SplitHttpUrl(const std::string& url, std::string& host, std::string& path)
{
    constexpr std::string_view kScheme = "http://";
    std::string_view rest(url);
    if (rest.size() >= kScheme.size() && strncasecmp(rest.data(), kScheme.data(), kScheme.size()) == 0)
        rest.remove_prefix(kScheme.size());
    const size_t slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    host = std::string(authority.substr(0, authority.find(':')));
    return !host.empty();
}
