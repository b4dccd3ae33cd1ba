// Feeds arbitrary text to the multiview list reader of the data model.
#include "lumora/dataop/JsonDataManager.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CJsonDataManager model;
    model.SetMSceneJson(text.c_str());
    std::vector<CJsonDataManager::MScenePtr> mscenes;
    model.GetMScenesOfDevice("MV-1", e_DevKind_MSceneOverlay, mscenes);
    return 0;
}
