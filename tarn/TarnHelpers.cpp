/*
 * Converts ANSI text to wide text and reads the Tablet PC registry values; IsTabletPc builds on
 * ReadTabletPcValue, which picks its registry view through Is64BitWindows.
 */
#include "tarn/TarnHelpers.h"

#include "platform/base/CodePage.h"
#include "platform/base/Registry.h"

std::wstring AnsiToWide(const std::string& text)
{
    if (text.empty())
        return L"";
    // This call only measures. The explicit source length means no terminator is counted, so the
    // string below gets exactly the size it needs.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0)
        return L"";
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

bool Is64BitWindows()
{
#if defined(__x86_64__) || defined(__ia64__)
    return true;
#else
    return false;
#endif
}

bool ReadTabletPcValue(const wchar_t* name, DWORD& value)
{
    if (name == nullptr)
        return false;
    HKEY key = nullptr;
    const REGSAM view = Is64BitWindows() ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\Tablet PC", 0, KEY_QUERY_VALUE | view,
                      &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD number = 0;
    DWORD size = sizeof(number);
    // A missing value or one of another type leaves the caller's number untouched and the result
    // still true, so callers preset it, as IsTabletPc does with 0.
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&number), &size) == ERROR_SUCCESS &&
        type == REG_DWORD)
        value = number;
    RegCloseKey(key);
    return true;
}

bool IsTabletPc()
{
    DWORD tablet = 0;
    DWORD kind = 0;
    return ReadTabletPcValue(L"IsTabletPC", tablet) && ReadTabletPcValue(L"DeviceKind", kind) && tablet != 0 &&
           kind != 0;
}
