// The main window's quick presets: the save question, and the capture and recall
// jobs handed to the preset worker with copies of what they read and the slot they
// were asked for.
#include "lumora/walls/LumoraDlg.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/CustomMessageBox.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/settings/PresetCapture.h"
#include "lumora/settings/PresetRecall.h"
#include "lumora/settings/PresetWorker.h"
#include "lumora/walls/TVWallInfoDlg.h"

namespace {

// OK and Cancel of the console's message box.
constexpr int kOkCancel = 3;

std::wstring SlotCaption(int slot)
{
    static const wchar_t* const keys[] = {L"UI_BTN_PRESET1", L"UI_BTN_PRESET2", L"UI_BTN_PRESET3"};
    if (slot < 1 || slot > 3)
        return L"";
    return CLanguageTable::GetInstance()->Translate(keys[slot - 1]);
}

} // namespace

LRESULT CLumoraDlg::OnPresetSave(WPARAM wParam, LPARAM)
{
    SavePreset(static_cast<int>(wParam));
    return 0;
}

LRESULT CLumoraDlg::OnPresetRecall(WPARAM wParam, LPARAM)
{
    const int slot = static_cast<int>(wParam);
    if (slot == -1)
        return 0;
    PresetSlot = slot;
    CLWNetClient* client = CLWNetClient::GetInstance();
    // The value is read when the job runs, so a capture of the same slot asked for
    // just before is recalled as it was stored.
    m_presetWorker->Post([client, slot](const std::atomic<bool>& stop) {
        CPresetRecall(CSettingsDocument::GetInstance()->GetPreset(QuickPresetKey(slot)), *client).Run(&stop);
    });
    return 0;
}

void CLumoraDlg::SavePreset(int slot)
{
    if (slot == -1)
        return;
    PresetSlot = slot;
    if (!CSettingsDocument::GetInstance()->GetPreset(QuickPresetKey(slot)).empty()) {
        CLanguageTable& texts = *CLanguageTable::GetInstance();
        const std::wstring caption = SlotCaption(slot);
        if (ShowCustomMessageBox(PutTextInText(texts.Translate(L"NOTIFY_CONVERT_PRESET"), caption),
                                 texts.Translate(L"NOTIFY"), kOkCancel, this) == IDCANCEL)
            return;
        // The box ran a modal loop: the window may have been torn down meanwhile.
        if (m_hWnd == nullptr)
            return;
    }
    // Copies taken here on the UI thread, which rebuilds the chooser and the panels.
    auto capture = std::make_shared<CPresetCapture>(MonitorChooser.Entries, *CLWNetClient::GetInstance(),
                                                    *CJsonDataManager::GetInstance(), VsceneLayoutEvent, Wscene2Event);
    std::vector<HWND> panels;
    for (const CTVWallInfoDlg* panel : WallHost.Panels)
        if (panel != nullptr && panel->GetSafeHwnd() != nullptr)
            panels.push_back(panel->GetSafeHwnd());
    m_presetWorker->Post([capture, panels, slot](const std::atomic<bool>& stop) {
        std::string value;
        if (!capture->Run(stop, value))
            return;
        CSettingsDocument::GetInstance()->SetPreset(QuickPresetKey(slot), Utf8ToWide(value));
        for (HWND panel : panels)
            ::PostMessage(panel, UM_PRESET_SAVED, static_cast<WPARAM>(slot), 0);
    });
}

void CLumoraDlg::StopPresetJobs() { m_presetWorker->Stop(); }
