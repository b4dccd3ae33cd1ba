#pragma once
// Stand-in for the registry. The key an application names with SetRegistryKey is
// only remembered for whoever asks. Reads (RegOpenKeyExW, RegQueryValueExW) see
// the values that a test put with RegistryStandInSetDword, and nothing else:
// outside tests every key is missing. Any thread.
#include "platform/base/WinTypes.h"

#include <string>

void SetApplicationRegistryKey(const std::wstring& key);
std::wstring GetApplicationRegistryKey();

struct HKEY__;
using HKEY = HKEY__*;
using LSTATUS = LONG;
using REGSAM = DWORD;
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))
constexpr LSTATUS ERROR_SUCCESS = 0;
constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
constexpr LSTATUS ERROR_MORE_DATA = 234;
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_DWORD = 4;

// ERROR_FILE_NOT_FOUND unless a value was put under the key (case does not matter).
LSTATUS RegOpenKeyExW(HKEY root, LPCWSTR subKey, DWORD options, REGSAM access, HKEY* result);
// The value's type and bytes; `data` may be null to ask for the size.
LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LSTATUS RegCloseKey(HKEY key);

// Puts a REG_DWORD value (tests); ClearRegistryStandIn forgets every value.
void RegistryStandInSetDword(HKEY root, const std::wstring& subKey, const std::wstring& name, DWORD value);
void ClearRegistryStandIn();
