#pragma once
// The HTTP port of the test control server: the user check, the zone's page list,
// the logo and the zone's web pages. Each request gets one answer and the connection closes.
#include "tests/peer/PeerSocket.h"
#include "tests/peer/PeerWeb.h"
#include "tests/peer/PeerZone.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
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

    // How the answers to one path go wrong after their "200 OK" status line.
    enum class Hostile {
        None,
        // The head with a body length, then nothing until the path is mended or the port stops.
        StallAfterHead,
        // A chunked body that never ends while the client reads (it stops at
        // kEndlessBodyCap, far beyond any bound of the programs).
        EndlessBody,
        // Header lines far beyond what any HTTP client takes, then a short body.
        OversizedHead,
    };
    static constexpr uint64_t kEndlessBodyCap = 256ull << 20;
    // Each way with a name for a test's trace; the stall, the slowest, comes last.
    struct HostileCase {
        const char* name;
        Hostile how;
    };
    static constexpr HostileCase kHostileCases[] = {
        {"streams an endless body", Hostile::EndlessBody},
        {"sends a head past libcurl's limit", Hostile::OversizedHead},
        {"stalls after the head", Hostile::StallAfterHead},
    };
    void SetHostile(const std::string& path, Hostile how);
    // Body bytes the endless replies have sent so far.
    uint64_t EndlessBytesSent() const { return m_endlessBytes; }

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
    Hostile HostilityOf(const std::string& target) const;
    void SendHostile(int fd, const std::string& target, Hostile how);
    // Sends while the client takes it and the port runs; false once either ends.
    bool SendWhileRunning(int fd, const std::string& bytes);

    std::string m_address;
    PeerZone m_zone;
    PeerWeb m_web;
    int m_port;
    std::atomic<bool> m_stalled{false};
    mutable std::mutex m_lock;
    std::vector<std::string> m_requests;
    std::map<std::string, Hostile> m_hostile;
    std::atomic<uint64_t> m_endlessBytes{0};
    PeerListener m_server;
};
