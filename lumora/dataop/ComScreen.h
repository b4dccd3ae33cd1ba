#pragma once
// A composite screen of a video-wall layout: a rectangle of cells that acts as one
// screen with windows of its own.
#include "lumora/dataop/WindowEntry.h"

#include <memory>
#include <string>
#include <vector>

class CComScreen {
public:
    virtual ~CComScreen() = default;

    int screenseq = 0;
    int maxwinsnum = 0;
    int rownum = 0;
    int colnum = 0;
    int rowpos = 0;
    int colpos = 0;
    int overlay = 0;
    std::string name;
    std::string tx;
    std::vector<std::unique_ptr<WindowEntry>> windows;
    // True when at least one video-processor device has a trueName.
    bool hasDevices = false;
    // The trueNames of the video-processor devices, empty ones included.
    std::vector<std::string> devices;
};
