#include "platform/base/Registry.h"

#include <mutex>

namespace {
std::mutex g_registryMutex;
std::wstring g_registryKey;
} // namespace

void SetApplicationRegistryKey(const std::wstring& key)
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    g_registryKey = key;
}

std::wstring GetApplicationRegistryKey()
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    return g_registryKey;
}
