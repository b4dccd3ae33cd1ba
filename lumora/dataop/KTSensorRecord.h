#pragma once
// What the binary protocol reports about one alarm of one sensor device. A record
// is identified by (DevAddr, DevPort, AlarmType).
#include "platform/base/WinTypes.h"

#include <string>

struct KTSensorRecord {
    static constexpr size_t MaxAddressLength = 63;

    std::wstring DevAddr;
    DWORD DevPort = 0;
    DWORD DevType = 0;
    DWORD AlarmType = 0;
    DWORD IsAlarm = 0;
    DWORD IsAction = 0;
    DWORD AlarmCondition = 0;
    std::wstring ActionOP;
};
