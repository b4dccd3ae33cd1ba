/*
 * Loads the sample-zone lists, or short inline ones, into a CJsonDataManager and checks what its
 * lookups, filtered queries and setters give back. The Set...Json calls fill the model and the Get
 * and Find calls read it, so a test's result depends on the order of its loads. Some queries
 * refill the caller's vector and others append to it, and several expected counts rest on that
 * difference. Records are handed out as shared pointers, and the tests also check that a held
 * record survives later changes to the model. The small name helpers turn results into string
 * lists, so one comparison covers both content and order.
 */
#include "ModelFixtures.h"

#include "lumora/dataop/JsonDataManager.h"

#include <gtest/gtest.h>

namespace {

using Names = std::vector<std::string>;

Names TransmitterNames(CJsonDataManager& model)
{
    std::vector<CLMDevice> transmitters;
    model.GetTransmitters(transmitters);
    Names names;
    for (const CLMDevice& transmitter : transmitters)
        names.push_back(transmitter.trueName);
    return names;
}

// The record types keep their names in different fields. With if constexpr the branches not taken
// are discarded for each type, so a record needs just the fields of its own branch.
template <typename Record>
Names RecordNames(const std::vector<std::shared_ptr<Record>>& records)
{
    Names names;
    for (const auto& record : records) {
        if constexpr (std::is_same_v<Record, CFSceneInfo>)
            names.push_back(record->sceneId);
        else if constexpr (std::is_same_v<Record, CMSceneInfo>)
            names.push_back(record->deviceName + "/" + record->layoutName);
        else
            names.push_back(record->name);
    }
    return names;
}

Names ReceiverNames(const std::vector<CLMDeviceRX>& receivers)
{
    Names names;
    for (const CLMDeviceRX& receiver : receivers)
        names.push_back(receiver.trueName);
    return names;
}

// GoogleTest builds a new fixture object for each test, so every test starts from a freshly loaded
// model and may clear or replace lists without affecting the others.
class SampleZone : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.SetDeviceJson(ReadModelFixture("devices.json").c_str());
        model.SetSceneJson(ReadModelFixture("scenes.json").c_str());
        model.SetMSceneJson(ReadModelFixture("mscenes.json").c_str());
        model.SetVSceneJson(ReadModelFixture("vscenes.json").c_str());
        model.SetFSceneJson(ReadModelFixture("wscene2.json").c_str());
        model.SetZoneJson(ReadModelFixture("zones.json").c_str(), "Lobby");
    }

    CJsonDataManager model;
};

TEST_F(SampleZone, DevicesAndIndex)
{
    // HTX-Rack stands among the transmitters: encoders of the HTX kind share one list with the
    // plain ones.
    EXPECT_EQ(TransmitterNames(model), (Names{"TX-Desk", "HTX-Rack", "TX-Camera"}));
    EXPECT_EQ(model.FindTransmitter("TX-Camera")->aliasName, "Camera");
    // The lookups are split by role. A receiver's name finds no transmitter, and the reverse holds
    // two lines further down; a null name gives null.
    EXPECT_EQ(model.FindTransmitter("RX-1"), nullptr);
    EXPECT_EQ(model.FindTransmitter(nullptr), nullptr);
    EXPECT_EQ(model.FindReceiver("RX-1")->txName, "TX-Camera");
    EXPECT_EQ(model.FindReceiver("TX-Camera"), nullptr);
    EXPECT_EQ(model.GetAliasName("RX-1"), "Left screen");
    EXPECT_EQ(model.GetAliasName("RX-2"), "RX-2");
    EXPECT_EQ(model.GetAliasName("Orphan"), "");
    EXPECT_EQ(model.GetAliasName(nullptr), "");

    CGather groups;
    model.GetGroups(groups);
    EXPECT_EQ(GatherItems(groups),
              (std::vector<std::pair<std::string, int>>{
                  {"Day", 3}, {"Hall", 3}, {"Lobby screens", 1}, {"Multiview", 2}, {"Rack", 2}, {"Studio", 1}}));
}

