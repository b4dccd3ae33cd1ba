/*
 * Turns the control server's JSON into device records and into a map from name to address. The
 * device list goes entry by entry to one of two builders, which share the reading of the common
 * fields and add the device's groups and locations both to the record and to the caller's overall
 * sets. The parser keeps no state, so all results go through the reference parameters.
 */
#include "lumora/dataop/DeviceJsonParse.h"

#include "lumora/dataop/JsonReaders.h"

bool CDeviceJsonParse::ParseDeviceJson(const char* json, std::vector<std::shared_ptr<CLMDevice>>& transmitters,
                                       std::vector<std::shared_ptr<CLMDeviceRX>>& receivers,
                                       CGather& allLocations, CGather& allGroups,
                                       std::map<std::string, CLMDevice>& deviceIndex) const
{
    // Cleared before the text is read, so text that is not JSON leaves both lists empty. The sets
    // and the index are not cleared here and keep what earlier calls added.
    transmitters.clear();
    receivers.clear();
    return ReadJsonList(json, "device", [&](int, const Json::Value& object) {
        const std::string deviceType = GetJsonString(object, "deviceType");
        if (deviceType.empty())
            return;
        // Any other non-empty type, an unknown one included, makes a receiver.
        if (deviceType != "Transmitter" && deviceType != "HTX") {
            std::shared_ptr<CLMDeviceRX> receiver = MakeReceiver(object, allLocations, allGroups);
            receivers.push_back(receiver);
            // The index gets a copy of the receiver's CLMDevice part, so later changes to the
            // shared record do not reach it. emplace keeps the first entry when a trueName comes
            // again, while the list takes both.
            deviceIndex.emplace(receiver->trueName, static_cast<const CLMDevice&>(*receiver));
        } else {
            std::shared_ptr<CLMDevice> transmitter = MakeTransmitter(object, deviceType, allLocations, allGroups);
            transmitters.push_back(transmitter);
            deviceIndex.emplace(transmitter->trueName, *transmitter);
        }
    }) != JsonListRead::NotJson;
}

void CDeviceJsonParse::ReadCommonFields(const Json::Value& object, CLMDevice& device) const
{
    device.trueName = GetJsonString(object, "trueName");
    device.ip = GetJsonString(object, "ip");
    device.online = GetJsonBool(object, "online", false);
    device.aliasName = GetJsonString(object, "aliasName");
    device.sequence = GetJsonInt(object, "sequence");
}

std::shared_ptr<CLMDeviceRX> CDeviceJsonParse::MakeReceiver(const Json::Value& object, CGather& allLocations,
                                                           CGather& allGroups) const
{
    auto receiver = std::make_shared<CLMDeviceRX>();
    ReadCommonFields(object, *receiver);
    receiver->kind = e_DevKind_SingleScreen;
    if (receiver->aliasName.empty())
        receiver->aliasName = receiver->trueName;
    receiver->txName = GetJsonString(object, "txName");
    ParseGroupsAndLocations(object, receiver->locations, receiver->groups, allLocations, allGroups);
    return receiver;
}

std::shared_ptr<CLMDevice> CDeviceJsonParse::MakeTransmitter(const Json::Value& object, const std::string& deviceType,
                                                            CGather& allLocations, CGather& allGroups) const
{
    auto transmitter = std::make_shared<CLMDevice>();
    ReadCommonFields(object, *transmitter);
    // Only an HTX has its txinfo read; a Transmitter's stays as constructed.
    if (deviceType == "HTX") {
        transmitter->kind = e_DevKind_HTX;
        ParseTxInfo(object, transmitter->txinfo);
    } else {
        transmitter->kind = e_DevKind_Transmitter;
    }
    transmitter->previewurl = GetJsonString(object, "previewurl");
    transmitter->nameoverlap = GetJsonBool(object, "nameoverlap", false);
    transmitter->show = GetJsonBool(object, "show", true);
    // An empty alias falls back to trueName, so ReadCommonFields must have run first.
    if (transmitter->aliasName.empty())
        transmitter->aliasName = transmitter->trueName;
    ParseGroupsAndLocations(object, transmitter->locations, transmitter->groups, allLocations, allGroups);
    return transmitter;
}

bool CDeviceJsonParse::ParseGroupsAndLocations(const Json::Value& device, CGather& locations, CGather& groups,
                                               CGather& allLocations, CGather& allGroups) const
{
    if (device.empty())
        return false;
    // Both calls run before their results are joined: with the calls inside the || an added group
    // would leave the locations unread.
    const bool addedGroup = ParseNamedEntries(GetJsonMember(device, "group"), groups, allGroups, 0);
    const bool addedLocation = ParseNamedEntries(GetJsonMember(device, "location"), locations, allLocations, 0);
    return addedGroup || addedLocation;
}

bool CDeviceJsonParse::ParseTxInfo(const Json::Value& device, std::vector<std::string>& txinfo) const
{
    if (device.empty())
        return false;
    txinfo.clear();
    ForEachJsonEntry(GetJsonMember(device, "txinfo"), [&](int, const Json::Value& entry) {
        txinfo.push_back(entry.asString());
    });
    return false;
}

bool CDeviceJsonParse::ParseDeviceAddressJson(const char* json, std::map<std::string, std::string>& addresses) const
{
    addresses.clear();
    ReadJsonText(json, "devices info", [&](const Json::Value& root) {
        // JsonCpp lets only an object or null be indexed by name, so any other root is replaced by
        // null, which the array test then turns away.
        const Json::Value& devices = root.isObject() ? root["devices"] : Json::Value::nullSingleton();
        if (!devices.isArray())
            return;
        for (const Json::Value& device : devices) {
            std::string name = GetJsonString(device, "name");
            if (!name.empty())
                addresses.emplace(std::move(name), GetJsonString(device, "ip4addr"));
        }
    });
    // True whatever the text held; without a devices array the map is empty.
    return true;
}
