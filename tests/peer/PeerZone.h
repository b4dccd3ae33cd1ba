#pragma once
// A zone as the test control server serves it, read from a folder whose zone.json
// names the zone, its password, the page list and logo files and the reply rules.
// A reply may take its payload from a file of the folder.
#include "tests/peer/PeerRule.h"

#include <string>
#include <vector>

class PeerZone {
public:
    // Throws std::runtime_error naming the file and the fault.
    static PeerZone Load(const std::string& folder);

    // The folder it was read from.
    std::string folder;
    std::string zoneId;
    std::string password;
    std::string pagesJson;
    std::string logoPng;
    std::vector<PeerRule> rules;
};
