#pragma once
// One layout of a scene wall: a grid of receivers with the sources shown on them.
#include "lumora/dataop/DisplayDev.h"
#include "lumora/dataop/Gather.h"
#include "lumora/dataop/VideoWallConfig.h"

#include <map>
#include <string>
#include <vector>

class CSceneInfo : public CDisplayDev {
public:
    CSceneInfo() { kind = e_DevKind_Scene; }

    // Wall "-" layout, whole.
    std::string name;
    int n = 0;
    int m = 0;
    int layoutseq = 0;
    // Cell key "row_column" to the receiver of that cell.
    std::map<std::string, std::string> rxCells;
    // Cell key to the encoder shown in that cell.
    std::map<std::string, std::string> txCells;
    // Cell key to the first encoder of the cell's source list.
    std::map<std::string, std::string> txListCells;
    std::vector<VideoWallConfig> wallConfigs;
    CGather locations;
    CGather groups;
};
