/*
 * Parses multiview device lists with CMDeviceJsonParse and checks the flat list of CMSceneInfo
 * records that comes out, one for each layout of each device. Values of the device, such as its
 * size, window limits, kind and groups, are repeated on the records of its layouts, while name,
 * mode and layout sequence come from the layout. The parser also gathers the groups of the whole
 * list into a second result. The tests cover that split, how far a wrongly typed value cuts the
 * parse short, and what copying a record leaves behind.
 */
#include "ModelFixtures.h"

#include "lumora/dataop/MDeviceJsonParse.h"

#include <gtest/gtest.h>

namespace {

using Items = std::vector<std::pair<std::string, int>>;

std::vector<std::shared_ptr<CMSceneInfo>> ParseMScenes(const std::string& json, CGather& allGroups)
{
    std::vector<std::shared_ptr<CMSceneInfo>> mscenes;
    CMDeviceJsonParse().ParseMSceneJson(json.c_str(), mscenes, allGroups);
    return mscenes;
}

// For tests that look at the records alone; the gathered groups are dropped.
std::vector<std::shared_ptr<CMSceneInfo>> ParseMScenes(const std::string& json)
{
    CGather allGroups;
    return ParseMScenes(json, allGroups);
}

// The kind belongs to the device and depends on its overlay limit alone: above 0 it is the overlay
// kind, otherwise the tile kind.
TEST(MSceneJson, KindFollowsTheOverlayLimit)
{
    struct Case {
        const char* userdefine;
        int overlay;
        int tile;
        int kind;
    };
    // A later entry for the same mode overwrites an earlier one, so overlay 4 followed by overlay
    // 0 ends as 0 and the tile kind. A missing maxwinsnum counts as 0, "Overlay" with a capital is
    // not recognised, and empty or null entries are passed over.
    const Case cases[] = {
        {R"([{"mode": "overlay", "maxwinsnum": 4}])", 4, 0, e_DevKind_MSceneOverlay},
        {R"([{"mode": "tile", "maxwinsnum": 9}])", 0, 9, e_DevKind_MSceneTile},
        {R"([{"mode": "overlay", "maxwinsnum": 0}])", 0, 0, e_DevKind_MSceneTile},
        {R"([{"mode": "overlay", "maxwinsnum": 4}, {"mode": "overlay", "maxwinsnum": 0}])", 0, 0, e_DevKind_MSceneTile},
        {R"([{"mode": "overlay"}, {"mode": "Overlay", "maxwinsnum": 2}, {}, null])", 0, 0, e_DevKind_MSceneTile},
        {R"([])", 0, 0, e_DevKind_MSceneTile},
    };
    for (const Case& test : cases) {
        // One layout is of mode tile and the other of mode overlay, yet both must get the same
        // kind: a layout's own mode has no say in it.
        const std::string json = std::string(R"([{"trueName": "MV", "userdefine": )") + test.userdefine +
                                 R"(, "layouts": [{"name": "A", "mode": "tile"}, {"name": "B", "mode": "overlay"}]}])";
        const auto mscenes = ParseMScenes(json);
        ASSERT_EQ(mscenes.size(), 2u) << test.userdefine;
        for (const auto& record : mscenes) {
            EXPECT_EQ(record->kind, test.kind) << test.userdefine;
            EXPECT_EQ(record->overlayMaxWins, test.overlay) << test.userdefine;
            EXPECT_EQ(record->tileMaxWins, test.tile) << test.userdefine;
        }
    }
}

TEST(MSceneJson, SampleZoneFixture)
{
    CGather allGroups;
    const auto mscenes = ParseMScenes(ReadModelFixture("mscenes.json"), allGroups);
    ASSERT_EQ(mscenes.size(), 3u);
    const CMSceneInfo& quad = *mscenes[0];
    EXPECT_EQ(quad.deviceName, "MV-1");
    EXPECT_EQ(quad.aliasName, "Multiview");
    EXPECT_EQ(quad.layoutName, "Quad");
    EXPECT_EQ(quad.mode, "tile");
    // The layout's mode is tile, but its device allows overlay windows, so the kind is overlay.
    EXPECT_EQ(quad.kind, e_DevKind_MSceneOverlay);
    // The device's size, not the layout's own.
    EXPECT_EQ(quad.hsize, 1920);
    EXPECT_EQ(quad.vsize, 1080);
    EXPECT_EQ(quad.sequence, 6);
    EXPECT_EQ(quad.layoutseq, 1);
    EXPECT_EQ(quad.IsCustom, 0);
    EXPECT_EQ(quad.CustomLayout, 0);
    EXPECT_EQ(quad.Locked, 1);
    // Stops the test here if the count is wrong, since the next line indexes the second window.
    ASSERT_EQ(quad.windows.size(), 2u);
    EXPECT_EQ(quad.windows[1]->hstart, 960);
    EXPECT_EQ(GatherItems(quad.groups), (Items{{"Multiview", 2}}));
    EXPECT_EQ(GatherItems(mscenes[1]->groups), (Items{{"Multiview", 2}}));
    EXPECT_EQ(mscenes[1]->layoutName, "PiP");
    EXPECT_EQ(mscenes[2]->deviceName, "MV-2");
    EXPECT_EQ(mscenes[2]->kind, e_DevKind_MSceneTile);
    EXPECT_EQ(mscenes[2]->layoutseq, 0);
    // Several layouts carry the Multiview group, but the gathered list names it once.
    EXPECT_EQ(GatherItems(allGroups), (Items{{"Multiview", 2}}));
}

TEST(MSceneJson, RepeatedDevicesAndErrors)
{
    // A repeated device and layout is kept as a second record; the parser does not merge by name.
    const auto twice = ParseMScenes(R"([{"trueName": "MV", "layouts": [{"name": "A"}]},
                                        {"trueName": "MV", "layouts": [{"name": "A"}]}])");
    EXPECT_EQ(twice.size(), 2u);

