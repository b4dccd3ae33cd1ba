// Feeds arbitrary text to the scene list reader of the data model.
#include "lumora/dataop/JsonDataManager.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CJsonDataManager model;
    model.SetSceneJson(text.c_str());
    std::vector<CJsonDataManager::ScenePtr> scenes;
    model.GetScenesInGroup(nullptr, scenes);
    std::vector<CLMDeviceRX> receivers;
    model.GetFreeReceiversInGroup(nullptr, receivers);
    return 0;
}
