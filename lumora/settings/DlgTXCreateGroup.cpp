#include "lumora/settings/DlgTXCreateGroup.h"

#include "lumora/foundation/SettingsDocument.h"
#include "lumora/settings/DlgTXEnviron.h"

#include <algorithm>

namespace {

constexpr int kPrompt = 1066;
constexpr int kName = 1065;

} // namespace

// "ungrouped" is refused like an existing name: such a group could not be told
// from the encoders that have none.
void CDlgTXCreateGroup::OnOK()
{
    const std::wstring name = GetDlgItemText(kName);
    if (name.empty())
        return;
    const std::vector<std::wstring> groups = CSettingsDocument::GetInstance()->GetTXGroupList();
    if (name == kUngroupedName || std::find(groups.begin(), groups.end(), name) != groups.end()) {
        SetDlgItemText(kPrompt, L"Group names connot be same.");
        return;
    }
    Name = name;
    CDialog::OnOK();
}
