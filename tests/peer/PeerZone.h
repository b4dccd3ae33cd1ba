#pragma once
// A zone as the test control server serves it, read from a folder whose
// zone.json names the zone, its password, the page list and logo files, the
// reply rules and the test encoders that play its transmitters. A reply may
// take its payload from a file of the folder.
#include "tests/peer/PeerRule.h"

#include <string>
#include <vector>

// A transmitter of the zone that a test encoder plays, on its own loopback
// address.
struct PeerEncoder {
    std::string trueName;
    std::string address;
};

class PeerZone {
public:
    // Throws std::runtime_error naming the file and the fault.
    static PeerZone Load(const std::string& folder);

    // Serves the zone from `serverAddress` with its encoders at
    // `encoderAddresses` (zone.json's order; empty keeps zone.json's addresses):
    // the page list's addresses follow the server, and the device lists give each
    // encoder its address and no snapshot address, so that the console streams
    // from it. Throws std::invalid_argument when the count of addresses differs.
    void MoveTo(const std::string& serverAddress, const std::vector<std::string>& encoderAddresses = {});

    // The folder it was read from.
    std::string folder;
    std::string zoneId;
    std::string password;
    std::string pagesJson;
    std::string logoPng;
    std::vector<PeerRule> rules;
    // The server address that the page list names ("address", 127.0.0.1 when left
    // out).
    std::string address = "127.0.0.1";
    std::vector<PeerEncoder> encoders;
};
