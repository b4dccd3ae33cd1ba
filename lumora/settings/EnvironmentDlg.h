#pragma once
// The environment-control page of the current receiver group, full screen in
// front of the main window until the page hands control back. The opener sets
// `Address` and calls DoModal; each showing starts from resource page 108 and
// loads the address anew. It ends with IDOK when the page (or any of its frames,
// or the program) goes to an address containing "lumora://", which is never
// opened, or when "ButtonOK" is clicked; with IDCANCEL on "ButtonCancel" or the
// system's close.
#include "platform/mfc/DHtmlDialog.h"

#include <string>

class CEnvironmentDlg : public CDHtmlDialog {
public:
    enum { IDD = 109, IDH = 108 };

    explicit CEnvironmentDlg(CWnd* parent = nullptr);

    // The address to open; kept between showings.
    std::wstring Address;

    BOOL OnInitDialog() override;
    BOOL OnBeforeNavigate(LPCWSTR url, bool topFrame) override;
    // Enter and Backspace never reach the dialog or the page.
    BOOL PreTranslateMessage(MSG* message) override;

protected:
    HRESULT OnButtonOK(IHTMLElement* element);
    HRESULT OnButtonCancel(IHTMLElement* element);
    BOOL OnHelpInfo(HELPINFO* info);

    DECLARE_MESSAGE_MAP()
    DECLARE_DHTML_EVENT_MAP()
};
