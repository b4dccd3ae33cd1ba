/*
 * Lets the user sort encoders into groups and tick what is enabled. Three lists share one
 * rectangle: encoders while no group exists, groups once there is one, and the members of
 * CurrentGroup after a double click on a group. Each change of membership goes to the settings
 * store first, and the list concerned is then filled again from the store, so rows are never
 * patched in place. Ticks are different: they live only in the rows until the settings window
 * reads them. A right click notes ChosenRow, which the menu command then uses.
 */
#include "lumora/settings/DlgTXEnviron.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/VantryApp.h"
#include "lumora/settings/DlgTXCreateGroup.h"
#include "lumora/settings/DlgTXEnvironSet.h"
#include "lumora/settings/DlgTXSelectGroup.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<CLMDevice> Encoders()
{
    std::vector<CLMDevice> encoders;
    CJsonDataManager::GetInstance()->GetTransmitters(encoders);
    return encoders;
}

bool Contains(const std::vector<std::wstring>& list, const std::wstring& name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Column 0 has no text and only carries the check box, so a list without boxes gives it width 0.
void SetUpList(CListCtrl& list, bool checkBoxes, int firstWidth)
{
    DWORD style = list.GetExtendedStyle() | LVS_EX_FULLROWSELECT;
    if (checkBoxes)
        style |= LVS_EX_CHECKBOXES;
    list.SetExtendedStyle(style);
    list.InsertColumn(0, L"", LVCFMT_LEFT, firstWidth);
}

int AppendRow(CListCtrl& list)
{
    return list.InsertItem(list.GetItemCount(), L"");
}

} // namespace

// An empty stored group and the literal name "ungrouped" both count as having no group.
bool IsUngroupedEncoder(const std::wstring& trueName)
{
    const std::wstring group = CfgGetTXGroup(trueName);
    return group.empty() || group == kUngroupedName;
}

BEGIN_MESSAGE_MAP(CDlgTXEnviron, CDialog)
ON_BN_CLICKED(CDlgTXEnviron::kCreateGroup, &CDlgTXEnviron::OnBtnCreateGroup)
ON_BN_CLICKED(CDlgTXEnviron::kAddEncoders, &CDlgTXEnviron::OnBtnAddEncoders)
ON_BN_CLICKED(CDlgTXEnviron::kBack, &CDlgTXEnviron::OnBtnBack)
ON_NOTIFY(NM_DBLCLK, CDlgTXEnviron::kEncoderList, &CDlgTXEnviron::OnDblClkEncoder)
ON_NOTIFY(NM_DBLCLK, CDlgTXEnviron::kMemberList, &CDlgTXEnviron::OnDblClkMember)
ON_NOTIFY(NM_DBLCLK, CDlgTXEnviron::kGroupList, &CDlgTXEnviron::OnDblClkGroup)
ON_NOTIFY(NM_RCLICK, CDlgTXEnviron::kGroupList, &CDlgTXEnviron::OnRClickGroup)
ON_NOTIFY(NM_RCLICK, CDlgTXEnviron::kMemberList, &CDlgTXEnviron::OnRClickMember)
ON_COMMAND(CDlgTXEnviron::kDeleteGroupCommand, &CDlgTXEnviron::OnDeleteGroup)
ON_COMMAND(CDlgTXEnviron::kRemoveMemberCommand, &CDlgTXEnviron::OnRemoveMember)
END_MESSAGE_MAP()

void CDlgTXEnviron::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, kEncoderList, EncoderList);
    DDX_Control(exchange, kGroupList, GroupList);
    DDX_Control(exchange, kMemberList, MemberList);
}

BOOL CDlgTXEnviron::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Taken before any list is moved, and turned into client coordinates because ShowList passes
    // it to MoveWindow.
    EncoderList.GetWindowRect(&m_listPlace);
    ScreenToClient(&m_listPlace);

    SetUpList(EncoderList, true, 60);
    EncoderList.InsertColumn(1, L"输出节点", LVCFMT_LEFT, 600);
    // Width 0 hides the column. It holds the true name, the key for the store, while the user sees
    // the alias.
    EncoderList.InsertColumn(kTrueNameColumn, L"Data", LVCFMT_LEFT, 0);
    SetUpList(GroupList, true, 60);
    GroupList.InsertColumn(kGroupNameColumn, L"输出节点分组", LVCFMT_LEFT, 600);
    SetUpList(MemberList, false, 0);
    MemberList.InsertColumn(1, L"输出节点", LVCFMT_LEFT, 600);
    MemberList.InsertColumn(kTrueNameColumn, L"Data", LVCFMT_LEFT, 0);

    FillEncoderList();
    // The encoder list stays in view unless at least one group is stored.
    if (!CSettingsDocument::GetInstance()->GetTXGroupList().empty()) {
        ShowGroupView();
        FillGroupList();
    }
    GetDlgItem(kBack)->ShowWindow(SW_HIDE);
    m_groupMenu.CreatePopupMenu();
    m_groupMenu.AppendMenu(MF_STRING, kDeleteGroupCommand, L"Delete");
    m_memberMenu.CreatePopupMenu();
    m_memberMenu.AppendMenu(MF_STRING, kRemoveMemberCommand, L"Delete");
    return TRUE;
}

