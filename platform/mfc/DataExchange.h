#pragma once
// Moving values between a dialog's controls and its members: DoDataExchange calls
// the DDX_ functions below, UpdateData(TRUE) reads the controls and
// UpdateData(FALSE) fills them.
#include "platform/ui/controls/Controls.h"

#include <string>

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

    // Marks the exchange failed (a control that the template lacks); UpdateData
    // then returns FALSE.
    void Fail() { m_failed = true; }
    bool Failed() const { return m_failed; }
    HWND Control(int id);

    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;

private:
    bool m_failed = false;
};

// Subclasses the template's control into the member the first time.
void DDX_Control(CDataExchange* exchange, int id, CWnd& control);
void DDX_Text(CDataExchange* exchange, int id, std::wstring& value);
// BST_UNCHECKED, BST_CHECKED (or BST_INDETERMINATE, 2).
void DDX_Check(CDataExchange* exchange, int id, int& value);
