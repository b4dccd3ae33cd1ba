#pragma once
// The HTTP port of the test control server: the user check, the zone's page list,
// the logo and the zone's web pages. Each request gets one answer and the connection closes.
#include "tests/peer/PeerWeb.h"
#include "tests/peer/PeerZone.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HttpPeer {
public:
    static constexpr int kPort = 80;

    HttpPeer(std::string address, PeerZone zone, int port = kPort);
    ~HttpPeer();
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    bool Start();
    void Stop();
    // Request targets (path and query) in the order they came.
    std::vector<std::string> Requests() const;
    // Stalled: each request is read and recorded, then left without an answer
    // until the stall ends or the port stops.
    void SetStalled(bool stalled);

private:
    struct Response {
        Response(int status = 404, std::string type = "text/plain", std::string body = "not found")
            : status(status), type(std::move(type)), body(std::move(body))
        {
        }
        int status;
        std::string type;
        std::string body;
        // Further header lines, each ending in CR LF.
        std::string headers;
    };

    void Serve();
    void Handle(int fd);
    Response Route(const std::string& target) const;
    Response VerifyPassword(const std::string& query) const;

    std::string m_address;
    PeerZone m_zone;
    PeerWeb m_web;
    int m_port;
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_stalled{false};
    std::thread m_thread;
    mutable std::mutex m_lock;
    std::vector<std::string> m_requests;
};
