/*
 * Checks how CDeviceJsonParse turns a JSON device list into transmitter and receiver records,
 * gathered groups and locations, and an index by trueName, and how it reads a separate list of
 * names and addresses. Most device tests send a literal through ParseDevices and inspect the
 * DeviceLists it returns. They separate text that is not JSON, which gives false and empty lists,
 * from valid JSON with a bad element, which gives true and keeps what came before that element.
 * The address reader is more lenient: it returns true even for broken text and just leaves the map
 * empty.
 */
#include "ModelFixtures.h"

#include "lumora/dataop/DeviceJsonParse.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Items = std::vector<std::pair<std::string, int>>;

// Gathers the parser's outputs with its return value. Records are shared pointers, but the index
// holds CLMDevice values, with encoders and receivers side by side under their trueName.
struct DeviceLists {
    std::vector<std::shared_ptr<CLMDevice>> transmitters;
    std::vector<std::shared_ptr<CLMDeviceRX>> receivers;
    CGather allLocations;
    CGather allGroups;
    std::map<std::string, CLMDevice> index;
    // True means that the text was readable as JSON, not that every element became a record.
    bool valid = false;
};

// Each call uses a new parser and empty lists, so nothing carries over from one text to the next.
DeviceLists ParseDevices(const std::string& json)
{
    DeviceLists lists;
    lists.valid = CDeviceJsonParse().ParseDeviceJson(json.c_str(), lists.transmitters, lists.receivers,
                                                     lists.allLocations, lists.allGroups, lists.index);
    return lists;
}

// An element without a deviceType, like X, reaches neither the lists nor the index. A missing
// aliasName is filled from trueName, and an encoder that says nothing about it is offline but
// shown.
TEST(DeviceJson, EncodersReceiversAndSkippedElements)
{
    const DeviceLists lists = ParseDevices(R"([
        {"deviceType": "Transmitter", "trueName": "T1", "sequence": 2},
        {"deviceType": "RX", "trueName": "R1"},
        {"trueName": "X"}])");
    ASSERT_TRUE(lists.valid);
    ASSERT_EQ(lists.transmitters.size(), 1u);
    const CLMDevice& t1 = *lists.transmitters[0];
    EXPECT_EQ(t1.trueName, "T1");
    EXPECT_EQ(t1.kind, e_DevKind_Transmitter);
    EXPECT_EQ(t1.sequence, 2);
    EXPECT_EQ(t1.aliasName, "T1");
    EXPECT_FALSE(t1.online);
    EXPECT_TRUE(t1.show);
    EXPECT_FALSE(t1.nameoverlap);
    ASSERT_EQ(lists.receivers.size(), 1u);
    EXPECT_EQ(lists.receivers[0]->trueName, "R1");
    EXPECT_EQ(lists.receivers[0]->aliasName, "R1");
    EXPECT_EQ(lists.receivers[0]->kind, e_DevKind_SingleScreen);
    EXPECT_EQ(lists.index.size(), 2u);
    EXPECT_EQ(lists.index.count("X"), 0u);
}

// Both device types land in the transmitter list, but txinfo is kept for HTX alone; the plain
// transmitter's C is dropped.
TEST(DeviceJson, TxInfoOnlyForHtx)
{
    const DeviceLists lists = ParseDevices(R"([
        {"deviceType": "HTX", "trueName": "H", "txinfo": ["A", "B"]},
        {"deviceType": "Transmitter", "trueName": "T", "txinfo": ["C"]}])");
    ASSERT_EQ(lists.transmitters.size(), 2u);
    EXPECT_EQ(lists.transmitters[0]->kind, e_DevKind_HTX);
    EXPECT_EQ(lists.transmitters[0]->txinfo, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(lists.transmitters[1]->kind, e_DevKind_Transmitter);
    EXPECT_TRUE(lists.transmitters[1]->txinfo.empty());
}

// The ignored flags are given the opposite of their defaults, nameoverlap true and show false, so
// reading them by mistake would be noticed. txName and online do apply to receivers.
TEST(DeviceJson, ReceiverIgnoresEncoderMembers)
{
    const DeviceLists lists = ParseDevices(
        R"([{"deviceType": "RX", "trueName": "R", "txName": "T", "previewurl": "http://x", "nameoverlap": true,
             "show": false, "online": true}])");
    ASSERT_EQ(lists.receivers.size(), 1u);
    const CLMDeviceRX& receiver = *lists.receivers[0];
    EXPECT_EQ(receiver.txName, "T");
    EXPECT_TRUE(receiver.previewurl.empty());
    EXPECT_FALSE(receiver.nameoverlap);
    EXPECT_TRUE(receiver.show);
    EXPECT_TRUE(receiver.online);
}

