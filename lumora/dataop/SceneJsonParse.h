#pragma once
// Reads the scene list: one record per layout of a scene wall.
#include "lumora/dataop/BaseJsonParse.h"
#include "lumora/dataop/Gather.h"
#include "lumora/dataop/SceneInfo.h"

#include <json/json.h>

#include <memory>
#include <vector>

class CSceneJsonParse : public BaseJsonParse {
public:
    // Appends records; a value that cannot be converted ends the list there and drops
    // the scene being read. False when the text is not valid JSON or was cut short.
    bool ParseSceneJson(const char* json, std::vector<std::shared_ptr<CSceneInfo>>& scenes, CGather& allLocations,
                        CGather& allGroups) const;
    void ParseVideoWallConfigList(const Json::Value& scene, std::vector<VideoWallConfig>& configs) const;
    void ParseGroupList(const Json::Value& scene, CGather& locations, CGather& groups, CGather& allLocations,
                        CGather& allGroups) const;
};
