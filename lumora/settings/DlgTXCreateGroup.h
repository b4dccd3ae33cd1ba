#pragma once
// Asks the name of a new encoder group (template 165); an empty name or one that
// exists (the pseudo-group "ungrouped" included) keeps it open.
#include "platform/mfc/Afx.h"

#include <string>

class CDlgTXCreateGroup : public CDialog {
public:
    static constexpr UINT kTemplateId = 165;

    explicit CDlgTXCreateGroup(CWnd* parent) : CDialog(kTemplateId, parent) {}

    std::wstring Name;

protected:
    void OnOK() override;
};
