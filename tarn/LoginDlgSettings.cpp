// The settings page's handlers: the page filler, the address, the password and the
// language. The page is shared by the log-in and main windows.
#include "tarn/LoginDlg.h"

#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "platform/soui/SApplication.h"
#include "platform/soui/SComboView.h"
#include "platform/soui/SEdit.h"
#include "platform/soui/SListView.h"
#include "platform/soui/SLogManager.h"
#include "platform/soui/SNotifyCenter.h"
#include "platform/soui/StockEvents.h"
#include "tarn/LangAdapter.h"
#include "tarn/SIPAddressCtrl.h"
#include "tarn/SettingsPageActions.h"
#include "tarn/SettingsProblemNotice.h"
#include "tarn/TarnConstants.h"
#include "tarn/TarnEvents.h"
#include "tarn/TarnMessageBox.h"

#include <cwchar>
#include <cwctype>

using namespace SOUI;

namespace {

// Four numbers of 0-255 separated by dots and nothing else; true when read.
bool ReadOctets(const std::wstring& text, BYTE (&octets)[4])
{
    unsigned values[4] = {};
    wchar_t rest = 0;
    if (std::swscanf(text.c_str(), L"%u.%u.%u.%u%lc", &values[0], &values[1], &values[2], &values[3], &rest) != 4)
        return false;
    // The range is checked before the narrowing, which would turn 256 into 0. A refusal at a later
    // number leaves the earlier octets written, so callers may use the array only after true.
    for (int k = 0; k < 4; ++k) {
        if (values[k] > 255)
            return false;
        octets[k] = static_cast<BYTE>(values[k]);
    }
    return true;
}

bool EqualsNoCase(const std::wstring& a, const std::wstring& b)
{
    // Equal lengths also keep `b[i]` within range in the loop.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i]))
            return false;
    }
    return true;
}

// A missing control reads as empty text, which OnBtnSubmitPwd turns away like a field left blank.
std::wstring TextOf(SWindow* host, const wchar_t* name)
{
    auto* edit = host->FindChildByName2<SEdit>(name);
    return edit != nullptr ? edit->GetWindowText() : std::wstring();
}

} // namespace

void CLoginDlg::InitAddressPage(SWindow* host)
{
    const SettingsValues values = CSettingsDocument::GetInstance()->GetValues();
    if (SWindow* zone = host->FindChildByName2<SEdit>(L"edit_zone_id"))
        zone->SetWindowText(values.ZoneID);
    // The zone password is not copied anywhere: nothing reads it back from the page.
    BYTE octets[4] = {};
    auto* address = host->FindChildByName2<SIPAddressCtrl>(L"edit_device_ip");
    // An `IP` that does not read as four numbers leaves the address control as it was.
    if (address != nullptr && !values.IP.empty() && ReadOctets(values.IP, octets))
        address->SetAddress(octets[0], octets[1], octets[2], octets[3]);

    auto* languages = host->FindChildByName2<SComboView>(L"cbx_lang");
    if (languages == nullptr)
        return;
    SListView* list = languages->GetListView();
    // The page can be filled many times; a list that already has entries keeps its adapter.
    if (list->GetAdapter() == nullptr || list->GetAdapter()->getCount() == 0)
        list->SetAdapter(std::make_shared<CLangAdapter>());
    // Language 2 selects chinese and any other value english. The entry is found by its
    // description, so the adapter's order does not matter, and without a match the selection stays
    // as it is.
    const std::wstring wanted = values.Language == 2 ? L"chinese" : L"english";
    for (int i = 0; i < list->GetAdapter()->getCount(); ++i) {
        if (EqualsNoCase(list->GetAdapter()->getItemDesc(i), wanted)) {
            languages->SetCurSel(i);
            break;
        }
    }
}

void CLoginDlg::OnCbxLangChange(EventArgs* evt)
{
    // A selection change that arrives before the controls are found is ignored, so it cannot
    // overwrite the stored language.
    if (!ControlsFound())
        return;
    SLogManager::Info(L"@@@Login dialog lang change");
    const auto* change = static_cast<EventCBSelChange*>(evt);
    if (!StoreLanguageChoice(change->nCurSel))
        return;
    SLogManager::Info(L"@@@Login dialog lang change type: " +
                      std::to_wstring(CLangAdapter::GetItem(change->nCurSel)->code));
}

void CLoginDlg::OnBtnSubmitPwd(SWindow* host)
{
    const std::wstring old = TextOf(host, L"edit_old_pwd");
    const std::wstring fresh = TextOf(host, L"edit_new_pwd");
    const std::wstring confirm = TextOf(host, L"edit_confirm_new_pwd");
    CSettingsDocument* document = CSettingsDocument::GetInstance();
    // A lambda, so that the document compares the old password only once the checks on the typed
    // text have passed.
    const auto oldPasswordRefusal = [&]() -> const wchar_t* {
        switch (document->CompareSettingsPassword(old)) {
        case SettingsPasswordCheck::Matches:
            return nullptr;
        // Kept apart from a mismatch, so that the user does not go on retyping a password that
        // could not be compared.
        case SettingsPasswordCheck::CannotOpen:
            return L"settings password cannot be opened";
        case SettingsPasswordCheck::Differs:
            break;
        }
        return L"wrong password";
    };
    // The first condition that holds gives the text, and null lets the change go ahead. With old
    // "a1", new "b2" and confirmation "b3" the chain stops at the fourth condition. When the fifth
    // is reached the two new entries are equal, so comparing `old` with `confirm` is enough to
    // refuse an unchanged password.
    const wchar_t* refusal = old.empty()             ? L"old password empty"
                             : fresh.empty()         ? L"new password empty"
                             : confirm.empty()       ? L"confirm password empty"
                             : fresh != confirm      ? L"new password entered twice is different"
                             : old == confirm        ? L"new password and original password is different"
                                                     : oldPasswordRefusal();
    if (refusal != nullptr) {
        TarnNotice(refusal);
        return;
    }
    SettingsWriteProblem problem;
    // Only a return of 1 counts as success; the document is then loaded again from the settings
    // folder before the user is told.
    if (document->SetSettingsPassword(confirm, &problem) == 1) {
        document->Load(GetSettingsFolder());
        TarnNotice(L"password change success");
    } else {
        SettingsProblemNotice(L"password change failed", problem);
    }
    // The fields are emptied after a failed write too, whereas a refusal has returned above and
    // leaves the typed text to be corrected.
    for (const wchar_t* name : {L"edit_old_pwd", L"edit_new_pwd", L"edit_confirm_new_pwd"}) {
        if (auto* edit = host->FindChildByName2<SEdit>(name))
            edit->SetWindowText(L"");
    }
}

void CLoginDlg::OnBtnSubmitAddr()
{
    if (!SubmitServerAddress(this))
        return;
    // Fired only after the address was accepted, so that the candidates are rebuilt from the new
    // `IP`. The event is shared because it outlives this call in the queue.
    auto check = std::make_shared<CheckParamEventNotify>(this);
    check->nValue = 1;
    SNotifyCenter::getSingleton().FireEventAsync(check);
}
