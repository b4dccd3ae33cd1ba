#pragma once
// Reads the multiview list: one record per layout of each multiview device.
#include "lumora/dataop/BaseJsonParse.h"
#include "lumora/dataop/Gather.h"
#include "lumora/dataop/MSceneInfo.h"

#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

class CMDeviceJsonParse : public BaseJsonParse {
public:
    // Appends records; a value that cannot be converted ends the list there. False
    // when the text is not valid JSON or was cut short.
    bool ParseMSceneJson(const char* json, std::vector<std::shared_ptr<CMSceneInfo>>& mscenes,
                         CGather& allGroups) const;
    // The window limit of the device's last "userdefine" entry for the mode; 0 when none.
    int ParseUserDefineModes(const Json::Value& device, const std::string& mode) const;
};
