/*
 * Turns the control server's JSON text into plain values, cell maps and window records.
 * ReadJsonText parses a text and hands its root to the caller's function, which walks lists with
 * ForEachJsonEntry and picks members through GetJsonMember and the typed readers built on it. A
 * value that cannot be converted throws and ends the walk at that point. ReadJsonText catches the
 * exception for the whole text, while ParseGroupEntries catches it for its own list, so a bad
 * group list stops only itself.
 */
#include "lumora/dataop/JsonReaders.h"

#include "lumora/dataop/GridLimit.h"
#include "lumora/foundation/AppLogFile.h"
#include "lumora/foundation/TextHelpers.h"

#include <exception>

// Json::Value::empty() is true for null, [] and {}, but not for "", 0 or false, so those three
// count as present values. The object is tested first because jsoncpp does not accept a text key
// on an array: an empty [] sent in place of an object would throw instead of reading as default.
// The result refers into the caller's tree or to jsoncpp's shared null value, so it must not be
// used after the tree is gone.
const Json::Value& GetJsonMember(const Json::Value& object, const char* key)
{
    if (object.empty())
        return Json::Value::nullSingleton();
    const Json::Value& member = object[key];
    return member.empty() ? Json::Value::nullSingleton() : member;
}

std::string GetJsonString(const Json::Value& object, const char* key)
{
    const Json::Value& member = GetJsonMember(object, key);
    return member.isNull() ? std::string() : member.asString();
}

int GetJsonInt(const Json::Value& object, const char* key, int defaultValue)
{
    const Json::Value& member = GetJsonMember(object, key);
    return member.isNull() ? defaultValue : member.asInt();
}

bool GetJsonBool(const Json::Value& object, const char* key, bool defaultValue)
{
    const Json::Value& member = GetJsonMember(object, key);
    return member.isNull() ? defaultValue : member.asBool();
}

// "z1-main" passes the name test, while "main" and "-main" do not. When the name is refused, n and
// m keep whatever the caller had in them.
bool ReadSceneGrid(const Json::Value& object, const char* list, std::string& name, int& n, int& m)
{
    name = GetJsonString(object, "name");
    if (name.empty() || name.front() == '-' || name.find('-') == std::string::npos)
        return false;
    n = GetJsonInt(object, "n");
    m = GetJsonInt(object, "m");
    // A side below 1 fails before GridWithinLimit is called, so such an entry is dropped without a
    // log line.
    return n >= 1 && m >= 1 && GridWithinLimit(list, name, n, m);
}

bool GridWithinLimit(const char* list, const std::string& name, int n, int m)
{
    if (n <= kMaxGridSide && m <= kMaxGridSide)
        return true;
    // The name is the server's text: its line breaks must not start log lines.
    const std::string shown = ReplaceAll(ReplaceAll(name, "\r", "\\r"), "\n", "\\n");
    CAppLogFile::GetInstance()->Print("%s json: %s refused: a grid of %d x %d is more than %d a side", list,
                                      shown.c_str(), n, m, kMaxGridSide);
    return false;
}

// The separator keeps positions apart: row 1, cell 23 gives "1_23" and row 12, cell 3 gives
// "12_3". In a CellMap the keys sort as text, so "10_0" comes before "2_0".
std::string MakeCellKey(int row, int cell)
{
    std::string key = std::to_string(row);
    key += '_';
    key += std::to_string(cell);
    return key;
}

// The result is true as soon as one non-empty entry was met, even if it had no name and added no
// group. After a conversion error it is false, although the groups inserted before the error stay
// in both sets.
bool ParseGroupEntries(const Json::Value& object, CGather& groups, CGather& allGroups)
{
    bool heldEntry = false;
    try {
        ForEachJsonEntry(GetJsonMember(object, "group"), [&](int, const Json::Value& entry) {
            if (entry.empty())
                return;
            heldEntry = true;
            const std::string name = GetJsonString(entry, "name");
            if (name.empty())
                return;
            const int sequence = GetJsonInt(entry, "sequence");
            groups.Insert(name, sequence);
            allGroups.Insert(name, sequence);
        });
    } catch (const std::exception& error) {
        LogJsonRefusal("group", error.what());
        return false;
    }
    return heldEntry;
}

// Conversion errors pass through to the caller here. An empty list adds nothing, not even
// "Others"; a list with only nameless entries adds "Others" to own and returns false.
bool ParseNamedEntries(const Json::Value& list, CGather& own, CGather& all, int defaultSequence)
{
    bool added = false;
    ForEachJsonEntry(list, [&](int, const Json::Value& entry) {
        const std::string name = entry.empty() ? std::string() : GetJsonString(entry, "name");
        if (name.empty()) {
            own.Insert("Others", CGather::kOthersSequence);
            return;
        }
        const int sequence = GetJsonInt(entry, "sequence", defaultSequence);
        own.Insert(name, sequence);
        all.Insert(name, sequence);
        added = true;
    });
    return added;
}

