#pragma once
// The layouts a side panel lists: one item per layout record that the pane builders
// filed in the panel.
#include "lumora/dataop/DisplayDev.h"

#include <string>

// One layout of a video wall; WallName + "-" + LayoutName is the record's name (scene,
// vscene) or scene id (wscene2).
struct WallLayoutItem {
    int Kind = e_DevKind_Scene;
    std::string WallName;
    std::string LayoutName;
};

// One layout of a multiview device, copied from its record.
struct MSceneLayoutItem {
    int Kind = e_DevKind_MSceneTile;
    std::string DeviceName;
    std::string DeviceAlias;
    std::string LayoutName;
    bool Custom = false;
    bool Locked = false;
    // The first name of the record's group set; empty when it has none.
    std::string GroupName;
};
