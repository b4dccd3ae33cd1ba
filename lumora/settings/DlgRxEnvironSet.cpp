/*
 * Loads one group's address and icon path into two fields on opening and writes both back when the
 * window is destroyed.
 */
#include "lumora/settings/DlgRxEnvironSet.h"

#include "lumora/foundation/SettingsDocument.h"

namespace {

constexpr int kUrl = 1058;
constexpr int kIcon = 1059;
constexpr int kChooseIcon = 1060;

} // namespace

BEGIN_MESSAGE_MAP(CDlgRxEnvironSet, CDialog)
ON_BN_CLICKED(kChooseIcon, &CDlgRxEnvironSet::OnBtnChooseIcon)
ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CDlgRxEnvironSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(GroupName);
    // With an empty group name nothing is loaded, so both fields keep the template's text.
    if (!GroupName.empty()) {
        Url = CfgGetEnviroUrl(GroupName);
        IconPath = CfgGetEnviroLogoPath(GroupName);
        IconPathAtOpening = IconPath;
        SetDlgItemText(kUrl, Url);
        SetDlgItemText(kIcon, IconPath);
    }
    return TRUE;
}

void CDlgRxEnvironSet::OnBtnChooseIcon()
{
    CFileDialog chooser(TRUE, L"png", nullptr, OFN_EXPLORER | OFN_HIDEREADONLY, L"png File(*.png)|*.png||", this);
    if (chooser.DoModal() == IDOK)
        SetDlgItemText(kIcon, chooser.GetPathName());
}

void CDlgRxEnvironSet::OnDestroy()
{
    // The child controls still exist during WM_DESTROY, so their text can be read here; after
    // DoModal returns it could not.
    Url = GetDlgItemText(kUrl);
    IconPath = GetDlgItemText(kIcon);
    CfgSetEnviroItem(GroupName, Url, IconPath);
    CDialog::OnDestroy();
}
