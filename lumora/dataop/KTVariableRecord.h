#pragma once
// One project variable whose value the control server reports.
#include "platform/base/WinTypes.h"

#include <string>

struct KTVariableRecord {
    static constexpr size_t MaxValueLength = 63;

    DWORD VarSN = 0;
    std::wstring Value;
};