TEST_F(SampleZone, FreeReceivers)
{
    // RX-1..3 show scene cells, RX-4 and RX-9 the video wall's, MV-1 is a multiview device;
    // the wscene2 wall's receivers do not count.
    std::vector<CLMDeviceRX> receivers;
    EXPECT_EQ(model.GetFreeReceiversInGroup(nullptr, receivers), 0);
    // Emptying the video wall list releases RX-4 and RX-9, which is why the count goes from 0 to
    // 2.
    model.SetVSceneJson("[]");
    EXPECT_EQ(model.GetFreeReceiversInGroup(nullptr, receivers), 2);
    EXPECT_EQ(ReceiverNames(receivers), (Names{"RX-4", "RX-9"}));
    // The vector still holds RX-4 and RX-9 from the call before, and afterwards it holds RX-9
    // alone: this query replaces the contents and does not append.
    EXPECT_EQ(model.GetFreeReceiversInGroup("Hall", receivers), 1);
    EXPECT_EQ(ReceiverNames(receivers), (Names{"RX-9"}));
    // A null name does not stand for the whole receiver list: the model knows at least RX-1, RX-2,
    // RX-4 and RX-9, yet two come back.
    EXPECT_EQ(model.GetReceiversByName(nullptr, receivers), 2);
    EXPECT_EQ(model.GetReceiversByName("RX-1", receivers), 1);
    EXPECT_EQ(receivers[0].aliasName, "Left screen");
    EXPECT_EQ(model.GetReceiversByName("Nobody", receivers), 0);
}

TEST_F(SampleZone, LayoutQueries)
{
    std::vector<CJsonDataManager::ScenePtr> scenes;
    // For scenes a null group means no filter. The multiview, video wall and wscene2 group queries
    // below give 0 for null instead.
    EXPECT_EQ(model.GetScenesInGroup(nullptr, scenes), 2);
    EXPECT_EQ(model.GetScenesInGroup("Day", scenes), 1);
    EXPECT_EQ(model.GetScenesByName("Layout", scenes), 1);
    EXPECT_EQ(model.GetScenesByName("", scenes), 2);
    // Matching minds the case: Wall1-Day is loaded, but "wall1" does not find it.
    EXPECT_EQ(model.GetScenesByName("wall1", scenes), 0);
    EXPECT_EQ(model.FindScene("Wall1-Day")->n, 2);
    // FindScene wants the full name; the wall part alone is not enough.
    EXPECT_EQ(model.FindScene("Wall1"), nullptr);

    std::vector<CJsonDataManager::MScenePtr> mscenes;
    EXPECT_EQ(model.GetMScenesInGroup(nullptr, e_DevKind_MSceneOverlay, mscenes), 0);
    EXPECT_EQ(model.GetMScenesInGroup("Multiview", e_DevKind_MSceneOverlay, mscenes), 2);
    // This query appends and returns the size of the whole vector. The two records from the group
    // query stay in front and MV-2/Split makes three.
    EXPECT_EQ(model.GetMScenesOfDevice("MV-2", e_DevKind_MSceneTile, mscenes), 3);
    EXPECT_EQ(RecordNames(mscenes), (Names{"MV-1/Quad", "MV-1/PiP", "MV-2/Split"}));
    EXPECT_EQ(model.FindMScene("MV-1", "PiP")->windows.size(), 1u);
    EXPECT_EQ(model.FindMScene("MV-1", ""), nullptr);

    std::vector<CJsonDataManager::VScenePtr> vscenes;
    EXPECT_EQ(model.GetVScenesInGroup(nullptr, vscenes), 0);
    EXPECT_EQ(model.GetVScenesInGroup("Hall", vscenes), 2);
    // The wall query starts the vector afresh: it already held two records from the group query,
    // and the count is 2 again.
    EXPECT_EQ(model.GetVScenesOfWall("VW1", vscenes), 2);
    // The layout name may itself hold a hyphen. Wall and layout are passed apart here, so
    // "VW1-L-2" needs no cutting at the right place.
    EXPECT_EQ(model.FindVScene("VW1", "L-2")->name, "VW1-L-2");
    EXPECT_EQ(model.FindVSceneByName("VW1-Full")->layoutName, "Full");
    EXPECT_EQ(model.FindVSceneByName(nullptr), nullptr);

    std::vector<CJsonDataManager::FScenePtr> fscenes;
    EXPECT_EQ(model.GetFScenesInGroup(nullptr, fscenes), 0);
    EXPECT_EQ(model.GetFScenesInGroup("Hall", fscenes), 1);
    // Appended again, so Hall-0001-Day appears twice: once from the group query and once from the
    // wall query. HallWay-0001-Day is loaded too but is left out, since the wall name must match
    // as a whole.
    EXPECT_EQ(model.GetFScenesOfWall("Hall", fscenes), 3);
    EXPECT_EQ(RecordNames(fscenes), (Names{"Hall-0001-Day", "Hall-0001-Day", "Hall-0002-Night"}));
    EXPECT_NE(model.FindFScene("HallWay-0001-Day"), nullptr);
    EXPECT_EQ(model.FindFScene(""), nullptr);

    EXPECT_TRUE(model.IsZoneTransmitter("HTX-Rack"));
    // TX-Desk is a known transmitter, but being in the device list does not put it in the zone's
    // list.
    EXPECT_FALSE(model.IsZoneTransmitter("TX-Desk"));
}

