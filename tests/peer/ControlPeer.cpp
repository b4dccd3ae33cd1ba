/*
 * Runs a zone's text port and optional HTTP port as a unit: text starts first and is stopped again
 * if HTTP cannot start.
 */
#include "tests/peer/ControlPeer.h"

ControlPeer::ControlPeer(const std::string& address, PeerZone zone, bool withHttp)
    : m_zone(std::move(zone)), m_text(address)
{
    m_text.SetRules(m_zone.rules);
    if (withHttp)
        m_http = std::make_unique<HttpPeer>(address, m_zone);
}

bool ControlPeer::Start()
{
    if (!m_text.Start())
        return false;
    if (m_http && !m_http->Start()) {
        m_text.Stop();
        return false;
    }
    return true;
}

void ControlPeer::Stop()
{
    if (m_http)
        m_http->Stop();
    m_text.Stop();
}
