/*
 * Keeps the lists parsed from JSON in memory and answers lookups on them from several threads. The
 * setters hand the text to a parser and merge the group names it finds into one common set. Each
 * list has its lock, and methods that need several take scene locks before DeviceLock, and
 * RouteLock or ParamLock last; another order could deadlock. The locks are recursive, so a method
 * may call one that takes a lock it already holds. Lookups return shared pointers or copies, which
 * outlive a clearing of the list.
 */
#include "lumora/dataop/JsonDataManager.h"

#include "platform/base/ProcessInstance.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// Never deleted: threads of the library may still query it while the process ends.
constinit ProcessInstance<CJsonDataManager> g_pJsonDataManager;

// Returns the first match in list order, or null. The caller must hold the list's lock during the
// search; the shared pointer then keeps the record alive after the lock is released. Records are
// dereferenced unchecked, so a list must not contain null.
template <typename Record, typename Match>
std::shared_ptr<Record> FindFirst(const std::vector<std::shared_ptr<Record>>& records, Match match)
{
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const std::shared_ptr<Record>& record) { return match(*record); });
    return found == records.end() ? nullptr : *found;
}

// Adds to what out already holds and returns its total size, not the number added: with 2 entries
// in out and 3 matches the result is 5. Callers that want only the matches clear out first.
template <typename Record, typename Match>
int AppendMatching(const std::vector<std::shared_ptr<Record>>& records, std::vector<std::shared_ptr<Record>>& out,
                   Match match)
{
    for (const std::shared_ptr<Record>& record : records) {
        if (match(*record))
            out.push_back(record);
    }
    return static_cast<int>(out.size());
}

} // namespace

CJsonDataManager* CJsonDataManager::GetInstance()
{
    return g_pJsonDataManager.Get([] { return new CJsonDataManager(); });
}

// Replaces the whole device state; null leaves it as it is. Clearing, parsing and sorting happen
// under one lock, so a reader that takes DeviceLock never sees a half-filled list. ClearDevices
// also drops the routes, which therefore have to be set again after a new list.
void CJsonDataManager::SetDeviceJson(const char* json)
{
    if (json == nullptr)
        return;
    CriticalSectionLock lock(DeviceLock);
    ClearDevices();
    ClearGroups();
    DeviceParser.ParseDeviceJson(json, Transmitters, Receivers, AllLocations, AllGroups, DeviceIndex);
    SortTransmitters();
}

// An exchange sort, kept because the tiles' order of encoders with equal sequences
// depends on its exact swaps (2, 2, 1 of a, b, c gives c, b, a).
void CJsonDataManager::SortTransmitters()
{
    // The sequences are copied out once, so the comparisons need not follow each record's pointer.
    // Keys and records must be swapped together, or later comparisons would judge the wrong
    // record.
    std::vector<int> keys;
    keys.reserve(Transmitters.size());
    for (const std::shared_ptr<CLMDevice>& transmitter : Transmitters)
        keys.push_back(transmitter->sequence);
    // The sort below swaps only on a strictly smaller key, so it would leave an ordered list
    // untouched; returning early gives the same order without the quadratic walk.
    if (std::is_sorted(keys.begin(), keys.end()))
        return;
    for (size_t p = 0; p + 1 < keys.size(); ++p) {
        for (size_t j = p + 1; j < keys.size(); ++j) {
            if (keys[j] < keys[p]) {
                std::swap(keys[j], keys[p]);
                std::swap(Transmitters[j], Transmitters[p]);
            }
        }
    }
}

// Updates the addresses of known devices and returns every name the text listed, sorted by the
// map, including names that match no device. Null gives an empty list.
std::vector<std::string> CJsonDataManager::SetDeviceAddressJson(const char* json)
{
    std::vector<std::string> names;
    if (json == nullptr)
        return names;
    std::map<std::string, std::string> addresses;
    DeviceParser.ParseDeviceAddressJson(json, addresses);
    for (const auto& entry : addresses)
        names.push_back(entry.first);

    CriticalSectionLock lock(DeviceLock);
    // Indexes the lists by name, so that each address costs one lookup instead of a scan. For
    // duplicate names emplace keeps the first position, which is also the record FindTransmitter
    // returns.
    std::unordered_map<std::string, size_t> firstTransmitter;
    for (size_t i = 0; i < Transmitters.size(); ++i)
        firstTransmitter.emplace(Transmitters[i]->trueName, i);
    std::unordered_map<std::string, size_t> firstReceiver;
    for (size_t i = 0; i < Receivers.size(); ++i)
        firstReceiver.emplace(Receivers[i]->trueName, i);

    // A changed device becomes a new record, so that a record someone holds never
    // changes its address under them.
    for (const auto& [name, address] : addresses) {
        // A name found among the transmitters is not looked for among the receivers. Copying the
        // record carries over its other fields, and only the list's slot is exchanged.
        if (const auto transmitter = firstTransmitter.find(name); transmitter != firstTransmitter.end()) {
            std::shared_ptr<CLMDevice>& slot = Transmitters[transmitter->second];
            auto changed = std::make_shared<CLMDevice>(*slot);
            changed->ip = address;
            slot = std::move(changed);
        } else if (const auto receiver = firstReceiver.find(name); receiver != firstReceiver.end()) {
            std::shared_ptr<CLMDeviceRX>& slot = Receivers[receiver->second];
            auto changed = std::make_shared<CLMDeviceRX>(*slot);
            changed->ip = address;
            slot = std::move(changed);
        }
    }
    return names;
}

