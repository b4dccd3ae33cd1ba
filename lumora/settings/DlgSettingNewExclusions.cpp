// The settings window's saving of the exclusion lists from the group page that is
// open as it closes.
#include "lumora/settings/DlgSettingNew.h"

#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/settings/DlgRXEnviron.h"
#include "lumora/settings/DlgSettingRight.h"
#include "lumora/settings/DlgTXEnviron.h"
#include "lumora/walls/LumoraDlg.h"

#include <algorithm>
#include <vector>

namespace {

using NameList = std::vector<std::wstring>;

// The texts of `column` of the rows that are neither selected nor ticked, top first.
NameList ClearedRows(const CListCtrl& list, int column)
{
    NameList names;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        // A highlighted row counts as enabled even when its box is clear, so only rows with
        // neither mark are excluded.
        if ((list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) == 0 && !list.GetCheck(row))
            names.push_back(list.GetItemText(row, column));
    }
    return names;
}

// Order does not matter: {A, B} and {B, A} are equal. {A, B} against {A, C} passes the size check,
// then B is not found and the result is true.
bool Differs(const NameList& now, const NameList& before)
{
    if (now.size() != before.size())
        return true;
    return std::any_of(now.begin(), now.end(), [&](const std::wstring& name) {
        return std::find(before.begin(), before.end(), name) == before.end();
    });
}

// Every name followed by ","; "Enable ALL" when there is none.
std::wstring StoredForm(const NameList& names)
{
    if (names.empty())
        return L"Enable ALL";
    // A and B become "A,B,", with the comma after the last name kept.
    std::wstring text;
    for (const std::wstring& name : names)
        text += name + L",";
    return text;
}

} // namespace

// The lists are saved only in connect state 1, while UserFlag is set whenever there is a main
// window, saved or not. The page area holds one page at a time, so at most one of the two saves
// finds its page.
int CDlgSettingNew::SaveExclusionLists()
{
    CLumoraDlg* main = MainWindow();
    if (main != nullptr && main->GetConnectState() == 1) {
        SaveReceiverGroups();
        SaveEncoders();
    }
    if (main != nullptr)
        main->SettingButton.UserFlag = 1;
    return 1;
}

void CDlgSettingNew::SaveReceiverGroups()
{
    CDlgSettingRight* right = RightView();
    if (right == nullptr || right->RxGroupPage == nullptr)
        return;
    const CDlgRXEnviron& page = *right->RxGroupPage;
    // This must be a copy taken before the assignment below, because `now` refers to the global
    // list itself.
    const NameList old = theApp.ExcludedGroups;
    theApp.ExcludedGroups = ClearedRows(page.GroupList, CDlgRXEnviron::kNameColumn);
    const NameList& now = theApp.ExcludedGroups;

    const bool iconChanged = std::any_of(page.IconChanged.begin(), page.IconChanged.end(),
                                         [](const auto& entry) { return entry.second; });
    if (iconChanged || Differs(now, old))
        ReceiverGroupsChanged = 1;
    // MainWindow() is used unchecked here; SaveExclusionLists has already found it non-null.
    const std::wstring& shown = MainWindow()->WallHost.ReceiverGroupName;
    if (std::find(now.begin(), now.end(), shown) != now.end())
        CurrentGroupExcluded = 1;
    CSettingsDocument::GetInstance()->SetGroup(StoredForm(now));
}

void CDlgSettingNew::SaveEncoders()
{
    CDlgSettingRight* right = RightView();
    if (right == nullptr || right->TxGroupPage == nullptr)
        return;
    const CDlgTXEnviron& page = *right->TxGroupPage;
    if (page.GroupChanged)
        EncodersChanged = 1;
    CSettingsDocument* settings = CSettingsDocument::GetInstance();
    // With no group stored, the page works on single encoders, so the ticks of EncoderList count
    // and ExcludedTX is written. Otherwise the ticks belong to groups, and ExcludedUngroupedTX
    // receives group names.
    if (settings->GetTXGroupList().empty()) {
        const NameList old = theApp.ExcludedTX;
        theApp.ExcludedTX = ClearedRows(page.EncoderList, CDlgTXEnviron::kTrueNameColumn);
        if (Differs(theApp.ExcludedTX, old))
            EncodersChanged = 1;
        settings->SetTX(StoredForm(theApp.ExcludedTX));
        return;
    }
    const NameList old = theApp.ExcludedUngroupedTX;
    theApp.ExcludedUngroupedTX = ClearedRows(page.GroupList, CDlgTXEnviron::kGroupNameColumn);
    // Once no group is excluded, exclusions of single encoders left from the time without groups
    // are dropped too. With ExcludedTX = {enc2} and every group ticked, ExcludedTX becomes empty
    // and is stored as "Enable ALL".
    if (theApp.ExcludedUngroupedTX.empty() && !theApp.ExcludedTX.empty()) {
        theApp.ExcludedTX.clear();
        settings->SetTX(StoredForm(theApp.ExcludedTX));
        EncodersChanged = 1;
    }
    if (Differs(theApp.ExcludedUngroupedTX, old))
        EncodersChanged = 1;
    settings->SetTXUNGroup(StoredForm(theApp.ExcludedUngroupedTX));
}
