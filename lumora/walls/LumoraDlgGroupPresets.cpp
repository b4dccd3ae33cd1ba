// The group preset buttons: 1032 applies the group's recent preset, 1033 its
// preset number 1, 1034 opens the list of all 64, 1037 asks for the routing.
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextFormat.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/settings/MultiPresetDlg.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/walls/LumoraDlg.h"

namespace {

constexpr wchar_t kRecently[] = L"Recently";
constexpr COLORREF kPresetCaptionColour = RGB(150, 150, 150);
constexpr int kPresetCaptionOffset = 72;
constexpr int kPresetCaptionSize = 18;

std::wstring GroupPresetKey(const std::wstring& title, const std::wstring& group, int number)
{
    return FormatText(L"%s||%s||%d", title.c_str(), group.c_str(), number);
}

std::wstring RecentPresetKey(const std::wstring& group)
{
    return GroupPresetKey(kRecently, group, 0);
}

} // namespace

bool CLumoraDlg::AskToApplyPreset(const std::wstring& name)
{
    CLanguageTable* language = CLanguageTable::GetInstance();
    const std::wstring question = PutTextInText(language->Translate(L"NOTIFY_APPLY_PRESET"), name);
    return ::MessageBoxW(m_hWnd, question.c_str(), language->Translate(L"Notify").c_str(), MB_OKCANCEL) == IDOK;
}

// A stored line holding CR or LF is refused by the client (and logged); then no
// reply is coming, so the walls are not waiting for one either.
void CLumoraDlg::SendGroupPreset(const std::wstring& value)
{
    if (CLWNetClient::GetInstance()->SendCommand(WideToUtf8(value).c_str()) != 0)
        RefreshAfterReply = 1;
}

void CLumoraDlg::OnBtnRecentPreset()
{
    CLanguageTable* language = CLanguageTable::GetInstance();
    if (!AskToApplyPreset(language->Translate(L"UI_RECENT_USED_SCENE")))
        return;
    const std::wstring value = CSettingsDocument::GetInstance()->GetPreset(RecentPresetKey(WallHost.ReceiverGroupName));
    if (!value.empty())
        SendGroupPreset(value);
}

void CLumoraDlg::OnBtnPresetOne()
{
    const std::wstring& group = WallHost.ReceiverGroupName;
    CSettingsDocument* settings = CSettingsDocument::GetInstance();
    const std::wstring title = settings->GetPresetTitle(group, 1);
    if (!title.empty() && AskToApplyPreset(title)) {
        const std::wstring value = settings->GetPreset(GroupPresetKey(title, group, 1));
        if (!value.empty())
            SendGroupPreset(value);
    }
    RefreshRecentPresetButton();
}

// An empty stored value still goes out as an empty line and becomes the recent
// preset, which then leaves 1032 disabled.
void CLumoraDlg::OnBtnMorePresets()
{
    const std::wstring group = WallHost.ReceiverGroupName;
    CMultiPresetDlg list(group, 1, this);
    if (list.DoModal() == IDOK && list.SelectedIndex >= 1 && list.SelectedIndex <= CMultiPresetDlg::kRowCount &&
        !list.SelectedTitle.empty() && AskToApplyPreset(list.SelectedTitle)) {
        CSettingsDocument* settings = CSettingsDocument::GetInstance();
        const std::wstring value = settings->GetPreset(GroupPresetKey(list.SelectedTitle, group, list.SelectedIndex));
        SendGroupPreset(value);
        settings->SetPreset(RecentPresetKey(group), value);
        if (!Preset1Button.IsWindowEnabled())
            Preset1Button.EnableWindow(TRUE);
    }
    RefreshRecentPresetButton();
}

// The next routing reply is taken by its handler and changes nothing here.
void CLumoraDlg::OnBtnCapturePreset()
{
    PresetRequestPending = 1;
    CLWNetClient::GetInstance()->MatrixGet();
}

void CLumoraDlg::RefreshRecentPresetButton()
{
    const std::wstring& group = WallHost.ReceiverGroupName;
    CSettingsDocument* settings = CSettingsDocument::GetInstance();
    Preset1Button.EnableWindow(settings->GetPreset(RecentPresetKey(group)).empty() ? FALSE : TRUE);
    const std::wstring title = settings->GetPresetTitle(group, 1);
    const std::wstring caption = title.empty() ? CLanguageTable::GetInstance()->Translate(L"UI_BTN_PRESET1") : title;
    Preset2Button.SetCaption(0, static_cast<int>(kPresetCaptionOffset * theApp.LayoutScale()), 0, caption,
                             kPresetCaptionColour, kPresetCaptionSize, 0);
    Preset2Button.EnableWindow(title.empty() ? FALSE : TRUE);
}
