/*
 * Checks how the video wall parser turns walls with layouts into flat records, and how the zone
 * parser collects the device names of one zone. ParseVScenes and ParseZone wrap the two parsers
 * and drop their answers, so the tests judge by the lists alone. ParseVScenes starts from an empty
 * list, whereas ParseZone starts from lists that already hold an entry, which makes a missing
 * clear visible.
 */
#include "ModelFixtures.h"

#include "lumora/dataop/JsonReaders.h"
#include "lumora/dataop/VSceneJsonParse.h"
#include "lumora/dataop/ZoneJsonParse.h"

#include <gtest/gtest.h>

namespace {

using Items = std::vector<std::pair<std::string, int>>;
using Names = std::vector<std::string>;

std::vector<std::shared_ptr<CVSceneInfo>> ParseVScenes(const std::string& json, CGather& allGroups)
{
    std::vector<std::shared_ptr<CVSceneInfo>> vscenes;
    CVSceneJsonParse().ParseVSceneJson(json.c_str(), vscenes, allGroups);
    return vscenes;
}

TEST(VSceneJson, SampleZoneFixture)
{
    CGather allGroups;
    const auto vscenes = ParseVScenes(ReadModelFixture("vscenes.json"), allGroups);
    ASSERT_EQ(vscenes.size(), 2u);
    const CVSceneInfo& full = *vscenes[0];
    const CVSceneInfo& second = *vscenes[1];
    // The name is the wall's name, a hyphen and the layout's name. A layout name may hold hyphens
    // itself, as "L-2" does, so layoutName cannot be recovered by cutting at the last one.
    EXPECT_EQ(full.name, "VW1-Full");
    EXPECT_EQ(second.name, "VW1-L-2");
    EXPECT_EQ(second.layoutName, "L-2");
    // Both layouts belong to one wall, and each record carries the wall's grid, sizes, cells and
    // groups in full.
    for (const CVSceneInfo* record : {&full, &second}) {
        EXPECT_EQ(record->kind, e_DevKind_VScene);
        EXPECT_EQ(record->wallName, "VW1");
        EXPECT_EQ((std::vector<int>{record->n, record->m, record->hsize, record->vsize, record->wallSequence}),
                  (std::vector<int>{2, 3, 1920, 1080, 8}));
        EXPECT_EQ(record->rxCells, (CellMap{{"0_0", "RX-9"}, {"0_1", "RX-4"}}));
        EXPECT_EQ(GatherItems(record->groups), (Items{{"Hall", 5}}));
        EXPECT_EQ(record->Locked, 0);
    }
    // sequence belongs to the layout and differs between the records, while wallSequence is 8 for
    // both.
    EXPECT_EQ(full.sequence, 2);
    EXPECT_EQ(second.sequence, 1);
    EXPECT_EQ(GatherItems(allGroups), (Items{{"Hall", 5}}));

    ASSERT_EQ(full.screens.size(), 1u);
    const CComScreen& s1 = *full.screens[0];
    EXPECT_EQ(s1.name, "S1");
    EXPECT_EQ(s1.tx, "TX-Camera");
    EXPECT_EQ((std::vector<int>{s1.rownum, s1.colnum, s1.rowpos, s1.colpos, s1.maxwinsnum, s1.overlay, s1.screenseq}),
              (std::vector<int>{2, 3, 0, 0, 4, 1, 1}));
    EXPECT_TRUE(s1.hasDevices);
    EXPECT_EQ(s1.devices, (Names{"VP-1", ""}));
    ASSERT_EQ(s1.windows.size(), 1u);
    EXPECT_EQ(s1.windows[0]->tx, "TX-Desk");

    ASSERT_EQ(second.screens.size(), 1u);
    // Without devices the flag is false, yet the list still has two entries, both empty. Code that
    // needs to know whether devices were given must ask hasDevices and not the list's size.
    EXPECT_FALSE(second.screens[0]->hasDevices);
    EXPECT_EQ(second.screens[0]->devices, (Names{"", ""}));
}

TEST(VSceneJson, SkipsAndErrors)
{
    CGather allGroups;
    // The grid belongs to the wall, so m 0 drops its three layouts together.
    EXPECT_TRUE(ParseVScenes(R"([{"name": "W", "n": 2, "m": 0, "layouts": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}])",
                             allGroups)
                    .empty());
    // The bad rownum sits deep inside layout B. A is already stored and stays; B is not added, and
    // C is not reached.
    const auto cut = ParseVScenes(R"([{"name": "W", "n": 1, "m": 1, "layouts": [{"name": "A"},
        {"name": "B", "compositescreens": [{"name": "S", "rownum": "2"}]}, {"name": "C"}]}])",
                                  allGroups);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0]->name, "W-A");
    EXPECT_TRUE(ParseVScenes("[{", allGroups).empty());

    // A new record starts with -1 for grid, sizes and wall sequence, which keeps "not set" apart
    // from a real 0; its own sequence starts at 0.
    const CVSceneInfo fresh;
    EXPECT_EQ((std::vector<int>{fresh.sequence, fresh.kind, fresh.n, fresh.m, fresh.hsize, fresh.vsize,
                                fresh.wallSequence}),
              (std::vector<int>{0, 4, -1, -1, -1, -1, -1}));
}

