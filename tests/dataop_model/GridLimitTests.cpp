// Grid sizes the server sends: a wall, scene or layout grid beyond the largest wall
// is refused where it is read, with a log line, and no walk over its cells starts;
// areas and cell lists reach no further than the largest grid.
#include "ModelFixtures.h"

#include "lumora/dataop/FSceneJsonParse.h"
#include "lumora/dataop/GridLimit.h"
#include "lumora/dataop/SceneJsonParse.h"
#include "lumora/dataop/VSceneJsonParse.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// One record of each list with the grid n x m, named Wall-Layout.
std::vector<std::string> ParsedNames(const std::string& list, long long n, long long m)
{
    // Both sides are written as plain JSON numbers from 64-bit values, so a side such as
    // 2147483647 reaches the parser with all its digits.
    const std::string grid = "\"n\": " + std::to_string(n) + ", \"m\": " + std::to_string(m);
    std::vector<std::string> names;
    CGather locations;
    CGather groups;
    if (list == "scene") {
        std::vector<std::shared_ptr<CSceneInfo>> scenes;
        CSceneJsonParse().ParseSceneJson(("[{\"name\": \"Wall-Layout\", " + grid + "}]").c_str(), scenes, locations,
                                         groups);
        for (const auto& scene : scenes)
            names.push_back(scene->name);
    } else if (list == "wscene2") {
        // A wscene2 record keeps its full name in sceneId, where the scene and vscene records use
        // name.
        std::vector<std::shared_ptr<CFSceneInfo>> fscenes;
        CFSceneJsonParse().ParseFSceneJson(("[{\"name\": \"Wall-Layout\", " + grid + "}]").c_str(), fscenes, groups);
        for (const auto& fscene : fscenes)
            names.push_back(fscene->sceneId);
    } else {
        // The vscene list puts the grid on the wall and names the layout separately. The record
        // name joins the two with a hyphen, so wall "Wall" and layout "Layout" give the same
        // "Wall-Layout" as the other lists, and one expected value fits all three.
        std::vector<std::shared_ptr<CVSceneInfo>> vscenes;
        CVSceneJsonParse().ParseVSceneJson(
            ("[{\"name\": \"Wall\", " + grid + ", \"layouts\": [{\"name\": \"Layout\"}]}]").c_str(), vscenes, groups);
        for (const auto& vscene : vscenes)
            names.push_back(vscene->name);
    }
    return names;
}

TEST(GridLimit, AGridBeyondTheLargestWallIsRefusedWithALogLine)
{
    struct Case {
        long long n;
        long long m;
        bool kept;
    };
    // The limit itself is still accepted and one more on either side alone is refused. The INT_MAX
    // pairs are sizes whose product does not fit an int, so a check made on n * m would not do.
    const Case cases[] = {{1, 1, true},           {kMaxGridSide, kMaxGridSide, true}, {kMaxGridSide + 1, 1, false},
                          {1, kMaxGridSide + 1, false}, {100000, 100000, false},     {INT_MAX, INT_MAX, false},
                          {INT_MAX, 1, false},    {1, INT_MAX, false}};
    for (const char* list : {"scene", "wscene2", "vscene"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(list) + " " + std::to_string(c.n) + " x " + std::to_string(c.m));
            // A new capture for each case, made before the parse: its destructor removes the file,
            // so a refusal line from an earlier case cannot satisfy the search below.
            const LogCapture log;
            EXPECT_EQ(ParsedNames(list, c.n, c.m),
                      c.kept ? std::vector<std::string>{"Wall-Layout"} : std::vector<std::string>{});
            const std::string line = std::string(list) + " json: Wall-Layout refused: a grid of " +
                                     std::to_string(c.n) + " x " + std::to_string(c.m) + " is more than " +
                                     std::to_string(kMaxGridSide) + " a side";
            // The comparison works both ways: a refused grid must leave its line in the log, and
            // an accepted grid must not.
            EXPECT_EQ(log.Text().find(line) != std::string::npos, !c.kept) << log.Text();
        }
    }
}