    // The layoutseq of B is text where a number is due, and the parse ends there. A was already
    // stored and stays; B, C and the whole next device are lost.
    const auto cut = ParseMScenes(R"([{"trueName": "MV", "layouts": [{"name": "A"}, {"name": "B", "layoutseq": "1"},
                                                                     {"name": "C"}]},
                                      {"trueName": "MV2", "layouts": [{"name": "D"}]}])");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0]->layoutName, "A");

    // A bad group entry is dropped alone; the layout still counts.
    const auto badGroup = ParseMScenes(R"([{"trueName": "MV", "group": [{"name": "G"}, {"name": "H", "sequence": []},
                                           {"name": "I", "sequence": [1]}], "layouts": [{"name": "A"}]}])");
    ASSERT_EQ(badGroup.size(), 1u);
    EXPECT_EQ(GatherItems(badGroup[0]->groups), (Items{{"G", 0}, {"H", 0}}));
}

// Copying takes over the plain values but leaves windows and groups empty, so code that builds a
// custom layout from a copy has to fill both itself.
TEST(MSceneInfo, CopyStartsWithoutWindowsAndGroups)
{
    const auto mscenes = ParseMScenes(ReadModelFixture("mscenes.json"));
    ASSERT_FALSE(mscenes.empty());
    CMSceneInfo copy(*mscenes[0]);
    copy.SetLayoutName("Custom");
    EXPECT_EQ(copy.deviceName, "MV-1");
    EXPECT_EQ(copy.layoutName, "Custom");
    EXPECT_EQ(copy.mode, "tile");
    EXPECT_EQ(copy.kind, e_DevKind_MSceneOverlay);
    EXPECT_EQ(copy.overlayMaxWins, 4);
    EXPECT_EQ(copy.tileMaxWins, 9);
    EXPECT_EQ(copy.Locked, 1);
    EXPECT_TRUE(copy.windows.empty());
    EXPECT_TRUE(copy.groups.Items.empty());
    // Renaming the copy must not reach the record it was made from.
    EXPECT_EQ(mscenes[0]->layoutName, "Quad");

    // A record that has not been filled holds -1 in these three fields.
    const CMSceneInfo fresh;
    EXPECT_EQ((std::vector<int>{fresh.sequence, fresh.kind, fresh.layoutseq}), (std::vector<int>{-1, -1, -1}));
}

} // namespace