TEST_F(SampleZone, ScenesAndMultiviewFillOnlyWhileEmpty)
{
    model.SetParam("Wall1", "Day");
    // Scenes are already loaded, so this reply is ignored, and so is the multiview one after it.
    // The parameter set above survives because the ignored load touches nothing.
    model.SetSceneJson(R"([{"name": "Other-One", "n": 1, "m": 1}])");
    model.SetMSceneJson(R"([{"trueName": "MV-9", "layouts": [{"name": "X"}]}])");
    EXPECT_NE(model.FindScene("Wall1-Day"), nullptr);
    EXPECT_EQ(model.FindScene("Other-One"), nullptr);
    EXPECT_EQ(model.FindMScene("MV-9", "X"), nullptr);
    EXPECT_EQ(model.GetParam("Wall1"), "Day");

    // Clearing the scenes drops the parameters as well.
    model.ClearScenes();
    EXPECT_EQ(model.GetParam("Wall1"), "");
    model.SetParam("Wall1", "Day");
    // The scene list is empty now, so this load goes through, and even an empty reply resets the
    // parameters.
    model.SetSceneJson("[]");
    EXPECT_EQ(model.GetParam("Wall1"), "");

    // Video wall layouts follow the other rule: a new reply replaces the old list with no clearing
    // first.
    model.SetVSceneJson(R"([{"name": "New", "n": 1, "m": 1, "layouts": [{"name": "L"}]}])");
    std::vector<CJsonDataManager::VScenePtr> vscenes;
    EXPECT_EQ(model.GetVScenesOfWall("VW1", vscenes), 0);
    EXPECT_EQ(model.GetVScenesOfWall("New", vscenes), 1);
}

TEST_F(SampleZone, DeviceReplyReplacesDevicesGroupsAndRoutes)
{
    model.SetRoute("RX-1", "TX-Desk");
    std::vector<CLMDeviceRX> receivers;
    model.GetReceiversByName(nullptr, receivers);
    model.SetDeviceJson("[]");
    EXPECT_TRUE(TransmitterNames(model).empty());
    EXPECT_EQ(model.FindReceiver("RX-1"), nullptr);
    EXPECT_EQ(model.GetAliasName("RX-1"), "");
    // Routes go with the devices, so the route set at the top no longer shows a transmitter for a
    // receiver that has gone.
    EXPECT_EQ(model.GetRoutedTx("RX-1"), "");
    EXPECT_EQ(model.GetFreeReceiversInGroup(nullptr, receivers), 0);
    CGather groups;
    model.GetGroups(groups);
    EXPECT_TRUE(groups.Items.empty());

    model.SetDeviceJson(ReadModelFixture("devices.json").c_str());
    // Text that is not JSON still empties the device list, while a null pointer further down
    // leaves the loaded devices as they were.
    model.SetDeviceJson("not json");
    EXPECT_TRUE(TransmitterNames(model).empty());
    model.SetDeviceJson(ReadModelFixture("devices.json").c_str());
    model.SetDeviceJson(nullptr);
    EXPECT_EQ(TransmitterNames(model).size(), 3u);
}

TEST_F(SampleZone, AddressesGoToTheFirstEncoderThenReceiver)
{
    // Taken before the addresses arrive. The model has to put a changed record in place of the old
    // one and not write into it, because a caller may still be reading this one.
    const std::shared_ptr<CLMDevice> held = model.FindTransmitter("TX-Camera");
    model.SetDeviceAddressJson(ReadModelFixture("devices_info.json").c_str());
    EXPECT_EQ(model.FindTransmitter("TX-Camera")->ip, "127.20.2.11");
    EXPECT_EQ(model.FindReceiver("RX-1")->ip, "127.20.3.1");
    EXPECT_EQ(model.FindReceiver("RX-2")->ip, "127.20.1.2");
    // A record already handed out keeps what it held.
    EXPECT_EQ(held->ip, "127.20.0.11");
    EXPECT_TRUE(model.FindTransmitter("TX-Camera")->online);
    // A null reply leaves the addresses already given.
    model.SetDeviceAddressJson(nullptr);
    EXPECT_EQ(model.FindTransmitter("TX-Camera")->ip, "127.20.2.11");
}

