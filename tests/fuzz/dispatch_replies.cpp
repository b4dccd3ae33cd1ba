// Random bytes in random chunks through reassembly and the reply dispatch, with a
// headless main window that frees the payloads it gets: whatever the server sends,
// the client must neither crash, hang nor leak.
// Input: one flag byte (bit 0: a "param get" or "vscene layout getjson" is awaited),
// then repeated [2-byte little-endian chunk length][chunk bytes].
#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/foundation/VsceneWindowReply.h"
#include "lumora/foundation/WsceneWindowReply.h"
#include "platform/ui/WinUser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class FedClient : public CLWNetClient {
public:
    void Feed(const uint8_t* data, size_t size)
    {
        ReceiveChunk(reinterpret_cast<const char*>(data), static_cast<int>(size));
    }
};

LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UM_VSCENE_EVENT:
        delete reinterpret_cast<VsceneWindowReply*>(lParam);
        return 0;
    case UM_WSCENE2_EVENT:
        delete reinterpret_cast<WsceneWindowReply*>(lParam);
        return 0;
    case UM_DEVICE_DETAIL_REPLY:
        delete reinterpret_cast<std::vector<std::string>*>(lParam);
        return 0;
    case UM_DEVICE_ONLINE_NOTIFY:
        delete reinterpret_cast<std::string*>(wParam);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

HWND Owner()
{
    static const HWND owner = [] {
        CSettingsDocument::GetInstance()->UpdateValues([](SettingsValues& values) { values.ZoneID = L"Lobby"; });
        WNDCLASSEX windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.lpszClassName = L"FuzzOwner";
        RegisterClassEx(&windowClass);
        return CreateWindowEx(0, L"FuzzOwner", L"owner", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    }();
    return owner;
}

// Each input starts from an empty model, so inputs do not pile up parameters and routes.
void ResetModel()
{
    CJsonDataManager::GetInstance()->ClearAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    ResetModel();
    FedClient client;
    client.OwnerWindow = Owner();
    client.ReplyAwaited = data[0] & 1;
    client.LayoutReplyAwaited = (data[0] >> 1) & 1;
    size_t at = 1;
    while (at + 2 <= size) {
        const size_t wanted = static_cast<size_t>(data[at]) | (static_cast<size_t>(data[at + 1]) << 8);
        at += 2;
        const size_t length = std::min(wanted, size - at);
        if (length == 0)
            continue;
        client.Feed(data + at, length);
        at += length;
    }
    PumpUntilIdle();
    return 0;
}
