#pragma once
// Reads the zone list and keeps the device and wall names of one zone.
#include "lumora/dataop/BaseJsonParse.h"

#include <string>
#include <vector>

class CZoneJsonParse : public BaseJsonParse {
public:
    // Empties the four lists, then appends the names of every zone called zoneName
    // (exact, case-sensitive). A value that cannot be converted ends the reading with
    // the lists partly filled; false then and for text that is not valid JSON.
    bool ParseZoneJson(const char* json, const std::string& zoneName, std::vector<std::string>& zoneRx,
                       std::vector<std::string>& zoneTx, std::vector<std::string>& zoneMrx,
                       std::vector<std::string>& zoneVideowall) const;
};
