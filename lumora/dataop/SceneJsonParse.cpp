/*
 * Turns the JSON scene list into one shared record per entry that has an acceptable name and grid.
 * ParseSceneJson walks the list and hands the cells, the wall areas and the groups of each entry
 * to separate readers. A record joins the caller's list only after all its parts are read, so a
 * scene broken off midway is never seen there.
 */
#include "lumora/dataop/SceneJsonParse.h"

#include "lumora/dataop/JsonReaders.h"

#include "lumora/dataop/GridLimit.h"
#include "lumora/foundation/AppLogFile.h"

namespace {

// An area lies on the grid: it neither starts before the first cell nor reaches
// beyond the largest grid, so walks over its cells stay as bounded as the grid's.
bool AreaWithinLimit(const VideoWallConfig& area)
{
    // Each value is checked alone before the sums are formed: && stops at the first failure, so a
    // huge position and count are never added and cannot overflow. A position equal to
    // kMaxGridSide passes only with a count of 0.
    const auto within = [](int value) { return value >= 0 && value <= kMaxGridSide; };
    if (within(area.posRow) && within(area.posCol) && within(area.rowCount) && within(area.colCount) &&
        within(area.posRow + area.rowCount) && within(area.posCol + area.colCount))
        return true;
    CAppLogFile::GetInstance()->Print("vwConfigList json: an area at %d_%d of %d x %d cells refused: it lies beyond "
                                      "%d cells a side",
                                      area.posRow, area.posCol, area.rowCount, area.colCount, kMaxGridSide);
    return false;
}

} // namespace

bool CSceneJsonParse::ParseSceneJson(const char* json, std::vector<std::shared_ptr<CSceneInfo>>& scenes,
                                     CGather& allLocations, CGather& allGroups) const
{
    // The callback returns nothing, so an entry skipped for its name or grid does not by itself
    // make the result false. Records appended before a failure stay in the list.
    return ReadJsonList(json, "scene", [&](int, const Json::Value& object) {
        std::string name;
        int n = 0;
        int m = 0;
        if (!ReadSceneGrid(object, "scene", name, n, m))
            return;
        auto scene = std::make_shared<CSceneInfo>();
        scene->name = std::move(name);
        scene->n = n;
        scene->m = m;
        scene->sequence = GetJsonInt(object, "sequence");
        scene->layoutseq = GetJsonInt(object, "layoutseq");
        ParseRxArray(object, scene->rxCells, scene->txCells);
        ParseTxListArray(object, scene->txListCells);
        ParseVideoWallConfigList(object, scene->wallConfigs);
        ParseGroupList(object, scene->locations, scene->groups, allLocations, allGroups);
        scenes.push_back(std::move(scene));
    }) == JsonListRead::Whole;
}

void CSceneJsonParse::ParseVideoWallConfigList(const Json::Value& scene, std::vector<VideoWallConfig>& configs) const
{
    // Replaces what the caller's list held, whereas ParseSceneJson appends.
    configs.clear();
    ForEachJsonEntry(GetJsonMember(scene, "vwConfigList"), [&](int, const Json::Value& entry) {
        VideoWallConfig config;
        config.name = GetJsonString(entry, "name");
        if (config.name.empty())
            return;
        config.rowCount = GetJsonInt(entry, "row_count");
        config.colCount = GetJsonInt(entry, "col_count");
        config.posRow = GetJsonInt(entry, "pos_row");
        config.posCol = GetJsonInt(entry, "pos_col");
        // Only this area is dropped; the scene and its other areas are kept.
        if (!AreaWithinLimit(config))
            return;
        configs.push_back(std::move(config));
    });
}

// The same allLocations and allGroups are passed for every scene and so gather over the whole
// list, while locations and groups belong to one scene.
void CSceneJsonParse::ParseGroupList(const Json::Value& scene, CGather& locations, CGather& groups,
                                     CGather& allLocations, CGather& allGroups) const
{
    ParseNamedEntries(GetJsonMember(scene, "group"), groups, allGroups, 0);
    // A scene's location without a sequence sorts last, unlike a device's.
    ParseNamedEntries(GetJsonMember(scene, "location"), locations, allLocations, CGather::kOthersSequence);
}
