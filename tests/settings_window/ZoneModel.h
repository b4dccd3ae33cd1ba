/*
 * Turns a list of encoders and a list of receiver groups into one JSON device array, encoders
 * first and then one receiver per group, and loads it as text into the data manager in place of
 * what that held.
 */
#pragma once
// Device lists for the data model: receivers in named groups and encoders, with
// addresses where nothing listens.
#include "lumora/dataop/JsonDataManager.h"

#include <json/json.h>

#include <string>
#include <utility>
#include <vector>

struct ModelGroup {
    std::string name;
    int sequence;
};

struct ModelEncoder {
    std::string trueName;
    std::string aliasName;
};

inline void LoadModel(const std::vector<ModelGroup>& receiverGroups, const std::vector<ModelEncoder>& encoders)
{
    Json::Value devices(Json::arrayValue);
    int sequence = 0;
    for (const ModelEncoder& encoder : encoders) {
        Json::Value device;
        device["deviceType"] = "Transmitter";
        device["trueName"] = encoder.trueName;
        device["aliasName"] = encoder.aliasName;
        device["ip"] = "127.20.0." + std::to_string(++sequence);
        device["online"] = true;
        device["sequence"] = sequence;
        device["previewurl"] = "";
        device["group"] = Json::Value(Json::arrayValue);
        device["location"] = Json::Value(Json::arrayValue);
        devices.append(device);
    }
    for (const ModelGroup& group : receiverGroups) {
        Json::Value device;
        device["deviceType"] = "Receiver";
        // The count runs on from the encoders: after two of them the first receiver is Rx3 at
        // 127.20.1.3. The remainder keeps the last part of the address between 0 and 249.
        device["trueName"] = "Rx" + std::to_string(++sequence);
        device["aliasName"] = device["trueName"];
        device["ip"] = "127.20.1." + std::to_string(sequence % 250);
        device["online"] = true;
        device["sequence"] = sequence;
        Json::Value entry;
        entry["name"] = group.name;
        entry["sequence"] = group.sequence;
        // append turns the still null group member into an array, so the receiver ends up in
        // exactly one group.
        device["group"].append(entry);
        device["location"] = Json::Value(Json::arrayValue);
        devices.append(device);
    }
    CJsonDataManager* model = CJsonDataManager::GetInstance();
    model->ClearDevices();
    model->ClearGroups();
    model->SetDeviceJson(Json::FastWriter().write(devices).c_str());
}
