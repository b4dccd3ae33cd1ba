#pragma once
// The numbered presets of a receiver group (template 169): 64 rows, each a button
// showing the stored title. A click selects a row (earlier selections stay), a
// double click gives the preset a new title, Up and Down move every selected row,
// Clear deletes the preset clicked last, Apply closes with OK and leaves the
// choice in SelectedIndex and SelectedTitle. Every change is saved at once; Cancel
// undoes nothing. UI thread only.
#include "platform/gdi/GdiScoped.h"
#include "lumora/settings/PresetListCtrl.h"
#include "platform/mfc/Afx.h"

#include <string>
#include <vector>

class CMultiPresetDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 169;
    static constexpr int kPresetList = 1071;
    static constexpr int kMoveUp = 1030;
    static constexpr int kMoveDown = 1038;
    static constexpr int kClear = 1072;
    static constexpr int kTitle = 1073;
    static constexpr int kHint = 1074;
    static constexpr int kRowCount = 64;
    // The row height the list's small image list gives.
    static constexpr int kRowHeight = 30;

    CMultiPresetDlg(std::wstring group, int mode, CWnd* parent)
        : CDialog(kTemplateId, parent), GroupName(std::move(group)), Mode(mode)
    {
    }

    // Enter and Esc are swallowed, as on the settings pages.
    BOOL PreTranslateMessage(MSG* message) override;

    // Moves the preset of row `from` to row `to` and the other way round: captions,
    // stored numbers and item states. 0 when either row has no button yet.
    int MovePreset(int from, int to);

    CPresetListCtrl PresetList;
    std::wstring GroupName;
    int Mode;
    int SelectedIndex = -1;
    std::wstring SelectedTitle;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;

    LRESULT OnPresetSelected(WPARAM row, LPARAM tag);
    LRESULT OnPresetRename(WPARAM row, LPARAM tag);
    void OnBtnClear();
    void OnBtnMoveUp();
    void OnBtnMoveDown();
    DECLARE_MESSAGE_MAP()

private:
    // Selected and focused, and the selection mark; other selected rows stay.
    void MarkRow(int row);
    void RenameStoredPreset(const std::wstring& oldTitle, const std::wstring& newTitle);
    std::vector<int> SelectedRows() const;

    // Its pictures' height sets the rows' height; the console has no picture for it.
    CImageList m_rowImages;
    // Lives as long as the title static that shows it.
    OwnedFont m_titleFont;
};