// The common groups are guarded by DeviceLock, though scene setters call this too, with their own
// lock held. That is why DeviceLock must come after the scene locks. A group already known keeps
// its sequence.
void CJsonDataManager::AddToAllGroups(const CGather& groups)
{
    CriticalSectionLock lock(DeviceLock);
    for (const auto& [name, sequence] : groups.Items)
        AllGroups.Insert(name, sequence);
}

void CJsonDataManager::SetSceneJson(const char* json)
{
    CriticalSectionLock lock(SceneLock);
    // Scenes are loaded once: while the list has entries, new text is ignored, and ClearScenes has
    // to run before a reload.
    if (!Scenes.empty())
        return;
    ClearScenes();
    // Names are gathered locally first, so that DeviceLock is not held while the scenes are
    // parsed.
    CGather locations;
    CGather groups;
    SceneParser.ParseSceneJson(json, Scenes, locations, groups);
    // Held across both merges, so that readers see the scenes' locations and groups appear
    // together.
    CriticalSectionLock deviceLock(DeviceLock);
    for (const auto& [name, sequence] : locations.Items)
        AllLocations.Insert(name, sequence);
    AddToAllGroups(groups);
}

void CJsonDataManager::SetMSceneJson(const char* json)
{
    CriticalSectionLock lock(MSceneLock);
    // As with scenes, a filled list is kept until ClearMScenes empties it.
    if (!MScenes.empty())
        return;
    CGather groups;
    MDeviceParser.ParseMSceneJson(json, MScenes, groups);
    AddToAllGroups(groups);
}

// Unlike SetSceneJson, it replaces the list on each call. Groups merged earlier stay in the common
// set until ClearGroups, even if no layout uses them any more.
void CJsonDataManager::SetVSceneJson(const char* json)
{
    CriticalSectionLock lock(VSceneLock);
    ClearVScenes();
    CGather groups;
    VSceneParser.ParseVSceneJson(json, VScenes, groups);
    AddToAllGroups(groups);
}

void CJsonDataManager::SetFSceneJson(const char* json)
{
    CriticalSectionLock lock(FSceneLock);
    ClearFScenes();
    CGather groups;
    FSceneParser.ParseFSceneJson(json, FScenes, groups);
    AddToAllGroups(groups);
}

void CJsonDataManager::SetZoneJson(const char* json, const std::string& zoneId)
{
    CriticalSectionLock lock(ZoneLock);
    ZoneParser.ParseZoneJson(json, zoneId, ZoneRx, ZoneTx, ZoneMrx, ZoneVideowall);
}

// Parameters go together with the scenes. ParamLock is taken inside SceneLock, so code holding
// ParamLock must not ask for SceneLock.
void CJsonDataManager::ClearScenes()
{
    CriticalSectionLock lock(SceneLock);
    Scenes.clear();
    CriticalSectionLock paramLock(ParamLock);
    Params.clear();
}

// FreeReceivers is a result derived from the receivers and the routes refer to devices by name, so
// both go with the lists.
void CJsonDataManager::ClearDevices()
{
    CriticalSectionLock lock(DeviceLock);
    Transmitters.clear();
    Receivers.clear();
    FreeReceivers.clear();
    DeviceIndex.clear();
    CriticalSectionLock routeLock(RouteLock);
    Routes.clear();
}

void CJsonDataManager::ClearGroups()
{
    CriticalSectionLock lock(DeviceLock);
    AllLocations.Items.clear();
    AllGroups.Items.clear();
}

void CJsonDataManager::ClearMScenes()
{
    CriticalSectionLock lock(MSceneLock);
    MScenes.clear();
}

void CJsonDataManager::ClearVScenes()
{
    CriticalSectionLock lock(VSceneLock);
    VScenes.clear();
}

