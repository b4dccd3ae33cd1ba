/*
 * Runs the console against a test zone and a test encoder so that tile tests can inspect the strip
 * it builds. SetUp stores the zone's settings and starts the encoder; StartConsole then opens the
 * main window and waits until tiles exist. The lookups read the live strip through Lumora(), so
 * they need StartConsole first.
 */
#include "tests/walls_tiles/ConsoleTiles.h"

#include "lumora/foundation/VantryApp.h"
#include "lumora/vantry/LumoraExports.h"
#include "lumora/walls/LumoraDlg.h"

namespace tiles_test {

void ConsoleTiles::SetUp()
{
    StartupFixture::SetUp();
    zone = PeerZone::Load(std::string(CORVANE_TEST_DATA) + "/zone_tiles");
    WriteSettings(kServerAddress, zone.zoneId, zone.password);
    EncoderOptions options;
    options.address = kEncoderAddress;
    options.frameCount = 1;
    encoder = std::make_unique<EncoderServer>(options);
}

void ConsoleTiles::TearDown()
{
    // theApp is global and outlives the test, so an exclusion left here would carry over into the
    // next one.
    theApp.ExcludedTX.clear();
    StartupFixture::TearDown();
    encoder.reset();
}

void ConsoleTiles::StartConsole()
{
    Start(kServerAddress);
    InitLumora(0, 0, 1920, 1080, true, host);
    ASSERT_NE(Lumora(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->StartupChainArmed == 0 && Lumora()->TxStrip.TileCount() > 0; },
                          10000));
}

std::vector<std::string> ConsoleTiles::StripNames() const
{
    std::vector<std::string> names;
    for (const auto& tile : Lumora()->TxStrip.Tiles)
        names.push_back(tile->TrueName);
    return names;
}

CWndStatic* ConsoleTiles::StripTile(const std::string& name) const
{
    for (const auto& tile : Lumora()->TxStrip.Tiles)
        if (tile->TrueName == name)
            return tile.get();
    return nullptr;
}

std::vector<std::string> ConsoleTiles::LinesStartingWith(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& line : ReceivedLines())
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    return found;
}

} // namespace tiles_test
