#pragma once
// A small protocol on the TCP client base for testing the base itself: frames are
// lines ending LF. The frame "bye" ends the link; "hold" blocks the receive thread
// until the test releases it (each hold its own release); "send" sends kAskOwner to
// the owner window and waits.
#include "lumora/dataop/NetTcpC.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class LineClient : public CNetTcpC {
public:
    static constexpr UINT kAskOwner = 0x0400 + 77;

    ~LineClient() override;

    void OnDisconnect() override { ++disconnects; }
    char* FindFrame() override;
    void ConsumeFrame() override;
    int HandleFrame(char* frame) override;
    int SendKeepAlive() override;

    std::vector<std::string> Frames() const;
    bool WaitUntilHeld(int timeoutMs);
    void ReleaseHold();

    std::atomic<int> disconnects{0};

private:
    int m_frameEnd = 0;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_frames;
    bool m_held = false;
    bool m_released = false;
    // Set when the client goes: every hold passes from then on.
    bool m_ending = false;
};