void CJsonDataManager::ClearFScenes()
{
    CriticalSectionLock lock(FSceneLock);
    FScenes.clear();
}

void CJsonDataManager::ClearRoutes()
{
    CriticalSectionLock lock(RouteLock);
    Routes.clear();
}

void CJsonDataManager::ClearParams()
{
    CriticalSectionLock lock(ParamLock);
    Params.clear();
}

// Each step takes and releases its own lock, so another thread may find some lists already empty
// while others are still filled.
void CJsonDataManager::ClearAll()
{
    ClearScenes();
    ClearDevices();
    ClearGroups();
    ClearMScenes();
    ClearVScenes();
    ClearFScenes();
    ClearRoutes();
    ClearParams();
}

// Empty keys and values are ignored, so this cannot blank a parameter, and an empty answer from
// GetParam means the key was not set.
void CJsonDataManager::SetParam(const std::string& key, const std::string& value)
{
    if (key.empty() || value.empty())
        return;
    CriticalSectionLock lock(ParamLock);
    Params[key] = value;
}

void CJsonDataManager::SetRoute(const char* receiver, const char* encoder)
{
    if (receiver == nullptr || encoder == nullptr)
        return;
    CriticalSectionLock lock(RouteLock);
    // One encoder per receiver: a later route replaces the earlier one.
    Routes[receiver] = encoder;
}

// Appends without looking for an equal device and layout name; FindMScene returns the earliest of
// such entries.
void CJsonDataManager::AddMScene(MScenePtr scene)
{
    if (scene == nullptr)
        return;
    CriticalSectionLock lock(MSceneLock);
    MScenes.push_back(std::move(scene));
}

void CJsonDataManager::RemoveMScene(const std::string& deviceName, const std::string& layoutName)
{
    if (deviceName.empty() || layoutName.empty())
        return;
    CriticalSectionLock lock(MSceneLock);
    // Removes only the first match, the same entry FindMScene would return.
    const auto found = std::find_if(MScenes.begin(), MScenes.end(), [&](const MScenePtr& scene) {
        return scene->deviceName == deviceName && scene->layoutName == layoutName;
    });
    if (found != MScenes.end())
        MScenes.erase(found);
}

// Exchanges the custom layouts of one device under a single lock, so readers see the old set or
// the new one, never a mix. A device with 1 fixed and 2 custom layouts that is given 3 ends up
// with 4. An empty vector just removes the customs, and null entries are skipped.
void CJsonDataManager::ReplaceCustomMScenes(const std::string& deviceName, std::vector<MScenePtr> customs)
{
    CriticalSectionLock lock(MSceneLock);
    MScenes.erase(std::remove_if(MScenes.begin(), MScenes.end(),
                                 [&](const MScenePtr& scene) {
                                     return scene->IsCustom != 0 && scene->deviceName == deviceName;
                                 }),
                  MScenes.end());
    for (MScenePtr& custom : customs)
        if (custom != nullptr)
            MScenes.push_back(std::move(custom));
}

CJsonDataManager::ScenePtr CJsonDataManager::FindScene(const char* name)
{
    if (name == nullptr)
        return nullptr;
    CriticalSectionLock lock(SceneLock);
    return FindFirst(Scenes, [&](const CSceneInfo& scene) { return scene.name == name; });
}

// A layout name is looked up together with its device; an empty part finds nothing.
CJsonDataManager::MScenePtr CJsonDataManager::FindMScene(const std::string& deviceName, const std::string& layoutName)
{
    if (deviceName.empty() || layoutName.empty())
        return nullptr;
    CriticalSectionLock lock(MSceneLock);
    return FindFirst(MScenes, [&](const CMSceneInfo& scene) {
        return scene.deviceName == deviceName && scene.layoutName == layoutName;
    });
}

CJsonDataManager::VScenePtr CJsonDataManager::FindVScene(const std::string& wallName, const std::string& layoutName)
{
    if (wallName.empty() || layoutName.empty())
        return nullptr;
    CriticalSectionLock lock(VSceneLock);
    return FindFirst(VScenes, [&](const CVSceneInfo& scene) {
        return scene.wallName == wallName && scene.layoutName == layoutName;
    });
}

CJsonDataManager::VScenePtr CJsonDataManager::FindVSceneByName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    CriticalSectionLock lock(VSceneLock);
    return FindFirst(VScenes, [&](const CVSceneInfo& scene) { return scene.name == name; });
}

