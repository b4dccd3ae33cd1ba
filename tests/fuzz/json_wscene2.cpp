// Feeds arbitrary text to the wscene2 list reader of the data model.
#include "lumora/dataop/JsonDataManager.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CJsonDataManager model;
    model.SetFSceneJson(text.c_str());
    std::vector<CJsonDataManager::FScenePtr> fscenes;
    model.GetFScenesOfWall("Hall", fscenes);
    return 0;
}
