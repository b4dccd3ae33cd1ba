#include "lumora/settings/DlgRXEnviron.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/settings/DlgRxEnvironSet.h"

#include <algorithm>
#include <vector>

BEGIN_MESSAGE_MAP(CDlgRXEnviron, CDialog)
ON_NOTIFY(NM_DBLCLK, CDlgRXEnviron::kGroupList, &CDlgRXEnviron::OnDblClkGroup)
END_MESSAGE_MAP()

void CDlgRXEnviron::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, kGroupList, GroupList);
}

BOOL CDlgRXEnviron::OnInitDialog()
{
    CDialog::OnInitDialog();
    GroupList.SetExtendedStyle(GroupList.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    GroupList.InsertColumn(0, L"", LVCFMT_LEFT, 100);
    GroupList.InsertColumn(kNameColumn, L"输出节点分组", LVCFMT_LEFT, 600);
    FillGroups();
    return TRUE;
}

// Groups come lowest sequence first and each row goes on top, so the highest
// number ends at the top. Groups that share a number all show, ordered by name.
void CDlgRXEnviron::FillGroups()
{
    CGather groups;
    CJsonDataManager::GetInstance()->GetGroups(groups);
    std::vector<std::pair<int, std::string>> ordered;
    for (const auto& [name, sequence] : groups.Items)
        ordered.emplace_back(sequence, name);
    std::sort(ordered.begin(), ordered.end());

    GroupList.DeleteAllItems();
    for (const auto& [sequence, name] : ordered) {
        const std::wstring wide = Utf8ToWide(name);
        const int row = GroupList.InsertItem(0, L"");
        GroupList.SetItemText(row, kNameColumn, wide);
        const auto& excluded = theApp.ExcludedGroups;
        GroupList.SetCheck(row, std::find(excluded.begin(), excluded.end(), wide) == excluded.end());
    }
}

// A double click on no row edits the item of the empty group name, kept so: it
// is how the environment button gets an address outside any group.
void CDlgRXEnviron::OnDblClkGroup(NMHDR* header, LRESULT* result)
{
    const auto* activate = reinterpret_cast<NMITEMACTIVATE*>(header);
    const std::wstring name = activate->iItem >= 0 ? GroupList.GetItemText(activate->iItem, kNameColumn) : L"";
    CDlgRxEnvironSet dialog(name, this);
    dialog.DoModal();
    IconChanged[name] = dialog.IconPath != dialog.IconPathAtOpening;
    *result = 0;
}
