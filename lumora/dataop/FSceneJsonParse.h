#pragma once
// Reads the wscene2 list: one record per layout of each wscene2 wall.
#include "lumora/dataop/BaseJsonParse.h"
#include "lumora/dataop/FSceneInfo.h"
#include "lumora/dataop/Gather.h"

#include <memory>
#include <vector>

class CFSceneJsonParse : public BaseJsonParse {
public:
    // Replaces the list's contents; a value that cannot be converted ends the list
    // there. Always true.
    bool ParseFSceneJson(const char* json, std::vector<std::shared_ptr<CFSceneInfo>>& fscenes,
                         CGather& allGroups) const;
};
