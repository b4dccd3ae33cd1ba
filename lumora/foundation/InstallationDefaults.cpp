/*
 * Looks up one value through the profile API; the buffer holds 256 characters with the terminator,
 * so a longer password is cut to 255.
 */
#include "lumora/foundation/InstallationDefaults.h"

#include "lumora/foundation/TextHelpers.h"
#include "platform/base/Profile.h"

#include <vector>

std::wstring GetDefaultSettingsPassword()
{
    const std::wstring path = GetModuleFolder() + L"Installation.ini";
    std::vector<wchar_t> buffer(256, L'\0');
    GetPrivateProfileStringW(L"Settings", L"DefaultPassword", L"", buffer.data(), static_cast<DWORD>(buffer.size()),
                             path.c_str());
    return buffer.data();
}
