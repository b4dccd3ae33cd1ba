#pragma once
// The process-wide store of what the control server has told the console about the
// zone: devices, the four layout families, the zone's name lists, routes and
// parameters. The receive thread of the text protocol fills it; the user interface
// and its workers query it.
//
// Records that callers may keep beyond a lock are shared-owned: a reply that
// replaces a family drops the model's references, never a record someone still
// holds. A handler that changes a record in place holds the family's lock for the
// lookup and the change. Locks are recursive and taken in this order: SceneLock,
// MSceneLock, VSceneLock, FSceneLock, DeviceLock, RouteLock, ParamLock, ZoneLock.
#include "lumora/dataop/DeviceJsonParse.h"
#include "lumora/dataop/FSceneInfo.h"
#include "lumora/dataop/FSceneJsonParse.h"
#include "lumora/dataop/Gather.h"
#include "lumora/dataop/LMDeviceRX.h"
#include "lumora/dataop/MDeviceJsonParse.h"
#include "lumora/dataop/MSceneInfo.h"
#include "lumora/dataop/SceneInfo.h"
#include "lumora/dataop/SceneJsonParse.h"
#include "lumora/dataop/VSceneInfo.h"
#include "lumora/dataop/VSceneJsonParse.h"
#include "lumora/dataop/ZoneJsonParse.h"
#include "platform/base/Sync.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class CJsonDataManager {
public:
    using ScenePtr = std::shared_ptr<CSceneInfo>;
    using MScenePtr = std::shared_ptr<CMSceneInfo>;
    using VScenePtr = std::shared_ptr<CVSceneInfo>;
    using FScenePtr = std::shared_ptr<CFSceneInfo>;

    static CJsonDataManager* GetInstance();

    CJsonDataManager() = default;
    CJsonDataManager(const CJsonDataManager&) = delete;
    CJsonDataManager& operator=(const CJsonDataManager&) = delete;
    virtual ~CJsonDataManager() = default;

    // Replacement and clearing.
    void SetDeviceJson(const char* json);
    // Returns the names of the devices the reply held, known to the model or not.
    std::vector<std::string> SetDeviceAddressJson(const char* json);
    // Only while no scene is loaded; a later list waits for ClearScenes.
    void SetSceneJson(const char* json);
    // Only while no multiview layout is loaded.
    void SetMSceneJson(const char* json);
    void SetVSceneJson(const char* json);
    void SetFSceneJson(const char* json);
    void SetZoneJson(const char* json, const std::string& zoneId);
    // Also empties the parameters, which describe the scenes' current layouts.
    void ClearScenes();
    void ClearDevices();
    void ClearGroups();
    void ClearMScenes();
    void ClearVScenes();
    void ClearFScenes();
    void ClearRoutes();
    void ClearParams();
    // Every family, the routes and the parameters, for a model that starts over; the
    // zone lists stay, as they are replaced whole whenever the zone is read.
    void ClearAll();

    // Setters.
    void SetParam(const std::string& key, const std::string& value);
    void SetRoute(const char* receiver, const char* encoder);
    void AddMScene(MScenePtr scene);
    void RemoveMScene(const std::string& deviceName, const std::string& layoutName);
    // The device's custom multiview records become `customs`, in one step under the
    // multiview lock, so a device chosen again never holds a layout twice.
    void ReplaceCustomMScenes(const std::string& deviceName, std::vector<MScenePtr> customs);

    // One record, or null.
    ScenePtr FindScene(const char* name);
    MScenePtr FindMScene(const std::string& deviceName, const std::string& layoutName);
    VScenePtr FindVScene(const std::string& wallName, const std::string& layoutName);
    VScenePtr FindVSceneByName(const char* name);
    FScenePtr FindFScene(const std::string& sceneId);
    std::shared_ptr<CLMDevice> FindTransmitter(const char* trueName);
    std::shared_ptr<CLMDeviceRX> FindReceiver(const char* trueName);

    // Record lists; each returns the list's length. The MScene and FScene queries
    // append, the others empty the list first.
    int GetScenesInGroup(const char* group, std::vector<ScenePtr>& scenes);
    int GetScenesByName(const char* text, std::vector<ScenePtr>& scenes);
    int GetMScenesInGroup(const char* group, int kind, std::vector<MScenePtr>& mscenes);
    int GetMScenesOfDevice(const char* deviceName, int kind, std::vector<MScenePtr>& mscenes);
    int GetVScenesInGroup(const char* group, std::vector<VScenePtr>& vscenes);
    int GetVScenesOfWall(const char* wallName, std::vector<VScenePtr>& vscenes);
    int GetFScenesInGroup(const char* group, std::vector<FScenePtr>& fscenes);
    int GetFScenesOfWall(const char* wallName, std::vector<FScenePtr>& fscenes);

    // Copies.
    int GetTransmitters(std::vector<CLMDevice>& transmitters);
    int GetFreeReceiversInGroup(const char* group, std::vector<CLMDeviceRX>& receivers);
    int GetReceiversByName(const char* trueName, std::vector<CLMDeviceRX>& receivers);
    int GetGroups(CGather& groups);
    std::string GetAliasName(const char* trueName);
    std::string GetParam(const std::string& key);
    std::string GetRoutedTx(const char* receiver);
    bool IsZoneTransmitter(const std::string& trueName);

    CRITICAL_SECTION SceneLock;
    CRITICAL_SECTION DeviceLock;
    CRITICAL_SECTION ParamLock;
    CRITICAL_SECTION RouteLock;
    CRITICAL_SECTION MSceneLock;
    CRITICAL_SECTION VSceneLock;
    CRITICAL_SECTION FSceneLock;
    CRITICAL_SECTION ZoneLock;

    // The configured zone's names; readers copy them while holding ZoneLock.
    std::vector<std::string> ZoneRx;
    std::vector<std::string> ZoneTx;
    std::vector<std::string> ZoneMrx;
    std::vector<std::string> ZoneVideowall;

private:
    void SortTransmitters();
    void FilterFreeReceivers(const std::vector<std::shared_ptr<CLMDeviceRX>>& candidates,
                             std::vector<CLMDeviceRX>& freeReceivers);
    void AddToAllGroups(const CGather& groups);

    std::vector<ScenePtr> Scenes;
    std::map<std::string, std::string> Params;
    std::map<std::string, std::string> Routes;
    std::map<std::string, CLMDevice> DeviceIndex;
    std::vector<std::shared_ptr<CLMDevice>> Transmitters;
    std::vector<std::shared_ptr<CLMDeviceRX>> Receivers;
    std::vector<CLMDeviceRX> FreeReceivers;
    CGather AllLocations;
    CGather AllGroups;
    std::vector<MScenePtr> MScenes;
    std::vector<VScenePtr> VScenes;
    std::vector<FScenePtr> FScenes;

    CDeviceJsonParse DeviceParser;
    CVSceneJsonParse VSceneParser;
    CSceneJsonParse SceneParser;
    CMDeviceJsonParse MDeviceParser;
    CFSceneJsonParse FSceneParser;
    CZoneJsonParse ZoneParser;
};
