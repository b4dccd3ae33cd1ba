#pragma once
// One device of the binary protocol's data table.
#include "platform/base/WinTypes.h"

#include <string>

struct KTDeviceRecord {
    DWORD DeviceNumber = 0;
    std::wstring Name;
    DWORD Id = 0;
    DWORD DeviceType = 0;
    DWORD AlternativeId1 = 0;
    DWORD AlternativeId2 = 0;
};
