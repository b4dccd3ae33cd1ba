#pragma once
// A modal host. DoModal creates the window (when it does not exist yet), sends it
// exactly one WM_INITDIALOG, keeps its layout size, centres it (on the owner given,
// else on the desktop), disables the owner (none given: the active window)
// and runs the platform's modal loop until EndDialog; it then destroys the window
// and returns the code. WM_CLOSE and Esc left to the kit end it with IDCANCEL, and
// a command event from a control with the id IDOK or IDCANCEL ends it with that id.
#include "platform/soui/SHostWnd.h"

namespace SOUI {

class SHostDialog : public SHostWnd {
    SOUI_CLASS_NAME(SHostDialog, SHostWnd, L"hostdialog")
public:
    explicit SHostDialog(const std::wstring& layoutName = L"") : SHostWnd(layoutName) {}

    INT_PTR DoModal(HWND owner = nullptr);
    void EndDialog(INT_PTR code);

protected:
    void OnKitClose() override { EndDialog(IDCANCEL); }
    void OnUnconsumedKey(UINT key) override;
    void OnFireEvent(EventArgs& evt) override;

private:
    bool m_ended = false;
    INT_PTR m_code = IDCANCEL;
};

} // namespace SOUI
