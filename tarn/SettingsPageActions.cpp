/*
 * Takes a choice from a settings page, writes it through the settings document and tells the user
 * about problems. Both functions check their input before touching the document and return false
 * when it is unusable; a failed write is explained through SettingsProblemNotice.
 */
#include "tarn/SettingsPageActions.h"

#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "tarn/LangAdapter.h"
#include "tarn/SIPAddressCtrl.h"
#include "tarn/SettingsProblemNotice.h"
#include "tarn/TarnConstants.h"
#include "tarn/TarnMessageBox.h"

#include <cwchar>
#include <string>

bool SubmitServerAddress(SOUI::SWindow* host)
{
    auto* control = host->FindChildByName2<SIPAddressCtrl>(L"edit_device_ip");
    if (control == nullptr)
        return false;
    BYTE octets[4] = {};
    control->GetAddress(octets[0], octets[1], octets[2], octets[3]);
    wchar_t text[32];
    std::swprintf(text, 32, L"%d.%d.%d.%d", octets[0], octets[1], octets[2], octets[3]);
    const std::wstring address = text;
    if (address.empty() || address == kEmptyAddress) {
        TarnNotice(L"control server address empty");
        return false;
    }
    if (!IsIpv4Address(WideToAnsi(address).c_str())) {
        TarnNotice(L"wrong ip");
        return false;
    }
    ServerLoginRecord record;
    record.IP = WideToUtf8(address);
    CSettingsDocument* document = CSettingsDocument::GetInstance();
    SettingsWriteProblem problem;
    if (document->SetServerAddresses(record, &problem) != 1) {
        SettingsProblemNotice(L"save failed", problem);
        return false;
    }
    // Comes after the successful write, so that the reload picks up the new address.
    document->Load(GetSettingsFolder());
    TarnNotice(L"save success");
    return true;
}

bool StoreLanguageChoice(int position)
{
    const CLangAdapter::Item* item = CLangAdapter::GetItem(position);
    if (position == -1 || item == nullptr)
        return false;
    CSettingsDocument* document = CSettingsDocument::GetInstance();
    // The values take the code before the write is tried, and the function returns true even when
    // that write fails.
    document->UpdateValues([item](SettingsValues& values) { values.Language = item->code; });
    SettingsWriteProblem problem;
    // A result other than 1 is not reported by itself; a cause must be given too.
    if (document->SetLanguage(std::to_string(item->code), &problem) != 1 &&
        problem.cause != SettingsWriteProblem::Cause::None)
        SettingsProblemNotice(L"save failed", problem);
    return true;
}
