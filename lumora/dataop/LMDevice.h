#pragma once
// One device of the zone as the device list describes it; encoders are held as
// CLMDevice, receivers as CLMDeviceRX.
#include "lumora/dataop/DisplayDev.h"
#include "lumora/dataop/Gather.h"

#include <atomic>
#include <string>
#include <vector>

class CLMDevice : public CDisplayDev {
public:
    CLMDevice() = default;
    CLMDevice(const CLMDevice& other);
    CLMDevice& operator=(const CLMDevice& other);
    ~CLMDevice() override = default;

    std::string trueName;
    std::string aliasName;
    std::string ip;
    // Changed in place by the receive thread while the user interface reads it.
    std::atomic<bool> online = false;
    std::string previewurl;
    bool nameoverlap = false;
    CGather locations;
    CGather groups;
    bool show = true;
    // HTX encoders: the trueNames of the encoders that belong to this device.
    std::vector<std::string> txinfo;
};
