#pragma once
// The receiver-group page of the settings window (template 161): one row per
// group of the zone, cleared to exclude it; a double click edits the group's
// environment-control address and icon. The settings window reads the rows and
// IconChanged when it closes.
#include "platform/mfc/Afx.h"

#include <map>
#include <string>

class CDlgRXEnviron : public CDialog {
public:
    static constexpr UINT kTemplateId = 161;
    static constexpr int kGroupList = 1057;
    // Column of the group name.
    static constexpr int kNameColumn = 1;

    CDlgRXEnviron() : CDialog(kTemplateId) {}

    void FillGroups();

    CListCtrl GroupList;
    // Per group: whether its last environment dialog changed the icon file.
    std::map<std::wstring, bool> IconChanged;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnDblClkGroup(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};