// Equal sequence numbers need not keep their list order. For {2, 2, 1} the first place swaps a
// with c, giving c, b, a, and the equal pair b, a is then left alone; a stable sort would give c,
// a, b. Replacing the sort with a stable one would change the order callers see.
TEST(JsonDataManager, EncoderOrderFollowsTheExchangeSort)
{
    struct Case {
        std::vector<int> sequences;
        Names order;
    };
    const Case cases[] = {
        {{3, 1, 2}, {"b", "c", "a"}},
        {{2, 2, 1}, {"c", "b", "a"}},
        {{1, 2, 3}, {"a", "b", "c"}},
        {{5, 5, 5}, {"a", "b", "c"}},
    };
    for (const Case& test : cases) {
        Json::Value devices(Json::arrayValue);
        for (size_t i = 0; i < test.sequences.size(); ++i) {
            Json::Value device;
            // The second device is an HTX encoder, so both encoder kinds pass through the same
            // sort.
            device["deviceType"] = i == 1 ? "HTX" : "Transmitter";
            device["trueName"] = std::string(1, static_cast<char>('a' + i));
            device["sequence"] = test.sequences[i];
            devices.append(device);
        }
        CJsonDataManager model;
        model.SetDeviceJson(Json::FastWriter().write(devices).c_str());
        EXPECT_EQ(TransmitterNames(model), test.order) << test.order[0];
    }
}

TEST(JsonDataManager, SettersAndMultiviewEdits)
{
    CJsonDataManager model;
    model.SetParam("", "v");
    // An empty value reads back the same as a parameter that was not set, since GetParam gives an
    // empty string in both cases.
    model.SetParam("k", "");
    EXPECT_EQ(model.GetParam("k"), "");
    model.SetParam("k", "v");
    model.SetParam("k", "w");
    EXPECT_EQ(model.GetParam("k"), "w");
    model.ClearParams();
    EXPECT_EQ(model.GetParam("k"), "");

    model.SetRoute("R", "T1");
    model.SetRoute("R", "T2");
    model.SetRoute(nullptr, "T3");
    EXPECT_EQ(model.GetRoutedTx("R"), "T2");
    EXPECT_EQ(model.GetRoutedTx("S"), "");
    EXPECT_EQ(model.GetRoutedTx(nullptr), "");
    model.ClearRoutes();
    EXPECT_EQ(model.GetRoutedTx("R"), "");

    // A null record is ignored; the count of 2 below would show it otherwise.
    model.AddMScene(nullptr);
    // Both records carry the same device and layout name. Adding does not replace, so they stand
    // side by side, told apart by mode.
    for (const char* mode : {"first", "second"}) {
        auto custom = std::make_shared<CMSceneInfo>();
        custom->deviceName = "MV";
        custom->layoutName = "Mine";
        custom->mode = mode;
        custom->kind = e_DevKind_MSceneOverlay;
        model.AddMScene(custom);
    }
    std::vector<CJsonDataManager::MScenePtr> mscenes;
    EXPECT_EQ(model.GetMScenesOfDevice("MV", e_DevKind_MSceneOverlay, mscenes), 2);
    // An empty layout name removes nothing, and the next call removes just the first match. Had
    // both calls removed a record, the lookup below would find nothing.
    model.RemoveMScene("MV", "");
    model.RemoveMScene("MV", "Mine");
    EXPECT_EQ(model.FindMScene("MV", "Mine")->mode, "second");
    // A held record outlives its removal.
    EXPECT_EQ(mscenes[0]->mode, "first");
    model.ClearMScenes();
    EXPECT_EQ(model.FindMScene("MV", "Mine"), nullptr);
}

TEST(JsonDataManager, WallQueriesMatchWholeWallNames)
{
    CJsonDataManager model;
    model.SetFSceneJson(R"([{"name": "W-L1", "n": 1, "m": 1}, {"name": "WW-L1", "n": 1, "m": 1},
                           {"name": "W-L2", "n": 1, "m": 1}])");
    std::vector<CJsonDataManager::FScenePtr> fscenes;
    EXPECT_EQ(model.GetFScenesOfWall("W", fscenes), 2);
    // A null or empty wall name matches no record. The count stays 2 because the vector keeps what
    // the first call appended and the return value is its size.
    EXPECT_EQ(model.GetFScenesOfWall(nullptr, fscenes), 2);
    EXPECT_EQ(model.GetFScenesOfWall("", fscenes), 2);
    EXPECT_EQ(RecordNames(fscenes), (Names{"W-L1", "W-L2"}));
    model.ClearFScenes();
    EXPECT_EQ(model.FindFScene("W-L1"), nullptr);
}

// One name is listed as a receiver and then as a transmitter. The alias comes from whichever is
// listed first, whatever its role.
TEST(JsonDataManager, AliasOfTheFirstListedDevice)
{
    CJsonDataManager model;
    model.SetDeviceJson(R"([{"deviceType": "RX", "trueName": "D", "aliasName": "screen"},
                            {"deviceType": "Transmitter", "trueName": "D", "aliasName": "camera"}])");
    EXPECT_EQ(model.GetAliasName("D"), "screen");
}

TEST(JsonDataManager, ProcessWideInstance)
{
    EXPECT_EQ(CJsonDataManager::GetInstance(), CJsonDataManager::GetInstance());
}

} // namespace