// A tick means enabled: with ExcludedTX = {enc2}, enc1 is ticked and enc2 is clear.
void CDlgTXEnviron::FillEncoderList()
{
    EncoderList.DeleteAllItems();
    for (const CLMDevice& encoder : Encoders()) {
        const std::wstring trueName = Utf8ToWide(encoder.trueName);
        const int row = AppendRow(EncoderList);
        EncoderList.SetItemText(row, 1, Utf8ToWide(encoder.aliasName));
        EncoderList.SetItemText(row, kTrueNameColumn, trueName);
        EncoderList.SetCheck(row, !Contains(theApp.ExcludedTX, trueName));
    }
}

// Ticks come from ExcludedUngroupedTX, which holds group names, and not from the rows that were
// there before. The "ungrouped" row comes last, and only if some encoder has no group.
void CDlgTXEnviron::FillGroupList()
{
    GroupList.DeleteAllItems();
    const std::vector<std::wstring>& excluded = theApp.ExcludedUngroupedTX;
    for (const std::wstring& group : CSettingsDocument::GetInstance()->GetTXGroupList()) {
        const int row = AppendRow(GroupList);
        GroupList.SetItemText(row, kGroupNameColumn, group);
        GroupList.SetCheck(row, !Contains(excluded, group));
    }
    const std::vector<CLMDevice> encoders = Encoders();
    const bool anyUngrouped = std::any_of(encoders.begin(), encoders.end(), [](const CLMDevice& encoder) {
        return IsUngroupedEncoder(Utf8ToWide(encoder.trueName));
    });
    if (anyUngrouped) {
        const int row = AppendRow(GroupList);
        GroupList.SetItemText(row, kGroupNameColumn, kUngroupedName);
        GroupList.SetCheck(row, !Contains(excluded, kUngroupedName));
    }
}

void CDlgTXEnviron::FillMemberList(const std::wstring& group)
{
    MemberList.DeleteAllItems();
    const bool ungrouped = group == kUngroupedName;
    for (const CLMDevice& encoder : Encoders()) {
        const std::wstring trueName = Utf8ToWide(encoder.trueName);
        // The pseudo-group needs its own test, since an encoder with an empty stored group would
        // not match the text "ungrouped".
        if (ungrouped ? !IsUngroupedEncoder(trueName) : CfgGetTXGroup(trueName) != group)
            continue;
        const int row = AppendRow(MemberList);
        MemberList.SetItemText(row, 1, Utf8ToWide(encoder.aliasName));
        MemberList.SetItemText(row, kTrueNameColumn, trueName);
    }
}

void CDlgTXEnviron::ShowList(CListCtrl& shown)
{
    for (CListCtrl* list : {&EncoderList, &GroupList, &MemberList}) {
        if (list != &shown)
            list->ShowWindow(SW_HIDE);
    }
    shown.MoveWindow(&m_listPlace);
    shown.ShowWindow(SW_SHOW);
}

void CDlgTXEnviron::ShowGroupView()
{
    ShowList(GroupList);
}

// The group is added only after both dialogs end with OK; by then the second has already stored
// the memberships. When no encoder is free, the second dialog returns IDCANCEL and no group is
// made.
void CDlgTXEnviron::OnBtnCreateGroup()
{
    CDlgTXCreateGroup naming(this);
    if (naming.DoModal() != IDOK)
        return;
    CDlgTXSelectGroup selecting(naming.Name, this);
    if (selecting.DoModal() != IDOK)
        return;
    GroupChanged = true;
    CfgAddTXGroup(naming.Name);
    ShowGroupView();
    FillGroupList();
}

void CDlgTXEnviron::OnBtnAddEncoders()
{
    CDlgTXSelectGroup selecting(CurrentGroup, this);
    if (selecting.DoModal() == IDOK)
        FillMemberList(CurrentGroup);
}

// The groups are filled again because edits to members can make the "ungrouped" row appear or
// vanish, for example when the last free encoder was added to a group.
void CDlgTXEnviron::OnBtnBack()
{
    ShowGroupView();
    GetDlgItem(kBack)->ShowWindow(SW_HIDE);
    GetDlgItem(kAddEncoders)->ShowWindow(SW_HIDE);
    GetDlgItem(kCreateGroup)->ShowWindow(SW_SHOW);
    FillGroupList();
}

