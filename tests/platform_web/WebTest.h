#pragma once
// The stand-in engine bound through WkeLibrary, the zone's pages served by the
// test control server on this program's address, and the page-side calls.
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/web/WebStandIn.h"
#include "platform/web/WkeLibrary.h"
#include "tests/peer/HttpPeer.h"
#include "tests/platform_support/PumpUntil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class WebTest : public ::testing::Test {
protected:
    static constexpr const char* kAddress = "127.0.0.210";

    void SetUp() override
    {
        ASSERT_NE(HeadlessBackend::Current(), nullptr);
        ASSERT_TRUE(Engine().Open());
        m_peer = std::make_unique<HttpPeer>(kAddress, PeerZone::Load(std::string(CORVANE_TEST_DATA) + "/zone_sample"));
        ASSERT_TRUE(m_peer->Start());
    }
    void TearDown() override { m_peer.reset(); }

    static WkeLibrary& Engine() { return WkeLibrary::Instance(); }
    static std::string Page(const std::string& path) { return std::string("http://") + kAddress + path; }

    template <typename Function>
    static Function StandIn(const char* name)
    {
        return reinterpret_cast<Function>(Engine().Find(name));
    }

private:
    std::unique_ptr<HttpPeer> m_peer;
};
