#pragma once
// One window of a multiview, video-wall or wscene2 layout.
#include <string>

struct WindowEntry {
    std::string name;
    std::string tx;
    std::string mode;
    int hsize = 0;
    int vsize = 0;
    int hstart = 0;
    int vstart = 0;
    int layerseq = 0;
};
