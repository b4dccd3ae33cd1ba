#include "tests/peer/PeerReplay.h"

#include "tests/peer/TextPeer.h"

#include <chrono>

namespace {

// How often a step waiting for a link looks again.
constexpr int kLinkPollMs = 5;

} // namespace

PeerReplay::PeerReplay(TextPeer& peer, ReplayPlan plan) : m_peer(peer), m_plan(std::move(plan)) {}

PeerReplay::~PeerReplay()
{
    Stop();
}

void PeerReplay::Start()
{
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
        m_peer.DropLinks();
        // Played on once the links are gone, so a later step meets the next link only.
        m_peer.WaitForOpenLinks(0, 1000);
        break;
    case ReplayAction::Reset:
        m_peer.ResetLinks();
        m_peer.WaitForOpenLinks(0, 1000);
        break;
    case ReplayAction::AwaitLink:
        return AwaitLink();
    }
    return true;
}

bool PeerReplay::Pause(int ms)
{
    std::unique_lock<std::mutex> lock(m_lock);
    return !m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_stop; });
}

bool PeerReplay::AwaitLink()
{
    while (m_peer.OpenLinks() == 0) {
        if (!Pause(kLinkPollMs))
            return false;
    }
    return true;
}
