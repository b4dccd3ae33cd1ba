// Ordering display records for the wall panes, and custom multiview records.
#include "lumora/walls/WallBuildList.h"

#include "lumora/dataop/MSceneInfo.h"
#include "lumora/dataop/SceneInfo.h"

#include <cstdlib>

namespace {

const CSceneInfo* AsScene(const CDisplayDev& record)
{
    return dynamic_cast<const CSceneInfo*>(&record);
}

// Accepts the text only if strtol consumes it to the end: "12" gives 12, "12px" fails. On failure
// `value` is left untouched.
bool ParseNumber(const std::string& text, int& value)
{
    // Empty text needs its own test: strtol would leave `end` on the terminator, and the check
    // below would take that for a valid 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (end == nullptr || *end != '\0')
        return false;
    value = static_cast<int>(number);
    return true;
}

} // namespace

// There is always at least one part: "a||b||" gives "a", "b" and "", and text without the
// separator comes back whole. The separator must not be empty, or `start` would never advance.
std::vector<std::string> SplitText(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

void InsertOrderedRecord(WallBuildList& list, std::shared_ptr<const CDisplayDev> record)
{
    // The loop dereferences entries unchecked, so a null must not get into the list.
    if (!record)
        return;
    auto it = list.begin();
    for (; it != list.end(); ++it) {
        const CDisplayDev& e = **it;
        if (e.sequence > record->sequence)
            break;
        // By class, not by kind: the device list leaves a receiver's kind at 0 too.
        const CSceneInfo* scene = AsScene(e);
        const CSceneInfo* inserted = AsScene(*record);
        if (e.sequence == record->sequence && scene != nullptr && inserted != nullptr &&
            scene->layoutseq > inserted->layoutseq)
            break;
    }
    // Full ties go after the entries already there, so they keep their order of insertion. With no
    // later record found, `it` is the end and this appends.
    list.insert(it, std::move(record));
}

std::shared_ptr<CMSceneInfo> BuildCustomLayoutRecord(const CMSceneInfo* record, const CustomLayoutItem* item)
{
    if (record == nullptr || item == nullptr)
        return nullptr;
    // Only the group, name[0], and the layout name, name[2], are used below; the device comes from
    // the copied `record`.
    const std::vector<std::string> name = SplitText(item->LayoutName, "||");
    if (name.size() != 3)
        return nullptr;
    auto custom = std::make_shared<CMSceneInfo>(*record);
    custom->SetLayoutName(name[2]);
    custom->mode = "overlay";
    custom->groups.Insert(name[0], 0);
    custom->IsCustom = 1;
    custom->CustomLayout = 1;
    custom->Locked = item->Lock ? 1 : 0;
    int layer = 0;
    // A doubled space yields an empty token, which splits into one part and is skipped like any
    // malformed one.
    for (const std::string& token : SplitText(item->Value, " ")) {
        const std::vector<std::string> parts = SplitText(token, ":");
        if (parts.size() != 4)
            continue;
        const std::vector<std::string> numbers = SplitText(parts[2], "_");
        if (numbers.size() != 4)
            continue;
        auto window = std::make_unique<WindowEntry>();
        if (!ParseNumber(numbers[0], window->hstart) || !ParseNumber(numbers[1], window->vstart) ||
            !ParseNumber(numbers[2], window->hsize) || !ParseNumber(numbers[3], window->vsize))
            continue;
        window->name = parts[0];
        window->tx = parts[1];
        // Numbered only once the token has parsed, so skipped tokens leave no gap: if the second
        // of three is bad, the others get 1 and 2.
        window->layerseq = ++layer;
        custom->windows.push_back(std::move(window));
    }
    return custom;
}
