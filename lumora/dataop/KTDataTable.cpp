/*
 * Keeps scene flags, scene names, devices and sensors behind one mutex. Each method that touches
 * them locks it for its whole body, so a reader meets neither a half-done Reset nor a half-written
 * record. The mutex is not recursive: a method holding it must not call another that locks it,
 * while the helpers above the class methods take no lock and can be used under it.
 */
#include "lumora/dataop/KTDataTable.h"

#include "platform/base/ProcessInstance.h"

namespace {

// Never deleted, like the project store that fills it.
constinit ProcessInstance<KTDataTable> g_pKTDataTable;

bool AnswersToAlternativeIds(DWORD deviceType)
{
    return deviceType == 0x1005 || deviceType == 0x5001 || deviceType == 0x8004;
}

bool SameSensor(const KTSensorRecord& record, const std::wstring& address, DWORD port, DWORD alarmType)
{
    return record.DevAddr == address && record.DevPort == port && record.AlarmType == alarmType;
}

} // namespace

KTDataTable* KTDataTable::GetInstance()
{
    return g_pKTDataTable.Get([] { return new KTDataTable(); });
}

void KTDataTable::Reset()
{
    std::lock_guard<std::mutex> guard(m_lock);
    ScenePresent.fill(0);
    SceneNames.clear();
    Devices.clear();
    Sensors.clear();
}

bool KTDataTable::IsScenePresent(int scene) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The range test has to come before the index: 1023 is the last valid number, and -1 or 1024
    // answers false without touching the array.
    return scene >= 0 && scene < SceneCount && ScenePresent[static_cast<size_t>(scene)] != 0;
}

void KTDataTable::MarkScenePresent(int scene)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (scene >= 0 && scene < SceneCount)
        ScenePresent[static_cast<size_t>(scene)] = 1;
}

// Naming a scene does not mark it present; the flags and the names are set separately.
void KTDataTable::SetScene(int scene, const std::wstring& name)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (name.empty())
        SceneNames.erase(scene);
    else
        SceneNames[scene] = name;
}

std::map<int, std::wstring> KTDataTable::GetSceneNames() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return SceneNames;
}

// Duplicates are kept, and FindDevice then returns the one added first.
void KTDataTable::AddDevice(const KTDeviceRecord& device)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Devices.push_back(device);
}

std::optional<KTDeviceRecord> KTDataTable::FindDevice(const std::wstring& name, DWORD id) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const KTDeviceRecord& device : Devices) {
        if (device.Name != name)
            continue;
        // The name must match whichever id is used. A device of type 0x1005 with Id 7 and
        // AlternativeId1 9 is found by 7 or 9; one of an unlisted type only by 7.
        if (device.Id == id ||
            (AnswersToAlternativeIds(device.DeviceType) && (device.AlternativeId1 == id || device.AlternativeId2 == id)))
            return device;
    }
    return std::nullopt;
}

std::optional<KTSensorRecord> KTDataTable::FindSensor(const std::wstring& address, DWORD port, DWORD alarmType) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto it = Sensors.rbegin(); it != Sensors.rend(); ++it) {
        if (SameSensor(*it, address, port, alarmType))
            return *it;
    }
    return std::nullopt;
}

// No other method adds sensors, so an identity occurs at most once, and the backward search in
// FindSensor meets the same record as this forward one. A replaced record keeps its place in the
// list.
void KTDataTable::PutSensor(const KTSensorRecord& sensor)
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (KTSensorRecord& record : Sensors) {
        if (SameSensor(record, sensor.DevAddr, sensor.DevPort, sensor.AlarmType)) {
            record = sensor;
            return;
        }
    }
    Sensors.push_back(sensor);
}

std::list<KTSensorRecord> KTDataTable::GetSensors() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return Sensors;
}
