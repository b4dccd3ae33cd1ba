/*
 * Walks the JSON zone list and, for each zone with the wanted name, collects its receiver,
 * transmitter, mrx and video-wall names into four separate lists.
 */
#include "lumora/dataop/ZoneJsonParse.h"

#include "lumora/dataop/JsonReaders.h"

namespace {

// Appends in list order and keeps duplicates; entries whose key reads as an empty string are
// skipped.
void AppendNames(const Json::Value& zone, const char* list, const char* key, std::vector<std::string>& names)
{
    ForEachJsonEntry(GetJsonMember(zone, list), [&](int, const Json::Value& entry) {
        std::string name = GetJsonString(entry, key);
        if (!name.empty())
            names.push_back(std::move(name));
    });
}

} // namespace

bool CZoneJsonParse::ParseZoneJson(const char* json, const std::string& zoneName, std::vector<std::string>& zoneRx,
                                   std::vector<std::string>& zoneTx, std::vector<std::string>& zoneMrx,
                                   std::vector<std::string>& zoneVideowall) const
{
    zoneRx.clear();
    zoneTx.clear();
    zoneMrx.clear();
    zoneVideowall.clear();
    return ReadJsonList(json, "zone", [&](int, const Json::Value& zone) {
        const std::string name = GetJsonString(zone, "name");
        // A zone without a name is skipped even when zoneName is empty, so an empty zoneName
        // matches nothing.
        if (name.empty() || name != zoneName)
            return;
        AppendNames(zone, "rx", "trueName", zoneRx);
        AppendNames(zone, "tx", "trueName", zoneTx);
        AppendNames(zone, "mrx", "trueName", zoneMrx);
        AppendNames(zone, "videowall", "name", zoneVideowall);
    }) == JsonListRead::Whole;
}
