/*
 * Runs a template dialog either modally or modelessly around one C++ object. Both paths load the
 * template, bracket window creation with BeginCreation and EndCreation, and pass `this` as the
 * init parameter, which DialogProc turns into a call of OnInitDialog. OK and Cancel arrive by the
 * message map and finish in EndDialog, whose effect depends on m_modal.
 */
#include "platform/mfc/Dialog.h"

#include "platform/mfc/WinApp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)
#include "platform/ui/controls/DialogWindow.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

INT_PTR CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only initialization is handled here; FALSE leaves other messages unhandled by this
    // procedure.
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* self = reinterpret_cast<CDialog*>(lParam);
    return self != nullptr && self->m_hWnd == window ? self->OnInitDialog() : FALSE;
}

INT_PTR CDialog::DoModal()
{
    const auto dialog = DialogTemplate::Load(static_cast<int>(m_nIDTemplate));
    // An object drives one window at a time, so a dialog that is still open is refused like a
    // missing template.
    if (!dialog || m_hWnd != nullptr)
        return -1;
    HWND owner = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
    if (owner == nullptr && AfxGetMainWnd() != nullptr)
        owner = AfxGetMainWnd()->m_hWnd;
    // Set before the loop starts, because OnInitDialog may already call EndDialog.
    m_modal = true;
    const std::wstring className = BeginCreation(WC_DIALOG);
    const INT_PTR result =
        DialogWindow::RunModal(*dialog, owner, DialogProc, reinterpret_cast<LPARAM>(this), className.c_str());
    EndCreation();
    m_modal = false;
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    // A null parent keeps the one given to the constructor.
    if (parent != nullptr)
        m_pParentWnd = parent;
    const auto dialog = DialogTemplate::Load(static_cast<int>(templateId));
    if (!dialog || m_hWnd != nullptr)
        return FALSE;
    const std::wstring className = BeginCreation(WC_DIALOG);
    const HWND window = DialogWindow::Create(*dialog, m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr,
                                             DialogProc, reinterpret_cast<LPARAM>(this), className.c_str());
    EndCreation();
    return window != nullptr ? TRUE : FALSE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed exchange keeps the dialog open.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result)
{
    if (m_hWnd == nullptr)
        return;
    ::EndDialog(m_hWnd, result);
    // A modeless dialog is only hidden: its window and m_hWnd remain, so a later Create on the
    // object returns FALSE until the window is destroyed.
    if (!m_modal)
        ShowWindow(SW_HIDE);
}

BOOL CDialog::PreTranslateMessage(MSG* message) { return ::IsDialogMessageW(m_hWnd, message); }

void CDialog::SetDefID(UINT id) { SendMessage(DM_SETDEFID, id, 0); }

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (control != nullptr)
        ::SetFocus(control->m_hWnd);
}
