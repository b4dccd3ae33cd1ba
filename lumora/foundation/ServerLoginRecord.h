#pragma once
// The control-server addresses and the zone log-in as the main program writes
// them into the settings file; UTF-8 texts.
#include <string>

struct ServerLoginRecord {
    std::string IP;
    std::string ReserveIP1;
    std::string ReserveIP2;
    std::string ReserveIP3;
    std::string ZoneID;
    // The clear zone password; it is sealed when the file is written.
    std::string ZonePwd;
};
