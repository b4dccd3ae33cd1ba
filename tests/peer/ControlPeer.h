#pragma once
// The test control server for one zone on one loopback address: the text command
// port and, unless left out, the HTTP port.
#include "tests/peer/HttpPeer.h"
#include "tests/peer/PeerZone.h"
#include "tests/peer/TextPeer.h"

#include <memory>
#include <string>

class ControlPeer {
public:
    ControlPeer(const std::string& address, PeerZone zone, bool withHttp = true);

    // False when a port cannot be bound; nothing is left serving then.
    bool Start();
    void Stop();

    const PeerZone& Zone() const { return m_zone; }
    TextPeer& Text() { return m_text; }
    HttpPeer* Http() { return m_http.get(); }

private:
    PeerZone m_zone;
    TextPeer m_text;
    std::unique_ptr<HttpPeer> m_http;
};
