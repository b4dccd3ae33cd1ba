// The receive thread replaces families while the user interface and workers query
// the model and keep records; run under ASan and the tsan preset.
#include "ModelFixtures.h"

#include "lumora/dataop/JsonDataManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(JsonDataManagerThreads, ReplacingFamiliesWhileOthersHoldRecords)
{
    const std::string devices = ReadModelFixture("devices.json");
    const std::string addresses = ReadModelFixture("devices_info.json");
    const std::string scenes = ReadModelFixture("scenes.json");
    const std::string vscenes = ReadModelFixture("vscenes.json");
    const std::string fscenes = ReadModelFixture("wscene2.json");
    CJsonDataManager model;
    // Scenes are set once, before any thread starts; the receiver loop replaces the devices,
    // addresses, vscenes and fscenes.
    model.SetSceneJson(scenes.c_str());
    std::atomic<bool> replacing = true;

    std::thread receiver([&] {
        for (int round = 0; round < 300; ++round) {
            model.SetDeviceJson(devices.c_str());
            model.SetDeviceAddressJson(addresses.c_str());
            model.SetVSceneJson(vscenes.c_str());
            model.SetFSceneJson(fscenes.c_str());
            // Even rounds route RX-1 to TX-Camera and odd ones to TX-Desk, so readers meet a
            // changing route; round 299 leaves TX-Desk.
            model.SetRoute("RX-1", round % 2 == 0 ? "TX-Camera" : "TX-Desk");
            {
                CriticalSectionLock lock(model.DeviceLock);
                if (const std::shared_ptr<CLMDevice> camera = model.FindTransmitter("TX-Camera"))
                    camera->online = round % 2 == 0;
            }
        }
        // Both reader loops end on this flag alone, so it has to be cleared after the last round
        // or their joins would never return.
        replacing = false;
    });

    std::thread interfaceThread([&] {
        size_t seen = 0;
        // The condition is tested after the body, so the queries run at least once even if the
        // receiver has already finished.
        do {
            std::vector<CJsonDataManager::VScenePtr> walls;
            model.GetVScenesOfWall("VW1", walls);
            std::vector<CJsonDataManager::FScenePtr> layouts;
            model.GetFScenesOfWall("Hall", layouts);
            std::vector<CLMDeviceRX> freeReceivers;
            model.GetFreeReceiversInGroup(nullptr, freeReceivers);
            CGather groups;
            model.GetGroups(groups);
            // Records stay readable after the family has moved on.
            std::this_thread::yield();
            // The sums make the thread really read the strings and vectors of the held records,
            // which is where a sanitizer would notice that a replacement had freed or changed
            // them.
            for (const auto& wall : walls) {
                for (const auto& screen : wall->screens)
                    seen += screen->name.size() + screen->windows.size();
            }
            for (const auto& layout : layouts)
                seen += layout->rxCells.size() + layout->windows.size();
            seen += model.GetRoutedTx("RX-1").size() + model.GetAliasName("RX-1").size();
        } while (replacing);
        EXPECT_GT(seen, 0u);
    });

    std::thread previewThread([&] {
        size_t seen = 0;
        do {
            // This keeps a shared record across the yield, while GetTransmitters below fills a
            // vector of values that belongs to this thread.
            const std::shared_ptr<CLMDevice> camera = model.FindTransmitter("TX-Camera");
            std::vector<CLMDevice> transmitters;
            model.GetTransmitters(transmitters);
            std::this_thread::yield();
            // The record can be null, because this thread may ask before the receiver has set the
            // first device list.
            if (camera != nullptr)
                seen += camera->ip.size() + camera->previewurl.size() + (camera->online ? 1 : 0);
            seen += transmitters.size();
        } while (replacing);
        EXPECT_GT(seen, 0u);
    });

    receiver.join();
    interfaceThread.join();
    previewThread.join();
    // After the joins the model holds the last round's records, to which the address list was
    // applied after the device list.
    EXPECT_EQ(model.FindTransmitter("TX-Camera")->ip, "127.20.2.11");
}

} // namespace
