#pragma once
// One layout of a wscene2 wall: windows placed on a grid of screens.
#include "lumora/dataop/DisplayDev.h"
#include "lumora/dataop/Gather.h"
#include "lumora/dataop/WindowEntry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CFSceneInfo : public CDisplayDev {
public:
    CFSceneInfo() { kind = e_DevKind_WScene2; }

    int n = 0;
    int m = 0;
    int hsize = 0;
    int vsize = 0;
    int layoutSequence = 0;
    // Wall name "-" layout name; the wall name ends at the first "-".
    std::string sceneId;
    int maxlayerinrx = 0;
    std::map<std::string, std::string> rxCells;
    std::map<std::string, std::string> txCells;
    std::vector<std::unique_ptr<WindowEntry>> windows;
    CGather groups;
};
