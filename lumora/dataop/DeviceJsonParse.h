#pragma once
// Reads the device list (encoders and receivers) and the device details (addresses).
#include "lumora/dataop/BaseJsonParse.h"
#include "lumora/dataop/Gather.h"
#include "lumora/dataop/LMDeviceRX.h"

#include <json/json.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CDeviceJsonParse : public BaseJsonParse {
public:
    // Replaces both device lists; adds to the sets and the index. False when the text
    // is not valid JSON. A value that cannot be converted ends the list there.
    bool ParseDeviceJson(const char* json, std::vector<std::shared_ptr<CLMDevice>>& transmitters,
                         std::vector<std::shared_ptr<CLMDeviceRX>>& receivers, CGather& allLocations,
                         CGather& allGroups, std::map<std::string, CLMDevice>& deviceIndex) const;
    // True when at least one named group or location was added.
    bool ParseGroupsAndLocations(const Json::Value& device, CGather& locations, CGather& groups,
                                 CGather& allLocations, CGather& allGroups) const;
    bool ParseTxInfo(const Json::Value& device, std::vector<std::string>& txinfo) const;
    // trueName to address; a name listed twice keeps its first address.
    bool ParseDeviceAddressJson(const char* json, std::map<std::string, std::string>& addresses) const;

private:
    void ReadCommonFields(const Json::Value& object, CLMDevice& device) const;
    std::shared_ptr<CLMDeviceRX> MakeReceiver(const Json::Value& object, CGather& allLocations,
                                              CGather& allGroups) const;
    std::shared_ptr<CLMDevice> MakeTransmitter(const Json::Value& object, const std::string& deviceType,
                                               CGather& allLocations, CGather& allGroups) const;
};