namespace {

// Cells beyond the largest grid lie on no wall: they are skipped, with one log line
// for the list.
class CellBound {
public:
    explicit CellBound(const char* list) : m_list(list) {}
    // Logging in the destructor gives one line however many cells were skipped, and the line is
    // also written when a conversion error unwinds the walk.
    ~CellBound()
    {
        if (m_skipped)
            CAppLogFile::GetInstance()->Print("%s json: cells beyond %d a side skipped", m_list, kMaxGridSide);
    }
    CellBound(const CellBound&) = delete;
    CellBound& operator=(const CellBound&) = delete;

    bool Holds(int index)
    {
        if (index < kMaxGridSide)
            return true;
        m_skipped = true;
        return false;
    }

private:
    const char* m_list;
    bool m_skipped = false;
};

} // namespace

// Keys come from the position in the JSON, with empty rows and cells counted: [[], [null,
// {"devName":"R1"}]] stores only "1_1". rxCells is emptied even when the list is absent and the
// result is false.
bool ParseRxArray(const Json::Value& object, CellMap& rxCells, CellMap& txCells)
{
    rxCells.clear();
    const Json::Value& rows = GetJsonMember(object, "rxArray");
    if (rows.isNull())
        return false;
    CellBound bound("rxArray");
    ForEachJsonEntry(rows, [&](int row, const Json::Value& cells) {
        if (!bound.Holds(row))
            return;
        ForEachJsonEntry(cells, [&](int column, const Json::Value& cell) {
            if (cell.empty() || !bound.Holds(column))
                return;
            std::string receiver = GetJsonString(cell, "devName");
            if (receiver.empty())
                receiver = GetJsonString(cell, "trueName");
            const std::string key = MakeCellKey(row, column);
            rxCells.emplace(key, std::move(receiver));
            // A cell without "txName" still gets its key here, with an empty text; only an empty
            // or out-of-range cell gets no key.
            txCells.emplace(key, GetJsonString(cell, "txName"));
        });
    });
    return true;
}

bool ParseTxListArray(const Json::Value& object, CellMap& cells)
{
    cells.clear();
    const Json::Value& rows = GetJsonMember(object, "txListArray");
    if (rows.isNull())
        return false;
    CellBound bound("txListArray");
    ForEachJsonEntry(rows, [&](int row, const Json::Value& rowCells) {
        if (!bound.Holds(row))
            return;
        ForEachJsonEntry(rowCells, [&](int column, const Json::Value& cell) {
            if (cell.empty() || !bound.Holds(column))
                return;
            ForEachJsonEntry(GetJsonMember(cell, "devices"), [&](int, const Json::Value& device) {
                if (device.empty())
                    return;
                std::string name = GetJsonString(device, "devName");
                if (name.empty())
                    name = GetJsonString(device, "trueName");
                // emplace leaves an existing key alone, so a cell that lists devices A and B keeps
                // A.
                cells.emplace(MakeCellKey(row, column), std::move(name));
            });
        });
    });
    return true;
}

// Only an empty object gives false. An object without "windows" gives true and an empty vector, so
// the result does not tell whether there are windows.
bool ParseWindowList(const Json::Value& object, std::vector<std::unique_ptr<WindowEntry>>& windows)
{
    windows.clear();
    if (object.empty())
        return false;
    ForEachJsonEntry(GetJsonMember(object, "windows"), [&](int, const Json::Value& element) {
        // A null element reads as an empty name and is skipped below, so it needs no test of its
        // own.
        std::string name = GetJsonString(element, "name");
        if (name.empty())
            return;
        auto window = std::make_unique<WindowEntry>();
        window->name = std::move(name);
        window->tx = GetJsonString(element, "tx");
        window->hsize = GetJsonInt(element, "hsize");
        window->vsize = GetJsonInt(element, "vsize");
        window->hstart = GetJsonInt(element, "hstart");
        window->vstart = GetJsonInt(element, "vstart");
        window->layerseq = GetJsonInt(element, "layerseq");
        window->mode = GetJsonString(element, "mode");
        windows.push_back(std::move(window));
    });
    return true;
}

void LogJsonRefusal(const char* list, const char* reason)
{
    CAppLogFile::GetInstance()->Print("%s json: %s", list, reason);
}

// The parsed tree lives only for this call, so read must copy what it wants to keep. The catch
// takes std::exception, which covers jsoncpp's own errors as well as others thrown by read.
JsonListRead ReadJsonText(const char* json, const char* list, const std::function<void(const Json::Value&)>& read)
{
    Json::Value root;
    if (!ParseJsonText(json, root)) {
        LogJsonRefusal(list, "not valid JSON");
        return JsonListRead::NotJson;
    }
    try {
        read(root);
    } catch (const std::exception& error) {
        LogJsonRefusal(list, error.what());
        return JsonListRead::CutShort;
    }
    return JsonListRead::Whole;
}
