#pragma once
// One tile on a strip, as the strip builders recorded it; the tile copies these
// values and keeps no pointer to the entry.
#include "platform/base/WinTypes.h"

#include <string>

struct TxTileEntry {
    std::string TrueName;
    std::string AliasName;
    std::string Address;
    int Visible = 1;
    BYTE Online = 0;
};
