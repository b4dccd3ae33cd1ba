/*
 * Builds the dialog with fixed content, so that pictures of it can be compared. Open creates the
 * window from its template, and the data exchange during creation ties the template's button to
 * the member that then loads the skin pictures. Clicks return through the message map to the
 * handlers of the class.
 */
#include "platform_gtk/TestDialog.h"

#include "lumora/foundation/VantryApp.h"
#include "platform/ui/controls/Controls.h"

#include <string>

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
    ON_BN_CLICKED(TestDialog::kButton, &TestDialog::OnSkinnedClicked)
    ON_BN_CLICKED(TestDialog::kPress, &TestDialog::OnPressClicked)
END_MESSAGE_MAP()

TestDialog::TestDialog() : CDialog(9002) {}

void TestDialog::DoDataExchange(CDataExchange* exchange) { DDX_Control(exchange, kButton, button); }

std::unique_ptr<TestDialog> TestDialog::Open()
{
    // The skin is drawn at its own size, as on a screen of the design's size.
    theApp.ScaleX = 1.0f;
    theApp.ScaleY = 1.0f;
    theApp.DpiZoom = 1.0f;
    auto dialog = std::make_unique<TestDialog>();
    if (!dialog->Create(9002))
        return nullptr;
    const HWND window = dialog->GetSafeHwnd();
    ::SetDlgItemText(window, kEdit, L"Corvane 控制台");
    const HWND list = ::GetDlgItem(window, kList);
    LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH, 0, 160, const_cast<wchar_t*>(L"Device"), 0, 0};
    ::SendMessage(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    for (int row = 0; row < 4; ++row) {
        // The item only points at this text. SendMessage returns after the list has handled the
        // insertion, so the string lives long enough.
        std::wstring text = L"Encoder " + std::to_wstring(row + 1);
        LVITEMW item{LVIF_TEXT, row, 0, 0, 0, text.data(), 0, 0, 0};
        ::SendMessage(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    const std::wstring skin = std::wstring(L"" CORVANE_SKIN_DIR) + L"/";
    dialog->button.LoadImages((skin + L"down_normal.png").c_str(), (skin + L"down_highlight.png").c_str(), nullptr);
    ::SetWindowPos(window, nullptr, kPlace.x, kPlace.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Shown last, so the first paint already has the rows, the skin and the final place.
    dialog->ShowWindow(SW_SHOW);
    return dialog;
}
