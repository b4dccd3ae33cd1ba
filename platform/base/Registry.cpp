/*
 * Keeps registry values in memory and serves them through the Windows read calls.
 * RegistryStandInSetDword fills the map, RegOpenKeyExW copies one key's values into a heap object
 * whose pointer is the HKEY, and RegQueryValueExW reads from that copy until RegCloseKey deletes
 * it. The mutex guards the map and the application key name; an opened key needs no lock for
 * queries, as nothing changes it.
 */
#include "platform/base/Registry.h"

#include <cstring>
#include <cwctype>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace {

struct Value {
    DWORD type = REG_DWORD;
    DWORD number = 0;
};

// A key opened for reading: a snapshot of its values.
struct OpenKey {
    // A copy, so values set or cleared after opening do not show until the key is opened again.
    std::map<std::wstring, Value> values;
};

std::mutex g_registryMutex;
// Only held for its getter and setter; lookups in g_values do not consult it.
std::wstring g_registryKey;
// (root, lower-case key) -> lower-case value name -> value.
std::map<std::tuple<ULONG_PTR, std::wstring>, std::map<std::wstring, Value>> g_values;

// Applied both when storing and when looking up, which makes key and value names match without
// regard to case.
std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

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

LSTATUS RegOpenKeyExW(HKEY root, LPCWSTR subKey, DWORD, REGSAM, HKEY* result)
{
    if (result == nullptr || subKey == nullptr)
        return ERROR_INVALID_HANDLE;
    std::lock_guard<std::mutex> lock(g_registryMutex);
    const auto found = g_values.find({reinterpret_cast<ULONG_PTR>(root), Lower(subKey)});
    // A key exists only once a value has been set under it.
    if (found == g_values.end())
        return ERROR_FILE_NOT_FOUND;
    *result = reinterpret_cast<HKEY>(new OpenKey{found->second});
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExW(HKEY key, LPCWSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    if (key == nullptr)
        return ERROR_INVALID_HANDLE;
    const auto* open = reinterpret_cast<const OpenKey*>(key);
    const auto found = open->values.find(Lower(name != nullptr ? name : L""));
    if (found == open->values.end())
        return ERROR_FILE_NOT_FOUND;
    if (type != nullptr)
        *type = found->second.type;
    if (size == nullptr)
        return data == nullptr ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    // The caller's capacity must be saved before *size is overwritten with the needed size. A
    // caller offering 2 bytes gets ERROR_MORE_DATA and finds 4 in *size.
    const DWORD available = *size;
    *size = sizeof(DWORD);
    if (data == nullptr)
        return ERROR_SUCCESS;
    if (available < sizeof(DWORD))
        return ERROR_MORE_DATA;
    std::memcpy(data, &found->second.number, sizeof(DWORD));
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key)
{
    if (key == nullptr)
        return ERROR_INVALID_HANDLE;
    // Each successful open needs exactly one close, and the key must not be used afterwards.
    delete reinterpret_cast<OpenKey*>(key);
    return ERROR_SUCCESS;
}

void RegistryStandInSetDword(HKEY root, const std::wstring& subKey, const std::wstring& name, DWORD value)
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    // Creates the key and value as needed and overwrites an earlier number.
    g_values[{reinterpret_cast<ULONG_PTR>(root), Lower(subKey)}][Lower(name)] = Value{REG_DWORD, value};
}

void ClearRegistryStandIn()
{
    std::lock_guard<std::mutex> lock(g_registryMutex);
    // Keys already open keep their copies and must still be closed.
    g_values.clear();
}
