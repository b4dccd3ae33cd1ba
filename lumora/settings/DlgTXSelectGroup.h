#pragma once
// Picks ungrouped encoders for a group (template 166): OK makes every ticked or
// selected row a member; with no row at all OK acts as Cancel.
#include "platform/mfc/Afx.h"

#include <string>

class CDlgTXSelectGroup : public CDialog {
public:
    static constexpr UINT kTemplateId = 166;
    static constexpr int kEncoderList = 1067;

    CDlgTXSelectGroup(std::wstring group, CWnd* parent) : CDialog(kTemplateId, parent), Group(std::move(group)) {}

    std::wstring Group;
    CListCtrl EncoderList;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
