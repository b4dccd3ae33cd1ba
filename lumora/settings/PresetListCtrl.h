#pragma once
// The group-preset list: 64 rows, each shown as a button over its second column.
// A row's button is made the first time the row is drawn, placed and shown on
// every drawing, hidden when scrolling takes its row out of view, and lives until
// the list goes. UI thread only.
#include "lumora/settings/PresetButton.h"
#include "platform/mfc/Afx.h"

#include <map>
#include <memory>
#include <string>

class CPresetListCtrl : public CListCtrl {
public:
    // Destroys every row button it made.
    ~CPresetListCtrl() override;

    // The button of preset number `number` (1 to 64), or null when its row was
    // never drawn.
    CPresetButton* Button(int number) const;
    // The stored title as caption, enabled; without a stored preset the "Preset n"
    // caption, disabled in select mode.
    void LoadRowCaption(CPresetButton& button, int number);
    // "Preset n" in the console's language.
    static std::wstring EmptyCaption(int number);

    std::map<int, std::unique_ptr<CPresetButton>> RowButtons;
    int ButtonCount = 0;
    std::wstring GroupName;
    int Mode = 0;

protected:
    void OnCustomDraw(NMHDR* header, LRESULT* result);
    void OnVScroll(UINT code, UINT position, CScrollBar* scrollBar);
    DECLARE_MESSAGE_MAP()

private:
    // Makes the row's button when needed, then moves it onto the cell and shows it.
    void PlaceRowButton(int row);
};
