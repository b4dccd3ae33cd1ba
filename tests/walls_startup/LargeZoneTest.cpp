// A zone of thousands of devices: its lists of megabytes come through the chain whole.
#include "StartupFixture.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/vantry/LumoraExports.h"
#include "lumora/walls/LumoraDlg.h"

#include <filesystem>

namespace {

using LargeZone = StartupFixture;

// Loads a zone with megabytes of device data and checks, once the start-up chain has ended, that
// entries from its several lists can be found in the data model.
TEST_F(LargeZone, ListsOfMegabytesReachTheModelWhole)
{
    // Guards the premise: with a smaller file the case would pass without testing size.
    ASSERT_GT(std::filesystem::file_size(std::filesystem::path(CORVANE_LARGE_ZONE) / "devices.json"), 1000000u);
    zone = PeerZone::Load(CORVANE_LARGE_ZONE);
    // The settings must match the replaced zone's id and password, and both are set before Start.
    WriteSettings(kAddress, zone.zoneId, zone.password);
    Start();
    InitLumora(0, 0, 1920, 1080, true, host);
    ASSERT_NE(Lumora(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Lumora()->StartupChainArmed == 0 && Lumora()->ZoneReplyHandled == 1; },
                          60000));
    CJsonDataManager* model = CJsonDataManager::GetInstance();
    std::vector<CLMDevice> encoders;
    EXPECT_EQ(model->GetTransmitters(encoders), 1500);
    EXPECT_NE(model->FindReceiver("RX-3499"), nullptr);
    EXPECT_NE(model->FindScene("Wall0-Layout0"), nullptr);
    EXPECT_NE(model->FindScene("Wall99-Layout4"), nullptr);
    EXPECT_NE(model->FindVScene("VW39", "L4"), nullptr);
    EXPECT_TRUE(model->IsZoneTransmitter("TX-0001"));
    // A name outside the zone, so the check above cannot pass by accepting everything.
    EXPECT_FALSE(model->IsZoneTransmitter("TX-0000"));
}

} // namespace
