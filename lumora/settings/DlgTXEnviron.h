#pragma once
// The encoder-grouping page of the settings window (template 163). It shows the
// encoders (no group yet), the groups, or the members of one group, all on the
// rectangle of list 1063. Groups, memberships and addresses are stored at once;
// the ticks of 1063 and 1064 are read by the settings window when it closes.
#include "platform/mfc/Afx.h"

#include <string>

class CDlgTXEnviron : public CDialog {
public:
    static constexpr UINT kTemplateId = 163;
    static constexpr int kEncoderList = 1063;
    static constexpr int kGroupList = 1064;
    static constexpr int kMemberList = 1065;
    static constexpr int kCreateGroup = 1030;
    static constexpr int kAddEncoders = 1031;
    static constexpr int kBack = 1038;
    static constexpr UINT kDeleteGroupCommand = 5132;
    static constexpr UINT kRemoveMemberCommand = 5133;
    // The encoder's true name in 1063 and 1065; the group name in 1064.
    static constexpr int kTrueNameColumn = 2;
    static constexpr int kGroupNameColumn = 1;

    CDlgTXEnviron() : CDialog(kTemplateId) {}

    CListCtrl EncoderList;
    CListCtrl GroupList;
    CListCtrl MemberList;
    std::wstring CurrentGroup;
    int ChosenRow = -1;
    bool GroupChanged = false;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;

    void OnBtnCreateGroup();
    void OnBtnAddEncoders();
    void OnBtnBack();
    void OnDblClkEncoder(NMHDR* header, LRESULT* result);
    void OnDblClkMember(NMHDR* header, LRESULT* result);
    void OnDblClkGroup(NMHDR* header, LRESULT* result);
    void OnRClickGroup(NMHDR* header, LRESULT* result);
    void OnRClickMember(NMHDR* header, LRESULT* result);
    void OnDeleteGroup();
    void OnRemoveMember();
    DECLARE_MESSAGE_MAP()

private:
    void FillEncoderList();
    void FillGroupList();
    void FillMemberList(const std::wstring& group);
    // Shows one of the three lists on the place of 1063 and hides the others.
    void ShowList(CListCtrl& shown);
    void ShowGroupView();
    void EditAddress(CListCtrl& list, int row);
    void OpenMenu(CMenu& menu, const NMHDR* header);

    CRect m_listPlace;
    CMenu m_groupMenu;
    CMenu m_memberMenu;
};

// The pseudo-group of encoders without a stored group.
inline constexpr wchar_t kUngroupedName[] = L"ungrouped";
// True when the stored group of `trueName` puts it in the pseudo-group.
bool IsUngroupedEncoder(const std::wstring& trueName);
