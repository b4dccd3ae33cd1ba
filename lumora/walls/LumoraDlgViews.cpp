// Emptying the main window's views and setting its optional buttons from the settings.
#include "lumora/walls/LumoraDlg.h"

#include "lumora/foundation/SettingsDocument.h"

void CLumoraDlg::ClearViews()
{
    // The wall windows show the tiles' previews: they go first.
    WallHost.ClearHost();
    TxStrip.ClearStrip();
    TxFullStrip.ClearStrip();
    ClearTxTiles();
    VideoListLeftButton.EnableWindow(FALSE);
    VideoListRightButton.EnableWindow(FALSE);
    TvWallLeftButton.ShowWindow(SW_HIDE);
    TvWallRightButton.ShowWindow(SW_HIDE);
}

void CLumoraDlg::ClearTxTiles()
{
    TxTiles.clear();
}

// The flag shows or hides the function row first; the settings then decide each
// button, so the flag leaves no lasting mark.
void CLumoraDlg::RefreshOptionalButtons(int showCommand)
{
    for (CPngButton* button : {&AllButton, &Preset1Button, &Preset2Button, &Preset3Button, &PowerOnButton,
                               &PowerOffButton, &PresetButton})
        button->ShowWindow(showCommand);

    const SettingsValues values = CSettingsDocument::GetInstance()->GetValues();
    const std::wstring& group = WallHost.ReceiverGroupName;
    if (values.Enviro == 1 && !CfgGetEnviroUrl(group).empty()) {
        EnviroCallButton.ShowWindow(SW_SHOW);
        TxFullScreenButton.ShowWindow(SW_HIDE);
    } else {
        EnviroCallButton.ShowWindow(SW_HIDE);
    }
    const int presets = !group.empty() && values.preset == 1 ? SW_SHOW : SW_HIDE;
    for (CPngButton* button : {&PresetButton, &Preset1Button, &Preset2Button, &Preset3Button})
        button->ShowWindow(presets);
    ShowRowBySettings(values);
}

void CLumoraDlg::ShowRowBySettings(const SettingsValues& values)
{
    const int power = values.screenall == 1 ? SW_SHOW : SW_HIDE;
    PowerOnButton.ShowWindow(power);
    PowerOffButton.ShowWindow(power);
    AllButton.ShowWindow(values.switchall == 1 ? SW_SHOW : SW_HIDE);
}
