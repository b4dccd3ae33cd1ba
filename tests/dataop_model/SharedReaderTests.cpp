#include "ModelFixtures.h"

#include "lumora/dataop/FSceneJsonParse.h"
#include "lumora/dataop/JsonReaders.h"

#include <gtest/gtest.h>

namespace {

using Items = std::vector<std::pair<std::string, int>>;

Json::Value Parse(const char* json)
{
    Json::Value root;
    EXPECT_TRUE(ParseJsonText(json, root)) << json;
    return root;
}

TEST(JsonReaders, DefaultsAndConversions)
{
    const Json::Value object = Parse(R"({"text": "t", "number": 12, "real": -2.7, "yes": true, "null": null,
                                          "array": [], "object": {}, "zeroText": "", "big": 3000000000})");
    struct Case {
        const char* key;
        const char* text;
        int number;
    };
    const Case cases[] = {
        {"text", "t", -1}, {"number", "12", 12}, {"real", "-2.7000000000000002", -2}, {"yes", "true", 1},
        {"null", "", 9},   {"array", "", 9},     {"object", "", 9},                   {"missing", "", 9},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(GetJsonString(object, test.key), test.text) << test.key;
        if (test.number != -1) {
            EXPECT_EQ(GetJsonInt(object, test.key, 9), test.number) << test.key;
        }
    }
    EXPECT_THROW(GetJsonInt(object, "text"), Json::Exception);
    EXPECT_THROW(GetJsonInt(object, "zeroText"), Json::Exception);
    EXPECT_THROW(GetJsonInt(object, "big"), Json::Exception);
    EXPECT_THROW(GetJsonBool(object, "text", false), Json::Exception);
    EXPECT_TRUE(GetJsonBool(object, "number", false));
    EXPECT_TRUE(GetJsonBool(object, "missing", true));

    for (const char* holder : {"null", "[]", "{}"})
        EXPECT_EQ(GetJsonString(Parse(holder), "text"), "") << holder;
    for (const char* holder : {"[1]", "\"text\"", "5"})
        EXPECT_THROW(GetJsonString(Parse(holder), "text"), Json::Exception) << holder;
    EXPECT_THROW(GetJsonString(Parse(R"({"list": [1]})"), "list"), Json::Exception);
}

TEST(JsonReaders, RxArrayCellsCountSkippedRowsAndCells)
{
    CellMap rx{{"stale", "x"}};
    CellMap tx;
    EXPECT_TRUE(ParseRxArray(Parse(R"({"rxArray": [
        [{"devName": "D1", "trueName": "X", "txName": "T1"}, {"trueName": "R2"}],
        [],
        [null, {}, {"devName": "D3", "txName": "T3"}]]})"),
                             rx, tx));
    EXPECT_EQ(rx, (CellMap{{"0_0", "D1"}, {"0_1", "R2"}, {"2_2", "D3"}}));
    EXPECT_EQ(tx, (CellMap{{"0_0", "T1"}, {"0_1", ""}, {"2_2", "T3"}}));

    for (const char* json : {R"({"rxArray": []})", R"({"rxArray": null})", "{}", "[]", "null"}) {
        CellMap emptyRx{{"stale", "x"}};
        EXPECT_FALSE(ParseRxArray(Parse(json), emptyRx, tx)) << json;
        EXPECT_TRUE(emptyRx.empty()) << json;
    }
}

TEST(JsonReaders, TxListArrayKeepsFirstDeviceOfACell)
{
    CellMap cells;
    EXPECT_TRUE(ParseTxListArray(Parse(R"({"txListArray": [
        [{"devices": [{"devName": "R1"}, {"devName": "R2"}]}, {"devices": [null, {"trueName": "R3"}]}],
        [{"devices": []}, {}]]})"),
                                 cells));
    EXPECT_EQ(cells, (CellMap{{"0_0", "R1"}, {"0_1", "R3"}}));
    EXPECT_FALSE(ParseTxListArray(Parse("{}"), cells));
}

