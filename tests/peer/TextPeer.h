#pragma once
// The text command port of the test control server. It records every line that
// clients send (with its time), answers lines by the zone's rules, and on demand
// sends raw bytes, drops links, refuses new ones or stops reading.
#include "tests/peer/PeerRule.h"
#include "tests/peer/PeerSocket.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct ReceivedLine {
    uint64_t atMs = 0; // steady clock, the clock of GetTickCount
    int connection = 0;
    std::string text;  // without its line end
};

class TextPeer {
public:
    static constexpr int kPort = 23000;

    explicit TextPeer(std::string address, int port = kPort);
    ~TextPeer();
    TextPeer(const TextPeer&) = delete;
    TextPeer& operator=(const TextPeer&) = delete;

    // Binds and serves; false when the address cannot be bound. Records survive a restart.
    bool Start();
    // Closes the port and every link.
    void Stop();

    void SetRules(std::vector<PeerRule> rules);
    void AddRule(PeerRule rule);

    // Raw bytes to every open link (garbage, halves of blocks...).
    void SendRaw(const std::string& bytes);
    // One reply block (text + CR LF CR LF) to every open link.
    void SendReply(const std::string& text);
    void DropLinks();
    // Aborts every open link with a reset instead of an orderly close.
    void ResetLinks();
    // The next links are closed as soon as they are accepted.
    void DropNextConnections(int count);
    // Stalled: reads nothing and answers nothing. Muted: records, answers nothing.
    void SetStalled(bool stalled);
    void SetMuted(bool muted);

    std::vector<ReceivedLine> Lines() const;
    std::string ReceivedBytes() const;
    void ClearRecord();
    bool WaitForLines(size_t count, int timeoutMs) const;
    bool WaitForLine(const std::string& text, int timeoutMs) const;
    // Waits for the marker line, then gives the lines received from index `taken` up to
    // it and moves `taken` past it; a marker sent behind a test's lines shows that
    // nothing else came first.
    std::vector<std::string> LinesBeforeMarker(const std::string& marker, size_t& taken, int timeoutMs) const;
    int OpenLinks() const;
    std::vector<uint64_t> AcceptTimes() const;
    bool WaitForAccepted(size_t count, int timeoutMs) const;
    bool WaitForOpenLinks(int count, int timeoutMs) const;

private:
    struct Link {
        int fd = -1;
        int id = 0;
        std::string pending;
    };

    void Serve();
    void Accept();
    void Read(Link& link);
    void Answer(const Link& link, const std::string& line);

    std::string m_address;
    int m_port;
    int m_wakeFd = -1;
    std::atomic<bool> m_stalled{false};
    std::atomic<bool> m_muted{false};
    std::atomic<bool> m_resetAsked{false};

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<PeerRule> m_rules;
    std::vector<Link> m_links;
    int m_nextId = 1;
    int m_dropNext = 0;
    std::vector<ReceivedLine> m_lines;
    std::string m_bytes;
    std::vector<uint64_t> m_acceptTimes;
    PeerListener m_server;
};
