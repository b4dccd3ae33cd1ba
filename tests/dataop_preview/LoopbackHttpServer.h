#pragma once
// A scripted HTTP server on port 80 of one loopback address: each connection's
// request header is read and recorded, then the test's handler answers on the raw
// socket (status lines, cut bodies and stalls are all up to the handler).
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
    using Handler = std::function<void(int fd, const std::string& request)>;

    LoopbackHttpServer(const std::string& address, Handler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::vector<std::string> Requests();
    int ConnectionCount() const { return m_connections.load(); }

    static void SendAll(int fd, const std::string& bytes);

private:
    void AcceptLoop();

    Handler m_handler;
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::mutex m_lock;
    std::vector<std::string> m_requests;
    std::vector<std::thread> m_workers;
    std::thread m_acceptor;
};
