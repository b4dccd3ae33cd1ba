#pragma once
// Plays a ReplayPlan to the open links of a TextPeer on a thread of its own.
#include "tests/peer/ReplayPlan.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

class TextPeer;

class PeerReplay {
public:
    PeerReplay(TextPeer& peer, ReplayPlan plan);
    ~PeerReplay();
    PeerReplay(const PeerReplay&) = delete;
    PeerReplay& operator=(const PeerReplay&) = delete;

    void Start();
    // Ends the replay within a pace; a step that waits for a link gives up.
    void Stop();
    // True once every round was played (never for endless rounds).
    bool WaitUntilFinished(int timeoutMs) const;
    // Steps played so far, over all rounds.
    size_t StepsPlayed() const;

private:
    void Play();
    // False when stopped meanwhile.
    bool Perform(const ReplayStep& step);
    // False when stopped meanwhile.
    bool Pause(int ms);
    bool AwaitLink();

    TextPeer& m_peer;
    const ReplayPlan m_plan;
    std::thread m_thread;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    bool m_stop = false;
    bool m_finished = false;
    size_t m_played = 0;
};
