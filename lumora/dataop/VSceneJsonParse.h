#pragma once
// Reads the video-wall list: one record per layout of each wall, with the layout's
// composite screens.
#include "lumora/dataop/BaseJsonParse.h"
#include "lumora/dataop/ComScreen.h"
#include "lumora/dataop/Gather.h"
#include "lumora/dataop/VSceneInfo.h"

#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

class CVSceneJsonParse : public BaseJsonParse {
public:
    // Appends records; a value that cannot be converted ends the list there. False
    // when the text is not valid JSON or was cut short.
    bool ParseVSceneJson(const char* json, std::vector<std::shared_ptr<CVSceneInfo>>& vscenes,
                         CGather& allGroups) const;
    void ParseCompositeScreens(const Json::Value& layout, std::vector<std::unique_ptr<CComScreen>>& screens) const;
    // True when at least one device has a trueName.
    bool ParseVpDevices(const Json::Value& screen, std::vector<std::string>& devices) const;
};
