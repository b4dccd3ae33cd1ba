/*
 * Lists the presets of one group as rows of buttons and writes each change to the settings
 * document at once. The row buttons report clicks by message, and the handlers keep the choice in
 * SelectedIndex and SelectedTitle. Clear acts on SelectedIndex, while Up and Down act on the rows
 * selected in the list. A button's caption is also the title part of the stored key, so caption
 * and document have to change together.
 */
#include "lumora/settings/MultiPresetDlg.h"

#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextFormat.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/settings/AdvancedSettingsDlg.h"
#include "lumora/settings/ModifyPresetNameDlg.h"

namespace {

constexpr wchar_t kTitleFontFace[] = L"Microsoft YaHei UI";
// The item states that travel with a preset when MovePreset swaps two rows.
constexpr UINT kMovedStates = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED;

// Builds the key a preset is stored under: title "Stage", group "Hall" and number 3 give
// "Stage||Hall||3". The number is the 1-based one, not the list row.
std::string StoredKey(const std::wstring& title, const std::wstring& group, int number)
{
    return WideToUtf8(FormatText(L"%s||%s||%d", title.c_str(), group.c_str(), number));
}

} // namespace

BEGIN_MESSAGE_MAP(CMultiPresetDlg, CDialog)
    ON_MESSAGE(UM_PRESET_ITEM_CLICKED, &CMultiPresetDlg::OnPresetSelected)
    ON_MESSAGE(UM_PRESET_ITEM_DBLCLK, &CMultiPresetDlg::OnPresetRename)
    ON_BN_CLICKED(kClear, &CMultiPresetDlg::OnBtnClear)
    ON_BN_CLICKED(kMoveUp, &CMultiPresetDlg::OnBtnMoveUp)
    ON_BN_CLICKED(kMoveDown, &CMultiPresetDlg::OnBtnMoveDown)
END_MESSAGE_MAP()

BOOL CMultiPresetDlg::PreTranslateMessage(MSG* message)
{
    return CAdvancedSettingsDlg::FilterKeys(this, message);
}

void CMultiPresetDlg::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, kPresetList, PresetList);
}

BOOL CMultiPresetDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The regular face: its light cut, the console's usual one, has no bold.
    m_titleFont = OwnedFont(CreateFont(20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                       kTitleFontFace));
    if (CWnd* title = GetDlgItem(kTitle))
        title->SetFont(m_titleFont.Get());

    CLanguageTable* language = CLanguageTable::GetInstance();
    SetWindowText(language->Translate(L"UI_PRESET_SCENE"));
    SetDlgItemText(kTitle, language->Translate(L"UI_PRESET_SELECT"));
    SetDlgItemText(kHint, language->Translate(L"NOTIFY_APPLY_BEFORE_SELECT_PRESET"));
    SetDlgItemText(kMoveUp, language->Translate(L"UI_MOVE_UP"));
    SetDlgItemText(kMoveDown, language->Translate(L"UI_MOVE_DOWN"));
    SetDlgItemText(kClear, language->Translate(L"UI_BUTTON_CLEAR"));
    SetDlgItemText(IDOK, language->Translate(L"UI_BUTTON_APPLY"));

    // Handed over before the first row is inserted, so the list already has its group and mode
    // when it gets rows.
    PresetList.GroupName = GroupName;
    PresetList.Mode = Mode;
    // The list does not copy the image list, so it is a member that lives as long as the dialog.
    m_rowImages.Create(1, kRowHeight, ILC_COLOR8 | ILC_MASK, 2, 2);
    PresetList.SetImageList(&m_rowImages, LVSIL_SMALL);
    PresetList.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_SIMPLESELECT);
    CRect client;
    PresetList.GetClientRect(&client);
    // Column 0 has no width, so only column 1 shows; a client 400 wide gives it 380.
    PresetList.InsertColumn(0, L"", LVCFMT_LEFT, 0);
    PresetList.InsertColumn(1, L"", LVCFMT_LEFT, client.Width() - 20);
    for (int row = 0; row < kRowCount; ++row)
        PresetList.InsertItem(row, L"");
    return TRUE;
}

void CMultiPresetDlg::MarkRow(int row)
{
    PresetList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    PresetList.SetSelectionMark(row);
}

LRESULT CMultiPresetDlg::OnPresetSelected(WPARAM wParam, LPARAM)
{
    const int row = static_cast<int>(wParam);
    if (row < 0 || row >= PresetList.GetItemCount())
        return 1;
    // Rows count from 0 and presets from 1: a click on row 0 selects preset 1.
    SelectedIndex = row + 1;
    if (CPresetButton* button = PresetList.Button(SelectedIndex))
        SelectedTitle = button->GetWindowText();
    MarkRow(row);
    return 0;
}

