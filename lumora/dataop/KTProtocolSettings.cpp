#include "lumora/dataop/KTProtocolSettings.h"

#include "lumora/foundation/TextHelpers.h"
#include "platform/base/Folders.h"
#include "platform/base/Profile.h"

#include <vector>

namespace {

std::string ReadSetting(const wchar_t* key)
{
    const std::wstring path = GetModuleFileFolder() + L"/binary_protocol.ini";
    std::vector<wchar_t> buffer(256, L'\0');
    GetPrivateProfileStringW(L"BinaryProtocol", key, L"", buffer.data(), static_cast<DWORD>(buffer.size()),
                             path.c_str());
    return WideToUtf8(buffer.data());
}

} // namespace

std::string GetBinaryLoginToken()
{
    return ReadSetting(L"LoginToken");
}

std::string GetBinaryDefaultLoginWord()
{
    return ReadSetting(L"DefaultLoginWord");
}
