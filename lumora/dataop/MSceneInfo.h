#pragma once
// One window layout of a multiview device.
#include "lumora/dataop/DisplayDev.h"
#include "lumora/dataop/Gather.h"
#include "lumora/dataop/WindowEntry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMSceneInfo : public CDisplayDev {
public:
    CMSceneInfo();
    // Copies everything but the windows and the groups, which the maker of a
    // custom layout fills itself.
    CMSceneInfo(const CMSceneInfo& source);
    CMSceneInfo& operator=(const CMSceneInfo&) = delete;
    ~CMSceneInfo() override = default;

    void SetLayoutName(const std::string& name);

    std::string deviceName;
    std::string aliasName;
    std::string layoutName;
    std::string mode;
    int hsize = 0;
    int vsize = 0;
    int overlayMaxWins = 0;
    int tileMaxWins = 0;
    int layoutseq = -1;
    std::vector<std::unique_ptr<WindowEntry>> windows;
    uint8_t IsCustom = 0;
    int CustomLayout = 0;
    uint8_t Locked = 0;
    CGather groups;
};