CJsonDataManager::FScenePtr CJsonDataManager::FindFScene(const std::string& sceneId)
{
    if (sceneId.empty())
        return nullptr;
    CriticalSectionLock lock(FSceneLock);
    return FindFirst(FScenes, [&](const CFSceneInfo& scene) { return scene.sceneId == sceneId; });
}

// The record is a snapshot: SetDeviceAddressJson puts a new one in the list, so a caller that
// needs the current address must look it up again.
std::shared_ptr<CLMDevice> CJsonDataManager::FindTransmitter(const char* trueName)
{
    if (trueName == nullptr)
        return nullptr;
    CriticalSectionLock lock(DeviceLock);
    return FindFirst(Transmitters, [&](const CLMDevice& device) { return device.trueName == trueName; });
}

std::shared_ptr<CLMDeviceRX> CJsonDataManager::FindReceiver(const char* trueName)
{
    if (trueName == nullptr)
        return nullptr;
    CriticalSectionLock lock(DeviceLock);
    return FindFirst(Receivers, [&](const CLMDeviceRX& device) { return device.trueName == trueName; });
}

// A null group selects every scene; the output is cleared first.
int CJsonDataManager::GetScenesInGroup(const char* group, std::vector<ScenePtr>& scenes)
{
    scenes.clear();
    CriticalSectionLock lock(SceneLock);
    return AppendMatching(Scenes, scenes,
                          [&](const CSceneInfo& scene) { return group == nullptr || scene.groups.Contains(group); });
}

int CJsonDataManager::GetScenesByName(const char* text, std::vector<ScenePtr>& scenes)
{
    scenes.clear();
    CriticalSectionLock lock(SceneLock);
    return AppendMatching(Scenes, scenes, [&](const CSceneInfo& scene) {
        // Matches any part of the name, case included, so "all" finds "hall". Null or empty text
        // selects every scene.
        return text == nullptr || scene.name.find(text) != std::string::npos;
    });
}

// Appends to the vector without clearing it, so groups can be collected over several calls; the
// result counts all entries. Here a null group matches nothing, since Contains refuses null.
int CJsonDataManager::GetMScenesInGroup(const char* group, int kind, std::vector<MScenePtr>& mscenes)
{
    CriticalSectionLock lock(MSceneLock);
    return AppendMatching(MScenes, mscenes,
                          [&](const CMSceneInfo& scene) { return scene.kind == kind && scene.groups.Contains(group); });
}

int CJsonDataManager::GetMScenesOfDevice(const char* deviceName, int kind, std::vector<MScenePtr>& mscenes)
{
    CriticalSectionLock lock(MSceneLock);
    return AppendMatching(MScenes, mscenes, [&](const CMSceneInfo& scene) {
        return deviceName != nullptr && scene.kind == kind && scene.deviceName == deviceName;
    });
}

int CJsonDataManager::GetVScenesInGroup(const char* group, std::vector<VScenePtr>& vscenes)
{
    vscenes.clear();
    CriticalSectionLock lock(VSceneLock);
    return AppendMatching(VScenes, vscenes, [&](const CVSceneInfo& scene) { return scene.groups.Contains(group); });
}

int CJsonDataManager::GetVScenesOfWall(const char* wallName, std::vector<VScenePtr>& vscenes)
{
    vscenes.clear();
    CriticalSectionLock lock(VSceneLock);
    return AppendMatching(VScenes, vscenes,
                          [&](const CVSceneInfo& scene) { return wallName != nullptr && scene.wallName == wallName; });
}

int CJsonDataManager::GetFScenesInGroup(const char* group, std::vector<FScenePtr>& fscenes)
{
    CriticalSectionLock lock(FSceneLock);
    return AppendMatching(FScenes, fscenes, [&](const CFSceneInfo& scene) { return scene.groups.Contains(group); });
}

// The wall is taken from the scene's id, as the part before the first dash: "hall-3" belongs to
// "hall". An id without a dash belongs to no wall. Matches are appended to what the vector holds.
int CJsonDataManager::GetFScenesOfWall(const char* wallName, std::vector<FScenePtr>& fscenes)
{
    CriticalSectionLock lock(FSceneLock);
    return AppendMatching(FScenes, fscenes, [&](const CFSceneInfo& scene) {
        const size_t dash = scene.sceneId.find('-');
        return wallName != nullptr && dash != std::string::npos &&
               std::string_view(scene.sceneId).substr(0, dash) == wallName;
    });
}

// Copies the records themselves, in sorted order, so the caller can change them without touching
// the shared list.
int CJsonDataManager::GetTransmitters(std::vector<CLMDevice>& transmitters)
{
    CriticalSectionLock lock(DeviceLock);
    transmitters.clear();
    for (const std::shared_ptr<CLMDevice>& transmitter : Transmitters)
        transmitters.push_back(*transmitter);
    return static_cast<int>(transmitters.size());
}

