#pragma once
// Stand-in for the registry key an application names with SetRegistryKey; nothing
// is written anywhere, the key is only remembered for whoever asks.
#include <string>

void SetApplicationRegistryKey(const std::wstring& key);
std::wstring GetApplicationRegistryKey();
