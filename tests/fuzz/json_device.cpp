// Feeds arbitrary text to the device list and device details readers of the data model.
#include "lumora/dataop/JsonDataManager.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CJsonDataManager model;
    model.SetDeviceJson(text.c_str());
    model.SetDeviceAddressJson(text.c_str());
    std::vector<CLMDeviceRX> receivers;
    model.GetFreeReceiversInGroup(nullptr, receivers);
    std::vector<CLMDevice> transmitters;
    model.GetTransmitters(transmitters);
    return 0;
}
