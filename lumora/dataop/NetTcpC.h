#pragma once
// One IPv4 TCP link to a server, served by a receive thread that does all the socket
// work: it writes what any thread queued, reads, cuts frames and keeps the link
// alive. A lost link is re-established by a reconnect thread. What a frame is and
// what the keep-alive says belong to the protocol that derives from this class.
#include "lumora/dataop/NetTimings.h"
#include "platform/base/Sync.h"
#include "platform/base/WinTypes.h"

#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class CNetTcpC {
public:
    // What one receive reads, and the most a client buffers by default while it
    // waits for the end of a frame.
    static constexpr int ReceiveCapacity = 0x20000;
    // The queue takes bytes only while it stays below this length.
    static constexpr int SendCapacity = 0xffff;

    CNetTcpC();
    virtual ~CNetTcpC();
    CNetTcpC(const CNetTcpC&) = delete;
    CNetTcpC& operator=(const CNetTcpC&) = delete;

    // Called on the receive thread after the link was lost.
    virtual void OnDisconnect();
    virtual int Reconnect();
    // A frame when ReceiveBuffer starts with a complete one, else null.
    virtual char* FindFrame() = 0;
    // Removes the frame that the last FindFrame found from the front of ReceiveBuffer.
    virtual void ConsumeFrame() = 0;
    // 0 ends the connection.
    virtual int HandleFrame(char* frame) = 0;
    virtual int SendKeepAlive() = 0;

    // 1 connected; 0 otherwise. The address and port are kept even when already connected.
    int Connect(const std::string& address, int port);
    // 1 queued for the receive thread; 0 refused (no receive thread, or the queue would be full).
    int SendData(const char* bytes, int length);
    // 1 posted; 0 without an owner window or when the post failed, and the caller keeps lParam.
    int PostToOwner(UINT message, WPARAM wParam, LPARAM lParam);
    // Sends a message without a heap payload to the owner window and waits for its
    // answer; gives up with 0 when the client is asked to stop meanwhile, so a UI
    // thread that is busy releasing the client cannot deadlock with the sender.
    LRESULT SendToOwner(UINT message, WPARAM wParam, LPARAM lParam);
    // Ends reconnection and the receive thread for good and returns once neither runs.
    // On the UI thread the wait keeps serving messages sent to it, so a receive thread
    // that waits for the UI thread is not deadlocked.
    void StopThreads();
    // True once any link of this client has carried a complete frame.
    bool HasAnswered() const { return m_answered; }
    // Only before the first Connect.
    void SetTimings(const NetTimings& timings) { m_timings = timings; }
    const NetTimings& Timings() const { return m_timings; }

    std::atomic<HWND> OwnerWindow{nullptr};
    std::atomic<BYTE> Running{0};   // 0 none, 1 running, 2 asked to stop
    std::atomic<BYTE> Connected{0};
    std::atomic<BYTE> ReconnectState{0};
    std::atomic<BYTE> AutoReconnect{0};

protected:
    // Appends one received chunk and runs the frame loop; false when a frame handler
    // ended the connection.
    bool ReceiveChunk(const char* data, int length);
    // True once the link is being torn down for good; long waits on the receive
    // thread give up when it turns true.
    bool IsStopping() const { return m_stopping.load(); }

    // Logs the bytes of one completed send. A protocol whose frames carry secrets
    // logs less.
    virtual void LogSent(const char* bytes, int count);

    // Only before the first Connect: lets the buffer grow, as frames need it, up to
    // `bytes`; a frame that would need more is dropped with a log line.
    void SetReceiveLimit(int bytes) { m_receiveLimit = bytes; }

    std::vector<char> ReceiveBuffer = std::vector<char>(ReceiveCapacity);
    int ReceiveLength = 0;
    // How far FindFrame has searched ReceiveBuffer without finding a frame's end, so
    // that a frame arriving in many chunks is searched once; 0 whenever the buffer empties.
    int ReceiveScanned = 0;

private:
    struct FlushResult {
        bool sent = false;
        int error = 0;
    };

    static DWORD ThreadServer(LPVOID self);
    static DWORD ReconnectThread(LPVOID self);
    void ServeLink();
    void RunReconnect();
    // The pause between two attempts; false when the client stops meanwhile.
    bool PauseBeforeNextAttempt();
    FlushResult FlushSend(int socket);
    bool StartReceiveThread();
    void StartReconnectThread();
    void Wake();
    void DrainWake();

    NetTimings m_timings;
    int m_receiveLimit = ReceiveCapacity;
    // The keep-alive clock: the last bytes received or keep-alive queued; 0 keeps
    // keep-alives off on a client's first link until something arrives.
    std::atomic<DWORD> LastActivity{0};
    // The silence clock: restarted by the link's start and by every complete frame.
    std::atomic<DWORD> LastReceive{0};
    // Set by the first complete frame this client ever received, on any link.
    std::atomic<bool> m_answered{false};
    std::atomic<int> Socket{-1};
    std::atomic<int> ExitReason{-1};

    std::mutex m_addressLock;
    std::string Address;
    int Port = 0;
    // Serialises connects, so two callers never both open a link.
    std::mutex m_connectLock;

    CRITICAL_SECTION SendLock;
    std::array<char, SendCapacity> SendBuffer{};
    int SendLength = 0;
    int SendOffset = 0;

    // Wakes the receive thread's poll when bytes are queued or a stop is asked for.
    int m_wakeFd = -1;
    // Cuts the reconnect pause short when the client stops.
    HANDLE m_stopEvent = nullptr;
    std::mutex m_threadLock;
    HANDLE m_receiveThread = nullptr;
    HANDLE m_reconnectThread = nullptr;
    std::atomic<bool> m_stopping{false};
};
