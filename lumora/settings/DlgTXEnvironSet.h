#pragma once
// The environment-control address of one encoder (template 164). However it
// closes, the address is stored and the encoder keeps its group.
#include "platform/mfc/Afx.h"

#include <string>

class CDlgTXEnvironSet : public CDialog {
public:
    static constexpr UINT kTemplateId = 164;

    CDlgTXEnvironSet(std::wstring trueName, CWnd* parent) : CDialog(kTemplateId, parent), TrueName(std::move(trueName))
    {
    }

    std::wstring TrueName;

protected:
    BOOL OnInitDialog() override;
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