void CDlgTXEnviron::EditAddress(CListCtrl& list, int row)
{
    // The row is -1 when the click hit no item.
    if (row < 0)
        return;
    CDlgTXEnvironSet dialog(list.GetItemText(row, kTrueNameColumn), this);
    // The result is ignored because the dialog stores the address itself as it closes.
    dialog.DoModal();
}

void CDlgTXEnviron::OnDblClkEncoder(NMHDR* header, LRESULT* result)
{
    EditAddress(EncoderList, reinterpret_cast<NMITEMACTIVATE*>(header)->iItem);
    *result = 0;
}

void CDlgTXEnviron::OnDblClkMember(NMHDR* header, LRESULT* result)
{
    EditAddress(MemberList, reinterpret_cast<NMITEMACTIVATE*>(header)->iItem);
    *result = 0;
}

void CDlgTXEnviron::OnDblClkGroup(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
    if (row < 0)
        return;
    // Set before anything else, as the Add button and the member menu work on CurrentGroup.
    CurrentGroup = GroupList.GetItemText(row, kGroupNameColumn);
    ShowList(MemberList);
    FillMemberList(CurrentGroup);
    GetDlgItem(kBack)->ShowWindow(SW_SHOW);
    CWnd* create = GetDlgItem(kCreateGroup);
    create->ShowWindow(SW_HIDE);
    // The Add button takes over the exact place of the hidden Create button. For "ungrouped" it is
    // not shown, since that is no group to add to.
    if (CurrentGroup != kUngroupedName) {
        CRect place;
        create->GetWindowRect(&place);
        ScreenToClient(&place);
        CWnd* add = GetDlgItem(kAddEncoders);
        add->MoveWindow(&place);
        add->ShowWindow(SW_SHOW);
    }
}

// The click point is relative to the list, but the menu needs screen coordinates. With this dialog
// as owner, the chosen command arrives in its own message map.
void CDlgTXEnviron::OpenMenu(CMenu& menu, const NMHDR* header)
{
    CPoint point = reinterpret_cast<const NMITEMACTIVATE*>(header)->ptAction;
    CWnd::FromHandle(header->hwndFrom)->ClientToScreen(&point);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CDlgTXEnviron::OnRClickGroup(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
    if (row < 0)
        return;
    // Kept for the command handler, which receives no row. Both lists share this field, so it is
    // valid only for the list clicked last.
    ChosenRow = row;
    if (GroupList.GetItemText(row, kGroupNameColumn) != kUngroupedName)
        OpenMenu(m_groupMenu, header);
}

void CDlgTXEnviron::OnRClickMember(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
    if (row < 0)
        return;
    ChosenRow = row;
    if (CurrentGroup != kUngroupedName)
        OpenMenu(m_memberMenu, header);
}

void CDlgTXEnviron::OnDeleteGroup()
{
    if (ChosenRow == -1) {
        AfxMessageBox(L"请选择一项", MB_OK);
        return;
    }
    // Read first, because the refill below removes the row.
    const std::wstring group = GroupList.GetItemText(ChosenRow, kGroupNameColumn);
    CfgRemoveTXGroup(group);
    GroupChanged = true;
    // Clears the group of every former member. The address is read back and passed along, since
    // CfgSetTXItem takes address and group together.
    for (const CLMDevice& encoder : Encoders()) {
        const std::wstring trueName = Utf8ToWide(encoder.trueName);
        if (CfgGetTXGroup(trueName) == group)
            CfgSetTXItem(trueName, CfgGetTXUrl(trueName), L"");
    }
    // Deleting the only group leaves nothing to list, so the page returns to single encoders.
    if (!CSettingsDocument::GetInstance()->GetTXGroupList().empty()) {
        ShowGroupView();
        FillGroupList();
    } else {
        ShowList(EncoderList);
        FillEncoderList();
    }
    // The rows were rebuilt, so the old index no longer names the same item.
    ChosenRow = -1;
}

void CDlgTXEnviron::OnRemoveMember()
{
    if (ChosenRow == -1) {
        AfxMessageBox(L"请选择一项", MB_OK);
        return;
    }
    // The hidden column gives the store's key; the alias shown would not do.
    const std::wstring trueName = MemberList.GetItemText(ChosenRow, kTrueNameColumn);
    CfgSetTXItem(trueName, CfgGetTXUrl(trueName), L"");
    FillMemberList(CurrentGroup);
    ChosenRow = -1;
}