// The second G1 changes nothing: sequence 5 stays and 8 is dropped. Others, with INT_MAX as the
// highest possible sequence, appears on the transmitter but not in the overall gathers, and a
// receiver without group or location members keeps both empty.
TEST(DeviceJson, GroupsLocationsAndOthers)
{
    const DeviceLists lists = ParseDevices(R"([
        {"deviceType": "Transmitter", "trueName": "T1",
         "group": [{"name": "G1", "sequence": 5}, {}, {"name": "G1", "sequence": 8}, null, {"name": 7}],
         "location": [{"name": "L1"}, {"name": ""}]},
        {"deviceType": "RX", "trueName": "R1"}])");
    ASSERT_EQ(lists.transmitters.size(), 1u);
    const CLMDevice& t1 = *lists.transmitters[0];
    // A number as name is read in its printed form.
    EXPECT_EQ(GatherItems(t1.groups), (Items{{"7", 0}, {"G1", 5}, {"Others", INT_MAX}}));
    EXPECT_EQ(GatherItems(t1.locations), (Items{{"L1", 0}, {"Others", INT_MAX}}));
    EXPECT_EQ(GatherItems(lists.allGroups), (Items{{"7", 0}, {"G1", 5}}));
    EXPECT_EQ(GatherItems(lists.allLocations), (Items{{"L1", 0}}));
    ASSERT_EQ(lists.receivers.size(), 1u);
    EXPECT_TRUE(lists.receivers[0]->groups.Items.empty());
    EXPECT_TRUE(lists.receivers[0]->locations.Items.empty());
}

// An object works like an array of its member values. B is written first, but key a sorts before
// b, so receiver A comes out first.
TEST(DeviceJson, TopLevelObjectIsWalkedInKeyOrder)
{
    const DeviceLists lists = ParseDevices(R"({"b": {"deviceType": "RX", "trueName": "B"},
                                               "a": {"deviceType": "RX", "trueName": "A"}})");
    ASSERT_EQ(lists.receivers.size(), 2u);
    EXPECT_EQ(lists.receivers[0]->trueName, "A");
    EXPECT_EQ(lists.receivers[1]->trueName, "B");
}

// Both lists get their own record for D, while the index keeps the one met first, so a lookup by
// name finds the encoder.
TEST(DeviceJson, RepeatedTrueNameKeepsFirstInIndex)
{
    const DeviceLists lists = ParseDevices(R"([
        {"deviceType": "Transmitter", "trueName": "D", "aliasName": "encoder"},
        {"deviceType": "RX", "trueName": "D", "aliasName": "receiver"}])");
    EXPECT_EQ(lists.transmitters.size(), 1u);
    EXPECT_EQ(lists.receivers.size(), 1u);
    ASSERT_EQ(lists.index.count("D"), 1u);
    EXPECT_EQ(lists.index.at("D").aliasName, "encoder");
}

// A value that cannot be converted ends the walk at that element: with A, a bad B and a good C,
// only A remains. The call still returns true, so a caller cannot tell a shortened list from a
// complete one by the result.
TEST(DeviceJson, LenientValuesAndConversionErrors)
{
    struct Case {
        const char* json;
        // The number of transmitters expected in the list; when it is above zero, the index must
        // have the same size.
        size_t transmitters;
        const char* note;
    };
    const Case cases[] = {
        {R"([{"deviceType": "Transmitter", "trueName": "T", "online": 1, "sequence": 2.9, "show": 0}])", 1,
         "numbers convert to flags, reals are cut"},
        {R"([{"deviceType": "Transmitter", "trueName": "T", "group": [], "location": {}, "ip": null}])", 1,
         "empty and null members read as defaults"},
        {R"([{"deviceType": "Transmitter", "trueName": "A"}, {"deviceType": "Transmitter", "trueName": "B",
             "sequence": "3"}, {"deviceType": "Transmitter", "trueName": "C"}])", 1, "a text sequence ends the list"},
        {R"([{"deviceType": "Transmitter", "trueName": "A"}, {"deviceType": "Transmitter", "trueName": ["x"]}])", 1,
         "an array as text ends the list"},
        {R"([{"deviceType": "Transmitter", "trueName": "A"}, "text element"])", 1, "a text element ends the list"},
        {R"([{"deviceType": "Transmitter", "trueName": "A"}, {"deviceType": "Transmitter", "sequence": 4294967296}])",
         1, "a number beyond 32 bits ends the list"},
        {R"([{"deviceType": "HTX", "trueName": "A"}, {"deviceType": "HTX", "trueName": "B", "txinfo": [{"x": 1}]}])",
         1, "a txinfo element that is no text ends the list"},
        {R"([{"deviceType": "Transmitter", "trueName": "A"}, {"deviceType": "Transmitter", "group": ["G"]}])", 1,
         "a group entry that is no object ends the list"},
        {R"("just text")", 0, "a text top level adds nothing"},
        {R"(42)", 0, "a number top level adds nothing"},
    };
    for (const Case& test : cases) {
        const DeviceLists lists = ParseDevices(test.json);
        EXPECT_TRUE(lists.valid) << test.note;
        ASSERT_EQ(lists.transmitters.size(), test.transmitters) << test.note;
        if (test.transmitters > 0) {
            EXPECT_EQ(lists.index.size(), test.transmitters) << test.note;
        }
    }
    // The table compares only counts, so the converted values are checked here: 2.9 is cut to 2
    // instead of rounded to 3, and show 0 overrides the default of true.
    const DeviceLists cut = ParseDevices(R"([{"deviceType": "Transmitter", "trueName": "T", "sequence": 2.9,
                                             "online": 1, "show": 0}])");
    EXPECT_EQ(cut.transmitters[0]->sequence, 2);
    EXPECT_TRUE(cut.transmitters[0]->online);
    EXPECT_FALSE(cut.transmitters[0]->show);
}

