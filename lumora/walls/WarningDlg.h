#pragma once
// The connection warning (template 142): a modal box that draws a heading and a
// detail text and offers two choices. The left button (1012, the default) and Esc
// end it with IDCANCEL, the right button (1013) with IDOK. The caller sets the four
// texts before each showing.
#include "platform/mfc/Afx.h"

#include <string>

class CWarningDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 142;
    static constexpr UINT kLeftButton = 1012;
    static constexpr UINT kRightButton = 1013;

    CWarningDlg() : CDialog(kTemplateId) {}

    BOOL OnInitDialog() override;

    std::wstring LeftButtonText;
    std::wstring RightButtonText;
    std::wstring HeadText;
    std::wstring DetailText;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();
    BOOL OnHelpInfo(HELPINFO* info);
    void OnLeftButton();
    void OnRightButton();

    DECLARE_MESSAGE_MAP()
};
