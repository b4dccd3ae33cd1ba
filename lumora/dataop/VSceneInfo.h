#pragma once
// One layout of a video wall, with the wall's grid and the layout's composite screens.
// The display order (the base's sequence) is the layout's layoutseq.
#include "lumora/dataop/ComScreen.h"
#include "lumora/dataop/DisplayDev.h"
#include "lumora/dataop/Gather.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CVSceneInfo : public CDisplayDev {
public:
    CVSceneInfo() { kind = e_DevKind_VScene; }

    int n = -1;
    int m = -1;
    int hsize = -1;
    int vsize = -1;
    // The wall's own sequence.
    int wallSequence = -1;
    // Wall name "-" layout name.
    std::string name;
    std::string wallName;
    std::string layoutName;
    std::map<std::string, std::string> rxCells;
    std::map<std::string, std::string> txCells;
    std::vector<std::unique_ptr<CComScreen>> screens;
    CGather groups;
    uint8_t Locked = 0;
};
