#pragma once
// An encoder tile strip of the main window (template 129): the normal strip along
// the bottom and the strip of the full-screen view.
#include "platform/mfc/Afx.h"

class CVideoListLWDlg : public CDialog {
public:
    static constexpr UINT kTemplateId = 129;

    CVideoListLWDlg() : CDialog(kTemplateId) {}
};
