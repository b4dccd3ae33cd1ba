#pragma once
// Lenient readers shared by the parsers of the device, scene, wall and zone lists.
// A member that is missing, null, or an empty array or object reads as its default
// (the empty text, 0 or the given value). What jsoncpp cannot convert (a text where
// a number is expected, a non-empty array or object where a text is expected, a
// number beyond 32 bits, a key looked up in a text) throws a Json::Exception; each
// parser catches it at its outermost level, so records already added stay.
#include "lumora/dataop/Gather.h"
#include "lumora/dataop/WindowEntry.h"
#include "lumora/foundation/JsonText.h"

#include <json/json.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using CellMap = std::map<std::string, std::string>;

// The member, or a null value when the default applies.
const Json::Value& GetJsonMember(const Json::Value& object, const char* key);
std::string GetJsonString(const Json::Value& object, const char* key);
int GetJsonInt(const Json::Value& object, const char* key, int defaultValue = 0);
bool GetJsonBool(const Json::Value& object, const char* key, bool defaultValue);

// Walks an array element by element and an object member by member in jsoncpp's
// key order, counting from 0; anything else holds no entries.
template <typename Visit>
void ForEachJsonEntry(const Json::Value& list, Visit visit)
{
    if (!list.isArray() && !list.isObject())
        return;
    int index = 0;
    for (const Json::Value& entry : list)
        visit(index++, entry);
}

// The name and grid of a scene or wscene2 entry. False for an entry the console
// skips: a name that is not "<zone>-<scene>", a grid without rows or columns, or a
// grid refused by GridWithinLimit. The grid is read only for a fitting name, so a
// malformed grid of a skipped entry does not end the list.
bool ReadSceneGrid(const Json::Value& object, const char* list, std::string& name, int& n, int& m);
// False, with a log line naming the list and the record, for a grid of more than
// kMaxGridSide (GridLimit.h) screens on a side.
bool GridWithinLimit(const char* list, const std::string& name, int n, int m);

// "row_cell", both counted from 0.
std::string MakeCellKey(int row, int cell);

// The "group" list of a multiview, video-wall or wscene2 object: named entries go to
// the record's groups and to the set of all groups. Catches conversion errors itself.
bool ParseGroupEntries(const Json::Value& object, CGather& groups, CGather& allGroups);
// A "group" or "location" list of a device or scene. An entry without a name puts the
// record under "Others", which stays the record's own and never joins the set of all
// names. True when a named entry was added.
bool ParseNamedEntries(const Json::Value& list, CGather& own, CGather& all, int defaultSequence);
// Both skip the rows and cells beyond kMaxGridSide, with one log line.
bool ParseRxArray(const Json::Value& object, CellMap& rxCells, CellMap& txCells);
bool ParseTxListArray(const Json::Value& object, CellMap& cells);
bool ParseWindowList(const Json::Value& object, std::vector<std::unique_ptr<WindowEntry>>& windows);

// One log line for a list that was refused or cut short.
void LogJsonRefusal(const char* list, const char* reason);

// How a list's text was read: whole, refused as not JSON (nothing read), or cut
// short by a value that cannot be converted (what was read before it stays).
enum class JsonListRead { Whole, NotJson, CutShort };

// Parses a list's text and hands its root to read; a refusal or a cut names the
// list in the log.
JsonListRead ReadJsonText(const char* json, const char* list, const std::function<void(const Json::Value&)>& read);

// The same for a list whose root holds the records: each goes to visit, as
// ForEachJsonEntry walks them.
template <typename Visit>
JsonListRead ReadJsonList(const char* json, const char* list, Visit visit)
{
    return ReadJsonText(json, list, [&](const Json::Value& root) { ForEachJsonEntry(root, visit); });
}
