/*
 * Opens, accepts, reads and writes IPv4 TCP sockets with plain system calls, and runs a server's
 * thread until a stop flag is set. The socket helpers report failure by their return value. In
 * PeerListener, Start binds before it creates the thread, so the caller learns of a bad address at
 * once, and Stop joins the thread before it closes the socket.
 */
#include "tests/peer/PeerSocket.h"

#include <chrono>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

int ListenOn(const std::string& address, int port)
{
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<uint16_t>(port));
    // inet_pton takes only dotted numbers, so a host name such as localhost gives -1.
    if (::inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1)
        return -1;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof(where)) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int AcceptConnection(int listener)
{
    return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

void AcceptUntilStopped(int listener, const std::atomic<bool>& stop, const std::function<void(int fd)>& onConnection)
{
    while (!stop) {
        pollfd watch{listener, POLLIN, 0};
        if (::poll(&watch, 1, 20) != 1)
            continue;
        const int fd = AcceptConnection(listener);
        if (fd >= 0)
            onConnection(fd);
    }
}

std::string ReadRequestHead(int fd, size_t limit)
{
    std::string head;
    char byte = 0;
    // The head can end early, at the limit, at the end of the connection or on an error; only a
    // closing blank line shows that it is complete.
    while (head.size() < limit && ::recv(fd, &byte, 1, 0) == 1) {
        head.push_back(byte);
        if (head.size() >= 4 && head.compare(head.size() - 4, 4, "\r\n\r\n") == 0)
            break;
    }
    return head;
}

bool SendAll(int fd, const char* data, size_t length)
{
    while (length > 0) {
        // send may take only part of the data, so the loop goes on behind it; MSG_NOSIGNAL turns a
        // closed connection into an error instead of a SIGPIPE.
        const ssize_t sent = ::send(fd, data, length, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        length -= static_cast<size_t>(sent);
    }
    return true;
}

bool SendAll(int fd, const std::string& bytes)
{
    return SendAll(fd, bytes.data(), bytes.size());
}

uint64_t PeerNowMs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SignalWake(int eventFd)
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(eventFd, &one, sizeof(one));
}

void DrainWake(int eventFd)
{
    uint64_t count;
    // The read sets the counter to zero, so several signals before it count as one wake.
    [[maybe_unused]] const ssize_t drained = ::read(eventFd, &count, sizeof(count));
}

PeerListener::~PeerListener()
{
    Stop();
}

bool PeerListener::Start(const std::string& address, int port, std::function<void()> serve)
{
    if (m_thread.joinable())
        return true;
    m_fd = ListenOn(address, port);
    if (m_fd < 0)
        return false;
    m_stop = false;
    m_thread = std::thread(std::move(serve));
    return true;
}

void PeerListener::Stop(const std::function<void()>& wake)
{
    if (!m_thread.joinable())
        return;
    // The flag is set before the wake, or a woken thread could find it unset and wait again.
    m_stop = true;
    if (wake)
        wake();
    m_thread.join();
    Close();
}

void PeerListener::Close()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}
