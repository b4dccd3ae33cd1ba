#pragma once
// The binary protocol's data table: scene names, devices and sensor records. The
// receive thread writes it while the wall canvas looks devices up on the UI
// thread, so every access takes the table's lock and hands out copies.
#include "lumora/dataop/KTDeviceRecord.h"
#include "lumora/dataop/KTSensorRecord.h"

#include <array>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>

class KTDataTable {
public:
    static constexpr int SceneCount = 1024;

    static KTDataTable* GetInstance();

    void Reset();
    // A scene number inside the project; the scene query reply names no others.
    bool IsScenePresent(int scene) const;
    void MarkScenePresent(int scene);
    // A non-empty text names the scene; an empty one removes its name.
    void SetScene(int scene, const std::wstring& name);
    std::map<int, std::wstring> GetSceneNames() const;

    void AddDevice(const KTDeviceRecord& device);
    // Devices of types 0x1005, 0x5001 and 0x8004 also answer to their alternative ids.
    std::optional<KTDeviceRecord> FindDevice(const std::wstring& name, DWORD id) const;

    // The last record with that identity.
    std::optional<KTSensorRecord> FindSensor(const std::wstring& address, DWORD port, DWORD alarmType) const;
    // Replaces the first record with the same identity, or appends the record.
    void PutSensor(const KTSensorRecord& sensor);
    std::list<KTSensorRecord> GetSensors() const;

private:
    KTDataTable() = default;

    mutable std::mutex m_lock;
    std::array<BYTE, SceneCount> ScenePresent{};
    std::map<int, std::wstring> SceneNames;
    std::list<KTDeviceRecord> Devices;
    std::list<KTSensorRecord> Sensors;
};