// A receiver is in use when a scene's or a video wall's cells show on it or when it
// is a multiview device; wscene2 walls do not take receivers.
void CJsonDataManager::FilterFreeReceivers(const std::vector<std::shared_ptr<CLMDeviceRX>>& candidates,
                                           std::vector<CLMDeviceRX>& freeReceivers)
{
    // The set holds views into the records' own strings, so the caller must hold the scene,
    // multiview, wall and device locks until this returns. With receivers a, b and c, a scene cell
    // on a and a multiview device b, only c is free.
    std::unordered_set<std::string_view> used;
    for (const ScenePtr& scene : Scenes) {
        for (const auto& [key, receiver] : scene->rxCells)
            used.insert(receiver);
    }
    for (const MScenePtr& mscene : MScenes)
        used.insert(mscene->deviceName);
    for (const VScenePtr& vscene : VScenes) {
        for (const auto& [key, receiver] : vscene->rxCells)
            used.insert(receiver);
    }
    for (const std::shared_ptr<CLMDeviceRX>& candidate : candidates) {
        if (used.count(candidate->trueName) == 0)
            freeReceivers.push_back(*candidate);
    }
    // Remembers the latest answer only; after a query for one group it covers that group's
    // receivers alone.
    FreeReceivers = freeReceivers;
}

int CJsonDataManager::GetFreeReceiversInGroup(const char* group, std::vector<CLMDeviceRX>& receivers)
{
    // All four lists must stand still together, or a receiver could be judged against scenes of
    // another moment. The order matches the setters, which take DeviceLock after their scene lock.
    CriticalSectionLock sceneLock(SceneLock);
    CriticalSectionLock msceneLock(MSceneLock);
    CriticalSectionLock vsceneLock(VSceneLock);
    CriticalSectionLock deviceLock(DeviceLock);
    receivers.clear();
    std::vector<std::shared_ptr<CLMDeviceRX>> candidates;
    for (const std::shared_ptr<CLMDeviceRX>& receiver : Receivers) {
        if (group == nullptr || receiver->groups.Contains(group))
            candidates.push_back(receiver);
    }
    FilterFreeReceivers(candidates, receivers);
    return static_cast<int>(receivers.size());
}

// With a name it returns the one receiver of exactly that name, in use or not; null asks for all
// free receivers instead.
int CJsonDataManager::GetReceiversByName(const char* trueName, std::vector<CLMDeviceRX>& receivers)
{
    if (trueName == nullptr)
        return GetFreeReceiversInGroup(nullptr, receivers);
    CriticalSectionLock sceneLock(SceneLock);
    CriticalSectionLock msceneLock(MSceneLock);
    CriticalSectionLock vsceneLock(VSceneLock);
    CriticalSectionLock deviceLock(DeviceLock);
    receivers.clear();
    // FindReceiver takes DeviceLock again, which works because the lock is recursive.
    if (const std::shared_ptr<CLMDeviceRX> receiver = FindReceiver(trueName))
        receivers.push_back(*receiver);
    return static_cast<int>(receivers.size());
}

// The result is always 0; the groups come back through the argument, as a copy.
int CJsonDataManager::GetGroups(CGather& groups)
{
    CriticalSectionLock lock(DeviceLock);
    groups = AllGroups;
    return 0;
}

// Returned by value, since a reference into the index could dangle once the lock is released. An
// unknown device gives an empty string.
std::string CJsonDataManager::GetAliasName(const char* trueName)
{
    if (trueName == nullptr)
        return std::string();
    CriticalSectionLock lock(DeviceLock);
    const auto found = DeviceIndex.find(trueName);
    return found == DeviceIndex.end() ? std::string() : found->second.aliasName;
}

std::string CJsonDataManager::GetParam(const std::string& key)
{
    CriticalSectionLock lock(ParamLock);
    const auto found = Params.find(key);
    return found == Params.end() ? std::string() : found->second;
}

std::string CJsonDataManager::GetRoutedTx(const char* receiver)
{
    if (receiver == nullptr)
        return std::string();
    CriticalSectionLock lock(RouteLock);
    const auto found = Routes.find(receiver);
    return found == Routes.end() ? std::string() : found->second;
}

// Compares whole names, case included, with the transmitters of the zone data.
bool CJsonDataManager::IsZoneTransmitter(const std::string& trueName)
{
    CriticalSectionLock lock(ZoneLock);
    return std::find(ZoneTx.begin(), ZoneTx.end(), trueName) != ZoneTx.end();
}
