#pragma once
// The binary-protocol port of the test control server. It records every frame
// that clients send, answers request ids with scripted frames, and sends frames or
// raw bytes to every open link on demand. BinaryFrame builds the frames.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A frame of the binary protocol, all integers big-endian: a 24-byte header
// (total length, id, four header words), then the body.
class BinaryFrame {
public:
    explicit BinaryFrame(uint32_t id, uint32_t word5 = 0);

    BinaryFrame& U8(uint8_t value);
    BinaryFrame& U32(uint32_t value);
    // A length that counts its own four bytes, then the text.
    BinaryFrame& Str(const std::string& text);
    // A length that does not count itself, then the text.
    BinaryFrame& ListText(const std::string& text);
    // Ret, DevAddr, DevPort, DevType.
    BinaryFrame& Addr(uint32_t ret, const std::string& devAddr, uint32_t devPort, uint32_t devType);
    BinaryFrame& Raw(const std::string& bytes);

    // The frame with its true total length.
    std::string Bytes() const;
    // The frame with another total length written into its header.
    std::string BytesWithTotal(uint32_t total) const;

    static uint32_t ReadU32(const std::string& bytes, size_t offset);

private:
    std::string m_bytes;
};

struct ReceivedFrame {
    uint64_t atMs = 0; // steady clock, the clock of GetTickCount
    uint32_t id = 0;
    std::string bytes; // the whole frame
};

class BinaryPeer {
public:
    // Port 0 takes an ephemeral port (see Port()).
    explicit BinaryPeer(std::string address, int port = 0);
    ~BinaryPeer();
    BinaryPeer(const BinaryPeer&) = delete;
    BinaryPeer& operator=(const BinaryPeer&) = delete;

    bool Start();
    void Stop();
    int Port() const { return m_port; }

    // After each request with this id, these bytes go back on the same link.
    void Answer(uint32_t requestId, const std::string& bytes);
    void Send(const std::string& bytes);

    std::vector<ReceivedFrame> Frames() const;
    std::vector<ReceivedFrame> FramesWithId(uint32_t id) const;
    bool WaitForFrameId(uint32_t id, size_t count, int timeoutMs) const;
    int OpenLinks() const;
    bool WaitForOpenLinks(int count, int timeoutMs) const;
    int Accepted() const;

private:
    struct Link {
        int fd = -1;
        std::string pending;
    };

    void Serve();
    void Accept();
    bool Read(Link& link);

    std::string m_address;
    int m_port;
    int m_listener = -1;
    int m_wakeFd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<Link> m_links;
    std::vector<std::string> m_outbox;
    std::map<uint32_t, std::vector<std::string>> m_answers;
    std::vector<ReceivedFrame> m_frames;
    int m_accepted = 0;
};
