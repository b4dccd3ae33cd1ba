/*
 * Plays a plan's steps, round by round, by calling the peer's public methods from a thread that
 * Start creates and Stop joins. One lock guards the stop flag, the finished flag and the step
 * count, and one condition variable wakes both the pausing replay and the callers that wait for
 * its end. The replay's own waits go through Pause, whose false travels up through Perform to
 * Play, which then returns without setting the finished flag.
 */
#include "tests/peer/PeerReplay.h"

#include "tests/peer/TextPeer.h"

#include <chrono>

namespace {

// How often a step waiting for a link looks again, and how long a drop waits for
// the links to go.
constexpr int kLinkPollMs = 1;
constexpr int kLinkGoneMs = 1000;

} // namespace

PeerReplay::PeerReplay(TextPeer& peer, ReplayPlan plan) : m_peer(peer), m_plan(std::move(plan)) {}

PeerReplay::~PeerReplay()
{
    Stop();
}

void PeerReplay::Start()
{
    // A thread that has played its plan to the end stays joinable, so Start does nothing more
    // until Stop has joined it.
    if (m_thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = false;
        m_finished = false;
    }
    m_thread = std::thread([this] { Play(); });
}

void PeerReplay::Stop()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool PeerReplay::WaitUntilFinished(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_finished; });
}

size_t PeerReplay::StepsPlayed() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_played;
}

void PeerReplay::Play()
{
    for (int round = 0; m_plan.rounds == 0 || round < m_plan.rounds; ++round) {
        for (const ReplayStep& step : m_plan.steps) {
            if (!Perform(step))
                return;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                ++m_played;
            }
            m_changed.notify_all();
            // The pause also follows the last step, so the finished flag is set one pace after it.
            if (!Pause(m_plan.paceMs))
                return;
        }
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_finished = true;
    }
    m_changed.notify_all();
}

bool PeerReplay::Perform(const ReplayStep& step)
{
    switch (step.action) {
    case ReplayAction::Reply:
        m_peer.SendReply(step.text);
        break;
    case ReplayAction::Drop:
    case ReplayAction::Reset: {
        // Counted before the links go: a client may reconnect between two polls, so that OpenLinks
        // never reads 0, but the acceptances then rise, say from 1 to 2.
        const size_t accepted = m_peer.AcceptTimes().size();
        if (step.action == ReplayAction::Drop)
            m_peer.DropLinks();
        else
            m_peer.ResetLinks();
        // Played on once the links are gone, so a later step meets the next link only;
        // a client that is back already shows as a new acceptance.
        for (int waited = 0; waited < kLinkGoneMs; waited += kLinkPollMs) {
            if (m_peer.OpenLinks() == 0 || m_peer.AcceptTimes().size() > accepted)
                break;
            if (!Pause(kLinkPollMs))
                return false;
        }
        break;
    }
    case ReplayAction::AwaitLink:
        return AwaitLink();
    }
    return true;
}

bool PeerReplay::Pause(int ms)
{
    std::unique_lock<std::mutex> lock(m_lock);
    // wait_for returns the predicate, so true means stopped; with 0 ms it only checks the flag.
    return !m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_stop; });
}

bool PeerReplay::AwaitLink()
{
    // No time limit applies: an open link or Stop ends this loop.
    while (m_peer.OpenLinks() == 0) {
        if (!Pause(kLinkPollMs))
            return false;
    }
    return true;
}