LRESULT CMultiPresetDlg::OnPresetRename(WPARAM wParam, LPARAM)
{
    const int row = static_cast<int>(wParam);
    if (row < 0 || row >= PresetList.GetItemCount())
        return 1;
    SelectedIndex = row + 1;
    MarkRow(row);
    const int index = SelectedIndex;
    CPresetButton* button = PresetList.Button(index);
    if (button == nullptr)
        return 0;
    const std::wstring oldTitle = button->GetWindowText();
    CModifyPresetNameDlg rename(oldTitle, GroupName, index, this);
    if (rename.DoModal() != IDOK)
        return 0;
    const std::wstring newTitle = rename.Title;
    button->SetWindowText(newTitle);
    SelectedTitle = newTitle;
    // An unchanged title leaves the document alone. A new one is set for the group and number,
    // then the key follows, for example from "Stage||Hall||3" to "Foyer||Hall||3".
    if (newTitle != oldTitle) {
        CSettingsDocument::GetInstance()->SetPresetTitle(newTitle, GroupName, index);
        RenameStoredPreset(oldTitle, newTitle);
    }
    return 0;
}

void CMultiPresetDlg::RenameStoredPreset(const std::wstring& oldTitle, const std::wstring& newTitle)
{
    CSettingsDocument::GetInstance()->RenamePresetKey(StoredKey(oldTitle, GroupName, SelectedIndex),
                                                      StoredKey(newTitle, GroupName, SelectedIndex));
}

void CMultiPresetDlg::OnBtnClear()
{
    // SelectedIndex is -1 until a row is clicked, and a row may have no button yet; both cases do
    // nothing.
    CPresetButton* button = SelectedIndex != -1 ? PresetList.Button(SelectedIndex) : nullptr;
    if (button == nullptr)
        return;
    // Read before the caption is replaced, because the key to delete at the end is built from this
    // title.
    const std::wstring title = button->GetWindowText();
    CLanguageTable* language = CLanguageTable::GetInstance();
    const std::wstring question = PutTextInText(language->Translate(L"NOTIFY_CLEAR_PRESET"), title);
    if (::MessageBoxW(m_hWnd, question.c_str(), language->Translate(L"Notify").c_str(), MB_OKCANCEL) != IDOK)
        return;
    button->SetWindowText(CPresetListCtrl::EmptyCaption(SelectedIndex));
    if (Mode == 1)
        button->EnableWindow(FALSE);
    CSettingsDocument::GetInstance()->DeletePreset(StoredKey(title, GroupName, SelectedIndex));
}

// Returns a copy of the selected rows in ascending order. The move handlers need a copy, since
// each move changes the selection they would otherwise be walking through.
std::vector<int> CMultiPresetDlg::SelectedRows() const
{
    std::vector<int> rows;
    for (POSITION position = PresetList.GetFirstSelectedItemPosition(); position != nullptr;)
        rows.push_back(PresetList.GetNextSelectedItem(position));
    return rows;
}

// A block of selected rows at the top stays where it is.
void CMultiPresetDlg::OnBtnMoveUp()
{
    // previousEnd is the row where the last handled preset ended up, and the next one must not
    // swap with it. With rows 0, 1 and 3 selected, 0 stays, 1 stays because 0 is taken, and 3
    // moves to 2.
    int previousEnd = -1;
    for (const int row : SelectedRows()) {
        if (row != 0 && row - 1 != previousEnd && MovePreset(row, row - 1) != 0)
            previousEnd = row - 1;
        else
            previousEnd = row;
    }
    SetFocus();
}

// A block of selected rows at the bottom stays where it is.
void CMultiPresetDlg::OnBtnMoveDown()
{
    const std::vector<int> rows = SelectedRows();
    const int count = PresetList.GetItemCount();
    // Goes from the bottom up: top down, selected rows 5 and 6 would only trade places. With 64
    // rows and 60, 62 and 63 selected, 63 and 62 stay and 60 moves to 61.
    int previousEnd = -1;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (*row + 1 < count && *row + 1 != previousEnd && MovePreset(*row, *row + 1) != 0)
            previousEnd = *row + 1;
        else
            previousEnd = *row;
    }
    SetFocus();
}

int CMultiPresetDlg::MovePreset(int from, int to)
{
    // Button takes the 1-based number, hence the + 1 on both rows.
    CPresetButton* first = PresetList.Button(from + 1);
    CPresetButton* second = PresetList.Button(to + 1);
    if (first == nullptr || second == nullptr)
        return 0;
    const std::wstring firstTitle = first->GetWindowText();
    const std::wstring secondTitle = second->GetWindowText();
    first->SetWindowText(secondTitle);
    second->SetWindowText(firstTitle);
    // Clear can leave a button disabled in mode 1; this one has just received a preset's caption,
    // so it must take clicks again.
    if (!second->IsWindowEnabled())
        second->EnableWindow(TRUE);
    // Each title goes with the number it had before the swap: moving row 3 to row 2 passes the
    // first title with 4 and the second with 3.
    CSettingsDocument::GetInstance()->SwapPresets(firstTitle, from + 1, secondTitle, to + 1, GroupName);
    // Both states are read before either is written, because a list has a single focused item and
    // setting the focus on one row takes it from the other.
    const UINT firstState = PresetList.GetItemState(from, kMovedStates);
    const UINT secondState = PresetList.GetItemState(to, kMovedStates);
    PresetList.SetItemState(from, secondState, kMovedStates);
    PresetList.SetItemState(to, firstState, kMovedStates);
    return 1;
}
