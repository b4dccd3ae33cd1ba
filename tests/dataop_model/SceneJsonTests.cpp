/*
 * Feeds short JSON texts and one fixture to the scene list parser and pins which scenes survive,
 * what they hold and where a bad value stops the list. The tests go through ParseScenes, which
 * starts from empty lists and returns the scenes together with the shared locations and groups.
 * Names then reduces the scenes to their names in parse order, so a dropped, added or reordered
 * scene shows up in one comparison.
 */
#include "ModelFixtures.h"

#include "lumora/dataop/JsonReaders.h"
#include "lumora/dataop/SceneJsonParse.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Items = std::vector<std::pair<std::string, int>>;

struct SceneLists {
    std::vector<std::shared_ptr<CSceneInfo>> scenes;
    CGather allLocations;
    CGather allGroups;
};

SceneLists ParseScenes(const std::string& json)
{
    SceneLists lists;
    // The parser's own answer is dropped, so a stopped parse shows here only in what the lists
    // hold.
    CSceneJsonParse().ParseSceneJson(json.c_str(), lists.scenes, lists.allLocations, lists.allGroups);
    return lists;
}

std::vector<std::string> Names(const SceneLists& lists)
{
    std::vector<std::string> names;
    for (const auto& scene : lists.scenes)
        names.push_back(scene->name);
    return names;
}

TEST(SceneJson, NamesAndGridDecideWhichScenesCount)
{
    // Two of the seven records stay. "Lobby" has no hyphen and "-Lobby" has nothing before it;
    // W-N0 has n 0, W-M0 leaves m out, and one name is empty. The filled rxArray of "Lobby" does
    // not save it.
    const SceneLists lists = ParseScenes(R"([
        {"name": "Wall1-Layout-2", "n": 1, "m": 1},
        {"name": "Lobby", "n": 1, "m": 1, "rxArray": [[{"devName": "R"}]]},
        {"name": "-Lobby", "n": 1, "m": 1},
        {"name": "W-N0", "n": 0, "m": 1},
        {"name": "W-M0", "n": 1},
        {"name": "", "n": 1, "m": 1},
        {"name": "W-Last", "n": 3, "m": 4, "sequence": 7, "layoutseq": 2}])");
    EXPECT_EQ(Names(lists), (std::vector<std::string>{"Wall1-Layout-2", "W-Last"}));
    const CSceneInfo& last = *lists.scenes[1];
    EXPECT_EQ(last.kind, e_DevKind_Scene);
    EXPECT_EQ((std::vector<int>{last.n, last.m, last.sequence, last.layoutseq}), (std::vector<int>{3, 4, 7, 2}));
}

TEST(SceneJson, ConversionErrorEndsTheParseAtThatScene)
{
    // Each text puts a value that cannot be converted between two good scenes, at a different
    // depth: grid, cell, wall config, location, name, or the element itself. A-1 stays, while the
    // broken scene is not added even where its name and grid were fine, and A-3 is not reached.
    const char* cases[] = {
        R"([{"name": "A-1", "n": 1, "m": 1}, {"name": "A-2", "n": "3", "m": 1}, {"name": "A-3", "n": 1, "m": 1}])",
        R"([{"name": "A-1", "n": 1, "m": 1}, {"name": "A-2", "n": 1, "m": 1, "rxArray": [[{"devName": ["x"]}]]},
            {"name": "A-3", "n": 1, "m": 1}])",
        R"([{"name": "A-1", "n": 1, "m": 1}, {"name": "A-2", "n": 1, "m": 1, "vwConfigList": [{"name": "v",
            "pos_row": {"x": 1}}]}, {"name": "A-3", "n": 1, "m": 1}])",
        R"([{"name": "A-1", "n": 1, "m": 1}, {"name": "A-2", "n": 1, "m": 1, "location": [{"name": "L",
            "sequence": "1"}]}, {"name": "A-3", "n": 1, "m": 1}])",
        R"([{"name": "A-1", "n": 1, "m": 1}, {"name": {"x": 1}}, {"name": "A-3", "n": 1, "m": 1}])",
        R"([{"name": "A-1", "n": 1, "m": 1}, 7, {"name": "A-3", "n": 1, "m": 1}])",
    };
    for (const char* json : cases)
        EXPECT_EQ(Names(ParseScenes(json)), (std::vector<std::string>{"A-1"})) << json;
}

TEST(SceneJson, GroupsAndLocationsWithOthers)
{
    // The second G does not replace the first, so its sequence stays 0 instead of 5. A group
    // without a sequence gets 0, a location gets INT_MAX. "Others" appears in the scene's own
    // lists but must not reach the shared ones.
    const SceneLists lists = ParseScenes(R"([{"name": "W-L", "n": 1, "m": 1,
        "group": [{"name": "G"}, {}, {"name": "G", "sequence": 5}],
        "location": [{"name": ""}, {"name": "L"}, {"name": "K", "sequence": 3}]}])");
    ASSERT_EQ(lists.scenes.size(), 1u);
    EXPECT_EQ(GatherItems(lists.scenes[0]->groups), (Items{{"G", 0}, {"Others", INT_MAX}}));
    EXPECT_EQ(GatherItems(lists.scenes[0]->locations), (Items{{"K", 3}, {"L", INT_MAX}, {"Others", INT_MAX}}));
    EXPECT_EQ(GatherItems(lists.allGroups), (Items{{"G", 0}}));
    EXPECT_EQ(GatherItems(lists.allLocations), (Items{{"K", 3}, {"L", INT_MAX}}));
}

TEST(SceneJson, SampleZoneFixture)
{
    const SceneLists lists = ParseScenes(ReadModelFixture("scenes.json"));
    EXPECT_EQ(Names(lists), (std::vector<std::string>{"Wall1-Day", "Wall1-Layout-2"}));
    const CSceneInfo& day = *lists.scenes[0];
    EXPECT_EQ(day.rxCells, (CellMap{{"0_0", "RX-1"}, {"0_1", "RX-2"}, {"1_0", "RX-3"}}));
    // Cell 1_0 has a receiver but no transmitter; it keeps its key with an empty text, so rxCells
    // and txCells cover the same cells. txListCells is filled separately and does name a device
    // there.
    EXPECT_EQ(day.txCells, (CellMap{{"0_0", "TX-Camera"}, {"0_1", "TX-Desk"}, {"1_0", ""}}));
    EXPECT_EQ(day.txListCells, (CellMap{{"0_0", "TX-Camera"}, {"1_0", "TX-Desk"}}));
    ASSERT_EQ(day.wallConfigs.size(), 2u);
    EXPECT_EQ(day.wallConfigs[0].name, "Big");
    EXPECT_EQ(day.wallConfigs[0].rowCount, 2);
    const VideoWallConfig& corner = day.wallConfigs[1];
    EXPECT_EQ((std::vector<int>{corner.rowCount, corner.colCount, corner.posRow, corner.posCol}),
              (std::vector<int>{1, 1, 0, 1}));
    EXPECT_EQ(GatherItems(day.groups), (Items{{"Day", 3}, {"Lobby screens", 0}}));
    EXPECT_EQ(GatherItems(day.locations), (Items{{"Floor 1", INT_MAX}, {"Others", INT_MAX}}));
}

TEST(SceneJson, InvalidTextAddsNothing)
{
    // The first text breaks off inside a record; "{}", the string and true are well-formed JSON
    // but hold no list of scenes.
    for (const char* json : {"[{\"name\": \"A-1\", \"n\": 1", "", "{}", "\"A-1\"", "true"})
        EXPECT_TRUE(ParseScenes(json).scenes.empty()) << json;
}

} // namespace
