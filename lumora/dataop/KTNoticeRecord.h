#pragma once
// The payload of the server notices 0x2801 and 0x2803, posted to the owner window,
// which deletes it.
#include "platform/base/WinTypes.h"

#include <array>
#include <string>

struct KTNoticeRecord {
    std::string FirstText;
    std::array<DWORD, 3> Numbers{};
    std::string SecondText;
};
