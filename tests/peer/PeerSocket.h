#pragma once
// Socket helpers shared by the servers of the test control server.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

// A listening TCP socket on address:port, or -1.
int ListenOn(const std::string& address, int port);
// The next connection waiting on a listening socket, or -1.
int AcceptConnection(int listener);
// Hands every connection that comes to the listener to onConnection (which then owns
// it) until stop is set; a stop is seen within a poll interval.
void AcceptUntilStopped(int listener, const std::atomic<bool>& stop, const std::function<void(int fd)>& onConnection);
// The request head up to its blank line, at most limit bytes. It reads a byte at a
// time so that nothing after the head leaves the socket.
std::string ReadRequestHead(int fd, size_t limit);
// Writes everything unless the connection fails.
bool SendAll(int fd, const char* data, size_t length);
bool SendAll(int fd, const std::string& bytes);
// Milliseconds of the steady clock that GetTickCount also reads.
uint64_t PeerNowMs();
// The eventfd that interrupts a serving thread's poll: signal it, and drain it once woken.
void SignalWake(int eventFd);
void DrainWake(int eventFd);

// One server's listening socket and the thread that serves it. The owner stops it
// before the members its serving thread reads go.
class PeerListener {
public:
    PeerListener() = default;
    ~PeerListener();
    PeerListener(const PeerListener&) = delete;
    PeerListener& operator=(const PeerListener&) = delete;

    // Binds address:port and runs serve on a thread of its own; true at once while it
    // runs already, false when the address cannot be bound.
    bool Start(const std::string& address, int port, std::function<void()> serve);
    // Sets the stop flag, calls wake so that a serving thread blocked in a wait sees
    // it, waits for the thread, and closes the socket unless serve closed it.
    void Stop(const std::function<void()>& wake = {});
    // The serving thread's own end of the socket, for a serve that closes it itself.
    void Close();

    int Fd() const { return m_fd; }
    const std::atomic<bool>& Stopping() const { return m_stop; }

private:
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
