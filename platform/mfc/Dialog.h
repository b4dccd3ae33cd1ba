#pragma once
// A dialog from a template in resources/dialogs: modeless with Create, modal with
// DoModal, whose nested loop keeps handling posted and sent messages until
// EndDialog. Enter presses the default button and Esc cancels unless a
// PreTranslateMessage override swallows them first.
#include "platform/mfc/Wnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

    // IDOK, IDCANCEL or what EndDialog gave; -1 when the template cannot be made.
    virtual INT_PTR DoModal();
    using CWnd::Create;
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);
    BOOL PreTranslateMessage(MSG* message) override;
    void SetDefID(UINT id);
    void GotoDlgCtrl(CWnd* control);

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    DECLARE_MESSAGE_MAP()

private:
    static INT_PTR DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool m_modal = false;
};