TEST(JsonReaders, WindowList)
{
    std::vector<std::unique_ptr<WindowEntry>> windows;
    windows.push_back(std::make_unique<WindowEntry>());
    EXPECT_TRUE(ParseWindowList(Parse(R"({"windows": [
        {"name": "W1", "tx": "T", "hsize": 1, "vsize": 2, "hstart": 3, "vstart": 4, "layerseq": 5, "mode": "m"},
        {"tx": "skipped"}, null, {"name": "Bare"}]})"),
                                windows));
    ASSERT_EQ(windows.size(), 2u);
    const WindowEntry& first = *windows[0];
    EXPECT_EQ(first.name, "W1");
    EXPECT_EQ(first.tx, "T");
    EXPECT_EQ(first.mode, "m");
    EXPECT_EQ((std::vector<int>{first.hsize, first.vsize, first.hstart, first.vstart, first.layerseq}),
              (std::vector<int>{1, 2, 3, 4, 5}));
    const WindowEntry& bare = *windows[1];
    EXPECT_EQ(bare.name, "Bare");
    EXPECT_TRUE(bare.tx.empty() && bare.mode.empty());
    EXPECT_EQ(bare.hsize + bare.vsize + bare.hstart + bare.vstart + bare.layerseq, 0);

    EXPECT_FALSE(ParseWindowList(Parse("{}"), windows));
    EXPECT_TRUE(windows.empty());
    EXPECT_THROW(ParseWindowList(Parse(R"({"windows": ["W1"]})"), windows), Json::Exception);
}

TEST(JsonReaders, GroupEntriesCatchTheirOwnErrors)
{
    CGather groups;
    CGather all;
    EXPECT_TRUE(ParseGroupEntries(Parse(R"({"group": [{"name": "G", "sequence": 4}, {"sequence": 1}, {},
                                                      {"name": "G", "sequence": 9}, {"name": "H"}]})"),
                                  groups, all));
    EXPECT_EQ(GatherItems(groups), (Items{{"G", 4}, {"H", 0}}));
    EXPECT_EQ(GatherItems(all), (Items{{"G", 4}, {"H", 0}}));

    CGather partial;
    EXPECT_FALSE(ParseGroupEntries(Parse(R"({"group": [{"name": "A"}, {"name": "B", "sequence": "x"}]})"),
                                   partial, all));
    EXPECT_EQ(GatherItems(partial), (Items{{"A", 0}}));
    EXPECT_FALSE(ParseGroupEntries(Parse(R"({"group": [{}, null]})"), partial, all));
    EXPECT_FALSE(ParseGroupEntries(Parse(R"(["not an object"])"), partial, all));
}

std::vector<std::shared_ptr<CFSceneInfo>> ParseFScenes(const std::string& json, CGather& allGroups)
{
    std::vector<std::shared_ptr<CFSceneInfo>> fscenes;
    EXPECT_TRUE(CFSceneJsonParse().ParseFSceneJson(json.c_str(), fscenes, allGroups));
    return fscenes;
}

TEST(FSceneJson, SampleZoneFixture)
{
    CGather allGroups;
    const auto fscenes = ParseFScenes(ReadModelFixture("wscene2.json"), allGroups);
    std::vector<std::string> ids;
    for (const auto& fscene : fscenes)
        ids.push_back(fscene->sceneId);
    EXPECT_EQ(ids, (std::vector<std::string>{"Hall-0001-Day", "Hall-0002-Night", "HallWay-0001-Day"}));

    const CFSceneInfo& day = *fscenes[0];
    EXPECT_EQ(day.kind, e_DevKind_WScene2);
    EXPECT_EQ(day.sequence, 0);
    EXPECT_EQ(day.layoutSequence, 4);
    EXPECT_EQ((std::vector<int>{day.n, day.m, day.hsize, day.vsize, day.maxlayerinrx}),
              (std::vector<int>{2, 3, 1920, 1080, 2}));
    EXPECT_EQ(day.rxCells, (CellMap{{"0_0", "D1"}, {"0_1", "R2"}}));
    EXPECT_EQ(day.txCells, (CellMap{{"0_0", "T1"}, {"0_1", ""}}));
    ASSERT_EQ(day.windows.size(), 2u);
    EXPECT_EQ(day.windows[0]->mode, "normal");
    EXPECT_EQ(day.windows[1]->name, "Bare");
    EXPECT_EQ(GatherItems(day.groups), (Items{{"Hall", 7}}));
    EXPECT_EQ(GatherItems(allGroups), (Items{{"Hall", 7}}));

    const CFSceneInfo& night = *fscenes[1];
    EXPECT_EQ(night.hsize + night.vsize + night.maxlayerinrx + night.layoutSequence, 0);
    EXPECT_TRUE(night.rxCells.empty() && night.windows.empty() && night.groups.Items.empty());
}

TEST(FSceneJson, ConversionErrorKeepsEarlierLayouts)
{
    CGather allGroups;
    const auto fscenes = ParseFScenes(R"([{"name": "A-1", "n": 1, "m": 1}, {"name": "A-2", "n": "2", "m": 1},
                                          {"name": "A-3", "n": 1, "m": 1}])",
                                      allGroups);
    ASSERT_EQ(fscenes.size(), 1u);
    EXPECT_EQ(fscenes[0]->sceneId, "A-1");
    EXPECT_TRUE(ParseFScenes("not json", allGroups).empty());
}

} // namespace
