/*
 * Loads an encoder's address into an edit box and writes it back in OnDestroy, which runs for
 * Cancel as well as OK.
 */
#include "lumora/settings/DlgTXEnvironSet.h"

#include "lumora/foundation/SettingsDocument.h"

namespace {

constexpr int kUrl = 1058;

} // namespace

BEGIN_MESSAGE_MAP(CDlgTXEnvironSet, CDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CDlgTXEnvironSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(TrueName);
    if (!TrueName.empty())
        SetDlgItemText(kUrl, CfgGetTXUrl(TrueName));
    return TRUE;
}

void CDlgTXEnvironSet::OnDestroy()
{
    // The edit box still exists at this point, so its text can be read.
    const std::wstring url = GetDlgItemText(kUrl);
    if (!TrueName.empty())
        CfgSetTXItem(TrueName, url, CfgGetTXGroup(TrueName));
    CDialog::OnDestroy();
}
