#pragma once
// The console on the tiles' zone: seven encoders playing from the test encoder
// (the third offline), two hidden KDR4400 members, one encoder outside the zone
// and one for the exclusion list, served by the test control server.
#include "StartupFixture.h"

#include "tests/peer/EncoderServer.h"
#include "tests/walls_tiles/TileTestSupport.h"

#include <memory>

class CWndStatic;

namespace tiles_test {

constexpr char kServerAddress[] = "127.0.0.163";

class ConsoleTiles : public StartupFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the console and waits for the strip of the zone reply.
    void StartConsole();
    std::vector<std::string> StripNames() const;
    CWndStatic* StripTile(const std::string& name) const;
    // Lines the text port received that start with `prefix`.
    std::vector<std::string> LinesStartingWith(const std::string& prefix) const;

    std::unique_ptr<EncoderServer> encoder;
};

} // namespace tiles_test
