/*
 * Flattens a list of video walls into one record per named layout: a wall with three such layouts
 * gives three records, and one without layouts gives none. The grid, cells and groups are read
 * from the wall again for each layout, so every record stands on its own, while the composite
 * screens come from the layout itself.
 */
#include "lumora/dataop/VSceneJsonParse.h"

#include "lumora/dataop/JsonReaders.h"

bool CVSceneJsonParse::ParseVSceneJson(const char* json, std::vector<std::shared_ptr<CVSceneInfo>>& vscenes,
                                       CGather& allGroups) const
{
    return ReadJsonList(json, "vscene", [&](int, const Json::Value& wall) {
        ForEachJsonEntry(GetJsonMember(wall, "layouts"), [&](int, const Json::Value& layout) {
            std::string layoutName = GetJsonString(layout, "name");
            if (layoutName.empty())
                return;
            const int n = GetJsonInt(wall, "n");
            const int m = GetJsonInt(wall, "m");
            // The grid is the wall's, so a side below 1 or over the limit drops every layout of
            // that wall.
            if (n < 1 || m < 1 || !GridWithinLimit("vscene", GetJsonString(wall, "name") + "-" + layoutName, n, m))
                return;
            auto record = std::make_shared<CVSceneInfo>();
            record->n = n;
            record->m = m;
            record->wallSequence = GetJsonInt(wall, "sequence");
            record->hsize = GetJsonInt(wall, "hsize");
            record->vsize = GetJsonInt(wall, "vsize");
            record->wallName = GetJsonString(wall, "name");
            record->sequence = GetJsonInt(layout, "layoutseq");
            record->layoutName = std::move(layoutName);
            // Built from the record's copy because the local layoutName has just been moved from;
            // wall "A" with layout "day" gives "A-day".
            record->name = record->wallName + "-" + record->layoutName;
            ParseRxArray(wall, record->rxCells, record->txCells);
            ParseGroupEntries(wall, record->groups, allGroups);
            ParseCompositeScreens(layout, record->screens);
            vscenes.push_back(std::move(record));
        });
    }) == JsonListRead::Whole;
}

void CVSceneJsonParse::ParseCompositeScreens(const Json::Value& layout,
                                             std::vector<std::unique_ptr<CComScreen>>& screens) const
{
    screens.clear();
    ForEachJsonEntry(GetJsonMember(layout, "compositescreens"), [&](int, const Json::Value& entry) {
        std::string name = GetJsonString(entry, "name");
        // A screen without a name is skipped, and the rest of the layout is still read.
        if (name.empty())
            return;
        auto screen = std::make_unique<CComScreen>();
        screen->rownum = GetJsonInt(entry, "rownum");
        screen->colnum = GetJsonInt(entry, "colnum");
        screen->rowpos = GetJsonInt(entry, "rowpos");
        screen->colpos = GetJsonInt(entry, "colpos");
        screen->tx = GetJsonString(entry, "tx");
        screen->maxwinsnum = GetJsonInt(entry, "maxwinsnum");
        screen->name = std::move(name);
        screen->overlay = GetJsonInt(entry, "overlay");
        screen->screenseq = GetJsonInt(entry, "screenseq");
        screen->hasDevices = ParseVpDevices(entry, screen->devices);
        ParseWindowList(entry, screen->windows);
        screens.push_back(std::move(screen));
    });
}

// The result tells whether at least one device has a name, not whether the list has elements.
// Names "" and "d1" give two elements and true; two empty names give two elements and false.
bool CVSceneJsonParse::ParseVpDevices(const Json::Value& screen, std::vector<std::string>& devices) const
{
    // Returns before the clear, so an empty screen leaves the caller's list as it was.
    // ParseCompositeScreens never gets here with one, having already found a name in it.
    if (screen.empty())
        return false;
    devices.clear();
    bool hasDevices = false;
    ForEachJsonEntry(GetJsonMember(screen, "vpdevices"), [&](int, const Json::Value& entry) {
        devices.push_back(GetJsonString(entry, "trueName"));
        hasDevices = hasDevices || !devices.back().empty();
    });
    return hasDevices;
}