TEST(GridLimit, AreasAndCellsBeyondTheLargestGridAreLeftOut)
{
    // An area at every hostile place, beside one that spans the largest grid.
    std::string areas = R"({"name": "Whole", "row_count": 64, "col_count": 64, "pos_row": 0, "pos_col": 0})";
    // Four values under four keys make sixteen areas. The key under test is written a second time
    // at the end of the object and the later value counts: pos_row 0 followed by pos_row
    // 2147483647 is logged below as an area at 2147483647_0.
    const long long hostile[] = {INT_MIN, -1, kMaxGridSide + 1, INT_MAX};
    for (long long value : hostile)
        for (const char* key : {"row_count", "col_count", "pos_row", "pos_col"})
            areas += std::string(R"(, {"name": "Bad", "row_count": 1, "col_count": 1, "pos_row": 0, "pos_col": 0, ")") +
                     key + "\": " + std::to_string(value) + "}";
    // Start and size are each within 64 here, but 40 + 40 = 80 runs past the edge, so the sum has
    // to be checked as well as the single values.
    areas += R"(, {"name": "Over", "row_count": 40, "col_count": 1, "pos_row": 40, "pos_col": 0})";
    // A row of 70 cells and 70 rows: what lies beyond 64 a side is on no wall.
    std::string row;
    for (int column = 0; column < 70; ++column)
        row += std::string(column == 0 ? "" : ", ") + R"({"devName": "R)" + std::to_string(column) + R"(", "txName": "T"})";
    // Only the first row is 70 cells wide; the other 69 hold one cell. That way the column limit
    // and the row limit each show up in the counts.
    std::string rows;
    for (int index = 0; index < 70; ++index)
        rows += std::string(index == 0 ? "" : ", ") + (index == 0 ? "[" + row + "]" : R"([{"devName": "D"}])");
    std::string devices;
    for (int column = 0; column < 70; ++column)
        devices += std::string(column == 0 ? "" : ", ") + R"({"devices": [{"devName": "E"}]})";
    const std::string json = R"([{"name": "Wall-Layout", "n": 2, "m": 2, "vwConfigList": [)" + areas +
                             "], \"rxArray\": [" + rows + "], \"txListArray\": [[" + devices + "]]}]";

    const LogCapture log;
    std::vector<std::shared_ptr<CSceneInfo>> scenes;
    CGather locations;
    CGather groups;
    CSceneJsonParse().ParseSceneJson(json.c_str(), scenes, locations, groups);
    ASSERT_EQ(scenes.size(), 1u);
    const CSceneInfo& scene = *scenes.front();
    // The scene itself is 2 x 2, yet the 64 x 64 area is kept: areas are held to the largest grid
    // and not to the n and m of their own scene.
    ASSERT_EQ(scene.wallConfigs.size(), 1u);
    EXPECT_EQ(scene.wallConfigs.front().name, "Whole");
    // Row 0 gives 64 cells and rows 1 to 63 give one each: 64 + 63 = 127. The keys are row_column
    // counted from 0, so 63 is the last index on either side.
    EXPECT_EQ(scene.rxCells.size(), 2u * kMaxGridSide - 1);
    EXPECT_EQ(scene.rxCells.count("0_63"), 1u);
    EXPECT_EQ(scene.rxCells.count("0_64"), 0u);
    EXPECT_EQ(scene.rxCells.count("63_0"), 1u);
    EXPECT_EQ(scene.rxCells.count("64_0"), 0u);
    // The cells below row 0 carry no txName, but they still count among the tx cells.
    EXPECT_EQ(scene.txCells.size(), scene.rxCells.size());
    EXPECT_EQ(scene.txListCells.size(), static_cast<size_t>(kMaxGridSide));
    const std::string text = log.Text();
    EXPECT_NE(text.find("vwConfigList json: an area at 2147483647_0 of 1 x 1 cells refused"), std::string::npos)
        << text;
    EXPECT_NE(text.find("vwConfigList json: an area at 40_0 of 40 x 1 cells refused"), std::string::npos) << text;
    EXPECT_NE(text.find("rxArray json: cells beyond 64 a side skipped"), std::string::npos) << text;
    EXPECT_NE(text.find("txListArray json: cells beyond 64 a side skipped"), std::string::npos) << text;
}

} // namespace
