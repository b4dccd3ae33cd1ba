#pragma once
// What the dispatch tests share: the sample zone's payloads, an empty data model
// between cases, and a client linked to a control server over loopback whose
// replies are played to it one by one.
#include "OwnerRecorder.h"

#include "lumora/dataop/LWNetClient.h"
#include "lumora/dataop/NetTimings.h"
#include "peer/TextPeer.h"

#include <string>
#include <vector>

// A payload file of tests/data/zone_sample without its final line end.
std::string SamplePayload(const char* file);
NetTimings FastTimings();
// Empties every family, the routes, the parameters and the zone lists.
void ResetModel();

// Points the application log at a fresh file for the lifetime of the object.
class LogFile {
public:
    LogFile();
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    std::string Text() const;

private:
    std::string m_path;
};

// A reply that only ever marks the end of what was played before it.
extern const char* const kSentinelReply;
extern const char* const kSentinelMessage;

class DispatchLink {
public:
    // A control server with no rules on `address`, and a client linked to it that
    // reports to the owner.
    DispatchLink(const char* address, OwnerRecorder& owner);
    ~DispatchLink();
    DispatchLink(const DispatchLink&) = delete;
    DispatchLink& operator=(const DispatchLink&) = delete;

    bool Linked() const { return m_linked; }
    // The server sends the reply block; returns the messages that the owner got
    // for it, once the dispatch has acted on it.
    std::vector<std::string> Play(const std::string& reply);

    TextPeer peer;
    CLWNetClient client;

private:
    OwnerRecorder& m_owner;
    bool m_linked = false;
};
