#include "lumora/settings/EnvironmentDlg.h"

BEGIN_MESSAGE_MAP(CEnvironmentDlg, CDHtmlDialog)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

BEGIN_DHTML_EVENT_MAP(CEnvironmentDlg)
DHTML_EVENT_ONCLICK(L"ButtonOK", OnButtonOK)
DHTML_EVENT_ONCLICK(L"ButtonCancel", OnButtonCancel)
END_DHTML_EVENT_MAP()

CEnvironmentDlg::CEnvironmentDlg(CWnd* parent) : CDHtmlDialog(IDD, IDH, parent) {}

BOOL CEnvironmentDlg::OnInitDialog()
{
    CDHtmlDialog::OnInitDialog();
    ShowWindow(SW_MAXIMIZE);
    Navigate(Address.c_str(), 0, nullptr, nullptr, nullptr, 0);
    return TRUE;
}

BOOL CEnvironmentDlg::OnBeforeNavigate(LPCWSTR url, bool topFrame)
{
    CDHtmlDialog::OnBeforeNavigate(url, topFrame);
    // The page hands control back by going to any address of this scheme; the
    // address itself is never opened, so no error page or desktop handler shows.
    if (url != nullptr && std::wstring(url).find(L"lumora://") != std::wstring::npos) {
        EndDialog(IDOK);
        return FALSE;
    }
    return TRUE;
}

BOOL CEnvironmentDlg::PreTranslateMessage(MSG* message)
{
    if (message->message == WM_KEYDOWN && (message->wParam == VK_RETURN || message->wParam == VK_BACK))
        return TRUE;
    return CDHtmlDialog::PreTranslateMessage(message);
}

HRESULT CEnvironmentDlg::OnButtonOK(IHTMLElement*)
{
    EndDialog(IDOK);
    return S_OK;
}

HRESULT CEnvironmentDlg::OnButtonCancel(IHTMLElement*)
{
    EndDialog(IDCANCEL);
    return S_OK;
}

BOOL CEnvironmentDlg::OnHelpInfo(HELPINFO*) { return TRUE; }
