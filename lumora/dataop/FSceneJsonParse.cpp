/*
 * Builds one record per accepted wscene2 entry: the name and grid are read first and decide
 * whether the entry counts, then the sizes, cells, windows and groups are filled in.
 */
#include "lumora/dataop/FSceneJsonParse.h"

#include "lumora/dataop/JsonReaders.h"

bool CFSceneJsonParse::ParseFSceneJson(const char* json, std::vector<std::shared_ptr<CFSceneInfo>>& fscenes,
                                       CGather& allGroups) const
{
    fscenes.clear();
    ReadJsonList(json, "wscene2", [&](int, const Json::Value& object) {
        std::string name;
        int n = 0;
        int m = 0;
        if (!ReadSceneGrid(object, "wscene2", name, n, m))
            return;
        auto record = std::make_shared<CFSceneInfo>();
        record->n = n;
        record->m = m;
        // The JSON sequence goes to layoutSequence; the inherited sequence, which orders wall
        // panes, stays 0 here.
        record->layoutSequence = GetJsonInt(object, "sequence");
        record->hsize = GetJsonInt(object, "hsize");
        record->vsize = GetJsonInt(object, "vsize");
        record->maxlayerinrx = GetJsonInt(object, "maxlayerinrx");
        record->sceneId = std::move(name);
        ParseRxArray(object, record->rxCells, record->txCells);
        ParseWindowList(object, record->windows);
        ParseGroupEntries(object, record->groups, allGroups);
        // Added last, once all its parts are read.
        fscenes.push_back(std::move(record));
    });
    return true;
}
