#pragma once
// The environment-control address and icon file of one receiver group (template
// 162). Whichever way it closes, the two fields are stored.
#include "platform/mfc/Afx.h"

#include <string>

class CDlgRxEnvironSet : public CDialog {
public:
    static constexpr UINT kTemplateId = 162;

    CDlgRxEnvironSet(std::wstring groupName, CWnd* parent)
        : CDialog(kTemplateId, parent), GroupName(std::move(groupName))
    {
    }

    std::wstring GroupName;
    std::wstring Url;
    std::wstring IconPath;
    std::wstring IconPathAtOpening;

protected:
    BOOL OnInitDialog() override;
    void OnBtnChooseIcon();
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
