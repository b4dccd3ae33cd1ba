/*
 * Offers the encoders that have no group and writes Group into the settings of those chosen.
 * OnInitDialog builds the rows with the true name in a hidden column, and OnOK uses that name as
 * the key.
 */
#include "lumora/settings/DlgTXSelectGroup.h"

#include "lumora/dataop/JsonDataManager.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/settings/DlgTXEnviron.h"

namespace {

constexpr int kTrueNameColumn = 2;

} // namespace

void CDlgTXSelectGroup::DoDataExchange(CDataExchange* exchange)
{
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, kEncoderList, EncoderList);
}

BOOL CDlgTXSelectGroup::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(Group);
    EncoderList.SetExtendedStyle(EncoderList.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    EncoderList.InsertColumn(0, L"", LVCFMT_LEFT, 100);
    EncoderList.InsertColumn(1, L"输出节点", LVCFMT_LEFT, 500);
    EncoderList.InsertColumn(kTrueNameColumn, L"", LVCFMT_LEFT, 0);
    std::vector<CLMDevice> encoders;
    CJsonDataManager::GetInstance()->GetTransmitters(encoders);
    for (const CLMDevice& encoder : encoders) {
        const std::wstring trueName = Utf8ToWide(encoder.trueName);
        // Encoders of other groups are left out, so this dialog cannot move one between groups.
        if (!IsUngroupedEncoder(trueName))
            continue;
        const int row = EncoderList.InsertItem(EncoderList.GetItemCount(), L"");
        EncoderList.SetItemText(row, 1, Utf8ToWide(encoder.aliasName));
        EncoderList.SetItemText(row, kTrueNameColumn, trueName);
        EncoderList.SetCheck(row, FALSE);
    }
    return TRUE;
}

void CDlgTXSelectGroup::OnOK()
{
    const int count = EncoderList.GetItemCount();
    // Ending with IDCANCEL keeps the caller from creating a group that nobody could join.
    if (count == 0) {
        EndDialog(IDCANCEL);
        return;
    }
    for (int row = 0; row < count; ++row) {
        // With row 0 ticked, row 1 highlighted and row 2 neither, the first two join. The address
        // is passed back unchanged.
        if (!EncoderList.GetCheck(row) && (EncoderList.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) == 0)
            continue;
        const std::wstring trueName = EncoderList.GetItemText(row, kTrueNameColumn);
        CfgSetTXItem(trueName, CfgGetTXUrl(trueName), Group);
    }
    CDialog::OnOK();
}
