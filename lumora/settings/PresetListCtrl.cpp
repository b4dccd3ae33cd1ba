/*
 * Overlays a list view with one child button per row, driven by the list's own custom drawing. The
 * draw stages are followed down to column 1, where the row's button is made, moved onto its cell
 * and shown; scrolling hides buttons whose rows lie outside the page. RowButtons owns the buttons,
 * keyed by preset number, while each row's item data holds a borrowed pointer to the same object.
 */
#include "lumora/settings/PresetListCtrl.h"

#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextFormat.h"

BEGIN_MESSAGE_MAP(CPresetListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CPresetListCtrl::OnCustomDraw)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CPresetListCtrl::~CPresetListCtrl()
{
    // The windows go first, while their button objects still exist; a button whose window is
    // already gone is skipped.
    for (auto& entry : RowButtons) {
        if (entry.second->GetSafeHwnd() != nullptr)
            entry.second->DestroyWindow();
    }
    RowButtons.clear();
}

CPresetButton* CPresetListCtrl::Button(int number) const
{
    const auto found = RowButtons.find(number);
    return found != RowButtons.end() ? found->second.get() : nullptr;
}

std::wstring CPresetListCtrl::EmptyCaption(int number)
{
    return FormatText(L"%s %d", CLanguageTable::GetInstance()->Translate(L"UI_PRESET").c_str(), number);
}

void CPresetListCtrl::LoadRowCaption(CPresetButton& button, int number)
{
    // In mode 1 only a stored title makes a button clickable, so it is disabled here and enabled
    // again once a title is found. Other modes leave the enabled state alone.
    if (Mode == 1)
        button.EnableWindow(FALSE);
    const std::wstring title = CSettingsDocument::GetInstance()->GetPresetTitle(GroupName, number);
    // No title keeps the present caption, which for a new button is the one from EmptyCaption.
    if (title.empty())
        return;
    button.SetWindowText(title.c_str());
    if (Mode == 1)
        button.EnableWindow(TRUE);
}

void CPresetListCtrl::OnCustomDraw(NMHDR* header, LRESULT* result)
{
    const auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    switch (draw->nmcd.dwDrawStage) {
    // Each stage has to ask for the next one: without these flags no sub-item or post-paint notice
    // would come and no button would be placed.
    case CDDS_PREPAINT:
        *result = CDRF_NOTIFYITEMDRAW;
        return;
    case CDDS_ITEMPREPAINT:
        *result = CDRF_NOTIFYSUBITEMDRAW;
        return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        *result = CDRF_NOTIFYPOSTPAINT;
        return;
    case CDDS_ITEMPOSTPAINT | CDDS_SUBITEM:
        if (draw->iSubItem == 1) {
            PlaceRowButton(static_cast<int>(draw->nmcd.dwItemSpec));
            *result = CDRF_SKIPDEFAULT;
            return;
        }
        break;
    default:
        break;
    }
    *result = CDRF_DODEFAULT;
}

void CPresetListCtrl::PlaceRowButton(int row)
{
    CRect cell;
    if (!GetSubItemRect(row, 1, LVIR_BOUNDS, cell))
        return;
    // Null item data means the row has no button yet. When Create fails it stays null, so the next
    // drawing tries again.
    auto* button = reinterpret_cast<CPresetButton*>(GetItemData(row));
    if (button == nullptr) {
        // Row 0 is preset 1; the number is both the key in RowButtons and the control id.
        const int number = row + 1;
        auto made = std::make_unique<CPresetButton>(row, GetParent()->GetSafeHwnd(), cell);
        if (!made->Create(EmptyCaption(number).c_str(), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, cell, this,
                          static_cast<UINT>(number)))
            return;
        button = made.get();
        RowButtons[number] = std::move(made);
        SetItemData(row, reinterpret_cast<DWORD_PTR>(button));
        ++ButtonCount;
        LoadRowCaption(*button, number);
    }
    // Drawing runs again after every move, so a button already in place stays put.
    CRect now;
    button->GetWindowRect(&now);
    ScreenToClient(&now);
    if (!(now == cell))
        button->MoveWindow(&cell);
    if ((button->GetStyle() & WS_VISIBLE) == 0)
        button->ShowWindow(SW_SHOW);
}

void CPresetListCtrl::OnVScroll(UINT code, UINT position, CScrollBar* scrollBar)
{
    const int top = GetTopIndex();
    // With top row 10 and 5 rows a page, end is 15: rows 10 to 14, presets 11 to 15, keep their
    // buttons.
    const int end = top + GetCountPerPage();
    for (auto& entry : RowButtons) {
        const int row = entry.first - 1;
        if (row < top || row >= end)
            entry.second->ShowWindow(SW_HIDE);
    }
    CListCtrl::OnVScroll(code, position, scrollBar);
}
