#pragma once
// Gives a group preset a new title (template 170). OK keeps the dialog open, with a
// notice, for an empty title, one the preset already has, or one holding "|".
#include "platform/mfc/Afx.h"

#include <string>

class CModifyPresetNameDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 170;
    static constexpr int kLabel = 1076;
    static constexpr int kName = 1077;

    CModifyPresetNameDlg(std::wstring title, std::wstring group, int index, CWnd* parent)
        : CDialog(kTemplateId, parent), Title(std::move(title)), GroupName(std::move(group)), Index(index)
    {
    }

    std::wstring Title;
    std::wstring GroupName;
    int Index;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void Notice(const std::wstring& text);
};
