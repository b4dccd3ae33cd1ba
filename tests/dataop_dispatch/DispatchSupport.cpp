/*
 * Plays control server replies to a real client over loopback and returns the messages its owner
 * window received. DispatchLink starts the peer, connects the client and, for each reply, sends a
 * known sentinel reply behind it; once the sentinel's message shows up, the reply before it has
 * been dispatched. ResetModel and LogFile deal with the process-wide state, the data model and the
 * log path, which would otherwise carry over between cases. The OwnerRecorder is held by reference
 * and must outlive the link.
 */
#include "DispatchSupport.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/TextHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

// These two belong together: the second is the exact line the recorder writes for the first, with
// -1 and empty text for fields a move does not carry. Change one without the other and Play waits
// until its time-out.
const char* const kSentinelReply = "wscene2 window move Sentinel End top success";
const char* const kSentinelMessage = "4026 4 {Sentinel|End|-1|-1|-1|-1||top}";

std::string SamplePayload(const char* file)
{
    std::ifstream in(std::string(CORVANE_TEST_DATA "/zone_sample/") + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string payload = text.str();
    while (!payload.empty() && (payload.back() == '\n' || payload.back() == '\r'))
        payload.pop_back();
    return payload;
}

NetTimings FastTimings()
{
    NetTimings timings;
    timings.ConnectWait = 500;
    timings.ConnectSettle = 20;
    timings.ReconnectPause = 200;
    timings.ServerSettle = 20;
    return timings;
}

void ResetModel()
{
    CJsonDataManager* const model = CJsonDataManager::GetInstance();
    model->ClearAll();
    // ClearAll runs before the lock is taken; the four zone lists are then emptied directly while
    // ZoneLock is held.
    CriticalSectionLock lock(model->ZoneLock);
    model->ZoneRx.clear();
    model->ZoneTx.clear();
    model->ZoneMrx.clear();
    model->ZoneVideowall.clear();
}

LogFile::LogFile()
{
    // mkstemp creates the file and overwrites the X's in this array with the chosen name, so the
    // array must be writable. Only the name is needed, hence the immediate close.
    char pattern[] = "/tmp/corvane-dispatch-log-XXXXXX";
    ::close(::mkstemp(pattern));
    m_path = pattern;
    CAppLogFile::GetInstance()->SetPath(Utf8ToWide(m_path));
}

LogFile::~LogFile()
{
    // The log is pointed away from the file before the file is deleted.
    CAppLogFile::GetInstance()->SetPath(L"");
    std::filesystem::remove(m_path);
}

std::string LogFile::Text() const
{
    std::ifstream in(m_path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

DispatchLink::DispatchLink(const char* address, OwnerRecorder& owner) : peer(address), m_owner(owner)
{
    client.SetTimings(FastTimings());
    client.OwnerWindow = owner.Window();
    // The chain stops at the first failure. The last step waits for the server's side of the
    // connection too, since a reply sent before that would have no link to travel on.
    m_linked = peer.Start() && client.Connect(address, TextPeer::kPort) == 1 && peer.WaitForOpenLinks(1, 2000);
}

DispatchLink::~DispatchLink()
{
    // The client's threads stop while the peer still exists.
    client.StopThreads();
    peer.Stop();
}

std::vector<std::string> DispatchLink::Play(const std::string& reply)
{
    // Messages left from earlier work are dropped first, so the result holds only what arrives
    // from here on.
    m_owner.Clear();
    peer.SendReply(reply);
    peer.SendReply(kSentinelReply);
    EXPECT_TRUE(m_owner.PumpUntilMessage(kSentinelMessage, 3000)) << "the dispatch never reached the sentinel";
    std::vector<std::string> messages = m_owner.Messages();
    // The sentinel's own line is removed, so a reply that causes no message yields an empty list.
    if (!messages.empty() && messages.back() == kSentinelMessage)
        messages.pop_back();
    return messages;
}
