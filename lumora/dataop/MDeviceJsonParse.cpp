/*
 * Turns the "mscene" list into one flat record per layout, so the device's names, grid size,
 * groups and window limits are repeated in each of its records. ParseMSceneJson walks the devices
 * and, inside each, the layouts, passing over entries without a name. The limits found by
 * ParseUserDefineModes then decide the record's kind.
 */
#include "lumora/dataop/MDeviceJsonParse.h"

#include "lumora/dataop/JsonReaders.h"

bool CMDeviceJsonParse::ParseMSceneJson(const char* json, std::vector<std::shared_ptr<CMSceneInfo>>& mscenes,
                                        CGather& allGroups) const
{
    return ReadJsonList(json, "mscene", [&](int, const Json::Value& device) {
        const std::string trueName = GetJsonString(device, "trueName");
        const std::string aliasName = GetJsonString(device, "aliasName");
        const int sequence = GetJsonInt(device, "sequence");
        if (trueName.empty())
            return;
        ForEachJsonEntry(GetJsonMember(device, "layouts"), [&](int, const Json::Value& layout) {
            std::string layoutName = GetJsonString(layout, "name");
            if (layoutName.empty())
                return;
            auto record = std::make_shared<CMSceneInfo>();
            record->deviceName = trueName;
            record->aliasName = aliasName;
            record->SetLayoutName(layoutName);
            record->sequence = sequence;
            // The grid size belongs to the device, whatever a layout says.
            record->hsize = GetJsonInt(device, "hsize");
            record->vsize = GetJsonInt(device, "vsize");
            record->layoutseq = GetJsonInt(layout, "layoutseq");
            record->mode = GetJsonString(layout, "mode");
            record->Locked = 1;
            // Runs once per layout, so a device with three layouts passes its groups along with
            // allGroups three times.
            ParseGroupEntries(device, record->groups, allGroups);
            ParseWindowList(layout, record->windows);
            record->overlayMaxWins = ParseUserDefineModes(device, "overlay");
            record->tileMaxWins = ParseUserDefineModes(device, "tile");
            // A device that allows any overlay window shows every layout as overlay.
            record->kind = record->overlayMaxWins >= 1 ? e_DevKind_MSceneOverlay : e_DevKind_MSceneTile;
            // Added last, so a value that cannot be converted leaves no half-filled record in the
            // list.
            mscenes.push_back(std::move(record));
        });
    }) == JsonListRead::Whole;
}

int CMDeviceJsonParse::ParseUserDefineModes(const Json::Value& device, const std::string& mode) const
{
    int limit = 0;
    ForEachJsonEntry(GetJsonMember(device, "userdefine"), [&](int, const Json::Value& entry) {
        const std::string entryMode = GetJsonString(entry, "mode");
        // Later entries overwrite earlier ones: with overlay limits 2 and then 4 the result is 4.
        // An entry without a mode never matches, even when the mode asked for is empty.
        if (!entryMode.empty() && entryMode == mode)
            limit = GetJsonInt(entry, "maxwinsnum");
    });
    return limit;
}
