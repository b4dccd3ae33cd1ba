#pragma once
// The extended dialog class: a dialog as CDialog makes it.
#include "platform/mfc/Dialog.h"

class CDialogEx : public CDialog {
public:
    CDialogEx() = default;
    explicit CDialogEx(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}
};