// Starts each list with an entry that no parse should leave behind.
struct ZoneLists {
    Names rx{"stale"};
    Names tx{"stale"};
    Names mrx{"stale"};
    Names videowall{"stale"};
};

ZoneLists ParseZone(const std::string& json, const std::string& zone)
{
    ZoneLists lists;
    CZoneJsonParse().ParseZoneJson(json.c_str(), zone, lists.rx, lists.tx, lists.mrx, lists.videowall);
    return lists;
}

TEST(ZoneJson, ConfiguredZoneOnly)
{
    const std::string fixture = ReadModelFixture("zones.json");
    const ZoneLists lobby = ParseZone(fixture, "Lobby");
    EXPECT_EQ(lobby.rx, (Names{"RX-1", "RX-2", "RX-3"}));
    EXPECT_EQ(lobby.tx, (Names{"TX-Camera", "HTX-Rack"}));
    EXPECT_EQ(lobby.mrx, (Names{"MV-1"}));
    EXPECT_EQ(lobby.videowall, (Names{"VW1", "Hall"}));

    // Zone names are compared with regard to case: "lobby" is a zone of its own with one receiver
    // and shares nothing with "Lobby".
    const ZoneLists lower = ParseZone(fixture, "lobby");
    EXPECT_EQ(lower.rx, (Names{"RX-4"}));
    EXPECT_TRUE(lower.tx.empty() && lower.mrx.empty() && lower.videowall.empty());

    // A zone that is not found still clears the four lists.
    for (const char* zone : {"Nowhere", ""}) {
        const ZoneLists none = ParseZone(fixture, zone);
        EXPECT_TRUE(none.rx.empty() && none.tx.empty() && none.mrx.empty() && none.videowall.empty()) << zone;
    }
    // A text that cannot be parsed clears the lists as well, so names from an earlier reading do
    // not survive it.
    const ZoneLists invalid = ParseZone("[{\"name\":", "Lobby");
    EXPECT_TRUE(invalid.rx.empty() && invalid.tx.empty() && invalid.mrx.empty() && invalid.videowall.empty());
}

TEST(ZoneJson, ConversionErrorLeavesListsPartlyFilled)
{
    // R1 is stored before the object in the second trueName stops the parse, and tx is not filled
    // any more. The stale entries are gone from both lists, so clearing comes before reading.
    const ZoneLists lists = ParseZone(R"([{"name": "Z", "rx": [{"trueName": "R1"}, {"trueName": {"x": 1}}],
                                           "tx": [{"trueName": "T1"}]}])",
                                      "Z");
    EXPECT_EQ(lists.rx, (Names{"R1"}));
    EXPECT_TRUE(lists.tx.empty());
}

} // namespace