TEST(DeviceJson, InvalidTextEmptiesTheLists)
{
    DeviceLists lists;
    // One old record in each list proves that a failed parse empties them, rather than leaving the
    // previous devices in place.
    lists.transmitters.push_back(std::make_shared<CLMDevice>());
    lists.receivers.push_back(std::make_shared<CLMDeviceRX>());
    // The cast gives the null pointer the same type as the literals; a bare nullptr would keep the
    // braced list from having one element type.
    for (const char* json : {"[{\"deviceType\": ", "", "not json", static_cast<const char*>(nullptr)}) {
        EXPECT_FALSE(CDeviceJsonParse().ParseDeviceJson(json, lists.transmitters, lists.receivers, lists.allLocations,
                                                        lists.allGroups, lists.index));
        EXPECT_TRUE(lists.transmitters.empty());
        EXPECT_TRUE(lists.receivers.empty());
    }
}

// The brackets balance, so this is well-formed JSON, yet it must come back as false: a recursive
// reader without a depth limit could use up the stack on 100000 levels.
TEST(DeviceJson, DeepNestingIsRefused)
{
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(ParseDevices(deep).valid);
}

TEST(DeviceAddressJson, FirstAddressOfANameWins)
{
    std::map<std::string, std::string> addresses;
    EXPECT_TRUE(CDeviceJsonParse().ParseDeviceAddressJson(
        R"({"devices": [{"name": "T1", "ip4addr": "10.0.0.9"}, {"name": "T1", "ip4addr": "10.0.0.8"},
                        {"ip4addr": "10.0.0.7"}, {"name": "R1"}]})",
        addresses));
    EXPECT_EQ(addresses, (std::map<std::string, std::string>{{"R1", ""}, {"T1", "10.0.0.9"}}));
}

TEST(DeviceAddressJson, OddShapesGiveNoAddresses)
{
    for (const char* json : {R"({"devices": {"name": "T1"}})", R"([{"name": "T1", "ip4addr": "1.2.3.4"}])",
                             R"("text")", "{", R"({"devices": ["T1"]})", R"({"devices": [{"name": ["T1"]}]})"}) {
        // The old entry must vanish in every case, so addresses from an earlier reply cannot
        // outlive an unusable one.
        std::map<std::string, std::string> addresses{{"old", "1.1.1.1"}};
        EXPECT_TRUE(CDeviceJsonParse().ParseDeviceAddressJson(json, addresses)) << json;
        EXPECT_TRUE(addresses.empty()) << json;
    }
}

// The overall gather has one sequence per name, which can differ from a device's own: Studio is 9
// on the second transmitter but 1 in allGroups. The expected items are in name order, not by
// sequence.
TEST(DeviceJson, SampleZoneFixture)
{
    const DeviceLists lists = ParseDevices(ReadModelFixture("devices.json"));
    ASSERT_EQ(lists.transmitters.size(), 3u);
    ASSERT_EQ(lists.receivers.size(), 6u);
    EXPECT_EQ(lists.transmitters[1]->aliasName, "TX-Desk");
    EXPECT_FALSE(lists.transmitters[1]->show);
    EXPECT_EQ(lists.transmitters[0]->previewurl, "http://127.20.0.11/snapshot.jpg");
    EXPECT_TRUE(lists.transmitters[0]->nameoverlap);
    EXPECT_EQ(GatherItems(lists.transmitters[1]->groups), (Items{{"Others", INT_MAX}, {"Studio", 9}}));
    EXPECT_EQ(GatherItems(lists.allGroups), (Items{{"Hall", 3}, {"Lobby screens", 1}, {"Rack", 2}, {"Studio", 1}}));
    EXPECT_EQ(lists.receivers[4]->trueName, "MV-1");
    EXPECT_EQ(lists.receivers[0]->txName, "TX-Camera");
}

} // namespace
