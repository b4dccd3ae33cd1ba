#pragma once
// A receiver (a display) of the zone.
#include "lumora/dataop/LMDevice.h"

#include <string>

class CLMDeviceRX : public CLMDevice {
public:
    // The encoder routed to the receiver when the list was sent; later routing
    // lives in the data model's routes.
    std::string txName;
};
