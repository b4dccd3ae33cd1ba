// The power buttons: switch the displays of the shown walls on or off.
#include "lumora/dataop/JsonDataManager.h"
#include "lumora/dataop/LWNetClient.h"
#include "lumora/foundation/LanguageTable.h"
#include "lumora/settings/DisplayPower.h"
#include "lumora/walls/LumoraDlg.h"

void CLumoraDlg::OnBtnPowerOn()
{
    SwitchDisplayPower(true);
}

void CLumoraDlg::OnBtnPowerOff()
{
    SwitchDisplayPower(false);
}

void CLumoraDlg::SwitchDisplayPower(bool on)
{
    if (WallHost.Panes.empty())
        return;
    CLanguageTable* language = CLanguageTable::GetInstance();
    const std::wstring question = language->Translate(on ? L"NOTIFY_TURN_ON_ALL_DSP" : L"NOTIFY_TURN_OFF_ALL_DSP");
    if (::MessageBoxW(m_hWnd, question.c_str(), language->Translate(L"Notify").c_str(), MB_OKCANCEL) != IDOK)
        return;
    const std::string names = CollectDisplayPowerNames(WallHost.Panels, *CJsonDataManager::GetInstance());
    if (names.empty())
        return;
    // A name holding a line break is refused (and logged) here, so a stored name
    // can never add a second command to the line.
    CLWNetClient::GetInstance()->SendCommand(DisplayPowerLine(on, names).c_str());
}
